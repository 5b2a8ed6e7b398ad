#pragma once
// The game's class-wide state (the published managers and settings, the effect registries, the
// offline SDKs) put back as a fresh process has it, so tests that run the game's scene or its
// managers start alike whatever ran before them.
#include "assembly/AssemblyManager.h"
#include "assembly/ToyDropZone.h"
#include "engine/sdk/Sdk.h"
#include "paint/IPaintingSwitchboard.h"
#include "paint/ModelPaintManager.h"
#include "paint/Settings.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"
#include "vfx/VFXFullscreen.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXLights.h"
#include "vfx/VFXPanel.h"

namespace tf {

inline void ResetGameStatics() {
  Sdk::ResetToOffline();
  Settings::self.reset();
  ModelPaintManager::self.Reset();
  GUIManager::self.Reset();
  IPaintingSwitchboard::inUse.Reset();
  PanelMoney::self.Reset();
  AssemblyManager::droppedPart.Reset();
  ToyDropZone::self.Reset();
  VFXPanel::self.Reset();
  VFXFullscreen::image.Reset();
  VFXFullscreen::material.reset();
  VFXLights::Lights().clear();
  VFXLight::blocked = false;
}

}  // namespace tf
