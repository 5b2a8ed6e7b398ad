/*
 * Every check and the whole encoding come before the target file is touched, so a failure up to
 * that point leaves an existing file as it was. The pixels are flipped into a second buffer,
 * encoded into a string in memory and then written in one step.
 */
#include "engine/platform/Png.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/Log.h"

namespace tf {

bool WritePng(const std::string& path, int width, int height,
              const std::vector<uint8_t>& rgbaBottomUp) {
  if (width < 1 || height < 1) {
    Log::Error("Screenshot {0}: size {1}x{2} is not valid", path, width, height);
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  // The row loop below reads exactly height rows, so the buffer must match: 2 x 3 pixels need 2 *
  // 4 * 3 = 24 bytes.
  if (rgbaBottomUp.size() != row * static_cast<size_t>(height)) {
    Log::Error("Screenshot {0}: {1} bytes of pixels for {2}x{3} RGBA", path, rgbaBottomUp.size(),
               width, height);
    return false;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent and needs no folder.
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
      Log::Error("Screenshot {0}: cannot make its folder: {1}", path, error.message());
      return false;
    }
  }
  std::vector<uint8_t> topDown(rgbaBottomUp.size());
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 comes from input row 2, row 1 from row 1 and row 2 from row 0.
    std::memcpy(topDown.data() + static_cast<size_t>(y) * row,
                rgbaBottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
  }
  std::string encoded;
  // Adds to the string instead of replacing it, so the result is whole however many pieces the
  // encoder hands over.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &encoded, width, height, 4, topDown.data(),
                              static_cast<int>(row))) {
    Log::Error("Screenshot {0}: the image could not be encoded", path);
    return false;
  }
  // A run stopped mid-write leaves the previous screenshot, never a cut-off one.
  std::string error;
  if (!WriteFileAtomically(path, encoded, error)) {
    Log::Error("Screenshot {0}: {1}", path, error);
    return false;
  }
  return true;
}

}  // namespace tf
