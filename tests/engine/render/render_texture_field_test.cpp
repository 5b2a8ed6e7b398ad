// Template render textures written in scene data: the whole format in place, saved back the
// same, and clear refusals (naming the place in the file) for what cannot be a texture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderTextureData.h"
#include "engine/types/Json.h"
#include "support/NoIdsSaveContext.h"

namespace tf {
namespace {

using Field = FieldKind<std::shared_ptr<RenderTexture>>;

// The expected descriptor is built by hand in C++, so the parsed JSON is checked against values
// that never went through the loader. The texture is then saved, loaded again and saved again: the
// reload must give the same descriptor, and the second save must equal the first.
TEST(RenderTextureField, TemplateKeepsEveryFormatFieldAndSavesBackTheSame) {
  const Json j = Json::parse(R"({
    "name": "Buffer", "filterMode": "Point", "wrapMode": "Clamp",
    "descriptor": {"width": 320, "height": 200, "colorFormat": "ARGBHalf",
                   "depthBufferBits": 24, "stencilFormat": "R8UInt", "msaaSamples": 2,
                   "volumeDepth": 1, "mipCount": 3, "dimension": "Tex2D",
                   "shadowSamplingMode": "None", "vrUsage": "None",
                   "flags": ["MipMap", "SRGB"], "memoryless": ["Depth"]}})");
  LoadContext ctx("settings.json");
  std::shared_ptr<RenderTexture> t;
  ASSERT_TRUE(Field::Load(j, t, ctx, "/fields/buffer")) << ctx.error();
  ASSERT_NE(t, nullptr);
  // volumeDepth, dimension, shadowSamplingMode and vrUsage are not set here, so the comparison
  // below also needs the JSON values 1, Tex2D, None and None to equal the descriptor's defaults.
  // Changing one of those defaults breaks this test.
  RenderTextureDescriptor d(320, 200, RenderTextureFormat::ARGBHalf, 24);
  d.stencilFormat = StencilFormat::R8UInt;
  d.msaaSamples = 2;
  d.mipCount = 3;
  d.flags = RenderTextureCreationFlags{RenderTextureCreationFlag::MipMap,
                                       RenderTextureCreationFlag::SRGB};
  d.memoryless = RenderTextureMemoryless{RenderTextureMemorylessMode::Depth};
  EXPECT_EQ(t->descriptor(), d);
  EXPECT_EQ(t->name, "Buffer");
  EXPECT_EQ(t->filterMode, FilterMode::Point);
  EXPECT_EQ(t->wrapMode, TextureWrapMode::Clamp);
  // Loading only describes the texture. No device is bound in this test, and storage is made
  // later, by Create or by first use as a target.
  EXPECT_FALSE(t->IsCreated());

  NoIdsSaveContext save;
  const Json saved = FieldToJson<std::shared_ptr<RenderTexture>>(t, save);
  std::shared_ptr<RenderTexture> again;
  ASSERT_TRUE(Field::Load(saved, again, ctx, "/fields/buffer")) << ctx.error();
  EXPECT_EQ(again->descriptor(), d);
  EXPECT_EQ(FieldToJson<std::shared_ptr<RenderTexture>>(again, save), saved);

  // Left-out fields keep the defaults; null is no texture.
  ASSERT_TRUE(Field::Load(Json::parse(R"({"descriptor": {"width": 64}})"), t, ctx, "/b"));
  // t still points to the 320x200 texture when this load starts, so a height of 256 shows that
  // left-out fields come from a fresh descriptor and not from the object that was there before.
  EXPECT_EQ(t->descriptor(), RenderTextureDescriptor(64, 256));
  // A null value is a successful load that clears the pointer, unlike the refusals in the last
  // test, where Load returns false.
  ASSERT_TRUE(Field::Load(Json(nullptr), t, ctx, "/b"));
  EXPECT_EQ(t, nullptr);
  EXPECT_TRUE(FieldToJson<std::shared_ptr<RenderTexture>>(nullptr, save).is_null());
}

// Each number sits on an edge of its range: width at the top, height at the bottom. 13 mips is the
// full chain for a side of 4096, which is 2 to the power 12: twelve halvings down to 1, plus the
// base level.
TEST(RenderTextureField, TheLimitsThemselvesAreAccepted) {
  LoadContext ctx("settings.json");
  std::shared_ptr<RenderTexture> t;
  ASSERT_TRUE(Field::Load(Json::parse(R"({"descriptor": {"width": 4096, "height": 1,
      "msaaSamples": 8, "mipCount": 13, "depthBufferBits": 24, "colorFormat": "RHalf"}})"),
                          t, ctx, "/b"))
      << ctx.error();
  EXPECT_EQ(t->width(), 4096);
  EXPECT_EQ(t->height(), 1);
  EXPECT_EQ(t->descriptor().msaaSamples, 8);
  EXPECT_EQ(t->descriptor().mipCount, 13);
}

TEST(RenderTextureField, WhatCannotBeATextureIsRefusedWithItsPlace) {
  struct Case {
    const char* json;
    // Matched as a substring of the context's error. Entries that stop after the field's path pin
    // only the place and leave the rest of the wording free.
    const char* error;
  };
  // The 1 by 65536 case has few pixels in total, which shows that each side is limited by itself
  // and not by the area. Defaults fill in whatever a case leaves out, so a case such as height -4
  // fails on that one field alone.
  const Case cases[] = {
      {R"("textures/buffer.png")", "settings.json: /b: expected a render texture object"},
      {R"({"descriptor": {"width": 0}})",
       "settings.json: /b/descriptor/width: out of range: expected 1 to 4096, got 0"},
      {R"({"descriptor": {"colorFormat": "RGBA9"}})", "settings.json: /b/descriptor/colorFormat"},
      // Every number that sizes the texture is held to what a device makes.
      {R"({"descriptor": {"width": 100000000}})",
       "settings.json: /b/descriptor/width: out of range: expected 1 to 4096, got 100000000"},
      {R"({"descriptor": {"width": 8192, "height": 8192}})",
       "settings.json: /b/descriptor/width: out of range: expected 1 to 4096, got 8192"},
      {R"({"descriptor": {"width": 1, "height": 65536}})",
       "settings.json: /b/descriptor/height: out of range: expected 1 to 4096, got 65536"},
      {R"({"descriptor": {"height": -4}})",
       "settings.json: /b/descriptor/height: out of range: expected 1 to 4096, got -4"},
      {R"({"descriptor": {"msaaSamples": 0}})",
       "settings.json: /b/descriptor/msaaSamples: expected one of 1, 2, 4, 8, got 0"},
      {R"({"descriptor": {"msaaSamples": 3}})",
       "settings.json: /b/descriptor/msaaSamples: expected one of 1, 2, 4, 8, got 3"},
      {R"({"descriptor": {"mipCount": -3}})",
       "settings.json: /b/descriptor/mipCount: out of range: expected 1 to 13, got -3"},
      {R"({"descriptor": {"mipCount": 0}})",
       "settings.json: /b/descriptor/mipCount: out of range: expected 1 to 13, got 0"},
      {R"({"descriptor": {"depthBufferBits": 8}})",
       "settings.json: /b/descriptor/depthBufferBits: expected one of 0, 16, 24, 32, got 8"},
      {R"({"descriptor": {"volumeDepth": 0}})",
       "settings.json: /b/descriptor/volumeDepth: out of range: expected 1 to 4096, got 0"},
      {R"({"descriptor": {"colorFormat": "Depth"}})",
       "settings.json: /b/descriptor/colorFormat: Depth is a depth or integer format the render "
       "device cannot draw colour into (use ARGB32, ARGBHalf or another colour format)"},
      {R"({"descriptor": {"colorFormat": "RInt"}})",
       "settings.json: /b/descriptor/colorFormat: RInt is a depth or integer format the render "
       "device cannot draw colour into (use ARGB32, ARGBHalf or another colour format)"},
      {R"({"wrapMode": "Around"})", "settings.json: /b/wrapMode"},
      {R"({"size": 3})", "settings.json: /b/size: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh context for each case, so an error left by an earlier case cannot satisfy the search
    // for this one.
    LoadContext ctx("settings.json");
    std::shared_ptr<RenderTexture> t;
    EXPECT_FALSE(Field::Load(Json::parse(c.json), t, ctx, "/b"));
    EXPECT_NE(ctx.error().find(c.error), std::string::npos) << ctx.error();
    // t starts out null, so this checks that a refused load does not hand out a partly filled
    // texture.
    EXPECT_EQ(t, nullptr);
  }
}

}  // namespace
}  // namespace tf
