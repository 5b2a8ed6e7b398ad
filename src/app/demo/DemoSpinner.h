#pragma once
// The demo scene's one behaviour: turns its object about the world up axis from a routine and
// reports its heading once a second.
#include "engine/scene/Scene.h"

namespace tf {

class DemoSpinner : public Component {
 public:
  float degreesPerSecond = 90;
  float reportInterval = 1;

  static void Describe(TypeBuilder<DemoSpinner>& b);

  void Start() override;

 private:
  Routine Spin();
  Routine Report();
};

}  // namespace tf
