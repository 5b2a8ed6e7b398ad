/*
 * Fetches a scene's camera list from its services, takes components out of it on request, and
 * gathers the enabled directors as handles for one update pass.
 */
#include "engine/cameras/CameraList.h"

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/scene/Scene.h"

namespace tf {

CameraList& CameraList::Of(Scene& scene) {
  return scene.services().Get<CameraList>();
}

// Removal keeps the order: "first" and "created first" are what the lists answer.
void CameraList::Remove(Camera& c) {
  std::erase(cameras_, &c);
}
void CameraList::Remove(VirtualCamera& v) {
  std::erase(virtualCameras_, &v);
}
void CameraList::Remove(CameraDirector& d) {
  std::erase(directors_, &d);
}

const std::vector<Ref<CameraDirector>>& CameraList::SnapshotEnabledDirectors() {
  // Each call refills the same member, so finish walking one snapshot before asking for another.
  directorSnapshot_.clear();
  for (CameraDirector* d : directors_)
    if (d->isActiveAndEnabled()) directorSnapshot_.emplace_back(d);
  return directorSnapshot_;
}

}  // namespace tf
