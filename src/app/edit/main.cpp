// toyforge-edit: runs the validation pass over scene files and writes back the ones it changed.
//
//   toyforge-edit [--assets DIR] FILE...
//
// FILE is relative to the assets folder or an absolute path inside it. Prints "updated: FILE"
// or "unchanged: FILE" per file; on a bad file prints its error line and exits with 1.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/Registration.h"
#include "engine/data/SceneEdit.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: toyforge-edit [--assets DIR] FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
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

  tf::RegisterAllComponents();
  const tf::AssetStore assets(assetsDir);
  int status = 0;
  for (const std::string& file : files) {
    std::string rel, error;
    if (!assets.ToRelative(file, rel, error)) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
      status = 1;
      continue;
    }
    const tf::EditResult r = tf::ValidateSceneFile(assets, rel);
    if (!r.ok) {
      std::fprintf(stderr, "%s\n", r.error.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: %s\n", r.changed ? "updated" : "unchanged", rel.c_str());
  }
  return status;
}
