#pragma once
// SettingsPanel: the game's settings, behind the gear button. The panel holds a toggle per
// setting (Sound, Music, Haptics) and a close control; the gear's click binds to "Open", the
// close control's to "Close" and each toggle's to "Toggle" with its setting's name.
//
// While the panel is shown game time stands still (it holds Time as the social SDK's cover
// does, TimeHolder::Settings) and presses stay with it: its backdrop covers the screen and is a
// GameInputShield, so nothing behind it is pressed. Closing lets time run again.
//
// The toggles are the engine's own switches: "sound" and "music" the audio system's, "haptics"
// the haptics system's. They last as long as the run (the save keeps them between runs); each
// toggle shows its switch by its colour (onColor / offColor) and its text ("Sound on").
//
//   {"type": "SettingsPanel", "fields": {"panel": "settingspanel",
//     "toggles": [{"setting": "sound", "label": "Sound", "look": "soundtoggle.image",
//                  "text": "soundtoggletext.text"}, ...],
//     "onColor": [0.3, 0.6, 0.4, 1], "offColor": [0.45, 0.42, 0.4, 1]}}
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

class SettingsPanel final : public Component {
 public:
  struct Toggle {
    std::string setting;  // "sound", "music" or "haptics"
    std::string label;    // its name on screen
    Ref<Graphic> look;    // coloured by the switch
    Ref<Text> text;       // "<label> on" / "<label> off"
    static void Describe(TypeBuilder<Toggle>& b);
  };

  Ref<SceneObject> panel;
  std::vector<Toggle> toggles;
  Color onColor{0.3f, 0.62f, 0.4f, 1.0f};
  Color offColor{0.42f, 0.4f, 0.38f, 1.0f};

  static void Describe(TypeBuilder<SettingsPanel>& b);

  // The names a toggle's setting may have.
  static bool IsSetting(std::string_view setting);
  // A switch as the engine has it now (on when the engine has no such service).
  static bool SettingOn(std::string_view setting);
  static void SetSetting(std::string_view setting, bool on);

  void Open();
  void Close();
  void Flip(const std::string& setting);  // the "Toggle" operation
  bool isOpen() const;

  void Start() override;
  void OnDisable() override;

 private:
  // Shows each toggle's switch.
  void Refresh();
  bool holding_ = false;  // this panel holds game time still
};

}  // namespace tf
