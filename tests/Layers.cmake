# The engine's and the game's layering, checked on the real targets: a file compiled with a
# library's include paths must not find a header of a layer above it (an engine layer none of the
# game or the app, a game folder none of the folders above it). Each case
# compiles one #include with the library's full include paths and passes only when the compiler
# reports exactly that header as missing (GCC and Clang word it differently).

# tf_layer_blind(<library> <header it must not see>)
function(tf_layer_blind library header)
  string(MAKE_C_IDENTIFIER "${library}_${header}" id)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/layers/${id}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  set(includes "$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>")
  add_test(NAME "Layering.${library}.CannotSee.${header}"
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
                   "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>" ${probe}
           COMMAND_EXPAND_LISTS)
  set_tests_properties("Layering.${library}.CannotSee.${header}" PROPERTIES
                       PASS_REGULAR_EXPRESSION "${header}(: No such file|' file not found)")
endfunction()

tf_layer_blind(tf_core engine/scene/Scene.h)
tf_layer_blind(tf_text engine/scene/Scene.h)
tf_layer_blind(tf_types engine/scene/Scene.h)
tf_layer_blind(tf_types engine/data/SceneFile.h)
tf_layer_blind(tf_scene engine/data/SceneFile.h)
tf_layer_blind(tf_scene engine/data/TypeBuilder.h)
tf_layer_blind(tf_scene engine/time/Time.h)
tf_layer_blind(tf_scene engine/loop/Engine.h)
tf_layer_blind(tf_data engine/loop/Engine.h)
tf_layer_blind(tf_scene engine/render/Mesh.h)
tf_layer_blind(tf_scene engine/animation/Animator.h)
tf_layer_blind(tf_scene engine/input/InputSystem.h)
tf_layer_blind(tf_scene engine/input/PointerEvents.h)
tf_layer_blind(tf_scene engine/audio/Audio.h)
tf_layer_blind(tf_random engine/audio/Audio.h)
tf_layer_blind(tf_audio engine/render/Mesh.h)
tf_layer_blind(tf_audio engine/input/InputSystem.h)
tf_layer_blind(tf_render engine/cameras/Camera.h)
tf_layer_blind(tf_render engine/physics/Collider.h)
tf_layer_blind(tf_render engine/scenerender/SceneRenderer.h)
tf_layer_blind(tf_cameras engine/physics/Collider.h)
tf_layer_blind(tf_physics engine/cameras/Camera.h)
tf_layer_blind(tf_physics engine/ui/Canvas.h)
tf_layer_blind(tf_input engine/ui/Canvas.h)
tf_layer_blind(tf_input engine/platform/SdlWindow.h)
tf_layer_blind(tf_ui engine/gl/GlRenderDevice.h)
tf_layer_blind(tf_engine engine/platform/SdlWindow.h)
tf_layer_blind(tf_engine flow/GameManager.h)

# The game's folders, top down: flow → shop → ui (tf_game_ui) → paint → levels, behaviours;
# levels → assembly; unpack → vfx. Each case is an include that once ran upwards, or a folder
# above or beside.
tf_layer_blind(tf_shop flow/GameManager.h)
tf_layer_blind(tf_game_ui flow/GameManager.h)
tf_layer_blind(tf_game_ui shop/ToyShop.h)
tf_layer_blind(tf_paint flow/GameManager.h)
tf_layer_blind(tf_paint ui/GUIManager.h)
tf_layer_blind(tf_paint shop/ToyShop.h)
tf_layer_blind(tf_levels flow/GameManager.h)
tf_layer_blind(tf_levels paint/ModelPaintManager.h)
tf_layer_blind(tf_behaviours flow/GameManager.h)
tf_layer_blind(tf_behaviours paint/ModelPaintManager.h)
tf_layer_blind(tf_assembly levels/LevelData.h)
tf_layer_blind(tf_assembly flow/GameManager.h)
tf_layer_blind(tf_unpack flow/GameManager.h)
tf_layer_blind(tf_unpack assembly/ToyPartsAssembly.h)
tf_layer_blind(tf_vfx unpack/ToyPartsFrame.h)
tf_layer_blind(tf_vfx ui/PanelWin.h)
tf_layer_blind(tf_game app/game/GameRunner.h)

# Describing a type compiles no JSON code: a description using every field kind, compiled with
# just the scene layer's headers, must build without the JSON library being read at all (the
# field kinds pass JSON values by reference to the data layer's .cpp files).
set(probe ${CMAKE_CURRENT_BINARY_DIR}/layers/describe_without_json.cpp)
file(WRITE ${probe} [=[
#include "engine/data/TypeBuilder.h"
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error describing a type reads the JSON library
#endif
namespace tf {
enum class ProbeMood { Calm, Happy };
template <>
struct EnumNames<ProbeMood> {
  static constexpr EnumEntry<ProbeMood> entries[] = {{ProbeMood::Calm, "Calm"}};
};
struct ProbePose {
  Vec3 offset{0.0f};
  static void Describe(TypeBuilder<ProbePose>& b) { b.Field("offset", &ProbePose::offset); }
};
struct ProbeAsset {};
struct ProbeKinds : Component {
  bool flag = false;
  int count = 0;
  unsigned long long big = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label;
  Vec2 v2{0.0f};
  Vec4 v4{0.0f};
  Quat rot;
  Color tint;
  ProbeMood mood = ProbeMood::Calm;
  Flags<ProbeMood> moods;
  std::vector<ProbePose> poses;
  Ref<SceneObject> target;
  Ref<ProbeKinds> other;
  SceneEvent<> onFire;
  TemplateRef prefab;
  RecordRef<ProbePose> record;
  AssetRef<ProbeAsset> asset;
  void Fire(int) {}
  static void Describe(TypeBuilder<ProbeKinds>& b) {
    b.Field("flag", &ProbeKinds::flag).Field("count", &ProbeKinds::count).Range(0, 9);
    b.Field("big", &ProbeKinds::big).Field("speed", &ProbeKinds::speed);
    b.Field("precise", &ProbeKinds::precise).Field("label", &ProbeKinds::label);
    b.Field("v2", &ProbeKinds::v2).Field("v4", &ProbeKinds::v4).Field("rot", &ProbeKinds::rot);
    b.Field("tint", &ProbeKinds::tint).Field("mood", &ProbeKinds::mood);
    b.Field("moods", &ProbeKinds::moods).Field("poses", &ProbeKinds::poses);
    b.Field("target", &ProbeKinds::target).Field("other", &ProbeKinds::other);
    b.Field("onFire", &ProbeKinds::onFire).Field("prefab", &ProbeKinds::prefab);
    b.Field("record", &ProbeKinds::record).Field("asset", &ProbeKinds::asset);
    b.Op("Fire", &ProbeKinds::Fire);
  }
};
void ProbeRegister() {
  ComponentRegistry::Get().Register<ProbeKinds>("ProbeKinds");
  RecordRegistry::Get().Register<ProbePose>("ProbePose");
}
}  // namespace tf
]=])
set(dirs "$<TARGET_PROPERTY:tf_data,INTERFACE_INCLUDE_DIRECTORIES>"
         "$<TARGET_PROPERTY:tf_scene,INTERFACE_INCLUDE_DIRECTORIES>"
         "$<TARGET_PROPERTY:tf_types,INTERFACE_INCLUDE_DIRECTORIES>"
         "$<TARGET_PROPERTY:tf_core,INTERFACE_INCLUDE_DIRECTORIES>")
add_test(NAME EngineLayering.DescribingATypeLeavesOutTheJsonLibrary
         COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -Wall -Wextra -Werror
                 "-I$<JOIN:${dirs},;-I>" ${probe}
         COMMAND_EXPAND_LISTS)
