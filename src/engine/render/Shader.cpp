// Shader declarations: parsing, the asset cache and property lookup.
#include "engine/render/Shader.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/types/Json.h"

namespace tf {

namespace {

// Parsing failure with the file and JSON path already in the message.
struct ParseError {
  std::string message;
};

// The way out of every parsing helper below: the throw unwinds to FromJson, which turns it into a
// message and a null result. An empty JSON path stands for the document root and prints as "/",
// giving for example "shaders/lit.json: /: missing "name"".
[[noreturn]] void Fail(std::string_view source, std::string_view jsonPath, std::string_view what) {
  throw ParseError{Format("{}: {}: {}", source, jsonPath.empty() ? "/" : jsonPath, what)};
}

// The result refers into obj and lives only as long as it does. A missing key is reported at the
// path of the enclosing object, since the member has no place of its own.
const Json& Member(const Json& obj, const char* key, std::string_view source,
                   const std::string& at) {
  auto it = obj.find(key);
  if (it == obj.end()) Fail(source, at, Format("missing \"{}\"", key));
  return *it;
}

std::string StringMember(const Json& obj, const char* key, std::string_view source,
                         const std::string& at) {
  const Json& v = Member(obj, key, source, at);
  // Unlike a missing key, a value of the wrong type is reported at the member's own path.
  if (!v.is_string()) Fail(source, at + "/" + key, "expected a string");
  return v.get<std::string>();
}

float Number(const Json& v, std::string_view source, const std::string& at) {
  if (!v.is_number()) Fail(source, at, "expected a number");
  const double d = v.get<double>();
  // Tested before the cast because converting a double beyond float's range is undefined: 1e39 is
  // refused, as the largest float is about 3.4e38. Written as a negated <= so that a NaN fails
  // too.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
    Fail(source, at, "number out of range");
  return static_cast<float>(d);
}

Vec4 Vector4(const Json& v, std::string_view source, const std::string& at) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4)
    Fail(source, at, "expected an array of 3 or 4 numbers");
  // With three numbers w stays 1, so [1, 0, 0] becomes (1, 0, 0, 1), an opaque red when read as a
  // colour.
  Vec4 out{0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i < v.size(); ++i)
    out[static_cast<int>(i)] = Number(v[i], source, Format("{}/{}", at, i));
  return out;
}

ShaderProperty ParseProperty(const Json& p, std::string_view source, const std::string& at) {
  if (!p.is_object()) Fail(source, at, "expected an object");
  ShaderProperty prop;
  prop.name = StringMember(p, "name", source, at);
  if (prop.name.empty()) Fail(source, at + "/name", "empty property name");
  // Registers the name in the table shared by the whole run, so the id matches the one materials
  // and code get for the same name.
  prop.id = PropertyToID(prop.name);
  const std::string type = StringMember(p, "type", source, at);
  const auto def = p.find("default");
  const std::string defAt = at + "/default";
  if (type == "float" || type == "range") {
    prop.type = type == "float" ? ShaderPropertyType::Float : ShaderPropertyType::Range;
    if (def != p.end()) prop.defaultValue.x = Number(*def, source, defAt);
    if (prop.type == ShaderPropertyType::Range) {
      // A range property must give its ends; the struct's 0 to 1 is never used as a silent
      // fallback here. Equal ends pass the check below, descending ones do not.
      const Json& r = Member(p, "range", source, at);
      if (!r.is_array() || r.size() != 2) Fail(source, at + "/range", "expected [min, max]");
      prop.range = {Number(r[0], source, at + "/range/0"), Number(r[1], source, at + "/range/1")};
      if (prop.range.x > prop.range.y)
        Fail(source, at + "/range",
             Format("the ends are swapped: [{}, {}] goes down; expected [min, max]", prop.range.x,
                    prop.range.y));
    }
  } else if (type == "color" || type == "vector") {
    prop.type = type == "color" ? ShaderPropertyType::Color : ShaderPropertyType::Vector;
    // Without a default a colour is opaque white and a vector is all zeros, w included.
    prop.defaultValue = prop.type == ShaderPropertyType::Color ? Vec4{1.0f} : Vec4{0.0f};
    if (def != p.end()) prop.defaultValue = Vector4(*def, source, defAt);
  } else if (type == "texture") {
    prop.type = ShaderPropertyType::Texture;
    if (def != p.end()) {
      if (!def->is_string()) Fail(source, defAt, "expected \"white\", \"black\" or \"gray\"");
      const std::string name = def->get<std::string>();
      if (name == "white") {
        prop.defaultTexture = DefaultTexture::White;
      } else if (name == "black") {
        prop.defaultTexture = DefaultTexture::Black;
      } else if (name == "gray" || name == "grey") {
        prop.defaultTexture = DefaultTexture::Gray;
      } else {
        Fail(source, defAt, Format("unknown default texture \"{}\"", name));
      }
    }
  } else {
    Fail(source, at + "/type", Format("unknown property type \"{}\"", type));
  }
  return prop;
}

// The folder part of a relative path, with its trailing slash ("shaders/" for
// "shaders/lit.json"), empty for a file at the root.
std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// An absent key gives an empty path and no error, so a declaration may leave out either source. A
// name is taken relative to the declaration's folder: "lit.vert" in "shaders/lit.json" is looked
// up as "shaders/lit.vert".
std::string SourcePath(const Json& doc, const char* key, std::string_view source,
                       const AssetStore& store) {
  if (!doc.contains(key)) return {};
  const std::string rel = FolderOf(source) + StringMember(doc, key, source, "");
  std::string why;
  const std::filesystem::path full = store.Resolve(rel, why);
  if (full.empty()) Fail(source, std::string("/") + key, "not a safe relative path");
  // A missing source is the declaration's fault, found now rather than when a device first
  // draws with it.
  std::error_code ec;
  // The error_code overload does not throw on a file system error; it returns false, so an
  // unreadable path is reported as not found.
  if (!std::filesystem::is_regular_file(full, ec))
    Fail(source, std::string("/") + key, Format("GLSL file \"{}\" not found", rel));
  return full.string();
}

// Reads the declaration at path; error names the file.
std::shared_ptr<const Shader> ReadDeclaration(const AssetStore& store, const std::string& path,
                                              std::string& error) {
  // Checked before the store is asked to read, so a bad path gets its own message with the reason.
  if (const std::string why = AssetStore::CheckRelativePath(path); !why.empty()) {
    error = path + ": not a safe relative path (" + why + ")";
    return nullptr;
  }
  std::string text;
  if (!store.ReadText(path, text, error)) {
    // Only the store's exact text "file not found" is reworded; changing that text there would
    // quietly bring back the general wording here.
    error = path + ": " + (error == "file not found" ? "shader file not found" : error);
    return nullptr;
  }
  return Shader::FromJson(text, path, store, &error);
}

}  // namespace

// Works in two stages: the text is parsed to JSON, then the members are checked and copied into a
// new shader. The first problem ends the work, and the partly filled shader is dropped, so a
// caller gets a complete shader or null.
std::shared_ptr<Shader> Shader::FromJson(std::string_view text, std::string_view source,
                                         const AssetStore& store, std::string* error) {
  auto report = [&](std::string message) {
    if (error) {
      *error = std::move(message);
    } else {
      Log::Error("{}", message);
    }
  };
  Json doc;
  std::string at, why;
  if (!ParseJson(text, doc, at, why)) {
    // at is empty when the parser gives no JSON path for the problem; the message then says only
    // that the text is not valid JSON.
    report(at.empty() ? Format("{}: not valid JSON: {}", source, why)
                      : Format("{}: {}: {}", source, at, why));
    return nullptr;
  }
  try {
    if (!doc.is_object()) Fail(source, "/", "expected an object");
    auto shader = std::make_shared<Shader>();
    shader->path_ = std::string(source);
    shader->name_ = StringMember(doc, "name", source, "");
    shader->vertexPath_ = SourcePath(doc, "vertex", source, store);
    shader->fragmentPath_ = SourcePath(doc, "fragment", source, store);
    if (auto q = doc.find("queue"); q != doc.end()) {
      if (!q->is_number_integer()) Fail(source, "/queue", "expected an integer");
      // Read as a wide integer so that a value such as 5000000000 reaches the range check whole
      // instead of being narrowed to an int first. Both 0 and kMaxRenderQueue are accepted.
      const auto queue = q->get<long long>();
      if (queue < 0 || queue > kMaxRenderQueue)
        Fail(source, "/queue", Format("out of range: expected 0 to {}", kMaxRenderQueue));
      shader->renderQueue_ = static_cast<int>(queue);
    }
    if (doc.contains("cull")) {
      const std::string cull = StringMember(doc, "cull", source, "");
      if (cull == "back") {
        shader->cull_ = CullMode::Back;
      } else if (cull != "off") {
        // "off" needs no assignment because it is the member's default; any other word is an
        // error.
        Fail(source, "/cull", "expected \"back\" or \"off\", got \"" + cull + "\"");
      }
    }
    if (auto props = doc.find("properties"); props != doc.end()) {
      if (!props->is_array()) Fail(source, "/properties", "expected an array");
      for (size_t i = 0; i < props->size(); ++i) {
        const std::string at = Format("/properties/{}", i);
        ShaderProperty p = ParseProperty((*props)[i], source, at);
        // Looked up before the push, so the property is compared only with earlier ones. Equal
        // names have equal ids, which makes the id enough to spot a repeat.
        if (shader->FindProperty(p.id)) Fail(source, at + "/name", "declared twice: " + p.name);
        shader->properties_.push_back(std::move(p));
      }
    }
    return shader;
  } catch (const ParseError& e) {
    report(e.message);
  } catch (const Json::exception& e) {
    // Catches what the JSON library itself throws, so that no such exception reaches the caller;
    // these messages carry no JSON path from the helpers.
    report(Format("{}: {}", source, e.what()));
  }
  return nullptr;
}

std::shared_ptr<Shader> Shader::Load(const AssetStore& store, std::string_view relativePath) {
  std::string error;
  // ReadDeclaration is the loader handed to the store, which keeps the result under the relative
  // path; error is filled by the loader and logged here.
  auto shader = store.LoadOnce<Shader>(std::string(relativePath), ReadDeclaration, error);
  if (!shader) Log::Error("{}", error);
  // Shared declarations are handed out mutable, as scene data hands out its assets.
  return std::const_pointer_cast<Shader>(shader);
}

std::shared_ptr<Shader> Shader::Load(std::string_view relativePath) {
  if (const AssetStore* store = AssetStore::Current()) return Load(*store, relativePath);
  Log::Error("{}: no engine is current to load the shader through", relativePath);
  return nullptr;
}

// Searches only what is already cached and never loads. The cache is keyed by path, so two files
// may declare the same name; the first one met is returned.
std::shared_ptr<Shader> Shader::Find(const AssetStore& store, std::string_view name) {
  for (const auto& [path, value] : store.Cached(typeid(Shader))) {
    // This cast checks nothing at run time; it relies on the store having been asked for entries
    // of type Shader alone.
    auto shader = std::static_pointer_cast<const Shader>(value);
    if (shader->name() == name) return std::const_pointer_cast<Shader>(shader);
  }
  return nullptr;
}

std::shared_ptr<Shader> Shader::Create(std::string name, std::vector<ShaderProperty> properties,
                                       int renderQueue) {
  auto shader = std::make_shared<Shader>();
  shader->name_ = std::move(name);
  shader->renderQueue_ = renderQueue;
  for (ShaderProperty& p : properties) {
    // Either the name or the id may be left out and is filled in from the other. This comes before
    // the lookup, which needs a valid id. Of two properties with the same id the first is kept and
    // the later one ignored, where FromJson would refuse the declaration.
    if (p.id == kInvalidPropertyId) p.id = PropertyToID(p.name);
    if (p.name.empty()) p.name = PropertyName(p.id);
    if (!shader->FindProperty(p.id)) shader->properties_.push_back(std::move(p));
  }
  return shader;
}

// A linear search; the pointer leads into properties_ and is valid only while the shader lives.
const ShaderProperty* Shader::FindProperty(ShaderPropertyId id) const {
  for (const ShaderProperty& p : properties_)
    if (p.id == id) return &p;
  return nullptr;
}

// Compares the text directly instead of going through PropertyToID, so asking about an unknown
// name does not register it.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace tf
