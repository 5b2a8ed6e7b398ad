// Highlighted meshes (pins and pinned parts): world-space position and normal for the
// fragment stage, which draws the toy look and the glowing outline, and the position in the
// key light's shadow map.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform mat3 u_NormalMatrix;

out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;

// The key light's shadow map (see toy_lighting.glsl): where the vertex lies in it, pushed off
// the surface along its normal by about a texel (more where the light grazes it) so a surface
// does not shadow itself.
uniform mat4 u_ShadowMatrix;
uniform vec4 u_ShadowParams;
uniform vec3 u_KeyDir;
out vec3 v_ShadowPos;

void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  v_UV = a_UV;
  gl_Position = u_Proj * u_View * world;
  vec3 n = normalize(u_NormalMatrix * a_Normal);
  float push = u_ShadowParams.y * (1.0 + 2.0 * (1.0 - clamp(dot(n, u_KeyDir), 0.0, 1.0)));
  v_ShadowPos = (u_ShadowMatrix * vec4(world.xyz + n * push, 1.0)).xyz * 0.5 + 0.5;

}
