#pragma once
// GlProgram: one linked GL program built from a shader asset's GLSL sources.
//
// Sources are written once, GLSL ES 3.00 style without a #version line; GlslPrefix() gives the
// lines each target puts in front ("#version 330 core" on the desktop, "#version 300 es" plus
// default precisions for GL ES and WebGL2). Vertex inputs sit at fixed locations (kAttrib*).
// A source that names TF_POINT_LIGHTS is built once per point-light count with that macro
// defined (see PointLightDefine), so its light loop has a fixed trip count: the compiler
// unrolls it, and a view with no point lights pays nothing for them per pixel. Such a source is
// also built with TF_SHADOWS 1 and 0 (see ShadowDefine).
//
// A source may name shared code on a line of its own, '#include "toy_lighting.glsl"': the file
// of that name in the source's own folder takes the line's place (ExpandIncludes), its lines
// reported as source string 1 by the compiler.
//
// Uniforms whose names start with "u_" are the engine's (matrices, camera, lights, text); every
// other active uniform is a material property of the same name, resolved once at link time to
// a ShaderPropertyId, so drawing walks a small table of (id, location) with no string work.
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GlFunctions.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/ShaderPropertyId.h"

namespace tf {

inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribUV = 2;
inline constexpr GLuint kAttribColor = 3;
inline constexpr int kMaxPointLights = 8;
// The texture unit of the key light's shadow map (u_ShadowMap); materials' samplers take units
// from 0 up, uploads use 15.
inline constexpr int kShadowUnit = 14;

// The lines put before every shader source for a target.
const char* GlslPrefix(GraphicsApi api);

// The macro a source names to be built per point-light count.
inline constexpr const char* kPointLightMacro = "TF_POINT_LIGHTS";
// Whether a source is built per point-light count.
bool UsesPointLightCount(const std::string& source);
// The line that defines the point-light count for a build ("#define TF_POINT_LIGHTS 2\n").
std::string PointLightDefine(int count);
// The line that says whether a per-light-count build samples the key light's shadow map
// ("#define TF_SHADOWS 1\n").
std::string ShadowDefine(bool shadows);

// A material property uniform.
struct GlPropertyUniform {
  ShaderPropertyId id = kInvalidPropertyId;
  GLint location = -1;
  GLenum type = 0;
  int unit = -1;  // texture unit for samplers
};

// Locations of the engine's own uniforms (-1 when the program does not use one).
struct GlBuiltinUniforms {
  GLint model = -1, view = -1, proj = -1, normalMatrix = -1, cameraPos = -1;
  GLint keyDir = -1, keyColor = -1, ambientSky = -1, ambientGround = -1;
  GLint pointCount = -1, pointPos = -1, pointColor = -1, pointRange = -1;
  GLint faceEdge = -1, outlineEdge = -1, edgeSoftness = -1, outlineColor = -1;
  GLint rimDir = -1, rimColor = -1;
  GLint shadowMap = -1, shadowMatrix = -1, shadowParams = -1;
};

class GlProgram {
 public:
  // Compiles and links; null when either stage or the link fails, with one line saying which
  // step failed and the compiler's whole log folded onto it ("fragment stage does not compile:
  // 0:3(1): error: ... | 0:4(2): error: ..."): in error when given, else in the log.
  static std::unique_ptr<GlProgram> Build(const GlFunctions& gl, GraphicsApi api,
                                          const std::string& vertexSource,
                                          const std::string& fragmentSource,
                                          const std::string& name, const std::string& defines = {},
                                          std::string* error = nullptr);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  const std::string& name() const { return name_; }
  const GlBuiltinUniforms& builtins() const { return builtins_; }
  const std::vector<GlPropertyUniform>& properties() const { return properties_; }
  // The property uniform of a sampler, or null.
  const GlPropertyUniform* Find(ShaderPropertyId id) const;

  // What the device last uploaded to the per-view uniforms, so a view's camera and lights go
  // up once per program rather than once per draw.
  uint64_t cameraStamp = 0;
  uint64_t lightsStamp = 0;

 private:
  GlProgram(const GlFunctions& gl, GLuint id, std::string name);
  void Introspect();

  const GlFunctions& gl_;
  GLuint id_;
  std::string name_;
  GlBuiltinUniforms builtins_;
  std::vector<GlPropertyUniform> properties_;
};

// Replaces each '#include "name"' line of source with the file dir/name (which may include
// others, a few levels deep). False, with the file and line named in error, when one cannot be
// read.
bool ExpandIncludes(std::string& source, const std::string& dir, const std::string& sourceName,
                    std::string& error, int depth = 0);

// Reads a whole text file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace tf
