#pragma once
// Forward declarations of the object behaviours.

namespace tf {

class DragRotate;
class RotateTo;
class OnBecomeLive;
class IOnBecomeLiveExtention;

}  // namespace tf
