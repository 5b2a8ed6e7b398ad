#pragma once
// The editing tool's run over scene, template and data record files (toyforge-edit's main()
// only parses arguments).
//
// Each file is validated (SceneEdit.h) with the shaders it loads checked (GlShaderCheck.h) on an
// offscreen GL device, made on first need; a file whose shader fails the check, or whose
// validation step logs an error, is reported and left unwritten. An assets folder that does not
// exist or is not a folder is one line in err ("--assets DIR: no such folder") and nothing runs.
// out gets "updated: FILE" or "unchanged: FILE" per good file (and "FILE: text" per info line its
// validation logged), err one line per bad file and "FILE: warning: text" per warning.
#include <filesystem>
#include <string>
#include <vector>

namespace tf {

struct EditToolRun {
  int status = 0;  // 1 when any file was bad
  std::vector<std::string> out, err;
};

EditToolRun RunEditTool(const std::filesystem::path& assetsDir,
                        const std::vector<std::string>& files);

}  // namespace tf
