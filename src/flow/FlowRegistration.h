#pragma once
// Makes the game flow's components and records nameable in scene data (the live-camera
// notifier registers itself through RegisterLiveCameraComponents).
namespace tf {

void RegisterFlowComponents();

}  // namespace tf
