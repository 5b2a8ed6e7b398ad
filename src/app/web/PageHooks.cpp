/*
 * Answers the page's questions about the running scene and sends it the bot's moves, both as JSON
 * with positions in CSS pixels. The runner set by SetPageHookRunner gives the window that converts
 * canvas pixels, and the scene comes from the current context. While no runner with a web window
 * is set, object queries answer an empty array and bot moves are dropped. The extern "C" functions
 * hand the answers to the page's scripts as C strings.
 */
#include "app/web/PageHooks.h"

#include <emscripten/emscripten.h>

#include "app/game/GameRunner.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/platform/web/WebWindow.h"
#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/types/Json.h"

namespace tf {

namespace {
GameRunner* gRunner = nullptr;
}  // namespace

void SetPageHookRunner(GameRunner* runner) {
  gRunner = runner;
}

std::string DescribeObjectsForPage(const std::string& prefix) {
  Json list = Json::array();
  auto* window = gRunner ? dynamic_cast<WebWindow*>(gRunner->window()) : nullptr;
  Scene* scene = CurrentContext().scene;
  if (!window || !scene || prefix.empty()) return list.dump();
  for (SceneObject* o : scene->AllObjects()) {
    // rfind from position 0 can match only at the start: prefix "Pin" takes "Pin Body 1" but not
    // "Big Pin".
    if (!o->activeInHierarchy() || o->name().rfind(prefix, 0) != 0) continue;
    std::string why;
    const std::optional<Vec2> at = InputScript::ScreenPointOf(*o, why);
    if (!at) continue;
    const Vec2 css = window->PixelsToCss(*at);
    const Collider* c = o->GetComponent<Collider>();
    Json entry;
    entry["name"] = o->name();
    entry["x"] = DoubleToJson(css.x);
    entry["y"] = DoubleToJson(css.y);
    entry["tappable"] = c && c->enabled();
    list.push_back(std::move(entry));
  }
  return list.dump();
}

Autoplay::Output BotMovesToPage() {
  return [](const PointerEvent& move, std::string_view target) {
    auto* window = gRunner ? dynamic_cast<WebWindow*>(gRunner->window()) : nullptr;
    if (!window) return;
    // Indexed by the number of move.kind, so the order has to match the enum's.
    static constexpr const char* kKinds[] = {"down", "move", "up", "cancel"};
    const Vec2 css = window->PixelsToCss(move.position);
    Json j;
    j["kind"] = kKinds[static_cast<int>(move.kind)];
    j["x"] = DoubleToJson(css.x);
    j["y"] = DoubleToJson(css.y);
    j["frame"] = Time::frameCount();
    Scene* scene = CurrentContext().scene;
    const SceneObject* o = scene && !target.empty() ? scene->Find(target) : nullptr;
    std::string why;
    // An object that is not found, or has no screen point, leaves the three target fields out; the
    // move itself is still sent.
    if (const std::optional<Vec2> at = o ? InputScript::ScreenPointOf(*o, why) : std::nullopt) {
      const Vec2 seen = window->PixelsToCss(*at);
      j["target"] = std::string(target);
      j["targetX"] = DoubleToJson(seen.x);
      j["targetY"] = DoubleToJson(seen.y);
    }
    const std::string text = j.dump();
    EM_ASM({ Module.onBotMove&& Module.onBotMove(UTF8ToString($0)); }, text.c_str());
  };
}

}  // namespace tf

extern "C" {

// Module.ccall('tf_page_objects', 'string', ['string'], [prefix])
EMSCRIPTEN_KEEPALIVE const char* tf_page_objects(const char* prefix) {
  // Static, so the characters outlive the return; the next call overwrites them.
  static std::string answer;
  answer = tf::DescribeObjectsForPage(prefix ? prefix : "");
  return answer.c_str();
}

// Module.ccall('tf_page_bot_stages', 'string'): the stages the bot plays, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* tf_page_bot_stages() {
  static const std::string answer = tf::Json(tf::Autoplay::PlayableStages()).dump();
  return answer.c_str();
}

}  // extern "C"
