// A shader whose GLSL does not build fails the game run and the editing tool, on one line
// naming the shader file, the material and the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EditTool.h"
#include "app/game/GameRunner.h"
#include "core/Log.h"
#include "engine/render/Shader.h"
#include "support/TestDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(TF_TEST_DATA_DIR) / "shader_check";

// An assets folder of the fixture's scenes, materials and shaders next to the built-in shaders
// the GL device loads.
class ShaderCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshTestDir("tf_shader_check_");
    fs::copy(fs::path(TF_ASSETS_DIR) / "shaders", root / "shaders", fs::copy_options::recursive);
    fs::copy(kFixture, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(root); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path root;
};

struct Case {
  const char* scene;
  const char* prefix;  // the compiler's own message follows
};

constexpr Case kBroken[] = {
    {"bad_fragment", "shaders/bad_fragment.json: fragment stage does not compile: "},
    {"bad_vertex", "shaders/bad_vertex.json: vertex stage does not compile: "},
};

std::string Suffix(const std::string& name) {
  return " (material materials/" + name + ".json, scene scenes/" + name + ".json)";
}

void ExpectRefusalLine(const std::string& line, const Case& c) {
  EXPECT_TRUE(line.starts_with(c.prefix)) << line;
  EXPECT_TRUE(line.ends_with(Suffix(c.scene))) << line;
  EXPECT_GT(line.size(), std::string(c.prefix).size() + Suffix(c.scene).size())
      << "the compiler's message is kept: " << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

GameOptions Options(const fs::path& root, const std::string& scene) {
  GameOptions options;
  options.headless = true;
  options.assets = root.string();
  options.scene = "scenes/" + scene + ".json";
  options.frames = 2;
  return options;
}

TEST_F(ShaderCheck, TheGameRefusesASceneWhoseShaderDoesNotCompile) {
  for (const Case& c : kBroken) {
    SCOPED_TRACE(c.scene);
    LogCapture log;
    GameRunner runner(Options(root, c.scene));
    EXPECT_FALSE(runner.Start());
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    ExpectRefusalLine(errors.back(), c);
    EXPECT_FALSE(log.Contains("Loaded scenes/")) << "the run does not go on";
  }
}

TEST_F(ShaderCheck, TheGamePlaysASceneWhoseShaderCompiles) {
  LogCapture log;
  GameRunner runner(Options(root, "good"));
  ASSERT_TRUE(runner.Start());
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ShaderCheck, ABrokenShaderIsReportedAndTheSceneLeftUnwritten) {
  for (const Case& c : kBroken) {
    SCOPED_TRACE(c.scene);
    const fs::path scene = root / "scenes" / (std::string(c.scene) + ".json");
    const std::string before = Read(scene);
    LogCapture log;
    const EditToolRun run = RunEditTool(root, {"scenes/" + std::string(c.scene) + ".json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << "no \"updated\" or \"unchanged\" line";
    ASSERT_EQ(run.err.size(), 1u);
    ExpectRefusalLine(run.err[0], c);
    EXPECT_EQ(Read(scene), before);
  }
}

TEST_F(ShaderCheck, EachFileIsJudgedByItsOwnMaterials) {
  // The good scene after a broken one is not blamed for the broken one's shader.
  LogCapture log;
  const EditToolRun run =
      RunEditTool(root, {"scenes/bad_fragment.json", "scenes/good.json", "scenes/bad_vertex.json"});
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.out.size(), 1u);
  EXPECT_TRUE(run.out[0] == "updated: scenes/good.json" ||
              run.out[0] == "unchanged: scenes/good.json")
      << run.out[0];
  ASSERT_EQ(run.err.size(), 2u);
  ExpectRefusalLine(run.err[0], kBroken[0]);
  ExpectRefusalLine(run.err[1], kBroken[1]);
}

}  // namespace
}  // namespace tf
