#pragma once
// Shader property names resolved once to integer ids, so per-frame code never hashes strings:
//
//   static const ShaderPropertyId kProgress = PropertyToID("_Progress");
//   material.SetFloat(kProgress, t);
//
// Ids are dense, start at 0 and stay valid for the whole run; the same name always gives the
// same id.
#include <string>
#include <string_view>

#include "engine/render/Fwd.h"

namespace tf {

inline constexpr ShaderPropertyId kInvalidPropertyId = -1;

// The id of a property name, registering the name on first use.
ShaderPropertyId PropertyToID(std::string_view name);
// The name an id was made from; empty for an id never handed out.
const std::string& PropertyName(ShaderPropertyId id);

// Ids of the properties the engine itself relies on.
namespace shader_ids {
ShaderPropertyId Color();    // "_Color", the main colour
ShaderPropertyId MainTex();  // "_MainTex", the main texture
}  // namespace shader_ids

}  // namespace tf
