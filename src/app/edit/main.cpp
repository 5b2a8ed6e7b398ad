// toyforge-edit: runs the validation pass over scene, template and data record files and
// writes back the ones it changed.
//
//   toyforge-edit [--assets DIR] FILE...
//
// FILE is relative to the assets folder or an absolute path inside it. Prints "updated: FILE"
// or "unchanged: FILE" per file and the warnings its validation gave; on a bad file (or an
// error from its validation) prints its error line and exits with 1. The shaders a file loads
// are compiled and compared with their declarations on an offscreen GL device (made on first
// need) so a shader whose GLSL does not build, or disagrees with its JSON, fails the file.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/EditTool.h"
#include "core/Log.h"
#include "engine/data/AssetStore.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: toyforge-edit [--assets DIR] FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a file-size limit fails with an error (the file is left as it was and the
  // temporary file removed) instead of killing the tool without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::filesystem::path assetsDir = tf::DefaultAssetsRoot();
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--assets") {
      if (++i >= argc) return Usage();
      assetsDir = argv[i];
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) return Usage();

  const tf::EditToolRun run = tf::RunEditTool(assetsDir, files);
  tf::Log::FlushRepeats();
  for (const std::string& line : run.out)
    std::printf("%s\n", line.c_str());
  for (const std::string& line : run.err)
    std::fprintf(stderr, "%s\n", line.c_str());
  return run.status;
}
