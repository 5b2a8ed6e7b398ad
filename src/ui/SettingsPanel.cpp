/*
 * Connects the settings controls to the engine's audio and haptics switches and keeps game time
 * held while the panel is open. No switch value is stored here: Flip reads the engine's state,
 * writes the opposite and calls Refresh to redraw every toggle. Start, Open, Close and OnDisable
 * share holding_, which pairs each hold on time with one release.
 */
#include "ui/SettingsPanel.h"

#include "core/Format.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace tf {

void SettingsPanel::Toggle::Describe(TypeBuilder<Toggle>& b) {
  b.Field("setting", &Toggle::setting)
      .Check([](const Toggle& t) {
        // An empty string means the check passed; otherwise the text describes the error.
        return IsSetting(t.setting)
                   ? std::string()
                   : Format("\"{0}\" is no setting (sound, music or haptics)", t.setting);
      })
      .Field("label", &Toggle::label)
      .Field("look", &Toggle::look)
      .Field("text", &Toggle::text);
}

void SettingsPanel::Describe(TypeBuilder<SettingsPanel>& b) {
  b.Field("panel", &SettingsPanel::panel)
      .Field("toggles", &SettingsPanel::toggles)
      .Field("onColor", &SettingsPanel::onColor)
      .Field("offColor", &SettingsPanel::offColor)
      .Op("Open", &SettingsPanel::Open)
      .Op("Close", &SettingsPanel::Close)
      .Op("Toggle", &SettingsPanel::Flip);
}

bool SettingsPanel::IsSetting(std::string_view setting) {
  return setting == "sound" || setting == "music" || setting == "haptics";
}

bool SettingsPanel::SettingOn(std::string_view setting) {
  if (setting == "haptics") {
    const HapticsSystem* haptics = HapticsSystem::Current();
    return !haptics || haptics->on();
  }
  const AudioSystem* audio = AudioSystem::Current();
  if (!audio) return true;
  // Any name other than "haptics" and "music" reads the sound switch, so callers check names with
  // IsSetting first.
  return setting == "music" ? audio->musicOn() : audio->soundOn();
}

void SettingsPanel::SetSetting(std::string_view setting, bool on) {
  if (setting == "haptics") {
    if (HapticsSystem* haptics = HapticsSystem::Current()) haptics->SetOn(on);
    return;
  }
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  if (setting == "music") {
    // Unlike SettingOn, an unknown name changes nothing here.
    audio->SetMusicOn(on);
  } else if (setting == "sound") {
    audio->SetSoundOn(on);
  }
}

bool SettingsPanel::isOpen() const {
  const SceneObject* p = panel.get();
  return p && p->activeSelf();
}

void SettingsPanel::Start() {
  Refresh();
  // A panel shown from the start holds time as one opened does.
  if (isOpen() && !holding_) {
    holding_ = true;
    Time::Hold(TimeHolder::Settings, true);
  }
}

void SettingsPanel::OnDisable() {
  // If the component is disabled while the panel is open, time must be released here or the game
  // would stay frozen; after Close the flag is already false.
  if (!holding_) return;
  holding_ = false;
  Time::Hold(TimeHolder::Settings, false);
}

void SettingsPanel::Open() {
  SceneObject* p = panel.get();
  if (!p) {
    Log::Warning("SettingsPanel \"{0}\": no panel to open", name());
    return;
  }
  // The switches may have changed since the last showing, so the toggles are redrawn before the
  // panel appears.
  Refresh();
  p->SetActive(true);
  // Opening an open panel must not take a second hold, since Close releases only once.
  if (!holding_) {
    holding_ = true;
    Time::Hold(TimeHolder::Settings, true);
  }
}

void SettingsPanel::Close() {
  if (SceneObject* p = panel.get()) p->SetActive(false);
  if (holding_) {
    holding_ = false;
    Time::Hold(TimeHolder::Settings, false);
  }
}

void SettingsPanel::Flip(const std::string& setting) {
  if (!IsSetting(setting)) {
    Log::Warning("SettingsPanel \"{0}\": \"{1}\" is no setting (sound, music or haptics)", name(),
                 setting);
    return;
  }
  // Without the matching engine service the write is dropped and SettingOn still answers true, so
  // the toggle keeps showing "on".
  SetSetting(setting, !SettingOn(setting));
  Refresh();
}

void SettingsPanel::Refresh() {
  for (const Toggle& t : toggles) {
    const bool on = SettingOn(t.setting);
    // Colour and text are updated independently, so a toggle may have just one of them.
    if (Graphic* g = t.look.get()) g->color = on ? onColor : offColor;
    if (Text* text = t.text.get()) text->text = t.label + (on ? " on" : " off");
  }
}

}  // namespace tf
