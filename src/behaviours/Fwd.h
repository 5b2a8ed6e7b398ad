#pragma once
// Forward declarations of the object behaviours.

namespace tf {

class RotateTo;

}  // namespace tf
