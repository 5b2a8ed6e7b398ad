// Full-screen passes: one triangle that covers the viewport, made from the vertex index (no
// vertex buffer), with texture coordinates 0 to 1 across the viewport.
out vec2 v_UV;

void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_UV = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
