#pragma once
// KeptPaint: the paint of the parts of finished toys on display, in memory, for a saved game to
// write, and paint read from a save for the parts of toys put back on display to show. A scene
// service: while no one has asked for it, or while keep is off, baked paint lives on the device
// only, as it always did.
//
// A part hands over its paint when it bakes (PaintablePart): with keep on, the baked texture
// keeps its pixels and is listed here under the part's object. Paint given to a part before it
// bakes is what it bakes, instead of what its buffer holds.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Ref.h"

namespace tf {

class Scene;
class SceneObject;

class KeptPaint {
 public:
  // Paint as bytes: width x height RGBA, bottom row first.
  struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;

    bool operator==(const Image&) const = default;
  };
  // A part on display and the paint it shows.
  struct Shown {
    Ref<SceneObject> part;
    std::shared_ptr<const Texture2D> paint;
  };

  // The scene's service (made now if it has none), or null when none was made.
  static KeptPaint& Of(Scene& scene);
  static KeptPaint* Find(const Scene& scene);

  // On: parts that bake keep their paint in memory and list it here.
  bool keep = false;

  // The parts on display whose paint is kept, and the paint; parts gone since are left out.
  std::vector<Shown> shown() const;
  void Keep(SceneObject& part, std::shared_ptr<const Texture2D> paint);

  // Paint for part to bake instead of its buffer's (replacing any given before).
  void Give(SceneObject& part, Image paint);
  // The paint given to part, taken out: false when none was given.
  bool Take(const SceneObject& part, Image& out);

 private:
  std::vector<Shown> shown_;
  struct Given {
    Ref<SceneObject> part;
    Image paint;
  };
  std::vector<Given> given_;
};

}  // namespace tf
