// Text from the signed-distance glyph atlas: the face where the field is above u_FaceEdge, an
// outline down to u_OutlineEdge, each edge smoothed over u_EdgeSoftness.
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;
uniform float u_FaceEdge;
uniform float u_OutlineEdge;
uniform float u_EdgeSoftness;
uniform vec4 u_OutlineColor;

out vec4 o_Color;

void main() {
  float s = texture(_MainTex, v_UV).r;
  float soft = max(u_EdgeSoftness, 1e-4);
  float face = smoothstep(u_FaceEdge - soft, u_FaceEdge + soft, s);
  float outline = smoothstep(u_OutlineEdge - soft, u_OutlineEdge + soft, s);
  // No outline when its edge is not outside the face's.
  float hasOutline = step(u_OutlineEdge + 1e-4, u_FaceEdge);
  vec3 rgb = mix(v_Color.rgb, mix(u_OutlineColor.rgb, v_Color.rgb, face), hasOutline);
  float coverage = mix(face, max(face, outline), hasOutline);
  float alpha = mix(v_Color.a, mix(u_OutlineColor.a * v_Color.a, v_Color.a, face), hasOutline);
  o_Color = vec4(rgb, alpha * coverage);
}
