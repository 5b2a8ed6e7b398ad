#pragma once
// Forward declarations of the object behaviours.

namespace tf {

class DragRotate;
class RotateTo;

}  // namespace tf
