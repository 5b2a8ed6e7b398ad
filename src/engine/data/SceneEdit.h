#pragma once
// The validation pass of the editing tool (toyforge-edit): load a scene file in edit mode, run
// every component's OnValidate (which fills empty references, honours request flags and clears
// them), save, and write the file back only when its text changed.
#include <string>
#include <string_view>

#include "engine/data/AssetStore.h"

namespace tf {

struct EditResult {
  bool ok = false;
  bool changed = false;  // the file's text differed from the validated text (and was rewritten)
  std::string error;     // "file: /json/pointer: message" when !ok
};

EditResult ValidateSceneFile(const AssetStore& assets, std::string_view relativePath,
                             bool write = true);

}  // namespace tf
