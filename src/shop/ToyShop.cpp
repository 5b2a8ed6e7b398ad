#include "shop/ToyShop.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "paint/PaintablePart.h"
#include "shop/IncomeDisplay.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"

namespace tf {

namespace {

// Shelf objects are named "Shelf" followed by the key of their toy.
constexpr size_t kShelfPrefixLength = 5;  // "Shelf"
// A template's instance is named after it followed by "(Clone)".
constexpr size_t kCloneSuffixLength = 7;  // "(Clone)"

// Money and income totals stop at the ends of the 32-bit range instead of wrapping.
int32_t AddClamped(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The shelf key of a toy: its template's name. A name too short to carry the instance suffix
// is not an instance and is its own key.
std::string ShelfKeyOf(const std::string& toyName) {
  if (toyName.size() < kCloneSuffixLength) return toyName;
  return toyName.substr(0, toyName.size() - kCloneSuffixLength);
}

}  // namespace

void ToyShop::ShelfData::Describe(TypeBuilder<ShelfData>& b) {
  b.Field("name", &ShelfData::name)
      .Field("shelf", &ShelfData::shelf)
      .Field("offset", &ShelfData::offset)
      .Field("look", &ShelfData::look);
}

void ToyShop::IncomeRef::Describe(TypeBuilder<IncomeRef>& b) {
  b.Field("display", &IncomeRef::display).Field("income", &IncomeRef::income);
}

void ToyShop::Describe(TypeBuilder<ToyShop>& b) {
  b.Field("idPrefab", &ToyShop::idPrefab)
      .Field("shelfObjects", &ToyShop::shelfObjects)
      .Field("shelfData", &ToyShop::shelfData)
      .Field("defaultOffset", &ToyShop::defaultOffset)
      .Field("refresh", &ToyShop::refresh)
      .Field("onFinished", &ToyShop::onFinished)
      .Field("totalMoney", &ToyShop::totalMoney)
      .Field("totalIncome", &ToyShop::totalIncome)
      .Field("time", &ToyShop::time)
      .Field("incomeRef", &ToyShop::incomeRef)
      .Field("shelfReg", &ToyShop::shelfReg);  // built in play; not part of scene data
}

void ToyShop::Awake() {
  incomeRef.clear();
}

void ToyShop::OnValidate() {
  if (!refresh) return;
  refresh = false;
  shelfData = std::vector<ShelfData>(shelfObjects.size());
  for (size_t i = 0; i < shelfObjects.size(); ++i) {
    ShelfData& entry = shelfData[i];
    entry.offset = defaultOffset;
    entry.look = MakeQuat(0.0f, 0.0f, 0.0f, 0.0f);
    SceneObject* shelf = shelfObjects[i].get();
    if (!shelf) {
      Log::Warning("Shelf object {0} not set", i);
      continue;
    }
    const std::string& name = shelf->name();
    entry.name = name.substr(std::min(name.size(), kShelfPrefixLength));
    entry.shelf = &shelf->transform();
  }
}

const std::map<std::string, ToyShop::ShelfData>& ToyShop::ShelfRegistry() {
  if (!shelfRegBuilt_) {
    shelfRegBuilt_ = true;
    for (const ShelfData& entry : shelfData) {
      if (!shelfReg.emplace(entry.name, entry).second) {
        Log::Warning("Shelf {0} listed twice; the first entry is kept", entry.name);
      }
    }
  }
  return shelfReg;
}

void ToyShop::AddModel(Ref<SceneObject> toyRef, int money, int income) {
  SceneObject* toy = toyRef.get();
  if (!toy) {
    Log::Error("AddModel: no toy");
    return;
  }
  if (Shelve(*toy, income)) StartRoutine(WaitForTap());

  // 8. What the level grants.
  totalMoney = AddClamped(totalMoney, money);
  totalIncome = AddClamped(totalIncome, income);
  PanelMoney::SetMoney(totalMoney);
  Audio::Cue("shop.coins");
}

bool ToyShop::Shelve(SceneObject& toyObject, int income) {
  SceneObject* toy = &toyObject;
  // 1. The label, posed as in its template.
  SceneObject* label = nullptr;
  if (SceneObject* templ = idPrefab.get()) {
    label = scene().Instantiate(*templ);
  } else {
    Log::Error("Income label template not set");
  }
  const Vec3 labelPos = label ? label->transform().position() : Vec3{0.0f};
  const Quat labelRot = label ? label->transform().rotation() : kQuatIdentity;

  // 2-4. The toy is only on display now: no colliders, no paint components.
  const std::string key = ShelfKeyOf(toy->name());
  for (Collider* collider : toy->GetComponentsInChildren<Collider>()) {
    if (PaintablePart* part = collider->object().GetComponent<PaintablePart>()) {
      scene().Destroy(part);
    }
    scene().Destroy(collider);
  }

  // 5-6. The label hangs on the toy with the template's pose as its local pose.
  IncomeDisplay* display = nullptr;
  if (label) {
    label->transform().SetParent(&toy->transform());
    label->transform().SetLocalPosition(labelPos);
    label->transform().SetLocalRotation(labelRot);
    display = label->GetComponent<IncomeDisplay>();
  }
  incomeRef.push_back(IncomeRef{display, income});

  // 7. Onto its shelf.
  const auto& registry = ShelfRegistry();
  auto found = registry.find(key);
  if (found == registry.end()) {
    Log::Error("Name {0} not found", toy->name());
    return false;
  }
  const ShelfData& entry = found->second;
  if (Transform* shelf = entry.shelf.get()) {
    toy->transform().SetPosition(shelf->position() + entry.offset);
    toy->transform().SetRotation(entry.look);
  } else {
    Log::Error("Shelf {0} has no place set", entry.name);
  }
  shelvedKeys_.push_back(key);
  return true;
}

void ToyShop::Update() {
  time += Time::deltaTime();
  if (time > 1.0f) {
    totalMoney = AddClamped(totalMoney, totalIncome);
    PanelMoney::SetMoney(totalMoney);
    for (const IncomeRef& ref : incomeRef) {
      if (IncomeDisplay* display = ref.display.get()) display->SetValue(ref.income);
    }
    time = 0.0f;  // time past the second is dropped
  }
}

Routine ToyShop::WaitForTap() {
  co_await WaitSeconds(1.0);
  co_await WaitUntil([] { return Input::GetMouseButtonDown(0); });
  co_await WaitEndOfFrame();
  GUIManager::EnableMoney(false);
  onFinished.Invoke();
}

}  // namespace tf
