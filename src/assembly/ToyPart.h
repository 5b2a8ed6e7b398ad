#pragma once
// ToyPart: a loose part offered in a group of the assembly stage. The assembly manager adds it
// to every part instance it lays out.
//
// Pressed, the part remembers where it was and moves, while held, in the vertical plane that
// holds the line from it to the drop zone, under the pointer. Released, it hands itself to the
// drop handler through AssemblyManager::droppedPart; at the end of that frame it either leaves
// (the drop was taken: the component removes itself and the manager animates the part into
// place) or hops and spins back to where it was picked up, logging "Drop not accepted".
#include <cstdint>

#include "core/Geometry.h"
#include "core/Quat.h"
#include "core/Routine.h"
#include "core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class ToyPart : public Component {
 public:
  float speed = 0.0005f;          // kept for the scene's sake; nothing reads it
  int32_t id = 0;                 // the part's index in the layout's parts
  bool dropAccepted = false;      // set by the drop handler when it takes the part
  Vec3 mousePos{0.0f};            // cleared at the end of a flight back
  Vec3 startPos{0.0f};            // world position when pressed
  Vec3 targetPos{0.0f};           // the drop zone's position when pressed
  Quat startRot = kQuatIdentity;  // world rotation when pressed
  Vec3 dragDir{0.0f};             // unit direction from the part to the drop zone when pressed
  Plane dragPlane;                // the plane the part moves in while dragged
  float dist = 0.0f;              // distance to the drop zone when pressed

  static void Describe(TypeBuilder<ToyPart>& b);

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  Routine ReturnIfMiss();
};

}  // namespace tf
