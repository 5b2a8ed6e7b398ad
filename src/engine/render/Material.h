#pragma once
// Material: a shader plus values for its properties: colours, floats, vectors and textures,
// addressed by name or (in per-frame code) by id from PropertyToID.
//
// - Getters return the value set, else the shader's declared default, else zero (a null
//   texture for texture properties the shader does not declare).
// - Setting a property the shader does not declare still stores it (a later shader or a copy
//   may use it), but HasProperty answers only from the shader's declaration.
// - Colours and vectors share storage: GetVector of a colour property reads the colour.
// - Copying a material copies the shader reference and every stored value; textures are
//   shared, not duplicated.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Vec.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace tf {

class Material {
 public:
  // A material of the shader, every property at its default. A null shader makes an empty
  // material (nothing declared) and logs an error.
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material& other);
  Material& operator=(const Material& other) = default;

  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader) {
    return std::make_shared<Material>(std::move(shader));
  }
  static std::shared_ptr<Material> Copy(const Material& source) {
    return std::make_shared<Material>(source);
  }

  std::string name;
  // The file it was loaded from, relative to the assets folder; empty for materials made in
  // code and for copies.
  std::string assetPath;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  // Swaps the shader; values already stored are kept.
  void SetShader(std::shared_ptr<Shader> shader);
  // The shader's queue unless overridden (-1 = use the shader's).
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  bool HasProperty(std::string_view name) const;
  bool HasProperty(ShaderPropertyId id) const;

  // Main colour "_Color" and main texture "_MainTex".
  Color color() const { return GetColor(shader_ids::Color()); }
  void SetColor(Color c) { SetColor(shader_ids::Color(), c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(shader_ids::MainTex()); }
  void SetMainTexture(std::shared_ptr<Texture> t) {
    SetTexture(shader_ids::MainTex(), std::move(t));
  }

  Color GetColor(ShaderPropertyId id) const { return FromVec4(GetVector(id)); }
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  void SetColor(ShaderPropertyId id, Color c) { SetVector(id, ToVec4(c)); }
  void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }

  Vec4 GetVector(ShaderPropertyId id) const;
  Vec4 GetVector(std::string_view name) const { return GetVector(PropertyToID(name)); }
  void SetVector(ShaderPropertyId id, Vec4 v);
  void SetVector(std::string_view name, Vec4 v) { SetVector(PropertyToID(name), v); }

  float GetFloat(ShaderPropertyId id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  void SetFloat(ShaderPropertyId id, float v);
  void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }

  std::shared_ptr<Texture> GetTexture(ShaderPropertyId id) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const {
    return GetTexture(PropertyToID(name));
  }
  // The same texture without taking a share of it (per-draw code); null when there is none.
  Texture* TextureAt(ShaderPropertyId id) const;
  void SetTexture(ShaderPropertyId id, std::shared_ptr<Texture> t);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    SetTexture(PropertyToID(name), std::move(t));
  }

  // True when any texture property (set or defaulted) is this texture; devices use it to spot
  // a draw that samples its own target.
  bool SamplesTexture(const Texture* texture) const;

  // Values stored so far, for devices and tools.
  struct VectorValue {
    ShaderPropertyId id;
    Vec4 value;
  };
  struct FloatValue {
    ShaderPropertyId id;
    float value;
  };
  struct TextureValue {
    ShaderPropertyId id;
    std::shared_ptr<Texture> value;
  };
  const std::vector<VectorValue>& vectors() const { return vectors_; }
  const std::vector<FloatValue>& floats() const { return floats_; }
  const std::vector<TextureValue>& textures() const { return textures_; }

 private:
  void ReserveDeclared();

  std::shared_ptr<Shader> shader_;
  int renderQueue_ = -1;
  // A handful per material: a linear scan over ints beats any map here.
  std::vector<VectorValue> vectors_;
  std::vector<FloatValue> floats_;
  std::vector<TextureValue> textures_;
};

}  // namespace tf
