#pragma once
// PanelPainting: the screen panel of the painting stage, with a reset button (wipes the paint
// of the whole model) and a done button that works in two modes: `Back` while a part of the
// model is chosen (returns to the whole model) and `Done` otherwise (hides this panel, shows
// the win panel and starts the finish of the stage). The switchboard (GUIManager) sets the
// mode through ModeDone, which also relabels the done button.
//
// Each time the panel is shown it plays its intro: after half a second the reset button slides
// in from its start offset while its image fades up to the alpha it had, then the done button
// slides in from its own; each slide takes about a third of a second.
#include <cstdint>

#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "engine/data/Enum.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"
#include "paint/ButtonRef.h"

namespace tf {

class PanelPainting : public Component {
 public:
  enum class DoneMode : int32_t { Back = 0, Done = 1 };

  // --- Fields ---
  ButtonRef reset;  // scene data
  ButtonRef done;   // scene data; needs a text label on itself or a descendant
  DoneMode doneMode = DoneMode::Done;

  static void Describe(TypeBuilder<PanelPainting>& b);

  DoneMode ModeDone() const { return doneMode; }
  // Sets the mode and writes its name ("Back" or "Done") on the done button's first label.
  void ModeDone(DoneMode mode);

  // Hooks the buttons up; the mode starts as Done (the label keeps its scene text).
  void Awake() override;
  void OnEnable() override;

 private:
  void OnDone();
  Routine PlayIntro();

  ScopedConnection resetClicked_;
  ScopedConnection doneClicked_;
};

template <>
struct EnumNames<PanelPainting::DoneMode> {
  static constexpr EnumEntry<PanelPainting::DoneMode> entries[] = {
      {PanelPainting::DoneMode::Back, "Back"}, {PanelPainting::DoneMode::Done, "Done"}};
};

}  // namespace tf
