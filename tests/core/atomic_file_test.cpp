// Replacing files: a completed write leaves the new bytes with the file's permissions; any
// failure (a full disk, a target that is not a file, a missing folder) leaves the old bytes
// and no temporary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/AtomicFile.h"
#include "core/FileSizeLimit.h"
#include "support/TestDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Checks WriteFileAtomically by what is on disk afterwards. The fixture gives each test a fresh
// folder holding one level.json, and two helpers read back a file's bytes and the folder's names.
// One test replaces that file and then creates another; the other sends bad targets through a
// FileSizeLimit and compares the message, the old bytes and the folder listing.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every name in the folder, so a stray temporary file shows.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    out.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted to be comparable with a
  // literal list.
  std::sort(out.begin(), out.end());
  return out;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshTestDir("tf_atomic_");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the test body runs.
    std::ofstream(dir / "level.json", std::ios::binary) << original;
  }
  void TearDown() override { fs::remove_all(dir); }

  const std::string original = "{\"objects\": []}\n";
  fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesTheBytesAndKeepsThePermissions) {
  // Mode 0640 is set explicitly so that a replacement file left with ordinary creation permissions
  // would be noticed.
  fs::permissions(dir / "level.json",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  const std::string text(200000, 'x');
  ASSERT_TRUE(WriteFileAtomically(dir / "level.json", text, error)) << error;
  EXPECT_EQ(ReadAll(dir / "level.json"), text);
  EXPECT_EQ(fs::status(dir / "level.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"level.json"});

  ASSERT_TRUE(WriteFileAtomically(dir / "new.json", "{}", error)) << error;
  EXPECT_EQ(ReadAll(dir / "new.json"), "{}");
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldBytesAndNoTemporaryFile) {
  fs::create_directories(dir / "folder.json");
  struct Case {
    const char* name;
    fs::path target;
    std::string error;
  } cases[] = {
      {"a disk that fills up", dir / "level.json", "cannot write the file: File too large"},
      {"a folder in the file's place", dir / "folder.json",
       "cannot write the file: it is not a regular file"},
      {"a missing folder", dir / "none/level.json",
       "cannot make a temporary file beside it: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    {
      // The limit covers the whole process, so it lives just for the call. 100000 bytes cannot fit
      // in 4096, which makes the first case fail partway through writing.
      FileSizeLimit full(4096);
      EXPECT_FALSE(WriteFileAtomically(c.target, std::string(100000, 'y'), error)) << c.name;
    }
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(ReadAll(dir / "level.json"), original) << c.name;
    // The cases share one folder, so anything left behind by one would also fail those after it.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"folder.json", "level.json"})) << c.name;
  }
}

}  // namespace
}  // namespace tf
