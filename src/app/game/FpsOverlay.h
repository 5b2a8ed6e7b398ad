#pragma once
// FpsOverlay: the frames-per-second counter in the window's top-left corner, toggled by a key.
#include "engine/scene/Ref.h"

namespace tf {

class Scene;
class SceneObject;
class Text;

class FpsOverlay {
 public:
  explicit FpsOverlay(Scene& scene);
  void Toggle();
  // Updates the counter while it is shown.
  void Show(double fps);
  bool visible() const;

 private:
  Ref<SceneObject> root_;
  Ref<Text> label_;
};

}  // namespace tf
