/*
 * Turns GLSL text into a linked program whose uniform locations are already looked up.
 * ExpandIncludes works on plain text before any GL call, and the define helpers yield lines that
 * go into Build as its defines. Build then compiles both stages, links them and introspects the
 * result, so a program it hands out is ready to draw with. A failed step deletes the GL objects
 * made so far and gives null, with the driver's log folded into one line for the caller's string
 * or the log.
 */
#include "engine/gl/GlProgram.h"

#include <string_view>

#include "core/FileRead.h"
#include "core/Log.h"

namespace tf {

namespace {

std::string InfoLog(const GlFunctions& gl, GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length counts the terminating null, so a length of 1 means there is no text.
  if (length <= 1) return {};
  std::string log(static_cast<size_t>(length), '\0');
  if (program) {
    gl.GetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    gl.GetShaderInfoLog(object, length, nullptr, log.data());
  }
  // The buffer was sized with the terminator included, so that null has to come off here along
  // with trailing newlines.
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
    log.pop_back();
  return log;
}

// A compiler log folded onto one line: its non-empty lines joined by " | ", so a failure reads
// as one line however many messages the compiler gave.
std::string FoldLog(const std::string& log) {
  std::string out;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    // Lines left empty after trimming add no separator: "a\r\n\nb" folds to "a | b".
    if (!line.empty()) out += (out.empty() ? "" : " | ") + line;
    // A last line without a newline has end at log.size(), so start lands one past it and the loop
    // ends.
    start = end + 1;
  }
  return out.empty() ? "no message from the compiler" : out;
}

// Returns 0 on failure, a value GL does not use for a shader object, so Build can test the result
// as a boolean.
GLuint Compile(const GlFunctions& gl, GLenum stage, GraphicsApi api, const std::string& source,
               const std::string& defines, const std::string& name, std::string* error) {
  const GLuint shader = gl.CreateShader(stage);
  const char* parts[] = {GlslPrefix(api), defines.c_str(), "#line 1\n", source.c_str()};
  gl.ShaderSource(shader, 4, parts, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    const std::string log = InfoLog(gl, shader, false);
    const std::string why = std::string(stageName) + " stage does not compile: " + FoldLog(log);
    if (error) {
      *error = why;
    } else {
      Log::Error("Shader {}: {}", name, why);
    }
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// The ES case breaks out to the final return, so each path yields a prefix. GLSL ES gives fragment
// shaders no default float precision, so a source that declares none would not compile without
// these lines.
const char* GlslPrefix(GraphicsApi api) {
  switch (api) {
    case GraphicsApi::OpenGL33Core:
      return "#version 330 core\n";
    case GraphicsApi::OpenGLES30:
      break;
  }
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2D;\n";
}

// A plain text search: a mention in a comment counts, and one inside an included file counts only
// once ExpandIncludes has put that file in.
bool UsesPointLightCount(const std::string& source) {
  return source.find(kPointLightMacro) != std::string::npos;
}

std::string PointLightDefine(int count) {
  return std::string("#define ") + kPointLightMacro + " " + std::to_string(count) + "\n";
}

// The macro is defined in both cases because GLSL ES rejects an undefined name in an #if
// expression.
std::string ShadowDefine(bool shadows) {
  return shadows ? "#define TF_SHADOWS 1\n" : "#define TF_SHADOWS 0\n";
}

// Scans line by line and builds the result in out, replacing source only at the end. A source
// without includes, or one whose expansion fails, is therefore left as it was given.
bool ExpandIncludes(std::string& source, const std::string& dir, const std::string& sourceName,
                    std::string& error, int depth) {
  static constexpr std::string_view kInclude = "#include \"";
  std::string out;
  size_t start = 0;
  int line = 1;
  bool changed = false;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    const std::string_view text(source.data() + start, end - start);
    // The directive has to start in the first column with a single space before the quote; any
    // other spelling stays in the text as an ordinary line.
    if (text.starts_with(kInclude)) {
      const size_t close = text.find('"', kInclude.size());
      const std::string name(text.substr(kInclude.size(), close == std::string::npos
                                                              ? std::string_view::npos
                                                              : close - kInclude.size()));
      std::string included;
      const std::string path = dir + "/" + name;
      // The tests run left to right, so a missing closing quote stops before any read. Depths 0 to
      // 3 may include, which allows four nested levels and also ends a file that includes itself.
      if (close == std::string::npos || depth >= 4 || !ReadTextFile(path, included) ||
          !ExpandIncludes(included, dir, name, error, depth + 1)) {
        // The innermost failure writes its message first and the outer calls leave it alone, so
        // the text names the file and line where the chain broke. This relies on error being empty
        // on entry.
        if (error.empty())
          error = sourceName + ":" + std::to_string(line) + ": cannot include \"" + name + "\"";
        return false;
      }
      // The first include copies everything before it in one go; from then on lines are appended
      // one at a time.
      if (!changed) out.assign(source, 0, start);
      changed = true;
      out += "#line 1 1\n";
      out += included;
      out += "\n#line " + std::to_string(line + 1) + " 0\n";
    } else if (changed) {
      out.append(text);
      out += '\n';
    }
    start = end + 1;
    ++line;
  }
  if (changed) source = std::move(out);
  return true;
}

// Drops the reason that ReadRegularFile gives, so a caller learns just that the read failed and
// words its own message.
bool ReadTextFile(const std::string& path, std::string& out) {
  std::string error;
  return ReadRegularFile(path, out, error);
}

std::unique_ptr<GlProgram> GlProgram::Build(const GlFunctions& gl, GraphicsApi api,
                                            const std::string& vertexSource,
                                            const std::string& fragmentSource,
                                            const std::string& name, const std::string& defines,
                                            std::string* error) {
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, api, vertexSource, defines, name, error);
  if (!vs) return nullptr;
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, api, fragmentSource, defines, name, error);
  if (!fs) {
    // The vertex shader did compile and nothing else owns it, so it has to be deleted before
    // leaving.
    gl.DeleteShader(vs);
    return nullptr;
  }
  const GLuint id = gl.CreateProgram();
  gl.AttachShader(id, vs);
  gl.AttachShader(id, fs);
  // Sources may also say layout(location = ...); these match.
  gl.BindAttribLocation(id, kAttribPosition, "a_Position");
  gl.BindAttribLocation(id, kAttribNormal, "a_Normal");
  gl.BindAttribLocation(id, kAttribUV, "a_UV");
  gl.BindAttribLocation(id, kAttribColor, "a_Color");
  // Attribute bindings take effect at link time, so the calls above have to come before this one.
  gl.LinkProgram(id);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes, so
  // neither path below has to handle them again.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(gl, id, true);
    const std::string why = "does not link: " + FoldLog(log);
    if (error) {
      *error = why;
    } else {
      Log::Error("Shader {}: {}", name, why);
    }
    gl.DeleteProgram(id);
    return nullptr;
  }
  // The constructor is private, which rules out make_unique. From here the object owns id, and its
  // destructor deletes it.
  std::unique_ptr<GlProgram> program(new GlProgram(gl, id, name));
  program->Introspect();
  return program;
}

// Keeps a reference to gl, not a copy, so the function table must outlive the program.
GlProgram::GlProgram(const GlFunctions& gl, GLuint id, std::string name)
    : gl_(gl), id_(id), name_(std::move(name)) {}

GlProgram::~GlProgram() {
  gl_.DeleteProgram(id_);
}

const GlPropertyUniform* GlProgram::Find(ShaderPropertyId id) const {
  for (const GlPropertyUniform& u : properties_)
    if (u.id == id) return &u;
  return nullptr;
}

// Runs once, after a successful link. It leaves this program in use, so a caller that caches the
// current program must treat that cache as stale.
void GlProgram::Introspect() {
  struct Builtin {
    std::string_view name;
    GLint GlBuiltinUniforms::*member;
  };
  using B = GlBuiltinUniforms;
  static constexpr Builtin kBuiltins[] = {
      {"u_Model", &B::model},
      {"u_View", &B::view},
      {"u_Proj", &B::proj},
      {"u_NormalMatrix", &B::normalMatrix},
      {"u_CameraPos", &B::cameraPos},
      {"u_KeyDir", &B::keyDir},
      {"u_KeyColor", &B::keyColor},
      {"u_AmbientSky", &B::ambientSky},
      {"u_AmbientGround", &B::ambientGround},
      {"u_PointCount", &B::pointCount},
      {"u_PointPos", &B::pointPos},
      {"u_PointColor", &B::pointColor},
      {"u_PointRange", &B::pointRange},
      {"u_FaceEdge", &B::faceEdge},
      {"u_OutlineEdge", &B::outlineEdge},
      {"u_EdgeSoftness", &B::edgeSoftness},
      {"u_OutlineColor", &B::outlineColor},
      {"u_RimDir", &B::rimDir},
      {"u_RimColor", &B::rimColor},
      {"u_ShadowMap", &B::shadowMap},
      {"u_ShadowMatrix", &B::shadowMatrix},
      {"u_ShadowParams", &B::shadowParams},
  };
  GLint count = 0;
  gl_.GetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
  GLint maxLength = 0;
  gl_.GetProgramiv(id_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  // At least one byte, so the buffer size passed on is never zero.
  std::string buffer(static_cast<size_t>(maxLength > 0 ? maxLength : 1), '\0');
  // Uniform1i writes to the program in use, so this has to come before the sampler units are set
  // in the loop.
  gl_.UseProgram(id_);
  int nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    gl_.GetActiveUniform(id_, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()), &length,
                         &size, &type, buffer.data());
    std::string name(buffer.data(), static_cast<size_t>(length));
    // GL reports an array as "u_PointPos[0]"; cut to "u_PointPos" it matches the table, and its
    // location is that of the first element.
    if (const size_t bracket = name.find('['); bracket != std::string::npos) name.resize(bracket);
    const GLint location = gl_.GetUniformLocation(id_, name.c_str());
    // Uniforms inside a uniform block are active too but have no location of their own.
    if (location < 0) continue;
    if (name.rfind("u_", 0) == 0) {
      for (const Builtin& b : kBuiltins)
        if (b.name == name) builtins_.*b.member = location;
      // Set even if no table entry matched. A sampler left on its default unit 0 would clash with
      // a material's sampler2D there, as GL forbids two sampler types on one unit.
      if (type == GL_SAMPLER_2D_SHADOW) gl_.Uniform1i(location, kShadowUnit);
      continue;
    }
    GlPropertyUniform u;
    u.id = PropertyToID(name);
    u.location = location;
    u.type = type;
    // Units follow the order in which GL lists the samplers: the first gets 0, the next 1. The
    // value is stored in the program, so it needs setting just once; other uniforms keep unit -1.
    if (type == GL_SAMPLER_2D) {
      u.unit = nextUnit++;
      gl_.Uniform1i(location, u.unit);
    }
    properties_.push_back(u);
  }
}

}  // namespace tf
