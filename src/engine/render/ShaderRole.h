#pragma once
// ShaderRole: what code that makes or drives materials of a shader needs the shader to declare,
// so scene data pointing such a field at another shader (the lit shader where the painting
// stage wants its generator, say) is refused at load rather than drawing nothing in play.
//
//   const ShaderRole kGenerator{"paint generator", {{"_Stroke", ShaderPropertyType::Vector}}};
//   b.Field("genShader", &Painter::genShader).Check([](const Painter& p) {
//     return kGenerator.Refusal(p.genShader.get());
//   });
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"

namespace tf {

struct ShaderRole {
  struct Need {
    std::string_view property;
    ShaderPropertyType type;  // floats take ranges, colours and vectors take each other
  };
  std::string_view name;
  std::vector<Need> needs;

  // Nothing when the shader declares every property the role sets, each of a type that takes
  // the value (a null shader passes: a missing shader is reported where it is used), else why
  // not: "shaders/lit.json is not a paint generator shader: it declares no vector _Stroke".
  std::string Refusal(const Shader* shader) const;
};

}  // namespace tf
