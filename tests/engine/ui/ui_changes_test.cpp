// The interface from one frame to the next: whatever game code changes between frames (the
// tree's shape, what is shown, what is enabled, what is added or destroyed, fades, sorting) is
// what the next frame draws and what the next press hits.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"

namespace tf {
namespace {

// Changes a small interface the way game code would between frames, then compares what is drawn
// and what is hit with the expected lists. Drawn rebuilds the batch and reads colours from its
// vertices, while Hit asks the event system for names at the screen's centre, so the two orders
// are checked independently. The start is checked before each listed change, so stale results from
// that frame would fail. Destruction and layout need an engine Step before the check.
constexpr Vec2 kCentre{640, 360};

// Three overlapping images on an overlay canvas: Red, then a Holder (a rectangle with no
// graphic of its own) with Green inside, then Blue. Drawn red, green, blue; hit blue first.
struct Interface {
  // The position stays at its default, so the image is centred on its parent and lies under
  // kCentre. It becomes the last sibling, so the order of Add calls sets the drawing order.
  Image* Add(const char* name, Transform& parent, Color color) {
    SceneObject* o = CreateUiObject(scene, name, &parent);
    o->GetComponent<RectTransform>()->sizeDelta = {100, 100};
    auto* image = o->AddComponent<Image>();
    image->color = color;
    return image;
  }

  // The colour of each drawn quad, bottom first: its name, with the alpha when not opaque.
  std::vector<std::string> Drawn() {
    builder.Build(scene, batch);
    std::vector<std::string> out;
    // A quad has four vertices, and its first one gives the colour for the whole quad: 12 vertices
    // are read at 0, 4 and 8 and give three names.
    for (size_t v = 0; v < batch.vertices.size(); v += 4) {
      const Color c = batch.vertices[v].color;
      const struct {
        Color color;
        const char* name;
      } known[] = {{colors::red, "red"},
                   {colors::green, "green"},
                   {colors::blue, "blue"},
                   {colors::yellow, "yellow"},
                   {colors::white, "white"}};
      std::string name = "other";
      for (const auto& k : known)
        if (c.r == k.color.r && c.g == k.color.g && c.b == k.color.b) name = k.name;
      if (c.a != 1.0f) {
        char alpha[16];
        std::snprintf(alpha, sizeof alpha, "@%.2f", static_cast<double>(c.a));
        name += alpha;
      }
      out.push_back(name);
    }
    return out;
  }
  // The images under the centre of the screen, topmost first.
  std::vector<std::string> Hit() {
    std::vector<std::string> out;
    for (const UiHit& h : ui.RaycastAll(kCentre))
      out.push_back(h.graphic->name());
    return out;
  }

  // Members are initialised in this order: the engine must come before the references taken from
  // it, and Red, Holder and Blue become siblings in the order they are created.
  Engine engine;
  Scene& scene = engine.scene();
  EventSystem& ui = AttachUi(engine);
  Canvas* canvas = CreateCanvas(scene, "Canvas");
  Image* red = Add("Red", canvas->transform(), colors::red);
  SceneObject* holder = CreateUiObject(scene, "Holder", &canvas->transform());
  Image* green = Add("Green", holder->transform(), colors::green);
  Image* blue = Add("Blue", canvas->transform(), colors::blue);
  // Kept from one Drawn call to the next, so a later build runs on a builder and batch that have
  // already served an earlier frame.
  UiBatchBuilder builder;
  UiBatch batch;
};

using V = std::vector<std::string>;

struct ChangeCase {
  const char* name;
  std::function<void(Interface&)> change;
  V drawn;  // bottom first
  V hit;    // topmost first
};

TEST(UiChangesTest, TheNextFrameDrawsAndHitsTheInterfaceAsChanged) {
  const ChangeCase cases[] = {
      {"nothing changed", [](Interface&) {}, {"red", "green", "blue"}, {"Blue", "Green", "Red"}},
      {"re-parented under a later sibling",
       [](Interface& ui) { ui.green->transform().SetParent(&ui.blue->transform()); },
       {"red", "blue", "green"},
       {"Green", "Blue", "Red"}},
      {"moved to the front of its siblings",
       [](Interface& ui) { ui.blue->transform().SetAsFirstSibling(); },
       {"blue", "red", "green"},
       {"Green", "Red", "Blue"}},
      {"holder hidden",
       [](Interface& ui) { ui.holder->SetActive(false); },
       {"red", "blue"},
       {"Blue", "Red"}},
      {"holder hidden for a frame, then shown",
       [](Interface& ui) {
         ui.holder->SetActive(false);
         ui.Drawn();
         ui.Hit();
         ui.holder->SetActive(true);
       },
       {"red", "green", "blue"},
       {"Blue", "Green", "Red"}},
      {"image disabled",
       [](Interface& ui) { ui.red->SetEnabled(false); },
       {"green", "blue"},
       {"Blue", "Green"}},
      {"image added by code",
       [](Interface& ui) { ui.Add("White", ui.holder->transform(), colors::white); },
       {"red", "green", "white", "blue"},
       {"Blue", "White", "Green", "Red"}},
      {"image destroyed at the end of the frame",
       [](Interface& ui) {
         // Destruction waits for the end of a frame, so Step has to run before Blue leaves both
         // lists.
         ui.scene.Destroy(&ui.blue->object());
         ui.engine.Step();
       },
       {"red", "green"},
       {"Green", "Red"}},
      {"holder destroyed with its child",
       [](Interface& ui) {
         ui.scene.Destroy(ui.holder);
         ui.engine.Step();
       },
       {"red", "blue"},
       {"Blue", "Red"}},
      {"canvas group added over the holder",
       [](Interface& ui) {
         auto* g = ui.holder->AddComponent<CanvasGroup>();
         // The group acts on the holder's subtree only: Green is half faded and no longer hit,
         // though still drawn, while Red and Blue are untouched.
         g->alpha = 0.5f;
         g->blocksRaycasts = false;
       },
       {"red", "green@0.50", "blue"},
       {"Blue", "Red"}},
      {"canvas group faded and let through after a frame",
       [](Interface& ui) {
         auto* g = ui.canvas->object().AddComponent<CanvasGroup>();
         ui.Drawn();
         ui.Hit();
         // The frame above saw the group's initial values; these assignments must show in the next
         // one with no other call.
         g->alpha = 0.25f;
         g->blocksRaycasts = false;
       },
       {"red@0.25", "green@0.25", "blue@0.25"},
       {}},
      {"canvas group disabled after a frame",
       [](Interface& ui) {
         auto* g = ui.holder->AddComponent<CanvasGroup>();
         g->alpha = 0.5f;
         g->blocksRaycasts = false;
         ui.Drawn();
         ui.Hit();
         g->SetEnabled(false);
       },
       {"red", "green", "blue"},
       {"Blue", "Green", "Red"}},
      {"canvas disabled", [](Interface& ui) { ui.canvas->SetEnabled(false); }, {}, {}},
      {"second canvas sorted above, then below",
       [](Interface& ui) {
         Canvas* second = CreateCanvas(ui.scene, "Second");
         second->sortingOrder = 1;
         ui.Add("Yellow", second->transform(), colors::yellow);
         ui.Drawn();
         ui.Hit();
         // Yellow was on top for the frame just drawn; at -1 its canvas goes below the first one,
         // so it is drawn first and hit last.
         second->sortingOrder = -1;
       },
       {"yellow", "red", "green", "blue"},
       {"Blue", "Green", "Red", "Yellow"}},
      {"second canvas moved inside the first",
       [](Interface& ui) {
         Canvas* second = CreateCanvas(ui.scene, "Second");
         // The order stays 1 after the move. If it still counted, yellow would be drawn last
         // instead of between green and blue.
         second->sortingOrder = 1;
         ui.Add("Yellow", second->transform(), colors::yellow);
         ui.Drawn();
         ui.Hit();
         // A nested canvas is part of the outer one, drawn in its tree order.
         second->transform().SetParent(&ui.holder->transform());
       },
       {"red", "green", "yellow", "blue"},
       {"Blue", "Yellow", "Green", "Red"}},
  };
  for (const ChangeCase& c : cases) {
    Interface ui;
    // A wrong start ends the whole test, since the results after the change would then prove
    // nothing.
    ASSERT_EQ(ui.Drawn(), (V{"red", "green", "blue"})) << c.name;
    ASSERT_EQ(ui.Hit(), (V{"Blue", "Green", "Red"})) << c.name;
    c.change(ui);
    EXPECT_EQ(ui.Drawn(), c.drawn) << c.name;
    EXPECT_EQ(ui.Hit(), c.hit) << c.name;
  }
}

TEST(UiChangesTest, WorldLabelsComeAndGoWithTheirObjects) {
  Interface ui;
  ui.canvas->SetEnabled(false);  // only the labels are drawn
  auto label = [&](const char* name, Color color) {
    SceneObject* o = ui.scene.CreateObject(name);
    auto* l = o->AddComponent<WorldText>();
    // One character makes one quad, so each label adds exactly one name to Drawn.
    l->text = "$";
    l->color = color;
    return l;
  };
  WorldText* first = label("First", colors::red);
  EXPECT_EQ(ui.Drawn(), (V{"red"}));
  WorldText* second = label("Second", colors::blue);
  EXPECT_EQ(ui.Drawn(), (V{"red", "blue"}));
  second->transform().SetAsFirstSibling();
  EXPECT_EQ(ui.Drawn(), (V{"blue", "red"})) << "labels are drawn in tree order";
  auto* fade = first->object().AddComponent<CanvasGroup>();
  fade->alpha = 0.5f;
  EXPECT_EQ(ui.Drawn(), (V{"blue", "red@0.50"}));
  second->object().SetActive(false);
  EXPECT_EQ(ui.Drawn(), (V{"red@0.50"}));
  ui.scene.Destroy(&first->object());
  ui.engine.Step();
  EXPECT_EQ(ui.Drawn(), V{});
}

TEST(UiChangesTest, RectanglesAddedBetweenFramesAreLaidOutInTheirParent) {
  Interface ui;
  ui.engine.Step();
  SceneObject* bar = CreateUiObject(ui.scene, "Bar", &ui.red->transform());
  auto* rt = bar->GetComponent<RectTransform>();
  // Stretched between the parent's top corners: the width is the parent's plus sizeDelta.x, here
  // 100 + 0, and the pivot at the top makes the 10 units of height hang down inside.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 10};
  int resized = 0;
  rt->onSizeChanged.AddListener([&] { ++resized; });
  ui.engine.Step();
  EXPECT_EQ(resized, 1) << "a new rectangle reports its first size";
  // Red is 100 x 100 about the screen's centre: the bar runs along its top edge.
  const auto corners = rt->GetWorldCorners();
  // Corner 0 is bottom left and corner 2 top right, with y upwards: the top is 360 + 50 = 410 and
  // the bottom 410 - 10 = 400.
  EXPECT_FLOAT_EQ(corners[0].x, kCentre.x - 50);
  EXPECT_FLOAT_EQ(corners[2].x, kCentre.x + 50);
  EXPECT_FLOAT_EQ(corners[2].y, kCentre.y + 50);
  EXPECT_FLOAT_EQ(corners[0].y, kCentre.y + 40);

  // Only the parent changes; the bar's width becomes 200 + 0 and the listener fires once more.
  ui.red->GetComponent<RectTransform>()->sizeDelta = {200, 100};
  ui.engine.Step();
  EXPECT_EQ(resized, 2) << "it follows its parent's width";
  EXPECT_FLOAT_EQ(rt->rect().width, 200);
}

}  // namespace
}  // namespace tf
