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
#include <string>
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
    // The image as a PNG file, once encoded or when read from one; shared by every copy of
    // the image, so the paint of a part on display is encoded once for all the saves of a run.
    // Null or empty: not encoded yet.
    std::shared_ptr<std::string> png;

    // Images are the same when their pixels are.
    bool operator==(const Image& o) const {
      return width == o.width && height == o.height && rgba == o.rgba;
    }
  };
  // A part on display and the paint it shows (with its PNG, as Image::png).
  struct Shown {
    Ref<SceneObject> part;
    std::shared_ptr<const Texture2D> paint;
    std::shared_ptr<std::string> png;
  };

  // The scene's service (made now if it has none), or null when none was made.
  static KeptPaint& Of(Scene& scene);
  static KeptPaint* Find(const Scene& scene);

  // On: parts that bake keep their paint in memory and list it here.
  bool keep = false;

  // The parts on display whose paint is kept, and the paint; parts gone since are left out.
  std::vector<Shown> shown() const;
  // Lists the paint part shows; png is the paint's PNG when it came from one (else one is made
  // empty, for the first save to fill).
  void Keep(SceneObject& part, std::shared_ptr<const Texture2D> paint,
            std::shared_ptr<std::string> png = nullptr);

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
