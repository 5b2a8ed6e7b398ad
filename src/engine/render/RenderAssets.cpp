/*
 * Turns asset files into shared shaders, textures, materials, sprites, models and meshes, and
 * converts asset references in scene data to pointers and back. Each reader returns null, or
 * false, with a message in error, and a reader that needs another asset gets it through
 * store.LoadOnce, naming the reader for it. RegisterRenderAssetLoaders enters the readers in the
 * AssetLoaders table by type. FieldKind's Load asks its context for an asset by type and path, and
 * Save writes the path back. A path of the form "file.glb#Name" stands for one mesh or material
 * inside a model.
 */
#include "engine/render/RenderAssets.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/AssetRef.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/ModelTemplate.h"
#include "engine/types/Json.h"

namespace tf {

namespace {

// A JSON number that fits a float (1e300 would become infinity).
bool FiniteFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // Written as a negated <= so that a NaN, which fails every comparison, is rejected along with
  // infinities and values beyond float range. out is written only on success.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads an asset file that must hold one JSON object; false with error set otherwise.
bool ReadJsonObject(const AssetStore& store, const std::string& path, Json& doc,
                    std::string& error) {
  std::string text;
  if (!store.ReadText(path, text, error)) return false;
  std::string at, why;
  if (!ParseJson(text, doc, at, why)) {
    // at is the place inside the document, if the parser gave one: the message reads "path: at:
    // why" with it and "path: why" without.
    error = path + ": " + (at.empty() ? "" : at + ": ") + why;
    return false;
  }
  if (!doc.is_object()) {
    error = path + ": /: expected a JSON object";
    return false;
  }
  return true;
}

std::shared_ptr<const Shader> ReadShader(const AssetStore& store, const std::string& path,
                                         std::string& error) {
  std::string text;
  if (!store.ReadText(path, text, error)) return nullptr;
  return Shader::FromJson(text, path, store, &error);
}

std::shared_ptr<const Texture2D> ReadImage(const AssetStore& store, const std::string& path,
                                           std::string& error) {
  // The string is only a byte buffer here: image data may contain zero bytes, so Decode gets the
  // size explicitly.
  std::string bytes;
  if (!store.ReadText(path, bytes, error)) return nullptr;
  auto tex =
      Texture2D::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, &error);
  if (tex) tex->assetPath = path;
  return tex;
}

// The texture at path for a material or sprite file, with a failure naming the texture.
std::shared_ptr<const Texture2D> ImageFor(const AssetStore& store, const std::string& path,
                                          std::string& error) {
  auto image = store.LoadOnce<Texture2D>(path, ReadImage, error);
  if (!image) error = "cannot load texture \"" + path + "\": " + error;
  return image;
}

// The size test must come first: with a shorter s the unsigned subtraction would wrap round and
// compare would throw. Case matters, so "DUCK.GLB" does not end with ".glb".
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A .glb file, its size checked before a byte of it is read.
std::shared_ptr<const Model> ReadModel(const AssetStore& store, const std::string& path,
                                       std::string& error) {
  if (!EndsWith(path, ".glb")) {
    error = path + ": a model is a glTF binary file (.glb)";
    return nullptr;
  }
  const std::filesystem::path file = store.Resolve(path, error);
  if (file.empty()) return nullptr;
  // The error_code overload does not throw. If the size cannot be had, the limit check is skipped
  // and ReadText below is left to report the trouble. A file of exactly kMaxFileBytes passes.
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > Model::kMaxFileBytes) {
    error = path + ": the file is " + std::to_string(size) + " bytes, over the limit of " +
            std::to_string(Model::kMaxFileBytes) + " for a model";
    return nullptr;
  }
  std::string bytes;
  if (!store.ReadText(path, bytes, error)) return nullptr;
  return ReadGlbModel(bytes, path, error);
}

// "models/duck.glb#Beak": the model and the name of a part of it.
std::shared_ptr<const Model> ModelOfPart(const AssetStore& store, const std::string& path,
                                         std::string& part, std::string& error) {
  std::string file;
  if (!SplitModelPartPath(path, file, part)) {
    error = path + ": expected a model file and a name, \"models/toy.glb#Name\"";
    return nullptr;
  }
  // The store is asked for the file without the part name, so "models/duck.glb#Beak" and
  // "models/duck.glb#Wing" both request the same "models/duck.glb".
  return store.LoadOnce<Model>(file, ReadModel, error);
}

std::shared_ptr<const Mesh> ReadModelMesh(const AssetStore& store, const std::string& path,
                                          std::string& error) {
  std::string name;
  auto model = ModelOfPart(store, path, name, error);
  if (!model) return nullptr;
  const ModelMesh* mesh = model->FindMesh(name);
  if (!mesh) {
    error = model->path + ": no mesh named \"" + name + "\"";
    return nullptr;
  }
  // This is the model's own mesh, shared and not copied, so it outlives the local model pointer,
  // and a change to it would show wherever that mesh is used.
  return mesh->mesh;
}

// The sRGB encoding curve: a straight line near zero, a power curve above it. 0 stays 0, 1 stays
// 1, and 0.5 becomes about 0.735. Negative input takes the straight line, so pow never sees it.
float LinearToDisplay(float c) {
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// A model's material as a lit material: its base colour (glTF keeps it linear; materials
// here hold display colours, as designers pick them) and its smoothness from the roughness.
std::shared_ptr<const Material> ReadModelMaterial(const AssetStore& store, const std::string& path,
                                                  std::string& error) {
  std::string name;
  auto model = ModelOfPart(store, path, name, error);
  if (!model) return nullptr;
  const ModelMaterial* mm = model->FindMaterial(name);
  if (!mm) {
    error = model->path + ": no material named \"" + name + "\"";
    return nullptr;
  }
  // Kept apart from error so that the final message can start with the material's path, followed
  // by the shader's own failure.
  std::string why;
  auto shader = store.LoadOnce<Shader>("shaders/lit.json", ReadShader, why);
  if (!shader) {
    error = path + ": " + why;
    return nullptr;
  }
  // LoadOnce returns a const pointer while Material takes a mutable one. The cast makes no copy:
  // the material refers to the very shader the store returned.
  auto m = std::make_shared<Material>(std::const_pointer_cast<Shader>(shader));
  m->assetPath = path;
  m->name = mm->name;
  // Alpha is passed through as it is, since the display curve applies only to the colour channels.
  m->SetColor(Color{LinearToDisplay(mm->baseColor.r), LinearToDisplay(mm->baseColor.g),
                    LinearToDisplay(mm->baseColor.b), mm->baseColor.a});
  // Smoothness is the complement of roughness: 0.25 rough gives 0.75 here.
  m->SetFloat("_Glossiness", 1.0f - mm->roughness);
  return m;
}

// The template source for ".glb" files: it loads the model and renders it as template text. text
// is left untouched when the model fails to load.
bool ModelTemplateSource(const AssetStore& store, const std::string& path, std::string& text,
                         std::string& error) {
  auto model = store.LoadOnce<Model>(path, ReadModel, error);
  if (!model) return false;
  text = ModelTemplateText(*model);
  return true;
}

// A material file: {"shader": "shaders/lit.json", "renderQueue": 2000,
//                   "properties": {"_Color": [1, 0, 0, 1], "_Progress": 0.5,
//                                  "_MainTex": "textures/wood.png"}}
// Values are read as the shader declares the property; undeclared ones by their JSON kind
// (number: float, array: vector, string: texture). A texture value is a path or one of the
// built-ins "white", "black", "gray"; null clears it.
std::shared_ptr<const Material> ReadMaterial(const AssetStore& store, const std::string& path,
                                             std::string& error) {
  // Must come before the JSON is read: such a path names a material inside a binary model, not a
  // file of its own.
  if (path.find(".glb#") != std::string::npos) return ReadModelMaterial(store, path, error);
  Json doc;
  if (!ReadJsonObject(store, path, doc, error)) return nullptr;
  // Builds messages such as "materials/a.json: /renderQueue: expected an integer". It returns
  // nullptr so that a caller can report and leave in one statement.
  auto fail = [&](const std::string& at, const std::string& what) {
    error = path + ": " + at + ": " + what;
    return nullptr;
  };
  // contains comes before [] because doc is not const, and [] on a missing key would add it.
  if (!doc.contains("shader") || !doc["shader"].is_string()) {
    return fail("/shader", "expected the shader's path");
  }
  std::string why;
  const std::string shaderPath = doc["shader"].get<std::string>();
  auto shader = store.LoadOnce<Shader>(shaderPath, ReadShader, why);
  if (!shader) return fail("/shader", why);
  auto m = std::make_shared<Material>(std::const_pointer_cast<Shader>(shader));
  m->assetPath = path;
  // The name is optional, and one that is not a string is skipped without an error, unlike a bad
  // renderQueue.
  if (doc.contains("name") && doc["name"].is_string()) m->name = doc["name"].get<std::string>();
  if (doc.contains("renderQueue")) {
    const Json& q = doc["renderQueue"];
    // 2000.0 is refused too, since JSON numbers with a fraction part are not held as integers.
    if (!q.is_number_integer()) return fail("/renderQueue", "expected an integer");
    // The range is checked in long long, before narrowing to int; narrowed first, 4294967297 could
    // pass as 1.
    const auto queue = q.get<long long>();
    if (queue < 0 || queue > Shader::kMaxRenderQueue) {
      return fail("/renderQueue",
                  "out of range: expected 0 to " + std::to_string(Shader::kMaxRenderQueue));
    }
    m->SetRenderQueue(static_cast<int>(queue));
  }
  if (!doc.contains("properties")) return m;
  const Json& props = doc["properties"];
  if (!props.is_object()) return fail("/properties", "expected an object");
  // The first bad property fails the whole material; the values already set are dropped with m.
  for (const auto& [name, v] : props.items()) {
    const std::string at = "/properties/" + name;
    const ShaderPropertyId id = PropertyToID(name);
    const ShaderProperty* decl = shader->FindProperty(id);
    // A declaration outranks the JSON kind: a string given for a declared float goes to the float
    // branch and is refused there. Whatever is neither texture nor float is read as a vector, so
    // an undeclared true ends in the array message.
    const bool asTexture = decl ? decl->isTexture() : (v.is_string() || v.is_null());
    const bool asFloat = decl ? decl->isFloat() : v.is_number();
    if (asTexture) {
      if (v.is_null()) {
        m->SetTexture(id, nullptr);
        continue;
      }
      if (!v.is_string()) return fail(at, "expected a texture path");
      const std::string tex = v.get<std::string>();
      // These three words are matched before any file is tried, so an image whose path is exactly
      // "white" cannot be named here.
      if (tex == "white" || tex == "black" || tex == "gray") {
        m->SetTexture(id, Texture2D::Builtin(tex == "white"   ? DefaultTexture::White
                                             : tex == "black" ? DefaultTexture::Black
                                                              : DefaultTexture::Gray));
        continue;
      }
      auto image = ImageFor(store, tex, why);
      if (!image) return fail(at, why);
      m->SetTexture(id, std::const_pointer_cast<Texture2D>(image));
    } else if (asFloat) {
      float f = 0.0f;
      if (!FiniteFloat(v, f)) return fail(at, "expected a number within float range");
      m->SetFloat(id, f);
    } else {
      if (!v.is_array() || v.size() < 3 || v.size() > 4) {
        return fail(at, "expected an array of 3 or 4 numbers");
      }
      // The fourth component starts at 1, so a colour given as [1, 0, 0] becomes (1, 0, 0, 1),
      // fully opaque.
      Vec4 out{0.0f, 0.0f, 0.0f, 1.0f};
      for (size_t i = 0; i < v.size(); ++i) {
        if (!FiniteFloat(v[i], out[static_cast<int>(i)]))
          return fail(at + "/" + std::to_string(i), "expected a number within float range");
      }
      m->SetVector(id, out);
    }
  }
  return m;
}

// Makes a sprite in one of two ways: a ".json" path is a description naming an image, with
// optional rect, pivot and pixelsPerUnit; every other path is taken as the image itself, with
// Sprite::Create's own defaults.
std::shared_ptr<const Sprite> ReadSprite(const AssetStore& store, const std::string& path,
                                         std::string& error) {
  const bool isFile = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
  if (!isFile) {
    auto image = store.LoadOnce<Texture2D>(path, ReadImage, error);
    if (!image) return nullptr;
    auto sprite = Sprite::Create(std::const_pointer_cast<Texture2D>(image));
    sprite->assetPath = path;
    return sprite;
  }
  Json doc;
  if (!ReadJsonObject(store, path, doc, error)) return nullptr;
  auto fail = [&](const std::string& at, const std::string& what) {
    error = path + ": " + at + ": " + what;
    return nullptr;
  };
  if (!doc.contains("texture") || !doc["texture"].is_string()) {
    return fail("/texture", "expected the image's path");
  }
  std::string why;
  auto image = ImageFor(store, doc["texture"].get<std::string>(), why);
  if (!image) return fail("/texture", why);
  // Reads exactly n numbers into out. A missing key counts as success and leaves the defaults in
  // out. On failure out may be partly overwritten, so callers must give up, as both do.
  auto numbers = [&](const char* key, size_t n, float* out) -> bool {
    if (!doc.contains(key)) return true;
    const Json& v = doc[key];
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!FiniteFloat(v[i], out[i])) return false;
    }
    return true;
  };
  // The default rect is the whole image, which is why the texture is loaded before the other
  // fields are read.
  float rect[4] = {0.0f, 0.0f, static_cast<float>(image->width()),
                   static_cast<float>(image->height())};
  float pivot[2] = {0.5f, 0.5f};
  float ppu = 100.0f;
  if (!numbers("rect", 4, rect)) return fail("/rect", "expected [x, y, width, height]");
  if (!numbers("pivot", 2, pivot)) return fail("/pivot", "expected [x, y]");
  if (doc.contains("pixelsPerUnit")) {
    const Json& v = doc["pixelsPerUnit"];
    // ppu is compared only after a successful read, thanks to the short circuit; zero and negative
    // values are refused.
    if (!FiniteFloat(v, ppu) || ppu <= 0.0f) {
      return fail("/pixelsPerUnit", "expected a positive number");
    }
  }
  auto sprite =
      Sprite::Create(std::const_pointer_cast<Texture2D>(image),
                     SpriteRect{rect[0], rect[1], rect[2], rect[3]}, Vec2{pivot[0], pivot[1]}, ppu);
  sprite->assetPath = path;
  return sprite;
}

}  // namespace

void RegisterRenderAssetLoaders() {
  // The static's initialiser runs once, even with several threads calling, so repeated calls
  // register nothing twice.
  static const bool done = [] {
    AssetLoaders& loaders = AssetLoaders::Get();
    loaders.Register<Shader>("shader", &ReadShader);
    loaders.Register<Texture2D>("texture", &ReadImage);
    loaders.Register<Material>("material", &ReadMaterial);
    loaders.Register<Sprite>("sprite", &ReadSprite);
    loaders.Register<Model>("model", &ReadModel);
    loaders.Register<Mesh>("mesh", &ReadModelMesh);
    loaders.RegisterTemplateSource(".glb", &ModelTemplateSource);
    return true;
  }();
  (void)done;
}

// Accepts null, {"asset": path} and, for materials only, {"shader": ...}. v is assigned only on
// success; p is the place in the document used for error messages.
template <detail::RenderAsset T>
bool FieldKind<std::shared_ptr<T>>::Load(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx,
                                         const std::string& p) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if constexpr (std::is_same_v<T, Material>) {
    // A material of its own, made from a shader file at the shader's defaults.
    if (j.is_object() && j.size() == 1 && j.contains("shader")) {
      // The nested value goes through the shader's own Load, so the full form is {"shader":
      // {"asset": "shaders/lit.json"}}. Every load of this form creates a separate material,
      // whereas the "asset" form hands out the shared one.
      std::shared_ptr<Shader> shader;
      if (!FieldKind<std::shared_ptr<Shader>>::Load(j["shader"], shader, ctx,
                                                    JsonChild(p, "shader")))
        return false;
      // A null shader loads successfully as an empty pointer, so it has to be refused separately.
      if (!shader) return ctx.Fail(JsonChild(p, "shader"), "expected {\"asset\": \"<path>\"}");
      v = Material::Create(std::move(shader));
      return true;
    }
  }
  // The size test refuses objects with extra keys, so a misspelt or misplaced key is reported
  // instead of ignored.
  if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string()) {
    return ctx.Fail(p, "expected {\"asset\": \"<path>\"} or null");
  }
  using L = detail::LoadedAs<T>;
  // The asset comes back with its type erased. The cast to L below is valid only because the same
  // L is passed as the typeid, so the two must stay in step. L has to be T or derive from it for
  // the assignment to v.
  std::shared_ptr<const void> a =
      ctx.LoadAsset(j["asset"].get_ref<const std::string&>(), typeid(L), JsonChild(p, "asset"));
  if (!a) return false;
  // Shared assets are handed out mutable on purpose: editing a shared material edits it for
  // every user, which is what "shared" means; a renderer's material() makes its own copy.
  v = std::const_pointer_cast<L>(std::static_pointer_cast<const L>(a));
  return true;
}
template <detail::RenderAsset T>
void FieldKind<std::shared_ptr<T>>::Save(const std::shared_ptr<T>& v, SaveContext& ctx, Json& out) {
  // Must precede the path test below, which would write such a material as null because it has no
  // path of its own. The result has the {"shader": ...} form that Load reads back.
  if constexpr (std::is_same_v<T, Material>) {
    // A material made in code from a shader file is written as its own material of that
    // shader; the values set on it are not kept.
    if (v && v->assetPath.empty() && v->shader() && !v->shader()->path().empty()) {
      out = Json::object();
      FieldKind<std::shared_ptr<Shader>>::Save(v->shader(), ctx, out["shader"]);
      return;
    }
  }
  // An object that came from no file has nothing to refer to, so it is saved as null and loads
  // back as an empty pointer.
  if (!v || detail::AssetPathOf(*v).empty()) {
    out = nullptr;
    return;
  }
  out = Json::object();
  out["asset"] = detail::AssetPathOf(*v);
}

// Load and Save are defined in this source file, so other files can link only against the types
// instantiated here. A further asset type used as a field needs its own line.
template struct FieldKind<std::shared_ptr<Shader>>;
template struct FieldKind<std::shared_ptr<Texture2D>>;
template struct FieldKind<std::shared_ptr<Texture>>;
template struct FieldKind<std::shared_ptr<Material>>;
template struct FieldKind<std::shared_ptr<Sprite>>;

}  // namespace tf
