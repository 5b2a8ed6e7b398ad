// What the user interface draws each frame: the quads and commands built from canvases and
// labels (positions, colours, texture coordinates, order, grouping) and the UI pass of the scene
// renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Quat.h"
#include "engine/cameras/Camera.h"
#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/text/Sdf.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"

namespace tf {
namespace {

using Op = NullRenderDevice::Op;

// Holds absolute bounds when QuadBounds fills it, and offsets from an object's position when the
// aspect test uses it for expected values.
struct Bounds {
  Vec2 min, max;
};

// The screen (or world x/y) bounds of quads [first, first + count).
Bounds QuadBounds(const UiBatch& b, size_t first, size_t count = 1) {
  // Starts inside out, so the first vertex replaces both corners. A count of zero would leave it
  // that way.
  Bounds r{Vec2{1e30f}, Vec2{-1e30f}};
  // Quad q owns vertices 4q to 4q+3, so first 2 and count 3 cover vertices 8 to 19. The checked
  // at() throws if a command points past the batch, instead of reading stray memory.
  for (size_t v = first * 4; v < (first + count) * 4; ++v) {
    r.min = glm::min(r.min, Vec2{b.vertices.at(v).position});
    r.max = glm::max(r.max, Vec2{b.vertices.at(v).position});
  }
  return r;
}

// Two triangles of three indices make a quad, so a command with 18 indices holds 3 quads.
size_t QuadCount(const UiDrawCommand& c) {
  return c.indexCount / 6;
}
// Gives a quad number, which callers multiply by 4 to reach the first vertex: firstIndex 12 is
// quad 2, vertex 8. That step relies on vertices being stored in the same quad order as the
// indices.
size_t FirstQuad(const UiDrawCommand& c) {
  return c.firstIndex / 6;
}

// Allows a small error because expected colours are often products, such as 0.8 x 0.5. The label
// in what tells apart failures from the different passes of a loop.
void ExpectColor(Color actual, Color expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

// Gives a test a scene with one canvas, a builder, and a batch that Build refills. Tests add
// graphics through Ui and AddImage, call Build, then read commands and vertices. The reference
// Build returns is to the shared batch, so a result that must outlive the next Build has to be
// copied.
class UiBatchTest : public ::testing::Test {
 protected:
  // Rendering tests install the real font metrics; the other UI tests expect the built-in ones.
  ~UiBatchTest() override { SetTextMeasure(nullptr); }

  // A UI object centred at pos (from its parent's centre) with the given size.
  SceneObject* Ui(const char* name, Transform& parent, Vec2 pos, Vec2 size) {
    SceneObject* o = CreateUiObject(scene, name, &parent);
    auto* rt = o->GetComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return o;
  }
  Image* AddImage(const char* name, Transform& parent, Vec2 pos, Vec2 size, Color color) {
    // No sprite is set here, so the image is drawn untextured unless the test assigns one
    // afterwards.
    auto* image = Ui(name, parent, pos, size)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  const UiBatch& Build() {
    builder.Build(scene, batch);
    return batch;
  }

  // Members are initialised in declaration order: scene refers into engine, and canvas is created
  // in scene, so these three must stay in this order.
  Engine engine;
  Scene& scene = engine.scene();
  Canvas* canvas = CreateCanvas(scene, "Canvas");
  UiBatchBuilder builder;
  UiBatch batch;
};

// --- Images ---

TEST_F(UiBatchTest, GraphicsAreDrawnInTreeOrderInsideTheirRectangles) {
  struct Case {
    float scaleFactor;
  };
  auto texture = std::make_shared<Texture2D>(64, 32);
  // Sits on the canvas object, so its alpha reaches all three graphics below: the panel's 0.8
  // becomes 0.4, and the opaque icon and label become 0.5.
  auto* group = canvas->object().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Image* panel = AddImage("Panel", canvas->transform(), {100, 50}, {200, 80}, {1, .5f, .25f, .8f});
  Image* icon = AddImage("Icon", canvas->transform(), {-300, -100}, {64, 64}, colors::white);
  // In a 64 x 32 texture this rectangle runs from x 16 to 48 over the full height, so u goes from
  // 16/64 = 0.25 to 48/64 = 0.75 and v from 0 to 1.
  icon->sprite = Sprite::Create(texture, SpriteRect{16, 0, 32, 32});
  // Created last but parented to the panel, so creation order and tree order differ and the test
  // can tell which one the builder follows.
  auto* label = Ui("Label", panel->transform(), {0, 0}, {180, 60})->AddComponent<Text>();
  label->text = "Toy";
  label->fontSize = 30;
  label->color = {0, 0, 1, 1};

  for (const Case c : {Case{1.0f}, Case{2.0f}}) {
    const std::string what = "scale factor " + std::to_string(c.scaleFactor);
    canvas->scaleFactor = c.scaleFactor;
    const float s = c.scaleFactor;
    // The middle of a 1280 x 720 screen. Offsets and sizes grow with the scale factor, but this
    // point stays put.
    const Vec2 centre{640, 360};
    const UiBatch& b = Build();
    // The untextured panel, the glyph atlas and the icon's texture cannot share a command, so
    // three graphics give three commands.
    ASSERT_EQ(b.commands.size(), 3u) << what;
    EXPECT_EQ(b.vertices.size(), b.indices.size() / 6 * 4) << what;

    const UiDrawCommand& plain = b.commands[0];
    EXPECT_EQ(QuadCount(plain), 1u) << what;
    EXPECT_EQ(plain.texture, nullptr) << what << ": an image without a sprite is plain white";
    EXPECT_FALSE(plain.worldSpace) << what;
    // At scale 1 the panel covers x 640 to 840 and y 370 to 450; at scale 2 it covers x 640 to
    // 1040 and y 380 to 540.
    const Bounds p = QuadBounds(b, FirstQuad(plain));
    EXPECT_NEAR(p.min.x, centre.x + (100 - 100) * s, 1e-3f) << what;
    EXPECT_NEAR(p.max.x, centre.x + (100 + 100) * s, 1e-3f) << what;
    EXPECT_NEAR(p.min.y, centre.y + (50 - 40) * s, 1e-3f) << what;
    EXPECT_NEAR(p.max.y, centre.y + (50 + 40) * s, 1e-3f) << what;
    // The panel is the first quad in the batch, so its corners are vertices 0 to 3.
    for (int v = 0; v < 4; ++v) {
      ExpectColor(b.vertices[v].color, {1, .5f, .25f, .4f}, what + ": group alpha multiplied in");
      EXPECT_EQ(b.vertices[v].position.z, 0.0f) << what;
    }

    // The label is the panel's child, so it comes between the panel and the later sibling.
    const UiDrawCommand& sprite = b.commands[2];
    EXPECT_EQ(QuadCount(sprite), 1u) << what;
    EXPECT_EQ(sprite.texture, texture) << what;
    // The first vertex of a quad is its bottom-left corner, and two further on is the top-right.
    // At scale 1 the icon's bottom-left is (640 - 332, 360 - 132) = (308, 228).
    const size_t first = FirstQuad(sprite) * 4;
    EXPECT_NEAR(b.vertices[first].position.x, centre.x + (-300 - 32) * s, 1e-3f) << what;
    EXPECT_NEAR(b.vertices[first].position.y, centre.y + (-100 - 32) * s, 1e-3f) << what;
    // Bottom-left and top-right corners show the sprite's part of the texture.
    EXPECT_EQ(b.vertices[first].uv, (Vec2{0.25f, 0.0f})) << what;
    EXPECT_EQ(b.vertices[first + 2].uv, (Vec2{0.75f, 1.0f})) << what;
    ExpectColor(b.vertices[first].color, {1, 1, 1, .5f}, what);

    const UiDrawCommand& text = b.commands[1];
    EXPECT_EQ(QuadCount(text), 3u) << what << ": one quad per glyph";
    EXPECT_EQ(text.glyphAtlas, &TextEngine::Default().atlas()) << what;
    EXPECT_EQ(text.texture, nullptr) << what;
    // The label is 180 wide and centred on the 200-wide panel, so its glyphs should stay within
    // the panel's left and right edges.
    const Bounds t = QuadBounds(b, FirstQuad(text), 3);
    EXPECT_GE(t.min.x, p.min.x) << what << ": the glyphs lie on the panel";
    EXPECT_LE(t.max.x, p.max.x) << what;
    ExpectColor(b.vertices[FirstQuad(text) * 4].color, {0, 0, 1, .5f}, what);
  }
}

TEST_F(UiBatchTest, HiddenGraphicsAreLeftOutAndTheRestKeepTheirOrder) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. Each one
    // reaches whatever it must switch off through the middle image.
    void (*hide)(Image& middle);
  };
  const Case cases[] = {
      {"alpha 0", [](Image& m) { m.color.a = 0; }},
      {"tinted to transparent",
       [](Image& m) {
         m.tint = {1, 1, 1, 0};
       }},
      {"faded-out canvas group",
       [](Image& m) { m.object().AddComponent<CanvasGroup>()->alpha = 0; }},
      {"disabled", [](Image& m) { m.SetEnabled(false); }},
      {"inactive object", [](Image& m) { m.object().SetActive(false); }},
      {"parent inactive", [](Image& m) { m.transform().parent()->object().SetActive(false); }},
  };
  for (const Case& c : cases) {
    canvas->object().SetActive(false);  // only this case's canvas is drawn
    canvas = CreateCanvas(scene, c.name);
    AddImage("First", canvas->transform(), {0, 0}, {10, 10}, colors::red);
    // Has no graphic and adds no quad. It gives the inactive-parent case something to switch off
    // that does not also hide First and Last.
    SceneObject* holder = Ui("Holder", canvas->transform(), {0, 0}, {10, 10});
    Image* middle = AddImage("Middle", holder->transform(), {0, 0}, {10, 10}, colors::green);
    AddImage("Last", canvas->transform(), {0, 0}, {10, 10}, colors::blue);
    c.hide(*middle);

    const UiBatch& b = Build();
    // Two quads remain, so vertex 0 belongs to First and vertex 4 to Last. All three images share
    // one rectangle, which leaves colour as the way to tell them apart.
    ASSERT_EQ(b.vertices.size(), 8u) << c.name;
    ExpectColor(b.vertices[0].color, colors::red, c.name);
    ExpectColor(b.vertices[4].color, colors::blue, c.name);
  }
}

TEST_F(UiBatchTest, NothingUnderADisabledCanvasIsDrawn) {
  AddImage("A", canvas->transform(), {0, 0}, {10, 10}, colors::white);
  // Disables the component and leaves the object active, unlike the inactive-object cases of the
  // previous test.
  canvas->SetEnabled(false);
  EXPECT_TRUE(Build().vertices.empty());
  // Reads the fixture's batch, which the Build call on the line before has just refilled.
  EXPECT_TRUE(batch.commands.empty());
  canvas->SetEnabled(true);
  EXPECT_EQ(Build().vertices.size(), 4u);
}

TEST_F(UiBatchTest, QuadsShareACommandOnlyWhileTextureAndMaterialStayTheSame) {
  auto a = std::make_shared<Texture2D>(8, 8);
  auto b = std::make_shared<Texture2D>(8, 8);
  auto effect = Material::Create(Shader::Create("Test/UiEffect", {}));
  // Makes a new sprite at each call, so A1 to A3 share a texture but no sprite object. They can
  // merge only if the builder compares textures.
  auto sprite = [](std::shared_ptr<Texture2D> t) { return Sprite::Create(std::move(t)); };
  AddImage("A1", canvas->transform(), {0, 0}, {10, 10}, colors::white)->sprite = sprite(a);
  AddImage("A2", canvas->transform(), {20, 0}, {10, 10}, colors::red)->sprite = sprite(a);
  AddImage("A3", canvas->transform(), {40, 0}, {10, 10}, colors::white)->sprite = sprite(a);
  auto* raw = Ui("Raw", canvas->transform(), {60, 0}, {10, 10})->AddComponent<RawImage>();
  raw->texture = a;
  // Same texture as its neighbours, so the material alone has to break the run.
  raw->material = effect;
  // Origin then size: the far corner is (0.5 + 0.5, 0.25 + 0.5) = (1.0, 0.75).
  raw->uvRect = {0.5f, 0.25f, 0.5f, 0.5f};
  // Matches A1 to A3 in texture and material, but Raw lies between them. Joining the earlier
  // command would draw it before Raw and change the order, so it needs a command of its own.
  AddImage("A4", canvas->transform(), {80, 0}, {10, 10}, colors::white)->sprite = sprite(a);
  AddImage("B", canvas->transform(), {100, 0}, {10, 10}, colors::white)->sprite = sprite(b);
  AddImage("Plain1", canvas->transform(), {120, 0}, {10, 10}, colors::white);
  AddImage("Plain2", canvas->transform(), {140, 0}, {10, 10}, colors::white);

  struct Expected {
    const Texture* texture;
    const Material* material;
    size_t quads;
  };
  // The eight graphics in drawing order, as runs of 3, 1, 1, 1 and 2 quads. The two plain images
  // merge because having no texture counts as the same texture.
  const Expected expected[] = {
      {a.get(), nullptr, 3}, {a.get(), effect.get(), 1}, {a.get(), nullptr, 1},
      {b.get(), nullptr, 1}, {nullptr, nullptr, 2},
  };
  const UiBatch& batch = Build();
  ASSERT_EQ(batch.commands.size(), std::size(expected));
  // Runs through 0, 18, 24, 30 and 36 as the commands are checked; a gap or overlap between index
  // ranges would show as a mismatch.
  uint32_t next = 0;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const UiDrawCommand& c = batch.commands[i];
    EXPECT_EQ(c.texture.get(), expected[i].texture) << "command " << i;
    EXPECT_EQ(c.material.get(), expected[i].material) << "command " << i;
    EXPECT_EQ(QuadCount(c), expected[i].quads) << "command " << i;
    EXPECT_EQ(c.firstIndex, next) << "commands follow each other";
    next += c.indexCount;
  }
  // Merged quads keep their own colours; the raw image shows its part of the texture.
  ExpectColor(batch.vertices[4].color, colors::red, "second image");
  // Command 1 starts at index 18, which is quad 3 and so vertex 12.
  const size_t rawFirst = FirstQuad(batch.commands[1]) * 4;
  EXPECT_EQ(batch.vertices[rawFirst].uv, (Vec2{0.5f, 0.25f}));
  EXPECT_EQ(batch.vertices[rawFirst + 2].uv, (Vec2{1.0f, 0.75f}));
}

TEST_F(UiBatchTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  // The 2:1 sprite takes the largest size that fits: a 200 x 50 box is limited by height and a 100
  // x 100 box by width, both giving 100 x 50. The spare room is shared out by the pivot, so a
  // pivot at the bottom puts the sprite at y 0 to 50 and not 25 to 75.
  struct Case {
    const char* name;
    Vec2 pivot, size;
    Bounds expected;  // relative to the object's position
  };
  // A 2:1 sprite.
  const Case cases[] = {
      {"wide box, centred", {.5f, .5f}, {200, 50}, {{-50, -25}, {50, 25}}},
      {"tall box, centred", {.5f, .5f}, {100, 100}, {{-50, -25}, {50, 25}}},
      {"tall box, pivot at the bottom", {.5f, 0}, {100, 100}, {{-50, 0}, {50, 50}}},
  };
  auto texture = std::make_shared<Texture2D>(40, 20);
  // The 1 x 1 size is a placeholder that each case replaces.
  Image* image = AddImage("Image", canvas->transform(), {0, 0}, {1, 1}, colors::white);
  image->sprite = Sprite::Create(texture);
  image->preserveAspect = true;
  for (const Case& c : cases) {
    auto* rt = image->rectTransform();
    rt->pivot = c.pivot;
    rt->sizeDelta = c.size;
    // Read after the pivot and size are set, since the expected bounds are measured from where the
    // object stands in this case.
    const Vec2 at = Vec2{image->transform().position()};
    const UiBatch& b = Build();
    ASSERT_EQ(b.vertices.size(), 4u) << c.name;
    const Bounds r = QuadBounds(b, 0);
    EXPECT_NEAR(r.min.x - at.x, c.expected.min.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.min.y - at.y, c.expected.min.y, 1e-3f) << c.name;
    EXPECT_NEAR(r.max.x - at.x, c.expected.max.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.max.y - at.y, c.expected.max.y, 1e-3f) << c.name;
  }
}

// --- Draw order against the hit-test ---

TEST_F(UiBatchTest, WhatIsDrawnOnTopIsWhatCatchesThePress) {
  EventSystem& events = AttachUi(engine);
  // Overlapping graphics across canvases with different sorting orders and tree depths.
  Canvas* front = CreateCanvas(scene, "Front");
  // Sorting orders run against creation order: back was created last but must be drawn first, and
  // front must end up above the fixture's canvas.
  front->sortingOrder = 5;
  Canvas* back = CreateCanvas(scene, "Back");
  back->sortingOrder = -1;
  std::vector<Image*> images;
  int n = 0;
  auto add = [&](Transform& parent, Vec2 pos, Vec2 size) {
    // Gives each image its own colour, 1/16, 2/16 and so on in red, because a vertex carries no
    // link to its object and colour is what identifies it later.
    const float k = static_cast<float>(++n) / 16.0f;
    Image* i = AddImage("Image", parent, pos, size, Color{k, 1 - k, 0.5f, 1});
    images.push_back(i);
    return i;
  };
  Image* base = add(canvas->transform(), {0, 0}, {400, 300});
  add(base->transform(), {50, 0}, {200, 200});
  add(canvas->transform(), {-50, 0}, {200, 200});
  add(front->transform(), {150, 100}, {100, 100});
  // Fills the whole screen at the lowest sorting order, so each probe has something under it and
  // neither top nor hit should be null.
  add(back->transform(), {0, 0}, {1280, 720});
  Image* mid = add(back->transform(), {-100, -100}, {300, 300});
  add(mid->transform(), {0, 0}, {50, 50});

  const UiBatch& b = Build();
  ASSERT_EQ(b.vertices.size(), images.size() * 4);
  // The points fall on different stacks. (790, 460) is inside both base and the front image, so
  // front must win; (450, 200) lies just below base, which starts at y 210, and lands on mid; (20,
  // 20) reaches just the full-screen image.
  const Vec2 probes[] = {{640, 360}, {700, 360}, {560, 360}, {790, 460}, {540, 260},
                         {20, 20},   {450, 200}, {840, 500}, {660, 300}};
  for (const Vec2 p : probes) {
    const std::string where = "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    // The last quad containing the point is the one seen there.
    const UiVertex* top = nullptr;
    // Goes on after a match on purpose: quads are stored back to front, so a later one covers an
    // earlier one.
    for (size_t q = 0; q < b.vertices.size() / 4; ++q) {
      const Bounds r = QuadBounds(b, q);
      if (p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y)
        top = &b.vertices[q * 4];
    }
    SceneObject* hit = events.Raycast(p);
    ASSERT_NE(top, nullptr) << where;
    ASSERT_NE(hit, nullptr) << where;
    // Compares the two independent answers: the colour drawn last at the point and the colour of
    // the object the hit test returned.
    ExpectColor(top->color, hit->GetComponent<Image>()->color, where);
  }
}

// --- Text ---

TEST_F(UiBatchTest, LabelGlyphsLieInTheirRectangleAtTheirAlignment) {
  // The flags are compared for equality below, so a false entry demands a gap at that edge.
  // Centred text must therefore stay clear of all four.
  struct Case {
    TextAlignment alignment;
    bool nearLeft, nearRight, nearTop, nearBottom;
  };
  const Case cases[] = {
      {TextAlignment::TopLeft, true, false, true, false},
      {TextAlignment::Center, false, false, false, false},
      {TextAlignment::BottomRight, false, true, false, true},
  };
  auto* label = Ui("Label", canvas->transform(), {-200, 100}, {400, 150})->AddComponent<Text>();
  label->text = "Toys";
  label->fontSize = 40;
  // The label's centre is (640 - 200, 360 + 100) = (440, 460), so the box covers x 240 to 640 and
  // y 385 to 535.
  const Rect box{440 - 200, 360 + 100 - 75, 400, 150};
  const GlyphAtlas& atlas = TextEngine::Default().atlas();
  // Glyph quads carry the distance field's border (room for outlines) around each glyph, so
  // at an edge they may reach that far past the rectangle (a glyph's own bearing and the
  // rounding of its bitmap to whole texels add up to two texels more).
  const float border = (kSdfPadding + 2) * 40 / kSdfBasePixelSize;
  constexpr float kNear = 20;
  for (const Case& c : cases) {
    label->alignment = c.alignment;
    const std::string what = "alignment " + std::to_string(static_cast<int>(c.alignment));
    const UiBatch& b = Build();
    ASSERT_EQ(b.commands.size(), 1u) << what;
    ASSERT_EQ(QuadCount(b.commands[0]), 4u) << what;
    const Bounds g = QuadBounds(b, 0, 4);
    EXPECT_GE(g.min.x, box.x - border) << what;
    EXPECT_GE(g.min.y, box.y - border) << what;
    EXPECT_LE(g.max.x, box.x + box.width + border) << what;
    EXPECT_LE(g.max.y, box.y + box.height + border) << what;
    // Adding the border back estimates where the glyph itself starts, since the quad's edge lies
    // outside it. The other three checks do the same for their edges; y grows upwards, so the top
    // is the larger value.
    EXPECT_EQ(g.min.x + border - box.x < kNear, c.nearLeft) << what;
    EXPECT_EQ(box.x + box.width - (g.max.x - border) < kNear, c.nearRight) << what;
    EXPECT_EQ(box.y + box.height - (g.max.y - border) < kNear, c.nearTop) << what;
    EXPECT_EQ(g.min.y + border - box.y < kNear, c.nearBottom) << what;
    // Glyphs run left to right, and each quad samples a glyph's field in the atlas: some of
    // its texels are inside the glyph.
    for (size_t q = 0; q < 4; ++q) {
      if (q > 0) {
        EXPECT_LT(QuadBounds(b, q - 1).min.x, QuadBounds(b, q).min.x) << what;
      }
      const Vec2 uvA = b.vertices[q * 4 + 1].uv;  // top-left
      const Vec2 uvB = b.vertices[q * 4 + 3].uv;  // bottom-right
      // Texture coordinates are fractions of the atlas and are turned into texels here. Taking the
      // smaller and larger of the two corners works whichever way v runs.
      const int x0 = static_cast<int>(std::min(uvA.x, uvB.x) * atlas.width());
      const int x1 = static_cast<int>(std::max(uvA.x, uvB.x) * atlas.width());
      const int y0 = static_cast<int>(std::min(uvA.y, uvB.y) * atlas.height());
      const int y1 = static_cast<int>(std::max(uvA.y, uvB.y) * atlas.height());
      // Stops the test before the pixel loop could index outside the atlas.
      ASSERT_TRUE(x0 >= 0 && x1 <= atlas.width() && y0 >= 0 && y1 <= atlas.height()) << what;
      int inside = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          inside += atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x] >= kSdfOnEdge;
      EXPECT_GT(inside, 0) << what << ", glyph " << q;
    }
  }
  label->text = "Toy";
  EXPECT_EQ(QuadCount(Build().commands.at(0)), 3u) << "a changed string is laid out again";
}

TEST_F(UiBatchTest, LabelOutlinesAndEdgesFollowTheDistanceFieldEncoding) {
  struct Case {
    float outlineWidth, fontSize, scaleFactor, alpha;
  };
  // Covers no outline, a thin one, a wide one, and a canvas scale of 2, where font size 20 is
  // drawn at 40 and the edge softness must follow the drawn size.
  const Case cases[] = {{0, 36, 1, 1}, {0.5f, 36, 1, 1}, {1, 20, 2, .5f}, {3, 72, 1, .25f}};
  auto* label = Ui("Label", canvas->transform(), {0, 0}, {600, 200})->AddComponent<Text>();
  label->text = "A";
  label->outlineColor = {1, 1, 0, 0.8f};
  for (const Case& c : cases) {
    const std::string what = "outline " + std::to_string(c.outlineWidth) + " size " +
                             std::to_string(c.fontSize) + " scale " + std::to_string(c.scaleFactor);
    label->outlineWidth = c.outlineWidth;
    label->fontSize = c.fontSize;
    label->color.a = c.alpha;
    canvas->scaleFactor = c.scaleFactor;
    const UiBatch& b = Build();
    ASSERT_EQ(b.commands.size(), 1u) << what;
    const UiDrawCommand& cmd = b.commands[0];
    EXPECT_FLOAT_EQ(cmd.faceEdge, SdfFaceEdge()) << what;
    EXPECT_FLOAT_EQ(cmd.outlineEdge, SdfOutlineEdge(c.outlineWidth)) << what;
    // Field values fall with distance from the glyph, so an outline reaches down to a lower value
    // than the face. With zero width the two edges must not differ that way.
    EXPECT_EQ(cmd.outlineEdge<cmd.faceEdge, c.outlineWidth> 0) << what;
    EXPECT_FLOAT_EQ(cmd.edgeSoftness, SdfEdgeSoftness(c.fontSize * c.scaleFactor))
        << what << ": one screen pixel of softness at the drawn size";
    // The label's own alpha also fades its outline: 0.8 x 0.5 = 0.4 in the third case and 0.8 x
    // 0.25 = 0.2 in the last.
    ExpectColor(cmd.outlineColor, {1, 1, 0, 0.8f * c.alpha}, what);
  }
}

TEST_F(UiBatchTest, GlyphsLaidOutBeforeTheAtlasGrowsStillSampleTheirGlyphs) {
  // Hides the fixture's engine member in this test. The default text engine outlives a single
  // test, so its atlas may already hold glyphs from earlier ones.
  TextEngine& engine = TextEngine::Default();
  auto* first = Ui("First", canvas->transform(), {0, 200}, {600, 100})->AddComponent<Text>();
  first->text = "Qz";
  Build();
  // The first label is laid out again, then a second label brings enough characters new to
  // the atlas to grow it within the same build.
  first->text = "Qy";
  std::u32string fresh;
  // Stays below 0x800, where UTF-8 takes two bytes; the encoding below handles no other length.
  // Characters already in the atlas are passed over because they would not make it grow.
  for (char32_t cp = 0x400; cp < 0x530 && fresh.size() < 300; ++cp)  // Cyrillic onwards
    if (engine.font().HasGlyph(cp) && !engine.atlas().Contains(cp)) fresh += cp;
  std::string many;
  for (const char32_t cp : fresh) {
    // Lead byte with the upper bits, then a continuation byte with the lower six: 0x416 becomes
    // 0xD0 0x96.
    many += static_cast<char>(0xC0 | (cp >> 6));
    many += static_cast<char>(0x80 | (cp & 0x3F));
  }
  auto* second = Ui("Second", canvas->transform(), {0, -100}, {1200, 400})->AddComponent<Text>();
  second->text = many;
  second->fontSize = 12;
  // Taken before the build so that growth can be detected afterwards. Without growth the test
  // would prove nothing, and it is skipped.
  const int width = engine.atlas().width(), height = engine.atlas().height();
  Build();
  if (engine.atlas().width() == width && engine.atlas().height() == height)
    GTEST_SKIP() << "the atlas had room for every new glyph already";

  TextLayoutSettings s;
  s.fontSize = first->fontSize;
  s.rectSize = {600, 100};
  s.hAlign = TextHAlign::Center;
  s.vAlign = TextVAlign::Middle;
  s.wordWrap = true;
  // Laid out after the growth, so its coordinates fit the atlas as it is now. A glyph 128 texels
  // into a 512-wide atlas has u 0.25, but 0.125 once the width is 1024; a label still holding the
  // old value would sample the wrong place.
  const TextLayout expected = engine.Layout("Qy", s);
  ASSERT_EQ(expected.quads.size(), 2u);
  for (size_t q = 0; q < 2; ++q) {
    // The first label is drawn first, so its two glyphs are vertices 0 to 7. Within a quad, vertex
    // 1 is the top-left corner and holds uvMin, and vertex 3 is the bottom-right and holds uvMax.
    EXPECT_NEAR(batch.vertices[q * 4 + 1].uv.x, expected.quads[q].uvMin.x, 1e-6f) << q;
    EXPECT_NEAR(batch.vertices[q * 4 + 1].uv.y, expected.quads[q].uvMin.y, 1e-6f) << q;
    EXPECT_NEAR(batch.vertices[q * 4 + 3].uv.x, expected.quads[q].uvMax.x, 1e-6f) << q;
    EXPECT_NEAR(batch.vertices[q * 4 + 3].uv.y, expected.quads[q].uvMax.y, 1e-6f) << q;
  }
}

// --- World space ---

TEST_F(UiBatchTest, WorldTextFacesTheMainCameraNearItsObject) {
  struct Case {
    const char* name;
    Vec3 cameraEuler;
    bool faceCamera;
    Vec3 expectedNormal;  // the plane the glyphs lie in
    Vec3 expectedRight;   // the direction the text reads along
  };
  const Case cases[] = {
      {"camera looking along +z", {0, 0, 0}, true, {0, 0, 1}, {1, 0, 0}},
      {"camera turned to look along +x", {0, 90, 0}, true, {1, 0, 0}, {0, 0, -1}},
      {"not facing: its own rotation", {0, 90, 0}, false, {0, 0, 1}, {1, 0, 0}},
  };
  auto* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
  cam->isMain = true;
  SceneObject* holder = scene.CreateObject("Label");
  holder->transform().SetPosition({2, 1, 3});
  // Shrinks label units to world units: font size 50 becomes about half a unit high, which the
  // distance limits below depend on.
  holder->transform().SetLocalScale(Vec3{0.01f});
  auto* label = holder->AddComponent<WorldText>();
  label->text = "+12";
  label->fontSize = 50;
  label->color = {1, 1, 1, 0.5f};
  for (const Case& c : cases) {
    cam->transform().SetEulerAngles(c.cameraEuler);
    // Steps back 10 units along the view direction so the label is straight ahead in each case.
    // The rotation must be set first, because forward() depends on it.
    cam->transform().SetPosition(Vec3{2, 1, 3} - cam->transform().forward() * 10.0f);
    label->faceCamera = c.faceCamera;
    const UiBatch& b = Build();
    ASSERT_EQ(b.commands.size(), 1u) << c.name;
    EXPECT_TRUE(b.commands[0].worldSpace) << c.name;
    EXPECT_EQ(b.commands[0].glyphAtlas, &TextEngine::Default().atlas()) << c.name;
    ASSERT_EQ(QuadCount(b.commands[0]), 3u) << c.name;
    Vec3 centre{0.0f};
    for (const UiVertex& v : b.vertices) {
      const Vec3 d = v.position - Vec3{2, 1, 3};
      EXPECT_NEAR(Dot(d, c.expectedNormal), 0.0f, 1e-4f) << c.name << ": in the label's plane";
      EXPECT_LT(Length(d), 1.0f) << c.name << ": about 50 units x 0.01 from the object";
      EXPECT_FLOAT_EQ(v.color.a, 0.5f) << c.name;
      centre += v.position / static_cast<float>(b.vertices.size());
    }
    EXPECT_LT(Length(centre - Vec3{2, 1, 3}), 0.15f) << c.name << ": centred on the object";
    // Vertices 0 and 8 are the same corner of the first and third glyphs, so their difference
    // points along the reading direction. Mirrored text would give a negative product.
    const Vec3 firstGlyph = b.vertices[0].position, lastGlyph = b.vertices[8].position;
    EXPECT_GT(Dot(lastGlyph - firstGlyph, c.expectedRight), 0.3f) << c.name;
  }
}

// A label whose size changes every frame (the shop's pulsing income labels) draws exactly what
// a label laid out afresh at each size draws, in an unbounded box or a box that wraps it.
TEST_F(UiBatchTest, WorldTextChangingSizeDrawsAsLaidOutAtThatSize) {
  struct Case {
    const char* text;
    Vec2 box;
    TextAlignment alignment;
  };
  const Case cases[] = {
      {"+12", {0, 0}, TextAlignment::Center},
      {"+340\nnext", {0, 0}, TextAlignment::BottomRight},
      {"wraps in its box", {120, 0}, TextAlignment::TopLeft},
  };
  auto* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
  cam->isMain = true;
  cam->transform().SetPosition({0, 0, -10});
  auto* label = scene.CreateObject("Label")->AddComponent<WorldText>();
  label->transform().SetLocalScale(Vec3{0.01f});
  for (const Case& c : cases) {
    label->text = c.text;
    label->boxSize = c.box;
    label->alignment = c.alignment;
    for (float size : {30.0f, 46.0f, 33.5f}) {
      // Building at 40 first gives the label a layout to start from, so the next build really is a
      // change of size with the text unchanged.
      label->fontSize = 40.0f;
      Build();
      label->fontSize = size;
      // Copied, because the builds below refill the batch that Build returns.
      const std::vector<UiVertex> resized = Build().vertices;
      label->text = "-";  // another string: the next build lays the label out afresh
      Build();
      label->text = c.text;
      const UiBatch& fresh = Build();
      ASSERT_EQ(resized.size(), fresh.vertices.size()) << c.text << " at " << size;
      // Two empty results would compare as equal, so an undrawn label has to fail here.
      ASSERT_FALSE(resized.empty()) << c.text;
      for (size_t v = 0; v < resized.size(); ++v) {
        EXPECT_NEAR(Distance(resized[v].position, fresh.vertices[v].position), 0.0f, 1e-5f)
            << c.text << " at " << size << ", vertex " << v;
        // Exact, unlike the positions: a change of size moves the corners but samples the same
        // part of the atlas.
        EXPECT_EQ(resized[v].uv, fresh.vertices[v].uv) << c.text << " at " << size;
      }
    }
  }
}

TEST_F(UiBatchTest, WorldSpaceCanvasesDrawAtTheirWorldCornersBeforeOverlays) {
  auto* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
  cam->isMain = true;
  cam->transform().SetPosition({0, 0, -10});
  Canvas* world = CreateCanvas(scene, "World", RenderMode::WorldSpace);
  world->sortingOrder = 100;  // still below every overlay canvas
  world->transform().SetPosition({1, 2, 5});
  world->transform().SetEulerAngles({0, 30, 0});
  // Makes the 400 x 300 canvas 4 x 3 world units. Together with the turn of 30 degrees, this means
  // corners computed without the full transform would not match.
  world->transform().SetLocalScale(Vec3{0.01f});
  world->GetComponent<RectTransform>()->sizeDelta = {400, 300};
  Image* sign = AddImage("Sign", world->transform(), {50, 20}, {100, 60}, colors::green);
  AddImage("Hud", canvas->transform(), {0, 0}, {10, 10}, colors::red);

  const UiBatch& b = Build();
  // Both images are plain and would merge if texture and material were all that counted; world and
  // screen quads must still be kept apart.
  ASSERT_EQ(b.commands.size(), 2u);
  EXPECT_TRUE(b.commands[0].worldSpace);
  EXPECT_FALSE(b.commands[1].worldSpace);
  const std::array<Vec3, 4> corners = sign->rectTransform()->GetWorldCorners();
  // Compares vertex i with corner i, so the builder must emit corners in the order GetWorldCorners
  // returns them.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Distance(b.vertices[i].position, corners[i]), 0.0f, 1e-4f) << "corner " << i;
    ExpectColor(b.vertices[i].color, colors::green, "world image");
  }
}

// --- Through the scene renderer ---

TEST_F(UiBatchTest, TheRendererDrawsTheUiOncePerFrameAfterTheCameras) {
  NullRenderDevice device;
  SceneRenderer renderer(engine, device);
  auto* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
  cam->isMain = true;
  AddImage("Panel", canvas->transform(), {0, 0}, {300, 100}, colors::white);
  auto* label = Ui("Label", canvas->transform(), {0, 0}, {300, 100})->AddComponent<Text>();
  label->text = "Go";
  // Measured before AttachUiRendering replaces the measuring function, to show below that the
  // replacement changes the result. The fixture's destructor puts the built-in one back.
  const Vec2 estimated = MeasureText("Go", 40);
  AttachUiRendering(renderer, scene);
  EXPECT_EQ(MeasureText("Go", 40), MeasureWithDefaultFont("Go", 40))
      << "layout measures with the font that draws";
  EXPECT_NE(MeasureText("Go", 40), estimated);

  for (int frame = 0; frame < 3; ++frame) {
    // Empties the log so that the counts below belong to one frame and do not add up over three.
    device.ClearLog();
    engine.Step();
    const auto& log = device.commands();
    const auto ui = device.Commands(Op::DrawUi);
    ASSERT_EQ(ui.size(), 1u) << "frame " << frame;
    // The untextured panel and the label's atlas glyphs need separate commands, though both go out
    // in a single DrawUi call.
    EXPECT_EQ(ui[0].uiCommands, 2) << "frame " << frame;
    EXPECT_EQ(ui[0].uiQuads, 3) << "frame " << frame << ": the panel and two glyphs";
    EXPECT_EQ(ui[0].target, nullptr) << "drawn on the screen";
    // Sure to find an entry, since the check above has already required exactly one DrawUi.
    const auto uiAt =
        std::find_if(log.begin(), log.end(), [](const auto& c) { return c.op == Op::DrawUi; });
    const auto clearAt =
        std::find_if(log.begin(), log.end(), [](const auto& c) { return c.op == Op::Clear; });
    ASSERT_NE(clearAt, log.end()) << "frame " << frame;
    // Both iterators point into the same log, so the smaller one is the call issued earlier.
    EXPECT_LT(clearAt, uiAt) << "frame " << frame << ": the UI goes over the camera's image";
  }
}

}  // namespace
}  // namespace tf
