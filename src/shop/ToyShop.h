#pragma once
// ToyShop: the shop stage. Each painted toy goes on the shelf named after it, stripped of its
// colliders and paint components, with a floating income label; the shop adds the level's
// money at once and the summed income of every toy on display about once a second.
// After a toy is placed, the first press anywhere on the screen one second or more later
// hides the money panel and raises onFinished.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Quat.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/data/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "shop/Fwd.h"

namespace tf {

class ToyShop : public Component {
 public:
  // One shelf: where toys whose name matches `name` are put.
  struct ShelfData {
    std::string name;
    Ref<Transform> shelf;
    Vec3 offset{0.0f, 0.0f, 0.0f};
    Quat look = kQuatIdentity;

    static void Describe(TypeBuilder<ShelfData>& b);
  };

  // One placed toy: its label and what it earns per second.
  struct IncomeRef {
    Ref<IncomeDisplay> display;
    int32_t income = 0;

    static void Describe(TypeBuilder<IncomeRef>& b);
  };

  TemplateRef idPrefab;                        // the income label template (an IncomeDisplay)
  std::vector<Ref<SceneObject>> shelfObjects;  // read only by the editing tool
  std::vector<ShelfData> shelfData;
  Vec3 defaultOffset{0.0f, 0.0f, 0.0f};
  bool refresh = false;  // editing tool: rebuild shelfData from shelfObjects
  SceneEvent<> onFinished;
  int32_t totalMoney = 0;
  int32_t totalIncome = 0;
  float time = 0.0f;  // game time since the last income tick
  std::vector<IncomeRef> incomeRef;
  std::map<std::string, ShelfData> shelfReg;  // built from shelfData on first use

  static void Describe(TypeBuilder<ToyShop>& b);

  // Puts a painted toy on its shelf and adds what the level grants.
  void AddModel(Ref<SceneObject> toy, int money, int income);
  // Puts a toy on its shelf with its label and income, as AddModel does, but grants no money
  // and waits for no tap: a toy a saved game had on display. False (logged) when no shelf is
  // named after it.
  bool Shelve(SceneObject& toy, int income);
  // The shelf keys of the toys on display, in the order they were put there.
  const std::vector<std::string>& shelvedKeys() const { return shelvedKeys_; }

  void Awake() override;
  void Update() override;
  void OnValidate() override;

 private:
  const std::map<std::string, ShelfData>& ShelfRegistry();
  Routine WaitForTap();

  bool shelfRegBuilt_ = false;
  std::vector<std::string> shelvedKeys_;
};

}  // namespace tf
