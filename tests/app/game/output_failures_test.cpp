// Output a run was asked for and could not write, seen from the command line: the game and the
// editing tool, run as child processes, say so in one line each and exit non-zero, whether the
// disk is full (/dev/full) or the shell's file-size limit (`ulimit -f`) is reached; neither
// dies of SIGXFSZ, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildRun.h"
#include "support/TestDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The lines of a child's stderr.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    names.push_back(e.path().filename().string());
  return names;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct GameCase {
  const char* what;
  std::vector<std::string> args;  // "@" stands for the test's scratch folder
  rlim_t fileSizeLimit;           // 0: none
  std::string error;              // stderr's one line starts with it ("@" as above)
};

TEST(OutputFailures, TheGameSaysInOneLineWhatItCouldNotWriteAndExitsWithOne) {
  const fs::path dir = FreshTestDir("tf_output_failures_");
  const std::vector<std::string> base = {"--headless", "--scene", "scenes/demo.json", "--size",
                                         "320x180"};
  std::ofstream(dir / "a-file") << "not a folder";
  const GameCase cases[] = {
      {"a trace to a full disk",
       {"--frames", "5", "--trace", "/dev/full"},
       0,
       "[error] /dev/full: the trace cannot be written: No space left on device; it ends before "
       "frame 1"},
      {"a trace past the file-size limit",
       {"--frames", "60", "--trace", "@/trace.jsonl"},
       2048,
       "[error] @/trace.jsonl: the trace cannot be written: File too large; it ends before frame "},
      {"a screenshot past the file-size limit",
       {"--frames", "3", "--screenshots", "@/shots", "--shots", "2"},
       1024,
       "[error] Screenshot @/shots/frame_2.png: cannot write the file: File too large"},
      {"an assets folder that does not exist",
       {"--frames", "3", "--assets", "@/no-such-assets"},
       0,
       "[error] --assets @/no-such-assets: no such folder"},
      {"an assets folder that is a file",
       {"--frames", "3", "--assets", "@/a-file"},
       0,
       "[error] --assets @/a-file: not a folder"},
  };
  const auto place = [&](std::string s) {
    for (size_t at = s.find('@'); at != std::string::npos; at = s.find('@'))
      s.replace(at, 1, dir.string());
    return s;
  };
  for (const GameCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = base;
    for (const std::string& a : c.args)
      args.push_back(place(a));
    const ChildResult r = RunChild(TF_GAME_BINARY, args, c.fileSizeLimit);
    ASSERT_TRUE(r.exited) << "killed by signal " << r.signal;
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> err = Lines(r.err);
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_TRUE(err[0].starts_with(place(c.error))) << err[0];
  }
  // The trace stops at its last whole line, and the screenshot left nothing behind.
  const std::string trace = Read(dir / "trace.jsonl");
  EXPECT_FALSE(trace.empty());
  EXPECT_LE(trace.size(), 2048u);
  EXPECT_EQ(trace.back(), '\n');
  EXPECT_TRUE(FilesIn(dir / "shots").empty()) << FilesIn(dir / "shots")[0];
  fs::remove_all(dir);
}

TEST(OutputFailures, TheToolLeavesTheFileAsItWasPastTheFileSizeLimit) {
  const fs::path dir = FreshTestDir("tf_output_failures_tool_");
  fs::create_directories(dir / "assets/scenes");
  // Written on one line, so the tool's stable format rewrites it.
  const std::string scene = R"({"objects": [{"id": "a", "name": "A", "position": [1, 2, 3]}]})";
  std::ofstream(dir / "assets/scenes/s.json") << scene;
  const std::string assets = (dir / "assets").string();
  {
    const ChildResult r =
        RunChild(TF_EDIT_BINARY, {"--assets", assets, "scenes/s.json"}, /*fileSizeLimit=*/16);
    ASSERT_TRUE(r.exited) << "killed by signal " << r.signal;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "scenes/s.json: cannot write the file: File too large\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Read(dir / "assets/scenes/s.json"), scene);
    EXPECT_EQ(FilesIn(dir / "assets/scenes"), std::vector<std::string>{"s.json"})
        << "no temporary file is left";
  }
  {
    const ChildResult r =
        RunChild(TF_EDIT_BINARY, {"--assets", (dir / "none").string(), "scenes/s.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "--assets " + (dir / "none").string() + ": no such folder\n");
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf
