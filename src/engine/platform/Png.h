#pragma once
// Screenshots: writes read-back pixels to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

// Writes width x height RGBA pixels given bottom row first (as glReadPixels returns them) to a
// PNG file at path, top row first as image files are. Missing parent folders are made. False,
// with an error naming the path, when the size does not match the pixels or the file cannot be
// written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace tf
