#pragma once
// SoundCues: which effect each game event plays, as scene data. Game code names its events
// (Audio::Cue("unpack.pinTap")); this component, one per scene, maps them to effects by name
// (Effects.h) at a volume, and starts the background music on its first frame. An event the
// cues do not list plays nothing.
//
//   {"type": "SoundCues", "fields": {"music": "music", "musicVolume": 0.5,
//     "cues": [{"event": "unpack.pinTap", "effect": "pin", "volume": 0.8}, ...]}}
//
// A cue may also buzz: "vibrate" is a vibration in milliseconds (0, the default: none) sent to
// the haptics (Haptics.h) whenever the cue plays, whether or not sound is on.
//
// A cue naming no effect is reported once (naming the cue) and plays nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class SoundCues : public Component {
 public:
  struct Cue {
    std::string event;
    std::string effect;
    float volume = 1.0f;
    int vibrate = 0;  // milliseconds of vibration; 0: none
    static void Describe(TypeBuilder<Cue>& b);
  };

  std::vector<Cue> cues;
  std::string music;  // the background loop's effect; empty: none
  float musicVolume = 0.5f;

  static void Describe(TypeBuilder<SoundCues>& b);

  // The current scene's cues, or null.
  static SoundCues* Current();

  // What Audio::Cue and Audio::Hold do (see Audio.h).
  void Play(std::string_view event);
  void Hold(std::string_view event, bool on);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnValidate() override;

 private:
  int Find(std::string_view event);
  void Resolve();

  // Per cue: the effect it plays (-1: none) and whether its loop is held.
  std::vector<int8_t> effects_;
  std::vector<uint8_t> held_;
};

}  // namespace tf
