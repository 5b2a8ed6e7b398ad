// Reading .glb files with tinygltf, checked so that a bad or hostile file gets one line and
// never a crash or a runaway allocation: the container and its JSON are checked before tinygltf
// sees them, tinygltf reads no other file, and every accessor is checked against its buffer
// before a byte of it is read.
#include <cmath>
#include <cstring>
#include <fstream>  // tinygltf writes files with it, though this engine never asks
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/types/Json.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#define TINYGLTF_NOEXCEPTION
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#endif
#include <tiny_gltf.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tf {

// Linear search, first match wins, null when nothing matches. The pointer goes into the meshes
// vector, so it lasts only until that vector grows or goes away.
const ModelMesh* Model::FindMesh(std::string_view name) const {
  for (const ModelMesh& m : meshes)
    if (m.name == name) return &m;
  return nullptr;
}

// When two materials share a name the earlier one is returned: Read below refuses repeated names
// for meshes and nodes, not for materials.
const ModelMaterial* Model::FindMaterial(std::string_view name) const {
  for (const ModelMaterial& m : materials)
    if (m.name == name) return &m;
  return nullptr;
}

// Splits at the first '#': "car.glb#wheel" gives file "car.glb" and part "wheel", and any later
// '#' stays in the part. "#wheel", "car.glb#" and a path without '#' return false and leave both
// outputs untouched.
bool SplitModelPartPath(std::string_view path, std::string& file, std::string& part) {
  const size_t hash = path.find('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 >= path.size()) return false;
  file = std::string(path.substr(0, hash));
  part = std::string(path.substr(hash + 1));
  return true;
}

namespace {

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kChunkJson = 0x4E4F534A;
constexpr uint32_t kChunkBin = 0x004E4942;

// Does no bounds check: the caller must know that at + 4 bytes exist. The memcpy allows any
// alignment.
uint32_t ReadU32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;  // glb is little-endian, as every target of this engine is
}

// The container: header, a JSON chunk, at most one binary chunk, lengths inside the file.
std::string CheckContainer(std::string_view bytes) {
  // Returns an empty string when the container is well formed, else the reason, to which
  // ReadGlbModel adds the path. Size comes first, before any parsing is spent on the bytes.
  if (bytes.size() > Model::kMaxFileBytes) {
    return "the file is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
           std::to_string(Model::kMaxFileBytes) + " for a model";
  }
  // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk. The size test
  // must stay on the left, so that ReadU32 is not called on shorter data.
  if (bytes.size() < 20 || ReadU32(bytes, 0) != kGlbMagic) return "not a glTF binary file (.glb)";
  if (ReadU32(bytes, 4) != 2)
    return "glTF binary version " + std::to_string(ReadU32(bytes, 4)) + " (only version 2 is read)";
  if (ReadU32(bytes, 8) != bytes.size()) {
    return "the header gives a length of " + std::to_string(ReadU32(bytes, 8)) +
           " bytes, the file has " + std::to_string(bytes.size());
  }
  // Chunks start right after the 12-byte header; each is a 4-byte length, a 4-byte type, then its
  // data.
  size_t at = 12;
  int chunk = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) return "chunk " + std::to_string(chunk) + " is cut short";
    const uint64_t length = ReadU32(bytes, at);
    const uint32_t type = ReadU32(bytes, at + 4);
    // Compared by subtraction, which cannot wrap because at least 8 bytes are known to remain.
    // With at = 12 in a 100-byte file, a length of 80 fits and 81 is refused.
    if (length > bytes.size() - at - 8) {
      return "chunk " + std::to_string(chunk) + " declares " + std::to_string(length) +
             " bytes, past the end of the file";
    }
    if (chunk == 0 && type != kChunkJson) return "the first chunk is not JSON";
    if (chunk == 0) {
      // The JSON meets the limits every document here meets (nesting, repeated keys) before
      // tinygltf parses it again.
      Json doc;
      std::string pointer, why;
      // pointer tells where in the JSON the problem is; when it is empty the reason stands alone.
      if (!ParseJson(bytes.substr(at + 8, length), doc, pointer, why))
        return pointer.empty() ? why : pointer + ": " + why;
    }
    if (chunk == 1 && type != kChunkBin) return "the second chunk is not binary data";
    if (chunk > 1) return "more than one binary chunk";
    // The length was checked above, so this lands at most on the end of the file, which ends the
    // loop.
    at += 8 + length;
    ++chunk;
  }
  if (chunk == 0) return "no JSON chunk";
  return {};
}

// Turns the loader's text into a single line: "bad\nfile\n" becomes "bad file". Trailing breaks go
// first so that they don't turn into trailing spaces.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

bool NoImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
             const unsigned char*, int, void*) {
  return true;  // images are not used: materials take their factors
}
// Every other file "exists", so that naming one reaches RefuseRead and its clear refusal.
bool AnyFile(const std::string&, void*) {
  return true;
}
std::string SamePath(const std::string& p, void*) {
  return p;
}
// The refusal is added to the loader's error text, and ReadGlbModel passes that text through
// OneLine, which drops the newline.
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& file, void*) {
  if (err) *err += "refused to read \"" + file + "\": a model reads only its own file\n";
  return false;
}
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "a model never writes files\n";
  return false;
}

// Converts a parsed glTF document into a Model. Read is the entry point and goes through
// materials, meshes and then nodes; ReadMesh fetches its data through Floats and Indices, which
// both rely on View for bounds. The first failure stops everything: each method returns false at
// once and error keeps the message, while the Model may be left half filled.
class Reader {
 public:
  Reader(const tinygltf::Model& m, const std::string& path) : g_(m), path_(path) {}

  // Returns false so that a caller can record the error and leave in one statement. The message
  // reads "path: where: what", with where a JSON pointer into the document.
  bool Fail(const std::string& where, const std::string& what) {
    error = path_ + ": " + where + ": " + what;
    return false;
  }

  // The bytes an accessor covers, checked against its view and buffer: element i is at
  // base + i * stride. False (with error) when anything lies outside.
  bool View(int accessorIndex, int wantType, const char* what, const unsigned char*& base,
            size_t& stride, size_t& count, int& componentType) {
    const std::string at = "/accessors/" + std::to_string(accessorIndex);
    // A bad index has no accessor to point at, so this message names the meshes that asked for it.
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= g_.accessors.size())
      return Fail(std::string("/meshes: ") + what, "no accessor " + std::to_string(accessorIndex));
    const tinygltf::Accessor& a = g_.accessors[static_cast<size_t>(accessorIndex)];
    // A sparse accessor keeps replacement values elsewhere; reading just the base data would give
    // wrong numbers without a word.
    if (a.sparse.isSparse) return Fail(at, "sparse accessors are not read");
    // A wantType of 0 accepts any element type.
    if (wantType != 0 && a.type != wantType) return Fail(at, std::string(what) + ": wrong type");
    componentType = a.componentType;
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (componentSize <= 0 || components <= 0) return Fail(at, "unknown component type");
    // Bytes in one element: a VEC3 of floats is 4 * 3 = 12.
    const uint64_t element = static_cast<uint64_t>(componentSize) * components;
    count = a.count;
    // Zero must be turned away here, because the span below uses count - 1, which would wrap.
    if (count == 0) return Fail(at, std::string(what) + ": no elements");
    // Callers size their output from count, so the limit has to hold before they allocate.
    if (count > Model::kMaxIndices) {
      return Fail(at, std::to_string(count) + " elements declared, over the limit of " +
                          std::to_string(Model::kMaxIndices));
    }
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g_.bufferViews.size())
      return Fail(at + "/bufferView", "no buffer view " + std::to_string(a.bufferView));
    const tinygltf::BufferView& v = g_.bufferViews[static_cast<size_t>(a.bufferView)];
    const std::string vat = "/bufferViews/" + std::to_string(a.bufferView);
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g_.buffers.size())
      return Fail(vat + "/buffer", "no buffer " + std::to_string(v.buffer));
    const std::vector<unsigned char>& data = g_.buffers[static_cast<size_t>(v.buffer)].data;
    // The offset is tested first so that the subtraction cannot wrap; adding offset and length
    // instead could overflow and pass.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
      return Fail(vat, "lies past the end of its buffer");
    // A stride of zero means the elements are packed with no gap. A larger one skips data
    // interleaved between them.
    stride = v.byteStride != 0 ? v.byteStride : element;
    if (stride < element) return Fail(vat + "/byteStride", "smaller than an element");
    // The last element needs only its own bytes, not a full stride: offset 0, stride 24, count 3
    // and element 12 give 24 * 2 + 12 = 60, not 72.
    const uint64_t span = a.byteOffset + static_cast<uint64_t>(stride) * (count - 1) + element;
    // The offset is also tested alone, since a huge one could wrap the sum to a small span.
    if (a.byteOffset > v.byteLength || span > v.byteLength)
      return Fail(at, "reaches past the end of its buffer view");
    if (componentSize > 1 && (v.byteOffset + a.byteOffset) % componentSize != 0)
      return Fail(at, "misaligned");
    // Points into the parsed document's buffer, so it is valid only while that document lives
    // unchanged.
    base = data.data() + v.byteOffset + a.byteOffset;
    return true;
  }

  // Copies a float accessor into a packed array. n must be the number of components that type has,
  // because View checks the bounds by type while the copy below goes by n.
  bool Floats(int accessor, int type, int n, const char* what, std::vector<float>& out,
              size_t& count) {
    const unsigned char* base = nullptr;
    size_t stride = 0;
    int component = 0;
    if (!View(accessor, type, what, base, stride, count, component)) return false;
    const std::string at = "/accessors/" + std::to_string(accessor);
    if (component != TINYGLTF_COMPONENT_TYPE_FLOAT)
      return Fail(at, std::string(what) + ": expected float components");
    if (count > Model::kMaxVertices) {
      return Fail(at, std::to_string(count) + " vertices declared, over the limit of " +
                          std::to_string(Model::kMaxVertices));
    }
    out.resize(count * static_cast<size_t>(n));
    for (size_t i = 0; i < count; ++i) {
      // Drops the stride gaps: with n = 3 and stride 24, element 2 is read at base + 48 and lands
      // in out[6] to out[8].
      std::memcpy(&out[i * static_cast<size_t>(n)], base + i * stride, sizeof(float) * n);
      for (int k = 0; k < n; ++k) {
        // One NaN or infinity would spread into whatever is later computed from the vertices, so
        // the file is refused and the element named.
        if (!std::isfinite(out[i * static_cast<size_t>(n) + static_cast<size_t>(k)])) {
          return Fail(at, std::string(what) + " " + std::to_string(i) + " is not finite");
        }
      }
    }
    return true;
  }

  // Widens 8-, 16- or 32-bit indices to 32 bits. They are checked against the vertices of their
  // own primitive, before ReadMesh shifts them into the joined mesh.
  bool Indices(int accessor, size_t vertexCount, std::vector<uint32_t>& out) {
    const unsigned char* base = nullptr;
    size_t stride = 0, count = 0;
    int component = 0;
    if (!View(accessor, TINYGLTF_TYPE_SCALAR, "indices", base, stride, count, component))
      return false;
    const std::string at = "/accessors/" + std::to_string(accessor);
    // Three indices make a triangle, so 8 indices would leave two over.
    if (count % 3 != 0) return Fail(at, "the index count is not a multiple of 3");
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const unsigned char* p = base + i * stride;
      uint32_t v = 0;
      if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        v = *p;
      } else if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        uint16_t s = 0;
        std::memcpy(&s, p, sizeof s);
        v = s;
      } else if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        std::memcpy(&v, p, sizeof v);
      } else {
        return Fail(at, "indices must be unsigned integers");
      }
      if (v >= vertexCount) {
        return Fail(at, "index " + std::to_string(v) + " is past the vertex count " +
                            std::to_string(vertexCount));
      }
      out[i] = v;
    }
    return true;
  }

  // One mesh of the file, its triangle primitives joined, in the engine's handedness.
  bool ReadMesh(size_t index, ModelMesh& out) {
    const tinygltf::Mesh& gm = g_.meshes[index];
    const std::string at = "/meshes/" + std::to_string(index);
    // An unnamed mesh is named by its place in the file, such as "mesh3". The name matters: it is
    // the part after '#' in sourcePath, and Read refuses repeats.
    out.name = gm.name.empty() ? "mesh" + std::to_string(index) : gm.name;
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;
    bool anyNormals = false;
    for (size_t p = 0; p < gm.primitives.size(); ++p) {
      const tinygltf::Primitive& prim = gm.primitives[p];
      const std::string pat = at + "/primitives/" + std::to_string(p);
      // A mode of -1 means the file gave none, which is taken as triangles.
      if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
        return Fail(pat + "/mode", "only triangle lists are drawn");
      // Gives the accessor index of a named attribute, or -1 when the primitive lacks it.
      auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      if (attr("POSITION") < 0) return Fail(pat + "/attributes", "no POSITION");
      std::vector<float> pos, nrm, uv;
      size_t count = 0, n = 0;
      if (!Floats(attr("POSITION"), TINYGLTF_TYPE_VEC3, 3, "position", pos, count)) return false;
      // Floats limits a single accessor; this limits the sum over the joined primitives.
      if (positions.size() + count > Model::kMaxVertices)
        return Fail(at, "more vertices than the limit of " + std::to_string(Model::kMaxVertices));
      if (attr("NORMAL") >= 0) {
        if (!Floats(attr("NORMAL"), TINYGLTF_TYPE_VEC3, 3, "normal", nrm, n)) return false;
        // The copy loop below reads one normal for each position, so a shorter array would be read
        // past its end.
        if (n != count) return Fail(pat + "/attributes/NORMAL", "count differs from POSITION");
        anyNormals = true;
      }
      if (attr("TEXCOORD_0") >= 0) {
        if (!Floats(attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, 2, "texture coordinate", uv, n))
          return false;
        if (n != count) return Fail(pat + "/attributes/TEXCOORD_0", "count differs from POSITION");
      }
      std::vector<uint32_t> idx;
      if (prim.indices >= 0) {
        if (!Indices(prim.indices, count, idx)) return false;
      } else {
        // Without indices the vertices are taken three at a time in file order, so idx becomes 0,
        // 1, 2 and so on.
        if (count % 3 != 0) return Fail(pat, "the vertex count is not a multiple of 3");
        idx.resize(count);
        for (size_t i = 0; i < count; ++i)
          idx[i] = static_cast<uint32_t>(i);
      }
      if (triangles.size() + idx.size() > Model::kMaxIndices)
        return Fail(at, "more indices than the limit of " + std::to_string(Model::kMaxIndices));
      // Must be taken before this primitive's vertices are appended. If the earlier primitives
      // brought 4 vertices, index 0 of this one becomes 4 in the joined mesh.
      const uint32_t first = static_cast<uint32_t>(positions.size());
      for (size_t i = 0; i < count; ++i) {
        // Mirror Z: right-handed glTF into the engine's left-handed space.
        positions.push_back({pos[3 * i], pos[3 * i + 1], -pos[3 * i + 2]});
        // Zeros stand in for missing normals so that the array keeps the same length as positions.
        normals.push_back(nrm.empty() ? Vec3{0.0f}
                                      : Vec3{nrm[3 * i], nrm[3 * i + 1], -nrm[3 * i + 2]});
        // Flips V, as 0.25 becomes 0.75; a missing coordinate becomes zero to keep the lengths
        // equal.
        uvs.push_back(uv.empty() ? Vec2{0.0f} : Vec2{uv[2 * i], 1.0f - uv[2 * i + 1]});
      }
      // The mirror turns each triangle inside out; swapping two corners turns it back.
      for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        // Corners 0, 1, 2 are stored as 0, 2, 1.
        triangles.push_back(first + idx[t]);
        triangles.push_back(first + idx[t + 2]);
        triangles.push_back(first + idx[t + 1]);
      }
      // The joined mesh has a single material: the first primitive that names one decides, and
      // those after it are not consulted.
      if (out.material < 0 && prim.material >= 0) {
        if (static_cast<size_t>(prim.material) >= g_.materials.size())
          return Fail(pat + "/material", "no material " + std::to_string(prim.material));
        out.material = prim.material;
      }
    }
    if (positions.empty()) return Fail(at, "no primitives");
    auto mesh = std::make_shared<Mesh>(out.name);
    mesh->SetVertices(std::move(positions));
    mesh->SetUV(std::move(uvs));
    mesh->SetNormals(std::move(normals));
    if (!mesh->SetTriangles(std::move(triangles))) return Fail(at, "bad triangles");
    // Runs after SetTriangles, since normals are worked out from the triangles.
    if (!anyNormals) mesh->RecalculateNormals();
    // The same "file#part" form that SplitModelPartPath takes apart.
    mesh->sourcePath = path_ + "#" + out.name;
    out.mesh = std::move(mesh);
    return true;
  }

  // Appends a node and then, depth first, its children, so a parent always has a lower index than
  // its children. Indices in model.nodes follow this visiting order, not the file's. The caller
  // must have checked index, and seen must have one entry for each node in the file.
  bool ReadNode(size_t index, int parent, Model& model, std::vector<int>& seen) {
    const std::string at = "/nodes/" + std::to_string(index);
    // Refuses both a cycle and a node with two parents; it is also what makes the recursion end.
    if (seen[index]) return Fail(at, "is reached twice in the hierarchy");
    seen[index] = 1;
    const tinygltf::Node& n = g_.nodes[index];
    if (!n.matrix.empty())
      return Fail(at + "/matrix", "export nodes with translation, rotation and scale");
    // Takes exactly size numbers, each finite and no larger than a million either way. An absent
    // property is skipped by the callers, so the ModelNode default stays.
    auto finite = [](const std::vector<double>& v, size_t size) {
      if (v.size() != size) return false;
      for (double d : v)
        if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
      return true;
    };
    ModelNode node;
    node.name = n.name.empty() ? "node" + std::to_string(index) : n.name;
    node.parent = parent;
    if (!n.translation.empty()) {
      if (!finite(n.translation, 3)) return Fail(at + "/translation", "expected 3 finite numbers");
      // Z is negated to match the mirrored vertices in ReadMesh.
      node.position = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                       -static_cast<float>(n.translation[2])};
    }
    if (!n.rotation.empty()) {
      if (!finite(n.rotation, 4)) return Fail(at + "/rotation", "expected 4 finite numbers");
      // Mirroring Z turns a rotation (x, y, z, w) into (-x, -y, z, w).
      Quat q = MakeQuat(-static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                        static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3]));
      // Compares the squared length, so 1e-8 stands for a length of 0.0001; anything shorter has
      // no usable direction to normalize. The negated form also refuses NaN.
      if (!(Dot(q, q) > 1e-8f)) return Fail(at + "/rotation", "not a rotation");
      node.rotation = Normalized(q);
    }
    if (!n.scale.empty()) {
      if (!finite(n.scale, 3)) return Fail(at + "/scale", "expected 3 finite numbers");
      // Scale keeps its signs: mirroring Z before and after a scale along the axes cancels out.
      node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                    static_cast<float>(n.scale[2])};
    }
    if (n.mesh >= 0) {
      // Relies on Read having loaded the meshes already, one for each in the file and in the same
      // order, so the file's index is valid here too.
      if (static_cast<size_t>(n.mesh) >= model.meshes.size())
        return Fail(at + "/mesh", "no mesh " + std::to_string(n.mesh));
      node.mesh = n.mesh;
    }
    for (const ModelNode& other : model.nodes) {
      if (other.name == node.name) return Fail(at + "/name", "\"" + node.name + "\" is used twice");
    }
    if (model.nodes.size() >= Model::kMaxNodes)
      return Fail(at, "more nodes than the limit of " + std::to_string(Model::kMaxNodes));
    // Taken before the push, when the size equals the index the new node is about to get. The
    // children store it as their parent.
    const int self = static_cast<int>(model.nodes.size());
    model.nodes.push_back(std::move(node));
    for (int child : n.children) {
      if (child < 0 || static_cast<size_t>(child) >= g_.nodes.size())
        return Fail(at + "/children", "no node " + std::to_string(child));
      if (!ReadNode(static_cast<size_t>(child), self, model, seen)) return false;
    }
    return true;
  }

  bool Read(Model& model) {
    for (size_t i = 0; i < g_.materials.size(); ++i) {
      const tinygltf::Material& gm = g_.materials[i];
      const std::string at = "/materials/" + std::to_string(i) + "/pbrMetallicRoughness";
      ModelMaterial m;
      m.name = gm.name.empty() ? "material" + std::to_string(i) : gm.name;
      const std::vector<double>& c = gm.pbrMetallicRoughness.baseColorFactor;
      if (c.size() != 4) return Fail(at + "/baseColorFactor", "expected 4 numbers");
      float rgba[4];
      for (size_t k = 0; k < 4; ++k) {
        // Written as a negated range test so that NaN, which fails every comparison, is refused as
        // well.
        if (!(c[k] >= 0.0 && c[k] <= 1.0))
          return Fail(at + "/baseColorFactor", "expected numbers from 0 to 1");
        rgba[k] = static_cast<float>(c[k]);
      }
      m.baseColor = {rgba[0], rgba[1], rgba[2], rgba[3]};
      const double r = gm.pbrMetallicRoughness.roughnessFactor;
      const double mt = gm.pbrMetallicRoughness.metallicFactor;
      if (!(r >= 0.0 && r <= 1.0)) return Fail(at + "/roughnessFactor", "expected 0 to 1");
      if (!(mt >= 0.0 && mt <= 1.0)) return Fail(at + "/metallicFactor", "expected 0 to 1");
      m.roughness = static_cast<float>(r);
      m.metallic = static_cast<float>(mt);
      model.materials.push_back(std::move(m));
    }
    for (size_t i = 0; i < g_.meshes.size(); ++i) {
      ModelMesh mesh;
      if (!ReadMesh(i, mesh)) return false;
      // Looked up before the push, or the mesh would find itself. Generated names count too: a
      // mesh named "mesh1" clashes with an unnamed second one.
      if (model.FindMesh(mesh.name)) {
        return Fail("/meshes/" + std::to_string(i) + "/name",
                    "\"" + mesh.name + "\" is used twice");
      }
      model.meshes.push_back(std::move(mesh));
    }
    // Checked before seen is allocated and before the recursion starts.
    if (g_.nodes.size() > Model::kMaxNodes)
      return Fail("/nodes", "more nodes than the limit of " + std::to_string(Model::kMaxNodes));
    std::vector<int> seen(g_.nodes.size(), 0);
    std::vector<int> roots;
    if (!g_.scenes.empty()) {
      // Uses the file's default scene, or the first when none is given. Nodes that this scene does
      // not reach are left out of the model.
      const size_t scene = g_.defaultScene >= 0 ? static_cast<size_t>(g_.defaultScene) : 0;
      if (scene >= g_.scenes.size()) return Fail("/scene", "no scene " + std::to_string(scene));
      roots = g_.scenes[scene].nodes;
    } else {
      // No scene: every node that is nobody's child is a root.
      std::vector<int> isChild(g_.nodes.size(), 0);
      // Child indices out of range are passed over here; ReadNode reports them when it reaches
      // their parent.
      for (const tinygltf::Node& n : g_.nodes)
        for (int c : n.children)
          if (c >= 0 && static_cast<size_t>(c) < isChild.size())
            isChild[static_cast<size_t>(c)] = 1;
      for (size_t i = 0; i < g_.nodes.size(); ++i)
        if (!isChild[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots) {
      if (r < 0 || static_cast<size_t>(r) >= g_.nodes.size())
        return Fail("/scenes", "no node " + std::to_string(r));
      // A parent of -1 marks a root.
      if (!ReadNode(static_cast<size_t>(r), -1, model, seen)) return false;
    }
    return true;
  }

  // Empty until Fail sets it; ReadGlbModel reads it after Read returns false.
  std::string error;

 private:
  // Both members are references, so the document and the path must outlive the Reader.
  const tinygltf::Model& g_;
  const std::string& path_;
};

}  // namespace

// Returns the finished model, or null with a message in error that starts with the path. On
// success error is not written.
std::shared_ptr<const Model> ReadGlbModel(std::string_view bytes, const std::string& path,
                                          std::string& error) {
  if (std::string why = CheckContainer(bytes); !why.empty()) {
    error = path + ": " + why;
    return nullptr;
  }
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&NoImage, nullptr);
  // The callbacks have to be in place before the load, since that is when the loader would call
  // them.
  loader.SetFsCallbacks({&AnyFile, &SamePath, &RefuseRead, &RefuseWrite, nullptr});
  tinygltf::Model g;
  std::string err, warn;
  bool ok = false;
  try {
    // The size fits an unsigned int because CheckContainer found it equal to the 32-bit length in
    // the header.
    ok = loader.LoadBinaryFromMemory(&g, &err, &warn,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()));
  } catch (const std::exception& e) {
    // ok is still false after a throw, so the exception's text goes out through the same error
    // path below.
    err = e.what();
  }
  if (!ok) {
    error = path + ": " + (err.empty() ? std::string("not a glTF model") : OneLine(err));
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  model->path = path;
  Reader reader(g, path);
  // The half-filled model is dropped on failure, so no caller sees one.
  if (!reader.Read(*model)) {
    error = reader.error;
    return nullptr;
  }
  return model;
}

}  // namespace tf
