#pragma once
// Shader: an asset that names its GLSL sources and declares the properties materials made
// from it understand, with their defaults. The declaration is a JSON file under the assets
// root, for example shaders/lit.json:
//
//   {"name": "Toyforge/Lit", "vertex": "lit.vert", "fragment": "lit.frag", "queue": 2000,
//    "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]},
//                   {"name": "_MainTex", "type": "texture", "default": "white"},
//                   {"name": "_Progress", "type": "range", "range": [0, 1], "default": 0}]}
//
// Property types: "float", "range" (a float with "range": [min, max]), "color", "vector",
// "texture" (default "white", "black" or "gray"). "queue" is optional (2000 = opaque,
// 3000 = transparent). "cull" is optional: "back" leaves out the faces turned away from the
// camera (closed meshes, where those faces are hidden anyway), "off" (the default) draws both
// sides (open meshes, meshes drawn flattened into texture space). Vertex and fragment names
// are relative to the shader file's folder.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vec.h"
#include "engine/render/ShaderPropertyId.h"

namespace tf {

class AssetStore;

enum class ShaderPropertyType { Float, Range, Color, Vector, Texture };

// Which faces a shader's meshes leave out.
enum class CullMode { Off, Back };

// The built-in textures a texture property can default to.
enum class DefaultTexture { White, Black, Gray };

struct ShaderProperty {
  std::string name;
  ShaderPropertyId id = kInvalidPropertyId;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vec4 defaultValue{0.0f};  // float and range: x; colour and vector: all four
  DefaultTexture defaultTexture = DefaultTexture::White;
  Vec2 range{0.0f, 1.0f};  // range properties only

  bool isTexture() const { return type == ShaderPropertyType::Texture; }
  bool isFloat() const {
    return type == ShaderPropertyType::Float || type == ShaderPropertyType::Range;
  }
};

class Shader {
 public:
  static constexpr int kQueueOpaque = 2000;
  static constexpr int kQueueTransparent = 3000;
  // Render queues scene data may give (shaders and materials).
  static constexpr int kMaxRenderQueue = 5000;

  // Loads (once per store; later calls return the same shader) the declaration at a relative
  // path inside the store's folder. Null, with a logged error naming the file and the JSON path,
  // when the path is unsafe, the file is missing or the declaration is malformed.
  static std::shared_ptr<Shader> Load(const AssetStore& store, std::string_view relativePath);
  // The same through the run's store (AssetStore::Current()); null, logged, with no engine.
  static std::shared_ptr<Shader> Load(std::string_view relativePath);
  // A shader the store has loaded, by its declared name ("Toyforge/Lit"); null when none is.
  static std::shared_ptr<Shader> Find(const AssetStore& store, std::string_view name);
  // Parses a declaration; source names the file in error messages and is kept as path(), and
  // the GLSL files it names are found in the store's folder.
  // The message ("file: /json/path: what") goes to error when given, else to the log.
  static std::shared_ptr<Shader> FromJson(std::string_view json, std::string_view source,
                                          const AssetStore& store, std::string* error = nullptr);
  // A shader made in code, for tools and tests.
  static std::shared_ptr<Shader> Create(std::string name, std::vector<ShaderProperty> properties,
                                        int renderQueue = kQueueOpaque);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // Resolved against the folder of the store that loaded it, ready to be read by a device.
  const std::string& vertexPath() const { return vertexPath_; }
  const std::string& fragmentPath() const { return fragmentPath_; }
  int renderQueue() const { return renderQueue_; }
  CullMode cull() const { return cull_; }

  const std::vector<ShaderProperty>& properties() const { return properties_; }
  // The declaration of a property, or null when the shader does not declare it.
  const ShaderProperty* FindProperty(ShaderPropertyId id) const;
  const ShaderProperty* FindProperty(std::string_view name) const;
  bool HasProperty(ShaderPropertyId id) const { return FindProperty(id) != nullptr; }
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }

 private:
  std::string name_;
  std::string path_;
  std::string vertexPath_;
  std::string fragmentPath_;
  int renderQueue_ = kQueueOpaque;
  CullMode cull_ = CullMode::Off;
  std::vector<ShaderProperty> properties_;
};

}  // namespace tf
