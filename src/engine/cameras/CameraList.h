#pragma once
// CameraList: one scene's cameras, virtual cameras and camera directors, each in the order they
// were created (their created hook), and the scene's count for "most recently raised".
//
// The scene owns its list (see ServiceStore.h), so a camera is only ever found in its own scene
// and a finished run leaves nothing behind. Components join in their created hook and leave when
// destroyed; whether one is enabled on an active object is asked when the list is read.
#include <cstdint>
#include <vector>

#include "engine/cameras/Fwd.h"
#include "engine/scene/Fwd.h"
#include "engine/scene/Ref.h"

namespace tf {

class CameraList {
 public:
  static CameraList& Of(Scene& scene);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
  const std::vector<CameraDirector*>& directors() const { return directors_; }

  // Larger is more recent; only ever counts up.
  uint64_t NextRaise() { return ++raises_; }

  // The directors to update this frame, as handles, in a list kept between frames: listeners
  // of a director's event may add or remove directors while the caller walks it.
  const std::vector<Ref<CameraDirector>>& SnapshotEnabledDirectors();

  void Add(Camera& c) { cameras_.push_back(&c); }
  void Remove(Camera& c);
  void Add(VirtualCamera& v) { virtualCameras_.push_back(&v); }
  void Remove(VirtualCamera& v);
  void Add(CameraDirector& d) { directors_.push_back(&d); }
  void Remove(CameraDirector& d);

 private:
  std::vector<Camera*> cameras_;
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<CameraDirector*> directors_;
  std::vector<Ref<CameraDirector>> directorSnapshot_;
  uint64_t raises_ = 0;
};

}  // namespace tf
