#pragma once
// The scene-data JSON type by name only, for headers that pass it through signatures; code that
// reads or builds values includes engine/types/Json.h.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace tf {

using Json = nlohmann::ordered_json;

// A JSON pointer one step below parent (for the paths in messages; defined in Json.cpp).
std::string JsonChild(const std::string& parent, std::string_view key);
std::string JsonChild(const std::string& parent, size_t index);

}  // namespace tf
