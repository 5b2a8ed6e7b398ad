#pragma once
// Replacing a file's contents so that a reader, a crash or a full disk only ever sees the old
// bytes or the new ones: the bytes go to a temporary file in the same folder, are flushed to
// the disk, and the temporary file is renamed over the target in one step.
#include <filesystem>
#include <string>
#include <string_view>

namespace tf {

// Writes bytes to path atomically. The file keeps its permission bits (a new one gets the
// usual ones for a new file). False with a one-line reason in error when anything fails; the
// file is then exactly as it was and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error);

}  // namespace tf
