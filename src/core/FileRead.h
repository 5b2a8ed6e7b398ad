#pragma once
// Reading a whole data file safely: only a regular file is read (a FIFO or a device would
// block or never end, a folder is no file), and only up to a size limit, so no path a data
// file names can hang or exhaust the program.
#include <cstddef>
#include <filesystem>
#include <string>

namespace tf {

// The largest file any asset reader takes.
inline constexpr size_t kMaxAssetFileBytes = size_t{256} << 20;

// The file's bytes in out; false with a short reason in error ("file not found", "not a
// regular file", "the file is larger than 256 MiB", ...).
bool ReadRegularFile(const std::filesystem::path& path, std::string& out, std::string& error,
                     size_t maxBytes = kMaxAssetFileBytes);

}  // namespace tf
