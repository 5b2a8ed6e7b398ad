/*
 * Plays scripted covers from a hook on the input-sampling phase. Attaching sorts the list by
 * frame, and on each frame the hook moves a cursor past the covers that are due, handing them to
 * the offline social SDK.
 */
#include "app/game/SdkCoverScript.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/sdk/OfflineSocialSdk.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"

namespace tf {

void SdkCoverScript::Attach(Engine& engine) {
  // Covers have to be added first: an empty list installs no hook. The flag keeps a second call
  // from hooking twice.
  if (attached_ || covers_.empty()) return;
  attached_ = true;
  std::stable_sort(
      covers_.begin(), covers_.end(),
      [](const ScriptedCover& a, const ScriptedCover& b) { return a.frame < b.frame; });
  engine.AddPhaseHook(FramePhase::SampleInput, [this] { OnFrame(); });
}

void SdkCoverScript::OnFrame() {
  const uint64_t frame = Time::frameCount();
  while (next_ < covers_.size() && covers_[next_].frame <= frame) {
    // The cursor moves on before the checks below, so a refused cover is logged once, not on every
    // later frame.
    const ScriptedCover& cover = covers_[next_++];
    auto* sdk = dynamic_cast<OfflineSocialSdk*>(&Sdk::Social());
    if (!sdk) {
      Log::Error("Input script: the social SDK in use cannot be told to cover the game (frame {0})",
                 cover.frame);
      continue;
    }
    if (!sdk->hasHideCallback()) {
      Log::Error("Input script: the social SDK has not been started, so no cover (frame {0})",
                 cover.frame);
      continue;
    }
    Log::Info("Input script: the social SDK covers the game for {0} frames", cover.frames);
    sdk->CoverGameFor(cover.frames);
  }
}

}  // namespace tf
