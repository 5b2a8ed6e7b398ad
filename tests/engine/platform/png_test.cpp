// Screenshots: read-back pixels (bottom row first) written as PNG files.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileSizeLimit.h"
#include "core/Log.h"
#include "engine/platform/Png.h"
#include "engine/render/Texture2D.h"
#include "support/TestDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Images go out through WritePng and EncodePng and come back through stb_image, Texture2D::Decode
// or a plain byte read, which checks row order, content and what a failure leaves behind. SetUp
// takes the folder from FreshTestDir and TearDown removes it, so no test sees files from another.
// Numbered supplies pixels whose bytes depend on their place, so a flipped or shifted image fails.
// The failure tests keep a LogCapture alive around the call and look for an Error entry containing
// the path.
class PngTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = FreshTestDir("tf_png_"); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// Each pixel's channels name its place: (x, y counted from the bottom, row marker, alpha).
std::vector<uint8_t> Numbered(int width, int height) {
  // The outer loop runs over y, so the bottom row comes first in the buffer. The pixel at x 1, y 2
  // is 10, 20, 198, 252. At the sizes used here no channel wraps around a byte.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.push_back(static_cast<uint8_t>(x * 10));
      rgba.push_back(static_cast<uint8_t>(y * 10));
      rgba.push_back(static_cast<uint8_t>(200 - y));
      rgba.push_back(static_cast<uint8_t>(255 - x - y));
    }
  }
  return rgba;
}

// Reading with stb_image instead of engine code means a row-order mistake shared by the engine's
// writer and reader cannot cancel itself out.
TEST_F(PngTest, FileReadsBackTopRowFirstWithTheSamePixels) {
  const int w = 5, h = 3;
  const std::vector<uint8_t> pixels = Numbered(w, h);
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(WritePng(path, w, h, pixels));
  ASSERT_GT(fs::file_size(path), 0u);

  int rw = 0, rh = 0, channels = 0;
  // The last argument makes data four channels wide whatever the file holds, while channels
  // receives the file's own count. The check for 4 below therefore shows that alpha was really
  // stored.
  unsigned char* data = stbi_load(path.c_str(), &rw, &rh, &channels, 4);
  ASSERT_NE(data, nullptr) << stbi_failure_reason();
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(channels, 4);
  for (int fileRow = 0; fileRow < h; ++fileRow) {
    // With h = 3, file row 0 is source row 2. At x 1, channel 0, that compares data[4] with
    // pixels[44].
    const int bottomUpRow = h - 1 - fileRow;
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        const size_t fileIndex = (static_cast<size_t>(fileRow) * w + x) * 4 + c;
        const size_t sourceIndex = (static_cast<size_t>(bottomUpRow) * w + x) * 4 + c;
        EXPECT_EQ(data[fileIndex], pixels[sourceIndex])
            << "file row " << fileRow << " x " << x << " channel " << c;
      }
    }
  }
  stbi_image_free(data);
}

TEST_F(PngTest, AnImageInMemoryIsTheFileAndDecodesToTheSamePixels) {
  const int w = 7, h = 4;
  const std::vector<uint8_t> pixels = Numbered(w, h);
  std::string png, error;
  ASSERT_TRUE(EncodePng(w, h, pixels, png, error)) << error;
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(WritePng(path, w, h, pixels));
  std::ifstream file(path, std::ios::binary);
  // Comparing whole files needs the encoder to give identical bytes for identical input on both
  // calls.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), {}), png);
  const auto image =
      Texture2D::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "memory");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), w);
  EXPECT_EQ(image->height(), h);
  EXPECT_EQ(image->pixels(), pixels) << "bottom row first, as given";

  // A 2x2 RGBA image needs 16 bytes, so 15 is one short. The output string starts filled to show
  // that a refusal leaves it alone.
  std::string untouched = "kept";
  EXPECT_FALSE(EncodePng(2, 2, std::vector<uint8_t>(15), untouched, error));
  EXPECT_EQ(error, "15 bytes of pixels for 2x2 RGBA");
  EXPECT_EQ(untouched, "kept");
}

TEST_F(PngTest, MakesMissingFoldersAndReplacesAnOldFile) {
  const std::string path = (dir / "a" / "b" / "frame.png").string();
  ASSERT_TRUE(WritePng(path, 1, 1, {1, 2, 3, 4}));
  // The second image is wider than the first, so reading a width of 2 proves the old file was
  // replaced.
  ASSERT_TRUE(WritePng(path, 2, 1, {9, 9, 9, 255, 9, 9, 9, 255}));
  int rw = 0, rh = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &rw, &rh, &channels, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(rw, 2);
  stbi_image_free(data);
}

TEST_F(PngTest, RefusesPixelsThatDoNotMatchTheSizeNamingThePath) {
  struct Case {
    int width, height;
    size_t bytes;
  };
  // 15 and 17 bytes sit on either side of the 16 that 2x2 needs. For 0x2 the byte count agrees
  // with the size, so the empty size itself must be refused, and 8 bytes would fit 2x1 but not a
  // negative height.
  const Case cases[] = {{2, 2, 15}, {2, 2, 17}, {0, 2, 0}, {2, -1, 8}, {1, 1, 0}};
  for (const Case& c : cases) {
    const std::string path = (dir / "bad.png").string();
    // A new capture for each case keeps an earlier case's message from satisfying this one.
    LogCapture log;
    EXPECT_FALSE(WritePng(path, c.width, c.height, std::vector<uint8_t>(c.bytes, 7)))
        << c.width << "x" << c.height << " with " << c.bytes;
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(PngTest, ReportsAFileThatCannotBeWritten) {
  fs::create_directories(dir);
  // A plain file where a folder would have to be.
  std::ofstream(dir / "blocker") << "x";
  // The second path is the folder itself, which exists but cannot be replaced by a file.
  for (const fs::path& path : {dir / "blocker" / "shot.png", dir}) {
    LogCapture log;
    EXPECT_FALSE(WritePng(path.string(), 1, 1, {0, 0, 0, 255})) << path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, path.string())) << path;
  }
}

TEST_F(PngTest, AScreenshotThatCannotBeFinishedLeavesThePreviousOne) {
  const std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(WritePng(path, 1, 1, {1, 2, 3, 255}));
  std::ifstream before(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(before)), {});
  // Noise does not compress: the new file is far past what the disk has room for.
  std::vector<uint8_t> noise(256 * 256 * 4);
  // The fixed start value gives the same noise on each run. Unsigned arithmetic wraps at 32 bits,
  // and the top byte is taken because the low bits of such a generator repeat quickly.
  uint32_t x = 12345;
  for (uint8_t& b : noise)
    b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  LogCapture log;
  {
    // The image is 262144 bytes of noise against a limit of 1024. The inner block ends the limit's
    // lifetime before the checks read the folder.
    FileSizeLimit full(1024);
    EXPECT_FALSE(WritePng(path, 256, 256, noise));
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, path));
  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), old);
  // One entry means that no half-written file was left beside frame.png.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tf
