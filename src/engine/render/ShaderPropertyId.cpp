#include "engine/render/ShaderPropertyId.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace tf {

namespace {
struct Table {
  // A deque keeps the names at fixed addresses, so the map can key on views of them.
  std::deque<std::string> names;
  std::unordered_map<std::string_view, ShaderPropertyId> ids;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

ShaderPropertyId PropertyToID(std::string_view name) {
  Table& t = table();
  if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
  const auto id = static_cast<ShaderPropertyId>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(t.names.back(), id);
  return id;
}

const std::string& PropertyName(ShaderPropertyId id) {
  static const std::string kEmpty;
  const Table& t = table();
  if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return kEmpty;
  return t.names[static_cast<size_t>(id)];
}

namespace shader_ids {
ShaderPropertyId Color() {
  static const ShaderPropertyId id = PropertyToID("_Color");
  return id;
}
ShaderPropertyId MainTex() {
  static const ShaderPropertyId id = PropertyToID("_MainTex");
  return id;
}
}  // namespace shader_ids

}  // namespace tf
