// A material field written as a material of its own ({"shader": {"asset": ...}}): what cannot
// be one is refused with its place in the file, and a material made in code from a shader file
// is saved that way, while one made from no file is saved as none.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/data/AssetStore.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/types/Json.h"
#include "support/NoIdsSaveContext.h"

namespace tf {
namespace {

using Field = FieldKind<std::shared_ptr<Material>>;

TEST(MaterialField, WhatCannotBeAMaterialOfItsOwnIsRefusedWithItsPlace) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"shader": null})", "scene.json: /b/shader: expected {\"asset\": \"<path>\"}"},
      {R"({"shader": "shaders/star.json"})",
       "scene.json: /b/shader: expected {\"asset\": \"<path>\"} or null"},
      {R"({"shader": {"asset": "shaders/star.json"}, "name": "x"})",
       "scene.json: /b: expected {\"asset\": \"<path>\"} or null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LoadContext ctx("scene.json");
    std::shared_ptr<Material> m;
    EXPECT_FALSE(Field::Load(Json::parse(c.json), m, ctx, "/b"));
    EXPECT_NE(ctx.error().find(c.error), std::string::npos) << ctx.error();
    EXPECT_EQ(m, nullptr);
  }
}

TEST(MaterialField, AMaterialMadeFromAShaderFileIsSavedAsAMaterialOfThatShader) {
  NoIdsSaveContext save;
  ShaderProperty p;
  p.name = "_Progress";
  p.type = ShaderPropertyType::Float;
  const auto inCode = Shader::Create("Test/InCode", {p}, Shader::kQueueTransparent);
  EXPECT_TRUE(FieldToJson<std::shared_ptr<Material>>(Material::Create(inCode), save).is_null())
      << "no file to name";
  EXPECT_TRUE(FieldToJson<std::shared_ptr<Material>>(nullptr, save).is_null());

  const auto fromFile =
      Shader::FromJson(R"({"name": "Test/FromFile", "vertex": "ui.vert", "fragment": "ui.frag"})",
                       "shaders/from_file.json", AssetStore(TF_ASSETS_DIR));
  ASSERT_NE(fromFile, nullptr);
  const auto own = Material::Create(fromFile);
  own->SetFloat("_Progress", 0.5f);  // values set in code are not written
  EXPECT_EQ(FieldToJson<std::shared_ptr<Material>>(own, save),
            Json::parse(R"({"shader": {"asset": "shaders/from_file.json"}})"));
  // A material read from its own file is saved by that file's name.
  own->assetPath = "materials/own.json";
  EXPECT_EQ(FieldToJson<std::shared_ptr<Material>>(own, save),
            Json::parse(R"({"asset": "materials/own.json"})"));
}

}  // namespace
}  // namespace tf
