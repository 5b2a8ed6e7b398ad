/*
 * Turns bottom-up RGBA pixels into PNG bytes in memory and, for screenshots, stores them on disk.
 * WritePng encodes through EncodePng before it touches the file system, so a wrong size or a
 * failed encoding makes no folder and leaves an existing file as it was. EncodePng hands its
 * reason back to the caller, while WritePng logs it with the path.
 */
#include "engine/platform/Png.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/Format.h"
#include "core/Log.h"

namespace tf {

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgbaBottomUp, std::string& out,
               std::string& error) {
  if (width < 1 || height < 1) {
    error = Format("size {0}x{1} is not valid", width, height);
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  // The row copies below rely on this exact match: 2 x 3 pixels need 8 * 3 = 24 bytes.
  if (rgbaBottomUp.size() != row * static_cast<size_t>(height)) {
    error = Format("{0} bytes of pixels for {1}x{2} RGBA", rgbaBottomUp.size(), width, height);
    return false;
  }
  std::vector<uint8_t> topDown(rgbaBottomUp.size());
  // Flips the rows: with height 3, output row 0 is input row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(topDown.data() + static_cast<size_t>(y) * row,
                rgbaBottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
  }
  std::string encoded;
  // stb may deliver the file in several pieces, so each call appends. It takes a plain function
  // pointer, so the lambda captures nothing and reaches the string through context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &encoded, width, height, 4, topDown.data(),
                              static_cast<int>(row))) {
    error = "the image could not be encoded";
    return false;
  }
  // Assigned only on success; a failure leaves out untouched.
  out = std::move(encoded);
  return true;
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<uint8_t>& rgbaBottomUp) {
  std::string encoded, error;
  if (!EncodePng(width, height, rgbaBottomUp, encoded, error)) {
    Log::Error("Screenshot {0}: {1}", path, error);
    return false;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      Log::Error("Screenshot {0}: cannot make its folder: {1}", path, ec.message());
      return false;
    }
  }
  // A run stopped mid-write leaves the previous screenshot, never a cut-off one.
  if (!WriteFileAtomically(path, encoded, error)) {
    Log::Error("Screenshot {0}: {1}", path, error);
    return false;
  }
  return true;
}

}  // namespace tf
