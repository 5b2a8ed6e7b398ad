// The key light's shadow map: a caster's depth as the light sees it.
layout(location = 0) in vec3 a_Position;

uniform mat4 u_Model;
uniform mat4 u_ShadowMatrix;  // world to the map's clip space

void main() {
  gl_Position = u_ShadowMatrix * (u_Model * vec4(a_Position, 1.0));
}
