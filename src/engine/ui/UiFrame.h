#pragma once
// UiFrame: the lists one frame of user interface works from, kept from frame to frame.
//   rectangles  every RectTransform on an active object, parents before children, each with
//               its parent's entry, so layout places each one once from its parent's rectangle
//               and its world matrix is its parent's times its own
//   canvases    each root canvas (the outermost enabled one) with its graphics: every enabled
//               graphic with a RectTransform in its tree, in tree order
//   labels      every enabled WorldText, in tree order
//   groups      the enabled canvas groups that govern each graphic and label, as chains
// Update() rebuilds the lists by walking the interface's trees (found through the UI registry,
// never by searching the scene) only when a UI component was enabled, disabled or destroyed,
// or the hierarchy changed shape, since the last rebuild; otherwise it only lays out and
// brings the world matrices up to date (drawing and hit-testing use them). Values
// designers and game code change freely (sizes, anchors, colours, alpha, sorting order, render
// mode, raycastTarget, blocksRaycasts) are read where they are used, every time.
//
// Each scene keeps one among its services, shared by its hit test and its batch builder, so
// a change is walked once. Pointers in the lists are valid until the next Update, and only
// within the frame.
#include <cstdint>
#include <vector>

#include "core/Vec.h"
#include "engine/scene/Fwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Rect.h"

namespace tf {

enum class GraphicKind : uint8_t { Image, RawImage, Text };

class UiFrame {
 public:
  struct RectEntry {
    RectTransform* rect;
    // The canvas on its object when its parent has no RectTransform (the screen places the
    // root of an overlay canvas); else null.
    const Canvas* canvas;
    int parent;   // entry of the parent object's RectTransform, or -1
    Rect placed;  // its rectangle as of the last layout
    Mat4 world;   // its object's local-to-world matrix as of the end of the last Update
  };
  struct GraphicEntry {
    Graphic* graphic;
    GraphicKind kind;
    int rect;   // entry of its object's RectTransform
    int group;  // head of its group chain, or -1
  };
  struct CanvasEntry {
    const Canvas* canvas;
    uint32_t firstGraphic, graphicCount;
    uint32_t treeIndex;  // tree order among the root canvases
  };
  struct LabelEntry {
    const WorldText* label;
    int group;
  };

  // Rebuilds the lists if the interface changed (see the top), then lays out every rectangle;
  // with raiseSizeEvents, then raises onSizeChanged on each rectangle whose size changed since
  // the previous pass that raised events (listeners run after the whole tree is placed).
  void Update(Scene& scene, bool raiseSizeEvents);

  // Root canvases from the bottom up (the draw order): world-space before overlay, a lower
  // sortingOrder before a higher, tree order between equals. Sorted by the last Update.
  const std::vector<CanvasEntry>& canvases() const { return canvases_; }
  const std::vector<GraphicEntry>& graphics() const { return graphics_; }
  const RectEntry& rectOf(const GraphicEntry& g) const {
    return rects_[static_cast<size_t>(g.rect)];
  }
  const std::vector<LabelEntry>& labels() const { return labels_; }

  // The combined canvas-group values along a chain (CanvasGroup.h has the rules).
  float GroupAlpha(int chain) const;
  bool GroupsBlockRaycasts(int chain) const;

  // How many times the interface's trees have been walked to rebuild the lists.
  uint64_t rebuilds() const { return rebuilds_; }
  size_t rectCount() const { return rects_.size(); }

 private:
  bool Stale(Scene& scene) const;
  void Rebuild(Scene& scene);
  void Walk(const Transform& t, const Canvas* canvas, int parentRect, int group);
  int AppendGroups(const SceneObject& o, int above);
  int GroupsThrough(const Transform* t);
  void SortCanvases();
  void LayOut(bool raiseSizeEvents);
  void PlaceInWorld();

  uint64_t sceneSerial_ = 0;
  uint64_t registryVersion_ = 0;
  uint64_t hierarchyVersion_ = 0;
  uint64_t rebuilds_ = 0;
  bool raising_ = false;

  struct GroupLink {
    const CanvasGroup* group;
    int next;
    bool nextOnSameObject;
  };
  std::vector<RectEntry> rects_;
  std::vector<GraphicEntry> graphics_;
  std::vector<CanvasEntry> canvases_;
  std::vector<LabelEntry> labels_;
  std::vector<GroupLink> groups_;
  std::vector<const SceneObject*> roots_;
  std::vector<Ref<RectTransform>> resized_, firing_;
};

}  // namespace tf
