#pragma once
// The scene-data JSON type by name only, for headers that pass it through signatures; code that
// reads or builds values includes engine/types/Json.h.
#include <nlohmann/json_fwd.hpp>

namespace tf {

using Json = nlohmann::ordered_json;

}  // namespace tf
