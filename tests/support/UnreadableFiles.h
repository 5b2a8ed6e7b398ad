#pragma once
// Paths a file reader must refuse without hanging or reading them whole: a FIFO (reading it
// would never return), a folder, a missing file and a sparse file one byte over the reader's
// size limit (no disk used). Made under a fresh temporary folder, removed with the fixture.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tf::test_support {

class UnreadableFiles {
 public:
  struct Case {
    std::filesystem::path path;
    std::string reason;  // the reader's words for why it refused
  };

  // folderName: under the system's temporary folder; extension: with its dot (".json");
  // limitMiB: the reader's size limit.
  UnreadableFiles(const std::string& folderName, const std::string& extension, int limitMiB)
      : root_(std::filesystem::temp_directory_path() / folderName) {
    namespace fs = std::filesystem;
    fs::remove_all(root_);
    fs::create_directories(root_ / ("folder" + extension));
    const fs::path pipe = root_ / ("pipe" + extension);
    fifoMade_ = ::mkfifo(pipe.c_str(), 0600) == 0;
    const fs::path huge = root_ / ("huge" + extension);
    std::ofstream(huge).close();
    fs::resize_file(huge, (uintmax_t(limitMiB) << 20) + 1);
    cases_ = {
        {pipe, "not a regular file"},
        {root_ / ("folder" + extension), "is a folder, not a file"},
        {root_ / ("missing" + extension), "file not found"},
        {huge, "the file is larger than " + std::to_string(limitMiB) + " MiB"},
    };
  }
  ~UnreadableFiles() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  UnreadableFiles(const UnreadableFiles&) = delete;
  UnreadableFiles& operator=(const UnreadableFiles&) = delete;

  bool made() const { return fifoMade_; }
  const std::vector<Case>& cases() const { return cases_; }

 private:
  std::filesystem::path root_;
  bool fifoMade_ = false;
  std::vector<Case> cases_;
};

}  // namespace tf::test_support
