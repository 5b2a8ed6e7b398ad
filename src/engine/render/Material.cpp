/*
 * Stores property values in three lists (vectors, floats, textures) keyed by id, and answers reads
 * from them before turning to the shader's declaration. Setters overwrite the entry for an id or
 * append one, so they keep an id at most once per list. Both constructors and SetShader end in
 * ReserveDeclared, which makes room for the shader then in use.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/render/Texture2D.h"

namespace tf {

namespace {
// The pointer goes into the list itself, so it is good only until the next push_back, which may
// move the entries.
template <typename V>
auto* FindValue(V& values, ShaderPropertyId id) {
  auto it = std::find_if(values.begin(), values.end(), [id](const auto& v) { return v.id == id; });
  return it == values.end() ? nullptr : &*it;
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  if (!shader_) {
    Log::Error("Material: made without a shader");
  } else {
    name = shader_->name();
  }
  ReserveDeclared();
}

// assetPath is not copied, so the new material starts with an empty one; the defaulted assignment
// does carry it over.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      vectors_(other.vectors_),
      floats_(other.floats_),
      textures_(other.textures_) {
  // A copied vector need not keep the spare capacity of its source, so the room is reserved again.
  ReserveDeclared();
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  shader_ = std::move(shader);
  ReserveDeclared();
}

// Room for a value of every property the shader declares besides those stored, so effects
// that set a property for the first time in play (a light sweeping across a star) store it
// without growing a list mid-frame.
void Material::ReserveDeclared() {
  if (!shader_) return;
  size_t floats = 0, vectors = 0, textures = 0;
  for (const ShaderProperty& p : shader_->properties()) {
    if (p.isTexture()) {
      ++textures;
    } else if (p.isFloat()) {
      ++floats;
    } else {
      ++vectors;
    }
  }
  // Stored values are counted on top of the declared ones even where they overlap: 2 stored and 3
  // declared floats reserve 5.
  floats_.reserve(floats_.size() + floats);
  vectors_.reserve(vectors_.size() + vectors);
  textures_.reserve(textures_.size() + textures);
}

int Material::renderQueue() const {
  // 0 counts as an override; any negative value falls through to the shader's queue.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue() : Shader::kQueueOpaque;
}

bool Material::HasProperty(std::string_view n) const {
  return shader_ && shader_->HasProperty(n);
}

bool Material::HasProperty(ShaderPropertyId id) const {
  return shader_ && shader_->HasProperty(id);
}

Vec4 Material::GetVector(ShaderPropertyId id) const {
  if (const VectorValue* v = FindValue(vectors_, id)) return v->value;
  if (shader_) {
    if (const ShaderProperty* p = shader_->FindProperty(id); p && !p->isTexture()) {
      // A float default of 0.5 reads as (0.5, 0, 0, 0). Only vectors_ is searched above, so a
      // value stored with SetFloat does not show here.
      return p->isFloat() ? Vec4{p->defaultValue.x, 0.0f, 0.0f, 0.0f} : p->defaultValue;
    }
  }
  return Vec4{0.0f};
}

void Material::SetVector(ShaderPropertyId id, Vec4 v) {
  if (id < 0) return;
  if (VectorValue* slot = FindValue(vectors_, id)) {
    slot->value = v;
  } else {
    vectors_.push_back({id, v});
  }
}

float Material::GetFloat(ShaderPropertyId id) const {
  if (const FloatValue* v = FindValue(floats_, id)) return v->value;
  if (shader_) {
    if (const ShaderProperty* p = shader_->FindProperty(id); p && !p->isTexture()) {
      return p->defaultValue.x;
    }
  }
  return 0.0f;
}

void Material::SetFloat(ShaderPropertyId id, float v) {
  if (id < 0) return;
  if (FloatValue* slot = FindValue(floats_, id)) {
    slot->value = v;
  } else {
    floats_.push_back({id, v});
  }
}

std::shared_ptr<Texture> Material::GetTexture(ShaderPropertyId id) const {
  // An entry holding null counts as set: the result is null, not the declared default.
  if (const TextureValue* v = FindValue(textures_, id)) return v->value;
  if (shader_) {
    if (const ShaderProperty* p = shader_->FindProperty(id); p && p->isTexture()) {
      return Texture2D::Builtin(p->defaultTexture);
    }
  }
  return nullptr;
}

Texture* Material::TextureAt(ShaderPropertyId id) const {
  // Same order of lookup as GetTexture. The caller gets no share, so the pointer must not outlive
  // the material's hold on the texture.
  if (const TextureValue* v = FindValue(textures_, id)) return v->value.get();
  if (shader_) {
    if (const ShaderProperty* p = shader_->FindProperty(id); p && p->isTexture()) {
      return Texture2D::Builtin(p->defaultTexture).get();
    }
  }
  return nullptr;
}

void Material::SetTexture(ShaderPropertyId id, std::shared_ptr<Texture> t) {
  if (id < 0) return;
  if (TextureValue* slot = FindValue(textures_, id)) {
    slot->value = std::move(t);
  } else {
    textures_.push_back({id, std::move(t)});
  }
}

bool Material::SamplesTexture(const Texture* texture) const {
  // Without this, null would match an entry that was set to null.
  if (!texture) return false;
  for (const TextureValue& v : textures_)
    if (v.value.get() == texture) return true;
  return false;  // defaults are built-in textures, never a render target
}

}  // namespace tf
