// The toy look shared by the lit shaders (lit, paint_output, assembly_part, outline): soft
// plastic lit in linear light by a hemispheric ambient (sky and ground), the key light with its
// soft shadow, up to 8 point lights, a rim light along the silhouette, a gentle highlight and a
// slight darkening towards the silhouette.
// Colours in scene data are sRGB: a shader turns its albedo linear with SrgbToLinear, lights it
// with ToyLight and writes LinearToSrgb of the result (the device hands the light colours over
// linear already). A surface facing the key light comes out close to its own colour.
uniform vec3 u_CameraPos;
uniform vec3 u_KeyDir;    // towards the key light
uniform vec3 u_KeyColor;  // colour x intensity, linear
uniform vec3 u_RimDir;    // towards the rim light
uniform vec3 u_RimColor;  // colour x intensity, linear
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_PointPos[8];
uniform vec3 u_PointColor[8];
uniform float u_PointRange[8];

// The key light's shadow map (depth compared in the sampler, bilinear: each tap is already a
// 2x2 filter) and where it lies: world space to the map's clip space.
uniform highp sampler2DShadow u_ShadowMap;
uniform mat4 u_ShadowMatrix;
// x: the shadow's strength this frame (0: no shadow map), y: one texel in world units,
// z: one texel in texture coordinates.
uniform vec4 u_ShadowParams;

vec3 SrgbToLinear(vec3 c) {
  return c * c;
}

vec3 LinearToSrgb(vec3 c) {
  return sqrt(max(c, vec3(0.0)));
}

// Light wraps past the terminator so the shading stays soft.
float Wrapped(float nDotL) {
  return max((nDotL + 0.5) / 1.5, 0.0);
}

// How much of the key light reaches the point: 1 in the light, down to 1 - strength in full
// shadow. v_ShadowPos is the point's place in the map (texture coordinates and depth, pushed
// off its surface by the vertex stage); TF_SHADOW_TAPS bilinear taps soften the edge. Outside
// the map nothing is shadowed; beyond its far end a point is behind every caster, so only the
// casters' own depths decide. The device builds every lit shader with TF_SHADOWS 1 for the
// draws that receive the frame's shadow and 0 for the rest, which skip the map.
in vec3 v_ShadowPos;

float KeyShadow() {
#if TF_SHADOWS
  float strength = u_ShadowParams.x;
  vec3 uvz = vec3(v_ShadowPos.xy, min(v_ShadowPos.z, 0.99999));
  float t = u_ShadowParams.z;
#define TF_SHADOW_TAPS 2
#if TF_SHADOW_TAPS == 1
  float lit = texture(u_ShadowMap, uvz);
#elif TF_SHADOW_TAPS == 2
  float lit = 0.5 * (texture(u_ShadowMap, uvz + vec3(-0.75 * t, -0.25 * t, 0.0)) +
                     texture(u_ShadowMap, uvz + vec3(0.75 * t, 0.25 * t, 0.0)));
#else
  float lit = 0.25 * (texture(u_ShadowMap, uvz + vec3(-1.5 * t, -0.5 * t, 0.0)) +
                      texture(u_ShadowMap, uvz + vec3(0.5 * t, -1.5 * t, 0.0)) +
                      texture(u_ShadowMap, uvz + vec3(1.5 * t, 0.5 * t, 0.0)) +
                      texture(u_ShadowMap, uvz + vec3(-0.5 * t, 1.5 * t, 0.0)));
#endif
  vec2 inside = step(vec2(0.0), uvz.xy) * step(uvz.xy, vec2(1.0));
  return 1.0 - strength * inside.x * inside.y * (1.0 - lit);
#else
  return 1.0;
#endif
}

// The lit colour (linear) of a surface of linear albedo at worldPos with unit normal n, seen
// from the camera; facing is how squarely it faces the eye (1 head-on, 0 on the silhouette).
vec3 ToyLight(vec3 albedo, vec3 worldPos, vec3 n, float glossiness, float rimStrength,
              out float facing) {
  vec3 toEye = u_CameraPos - worldPos;
  vec3 v = toEye * inversesqrt(max(dot(toEye, toEye), 1e-8));
  facing = max(dot(n, v), 0.0);
  float shininess = mix(8.0, 64.0, glossiness);
  float specScale = 0.25 * glossiness;

  // Surfaces turning away from the eye darken a little, so a light part keeps a visible edge
  // against a light room.
  float edge = 1.0 - 0.22 * (1.0 - facing) * (1.0 - facing);

  float nDotL = dot(n, u_KeyDir);
  float shadow = KeyShadow();
  vec3 diffuse = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
  diffuse += u_KeyColor * (Wrapped(nDotL) * shadow);
  vec3 specular = u_KeyColor *
                  (pow(max(dot(n, normalize(u_KeyDir + v)), 0.0), shininess) * specScale * shadow);

  // TF_POINT_LIGHTS is the view's point-light count, defined by the device for each build.
  for (int i = 0; i < TF_POINT_LIGHTS; ++i) {
    vec3 d = u_PointPos[i] - worldPos;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float fade = clamp(1.0 - dist / max(u_PointRange[i], 1e-4), 0.0, 1.0);
    fade *= fade;
    diffuse += u_PointColor[i] * Wrapped(dot(n, l)) * fade;
    specular += u_PointColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), shininess) *
                specScale * fade;
  }

  // The rim light: a soft band along the silhouette, brightest where the surface turns
  // towards the rim light, so shapes stand off the room behind them.
  float rim = pow(1.0 - facing, 3.0) * rimStrength;
  vec3 rimLight = u_RimColor * (rim * (0.35 + 0.65 * Wrapped(dot(n, u_RimDir))));
  return albedo * diffuse * edge + specular + mix(albedo, vec3(1.0), 0.5) * rimLight;
}

// A unit normal from an interpolated one; a zero normal (mesh without normals) lights as if
// side-on rather than as NaN.
vec3 SurfaceNormal(vec3 normal) {
  return normal * inversesqrt(max(dot(normal, normal), 1e-8));
}
