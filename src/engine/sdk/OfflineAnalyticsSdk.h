#pragma once
// OfflineAnalyticsSdk: the analytics SDK without a network; Initialize writes the info line
// "Analytics SDK initialised".
#include "engine/sdk/AnalyticsSdk.h"

namespace tf {

class OfflineAnalyticsSdk : public AnalyticsSdk {
 public:
  void Initialize() override;
  bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace tf
