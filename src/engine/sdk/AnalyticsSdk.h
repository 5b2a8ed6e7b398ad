#pragma once
// AnalyticsSdk: the analytics SDK as the game sees it; OfflineAnalyticsSdk serves by default.
namespace tf {

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
};

}  // namespace tf
