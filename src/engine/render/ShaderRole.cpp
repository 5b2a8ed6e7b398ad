/*
 * Checks a shader against the properties a role needs and words the first mismatch as a message,
 * with an empty string meaning there is nothing to object to.
 */
#include "engine/render/ShaderRole.h"

#include "core/Format.h"

namespace tf {

namespace {

const char* TypeName(ShaderPropertyType type) {
  switch (type) {
    case ShaderPropertyType::Float:
      return "float";
    case ShaderPropertyType::Range:
      return "range";
    case ShaderPropertyType::Color:
      return "color";
    case ShaderPropertyType::Vector:
      return "vector";
    case ShaderPropertyType::Texture:
      return "texture";
  }
  return "property";
}

// Range counts as float and color as vector, in both directions, so a "range" property meets a
// need for a float; a texture matches only a texture.
bool Takes(ShaderPropertyType declared, ShaderPropertyType needed) {
  const auto kind = [](ShaderPropertyType t) {
    if (t == ShaderPropertyType::Range) return ShaderPropertyType::Float;
    if (t == ShaderPropertyType::Color) return ShaderPropertyType::Vector;
    return t;
  };
  return kind(declared) == kind(needed);
}

}  // namespace

// A null shader also gives an empty string, so callers must handle its absence themselves. Needs
// are tested in order and the first unmet one decides the message.
std::string ShaderRole::Refusal(const Shader* shader) const {
  if (!shader) return {};
  const std::string who = shader->path().empty() ? shader->name() : shader->path();
  for (const Need& need : needs) {
    const ShaderProperty* p = shader->FindProperty(need.property);
    if (!p)
      return Format("{} is not a {} shader: it declares no {} {}", who, name, TypeName(need.type),
                    need.property);
    if (!Takes(p->type, need.type))
      return Format("{} is not a {} shader: its {} is a {}, not a {}", who, name, need.property,
                    TypeName(p->type), TypeName(need.type));
  }
  return {};
}

}  // namespace tf
