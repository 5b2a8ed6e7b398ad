// Passes the position through, but writes an output it never declared.
layout(location = 0) in vec3 a_Position;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;

void main() {
  v_Missing = a_Position;
  gl_Position = u_Proj * u_View * u_Model * vec4(a_Position, 1.0);
}
