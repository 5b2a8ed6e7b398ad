#pragma once
// PanelPainting: the screen panel of the painting stage. Its Done button works in two modes:
// `Back` while a part of the model is chosen (returns to the whole model) and `Done` otherwise
// (finishes painting). The switchboard (GUIManager) sets the mode through ModeDone.
#include <cstdint>

#include "engine/data/Enum.h"
#include "engine/data/TypeDesc.h"
#include "engine/scene/Component.h"

namespace tf {

class PanelPainting : public Component {
 public:
  enum class DoneMode : int32_t { Back = 0, Done = 1 };

  DoneMode doneMode = DoneMode::Done;

  static void Describe(TypeBuilder<PanelPainting>& b);

  DoneMode ModeDone() const { return doneMode; }
  void ModeDone(DoneMode mode) { doneMode = mode; }
};

template <>
struct EnumNames<PanelPainting::DoneMode> {
  static constexpr EnumEntry<PanelPainting::DoneMode> entries[] = {
      {PanelPainting::DoneMode::Back, "Back"}, {PanelPainting::DoneMode::Done, "Done"}};
};

}  // namespace tf
