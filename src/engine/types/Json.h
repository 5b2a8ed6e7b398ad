#pragma once
// The JSON value type scene data uses (keys keep their order, so saved files list fields in the
// order each type describes them), plus the helpers every field kind shares.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/types/JsonFwd.h"

namespace tf {

// How many arrays and objects may be open inside one another in a document. Scene data nests a
// dozen levels at most; the limit keeps a hostile file from costing memory and stack.
inline constexpr size_t kMaxJsonDepth = 256;

// Parses a data document: scenes, templates, records, materials, shaders, input scripts. False
// when the text is not JSON or nests deeper than kMaxJsonDepth ("parse error at line 3,
// column 12: ..." in error, pointer empty) or an object repeats a key (pointer names the
// repeated key, error says so). Time and memory grow linearly with the text. Never throws. A
// reader that hands its text to another library (a glTF model's JSON chunk) passes it through
// here first, so every document meets the same limits.
bool ParseJson(std::string_view text, Json& out, std::string& pointer, std::string& error);

// "a number", "a string", ... for error messages.
const char* JsonKindName(const Json& j);

// A JSON pointer one step below parent.
std::string JsonChild(const std::string& parent, std::string_view key);
std::string JsonChild(const std::string& parent, size_t index);

// The shortest decimal that reads back to the same float; whole values become integers so
// 1.0f is written "1".
Json FloatToJson(float v);
Json DoubleToJson(double v);

// The canonical text of a scene-data document: 2-space indent, arrays of plain values on one
// line, a trailing newline. Never throws.
std::string WriteCanonicalJson(const Json& j);

}  // namespace tf
