#pragma once
// IOnBecomeLiveExtention: the two flags through which a behaviour on a virtual camera's object
// (an "extension", such as RotateTo) tells the camera switch that something has to finish after
// the camera goes live, and when it has.
//
// - HasExtention: true once an extension has registered; the switch then waits for
//   IsExtentionsComplete instead of going on at once.
// - IsExtentionsComplete: true once the extension has finished its work for the first time;
//   it stays true for good.
// - IsBecomeLive: whether the camera is regarded as live right now.
//
// Each flag is read with the call without arguments and written with the one taking a bool.
// The interface is a component so a Ref<IOnBecomeLiveExtention> can hold it and
// GetComponent<IOnBecomeLiveExtention>() finds whichever component implements it.
#include "engine/scene/Component.h"

namespace tf {

class IOnBecomeLiveExtention : public Component {
 public:
  virtual bool HasExtention() const = 0;
  virtual void HasExtention(bool value) = 0;
  virtual bool IsExtentionsComplete() const = 0;
  virtual void IsExtentionsComplete(bool value) = 0;
  virtual bool IsBecomeLive() const = 0;
};

}  // namespace tf
