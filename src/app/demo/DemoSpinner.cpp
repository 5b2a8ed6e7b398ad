/*
 * Start launches two endless routines on the same transform: one turns it each frame, the other
 * logs its heading at intervals.
 */
#include "app/demo/DemoSpinner.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/time/Time.h"

namespace tf {

void DemoSpinner::Start() {
  StartRoutine(Spin());
  StartRoutine(Report());
}

Routine DemoSpinner::Spin() {
  while (true) {
    transform().Rotate(vec3::up, degreesPerSecond * Time::deltaTime(), Space::World);
    co_await WaitNextFrame();
  }
}

Routine DemoSpinner::Report() {
  while (true) {
    // A zero or negative interval becomes 1 s, and waiting first puts the first report one
    // interval after the start.
    co_await WaitSeconds(reportInterval > 0 ? reportInterval : 1);
    Log::Info("{0} heading {1} degrees at {2} s", name(), RoundToInt(transform().eulerAngles().y),
              Time::time());
  }
}

void DemoSpinner::Describe(TypeBuilder<DemoSpinner>& b) {
  b.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond)
      .Field("reportInterval", &DemoSpinner::reportInterval);
}

}  // namespace tf
