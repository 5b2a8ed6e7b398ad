/*
 * Initialising only sets a flag and logs a line.
 */
#include "engine/sdk/OfflineAnalyticsSdk.h"

#include "core/Log.h"

namespace tf {

void OfflineAnalyticsSdk::Initialize() {
  initialized_ = true;
  Log::Info("Analytics SDK initialised");
}

}  // namespace tf
