#pragma once
// The validation pass of the editing tool (toyforge-edit): load a scene file in edit mode, run
// every component's OnValidate (which fills empty references, honours request flags and clears
// them), save, and write the file back only when its text changed.
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/AssetStore.h"

namespace tf {

struct EditResult {
  bool ok = false;
  bool changed = false;  // the file's text differed from the validated text (and was rewritten)
  std::string error;     // "file: /json/pointer: message" when !ok
};

// Checks the loaded scene further before anything is written (the tool compile-checks the
// shaders its materials use); false with one line in error refuses the file.
using LoadedSceneCheck = std::function<bool(std::string& error)>;

EditResult ValidateSceneFile(const AssetStore& assets, std::string_view relativePath,
                             bool write = true, const LoadedSceneCheck& check = {});

}  // namespace tf
