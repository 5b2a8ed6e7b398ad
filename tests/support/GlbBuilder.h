#pragma once
// Writes small glTF binary files for tests: a JSON document the test can edit before writing,
// and a binary chunk the builder fills with accessor data.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/types/Json.h"

namespace tf {

struct GlbBuilder {
  Json gltf = Json{{"asset", {{"version", "2.0"}}}};
  std::string bin;

  // Appends values as one buffer view and one accessor over it; returns the accessor's index.
  template <typename T>
  int Add(const std::vector<T>& values, int componentType, const char* type) {
    while (bin.size() % 4 != 0)
      bin.push_back('\0');
    const size_t offset = bin.size();
    bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    const int components = std::string(type) == "SCALAR" ? 1 : std::string(type) == "VEC2" ? 2 : 3;
    // Indices, not references: adding a key to the document may move the others.
    gltf["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    const size_t view = gltf["bufferViews"].size() - 1;
    Json& accessors = gltf["accessors"];
    accessors.push_back({{"bufferView", view},
                         {"componentType", componentType},
                         {"count", values.size() / static_cast<size_t>(components)},
                         {"type", type}});
    return static_cast<int>(accessors.size() - 1);
  }
  int AddFloats(const std::vector<float>& v, const char* type) { return Add(v, 5126, type); }
  int AddIndices(const std::vector<uint16_t>& v) { return Add(v, 5123, "SCALAR"); }

  // The file's bytes: header, JSON chunk (padded with spaces), binary chunk (padded with zeros).
  std::string Bytes() const {
    Json doc = gltf;
    if (!bin.empty()) doc["buffers"] = Json::array({{{"byteLength", bin.size()}}});
    return Wrap(doc.dump(), bin);
  }
  static std::string Wrap(std::string json, std::string data) {
    while (json.size() % 4 != 0)
      json.push_back(' ');
    while (data.size() % 4 != 0)
      data.push_back('\0');
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const size_t total = 12 + 8 + json.size() + (data.empty() ? 0 : 8 + data.size());
    u32(0x46546C67);
    u32(2);
    u32(static_cast<uint32_t>(total));
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534A);
    out += json;
    if (!data.empty()) {
      u32(static_cast<uint32_t>(data.size()));
      u32(0x004E4942);
      out += data;
    }
    return out;
  }
};

}  // namespace tf
