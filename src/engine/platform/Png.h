#pragma once
// PNG images of read-back pixels: screenshots written to a file, and images kept inside other
// files (the paint of a saved game's toys).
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

// The PNG file's bytes for width x height RGBA pixels given bottom row first, in out; false with
// the reason in error when the size does not match the pixels or the image cannot be encoded.
bool EncodePng(int width, int height, const std::vector<uint8_t>& rgbaBottomUp, std::string& out,
               std::string& error);

}  // namespace tf
