#pragma once
// The validation pass of the editing tool (toyforge-edit): load a file in edit mode, run its
// validation steps (every component's OnValidate for a scene or template, the record type's
// OnValidate for a data record: they fill empty references, honour request flags and clear
// them), save canonical text, and write the file back only when its text changed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "engine/data/AssetStore.h"

namespace tf {

struct EditResult {
  bool ok = false;
  bool changed = false;  // the file's text differed from the validated text (and was rewritten)
  std::string error;     // "file: /json/pointer: message" when !ok
  // What the validation steps logged. An error among them fails the file, which is then left
  // unwritten (error holds the first, after the file's name).
  std::vector<LogLine> log;
};

// Checks the loaded scene further before anything is written (the tool compile-checks the
// shaders its materials use); false with one line in error refuses the file.
using LoadedSceneCheck = std::function<bool(std::string& error)>;

// A scene or template file ({"objects": [...]}).
EditResult ValidateSceneFile(const AssetStore& assets, std::string_view relativePath,
                             bool write = true, const LoadedSceneCheck& check = {});

// Any file the tool edits, told apart by its top-level keys: a scene or template ("objects"),
// or a data record ("type", the name of a registered record type). Anything else is refused
// with a line saying so.
EditResult ValidateDataFile(const AssetStore& assets, std::string_view relativePath,
                            bool write = true, const LoadedSceneCheck& check = {});

}  // namespace tf
