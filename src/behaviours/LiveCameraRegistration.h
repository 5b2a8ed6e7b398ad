#pragma once
// Makes the live-camera notifier nameable in scene data ("OnBecomeLive").
namespace tf {

void RegisterLiveCameraComponents();

}  // namespace tf
