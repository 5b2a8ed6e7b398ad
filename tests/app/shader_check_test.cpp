// A shader whose GLSL does not build, or whose declaration disagrees with its GLSL, fails the
// game run and the editing tool, on one line naming the shader file, the property, the
// material (when a material file uses it) and the scene.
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

// Only ever copied from: each test works in its own folder, so the files the tests write never
// land among these.
const fs::path kFixture = fs::path(TF_TEST_DATA_DIR) / "shader_check";

// An assets folder of the fixture's scenes, materials and shaders next to the built-in shaders
// the GL device loads.
class ShaderCheck : public ::testing::Test {
 public:
  // The order matters: the built-in shaders go in first and the fixture is laid over them. Both
  // have files under shaders, so the second copy merges into that folder, and overwrite_existing
  // lets the fixture's file win where a name is in both instead of the copy throwing.
  void SetUp() override {
    root = FreshTestDir("tf_shader_check_");
    fs::copy(fs::path(TF_ASSETS_DIR) / "shaders", root / "shaders", fs::copy_options::recursive);
    fs::copy(kFixture, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(root); }

  // Reads in binary, so a before-and-after comparison sees the exact bytes, line endings included.
  // A file that does not open reads as an empty string. It is public and static because
  // WritePainter, a free function, uses it too.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path root;
};

struct Case {
  // The bare name, which also names the material and the shader: "bad_vertex" stands for
  // scenes/bad_vertex.json, materials/bad_vertex.json and shaders/bad_vertex.json.
  const char* scene;
  const char* prefix;  // the compiler's own message follows
};

constexpr Case kBroken[] = {
    {"bad_fragment", "shaders/bad_fragment.json: fragment stage does not compile: "},
    {"bad_vertex", "shaders/bad_vertex.json: vertex stage does not compile: "},
};

// Suffix("bad_vertex") gives " (material materials/bad_vertex.json, scene
// scenes/bad_vertex.json)", leading space included.
std::string Suffix(const std::string& name) {
  return " (material materials/" + name + ".json, scene scenes/" + name + ".json)";
}

// Checks both ends of the line and leaves the middle open, since the wording of a GLSL error
// depends on the driver.
void ExpectRefusalLine(const std::string& line, const Case& c) {
  EXPECT_TRUE(line.starts_with(c.prefix)) << line;
  EXPECT_TRUE(line.ends_with(Suffix(c.scene))) << line;
  // Strictly longer than both ends together: a line with nothing between them would pass the two
  // checks above.
  EXPECT_GT(line.size(), std::string(c.prefix).size() + Suffix(c.scene).size())
      << "the compiler's message is kept: " << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

GameOptions Options(const fs::path& root, const std::string& scene) {
  GameOptions options;
  options.headless = true;
  options.assets = root.string();
  options.scene = "scenes/" + scene + ".json";
  // Two frames are enough for a run that starts to draw the scene, and they make Run return by
  // itself.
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
    // Only the last error is held to the format; others may come before it. The declaration test
    // further down is stricter and allows a single error.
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
    // Taken before the tool runs, so the comparison at the end shows that a refused scene keeps
    // its text byte for byte.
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

// The good scene sits between two broken ones, so the test also shows that a failure does not stop
// the files after it. The status is still 1 for the whole run, and the error lines come in the
// order of the arguments.
TEST_F(ShaderCheck, EachFileIsJudgedByItsOwnMaterials) {
  // The good scene after a broken one is not blamed for the broken one's shader.
  LogCapture log;
  const EditToolRun run =
      RunEditTool(root, {"scenes/bad_fragment.json", "scenes/good.json", "scenes/bad_vertex.json"});
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.out.size(), 1u);
  // Either word will do: what counts is that the file was accepted, not whether the tool changed
  // its text.
  EXPECT_TRUE(run.out[0] == "updated: scenes/good.json" ||
              run.out[0] == "unchanged: scenes/good.json")
      << run.out[0];
  ASSERT_EQ(run.err.size(), 2u);
  ExpectRefusalLine(run.err[0], kBroken[0]);
  ExpectRefusalLine(run.err[1], kBroken[1]);
}

// --- Declarations against the GLSL, and the shaders scene data names directly ---

// A material's shader: its fragment stage and the properties its JSON declares. Every case is
// one scene, drawn by a box with one material.
struct DeclarationCase {
  // The stem of the four files WriteCase makes. The name "two_errors" is also compared in
  // ExpectDeclarationRefusal, so renaming that case means changing it there.
  const char* name;
  const char* fragment;    // GLSL of the fragment stage; toy.vert is the vertex stage
  const char* properties;  // the JSON array of the declaration
  // Starts with the place of the property in the declaration, counted from zero: /properties/1 is
  // the second one.
  const char* refusal;     // between the shader file and " (material ..., scene ...)"
};

// Two of the cases are easily confused. In texture_not_sampled the GLSL names the uniform but main
// never reads it, and GL lists only the uniforms a linked program uses; in property_missing the
// name is nowhere in the GLSL. Each has its own message. The last case has two undeclared names,
// _Colour and _Alpha, to get two errors out of one compile.
constexpr DeclarationCase kDeclarations[] = {
    {"texture_as_float",
     "uniform sampler2D _MainTex;\nin vec2 v_UV;\nout vec4 o_Color;\n"
     "void main() { o_Color = texture(_MainTex, v_UV); }\n",
     R"([{"name": "_MainTex", "type": "float"}])",
     R"(/properties/0 ("_MainTex"): declared a float, but the GLSL has a sampler2D _MainTex)"},
    {"color_as_texture",
     "uniform vec4 _Color;\nout vec4 o_Color;\nvoid main() { o_Color = _Color; }\n",
     R"([{"name": "_Color", "type": "texture"}])",
     R"(/properties/0 ("_Color"): declared a texture, but the GLSL has a vec4 _Color)"},
    {"texture_not_sampled",
     "uniform vec4 _Color;\nuniform sampler2D _MainTex;\nout vec4 o_Color;\n"
     "void main() { o_Color = _Color; }\n",
     R"([{"name": "_Color", "type": "color"}, {"name": "_MainTex", "type": "texture"}])",
     R"(/properties/1 ("_MainTex"): declared a texture the program does not sample)"},
    {"property_missing",
     "uniform vec4 _Color;\nout vec4 o_Color;\nvoid main() { o_Color = _Color; }\n",
     R"([{"name": "_Color", "type": "color"}, {"name": "_Glow", "type": "float"}])",
     R"(/properties/1 ("_Glow"): declared, but neither GLSL file has a uniform _Glow)"},
    {"two_errors",
     "uniform vec4 _Color;\nout vec4 o_Color;\nvoid main() { o_Color = _Colour; o_Color.w = "
     "_Alpha; }\n",
     R"([{"name": "_Color", "type": "color"}])", "fragment stage does not compile: "},
};

// Writes a case's scene, material and shader into an assets folder.
void WriteCase(const fs::path& root, const DeclarationCase& c) {
  // The case "property_missing" becomes shaders/property_missing.frag and .json,
  // materials/property_missing.json and scenes/property_missing.json. The three folders must exist
  // already, since ofstream does not create them. Each stream is a temporary, closed at the end of
  // its statement, so the files are complete when the function returns.
  const std::string n = c.name;
  std::ofstream(root / "shaders" / (n + ".frag")) << c.fragment;
  // The properties go in without quotes because the case already holds them as a JSON array.
  std::ofstream(root / "shaders" / (n + ".json"))
      << R"({"name": "Check/)" << n << R"(", "vertex": "toy.vert", "fragment": ")" << n
      << R"(.frag", "properties": )" << c.properties << "}";
  std::ofstream(root / "materials" / (n + ".json"))
      << R"({"shader": "shaders/)" << n << R"(.json"})";
  // The mesh and the renderer sit on the same object, and the renderer's only material is the
  // case's own, so the shader under test is reached through a material file and the refusal can
  // name it.
  std::ofstream(root / "scenes" / (n + ".json"))
      << R"({"objects": [{"id": "toy", "components": [)"
      << R"({"type": "MeshFilter", "id": "toy.mesh", "fields": {"mesh": {"primitive": "box"}}},)"
      << R"({"type": "MeshRenderer", "id": "toy.renderer", "fields": {"sharedMaterials": [)"
      << R"({"asset": "materials/)" << n << R"(.json"}]}}]}]})";
}

// The full line expected for a case. For color_as_texture it starts with
// shaders/color_as_texture.json: /properties/0 ("_Color"): and ends with the material and scene in
// brackets.
std::string DeclarationRefusal(const DeclarationCase& c) {
  const std::string n = c.name;
  return "shaders/" + n + ".json: " + c.refusal + " (material materials/" + n +
         ".json, scene scenes/" + n + ".json)";
}

// The declaration messages are the program's own and are compared whole. Only two_errors carries
// text from the GLSL compiler, so for it just the start and the parts that must survive are
// checked.
void ExpectDeclarationRefusal(const std::string& line, const DeclarationCase& c) {
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  if (std::string(c.name) != "two_errors") {
    EXPECT_EQ(line, DeclarationRefusal(c));
    return;
  }
  // The compiler's log of two errors is folded onto the one line, both kept.
  const std::string start = "shaders/two_errors.json: fragment stage does not compile: ";
  EXPECT_TRUE(line.starts_with(start)) << line;
  EXPECT_NE(line.find("_Colour"), std::string::npos) << line;
  EXPECT_NE(line.find("_Alpha"), std::string::npos) << line;
  // The separator stands where the log had a line break, which shows the lines were joined rather
  // than cut off after the first.
  EXPECT_NE(line.find(" | "), std::string::npos) << line;
}

TEST_F(ShaderCheck, ADeclarationThatDisagreesWithItsGlslFailsTheGameRun) {
  for (const DeclarationCase& c : kDeclarations) {
    SCOPED_TRACE(c.name);
    // All cases go into the same folder, one after the other; their names differ, so none
    // overwrites another's files.
    WriteCase(root, c);
    LogCapture log;
    GameRunner runner(Options(root, c.name));
    EXPECT_FALSE(runner.Start());
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line, not the compiler's log as well";
    ExpectDeclarationRefusal(errors[0], c);
  }
}

TEST_F(ShaderCheck, ADeclarationThatDisagreesWithItsGlslFailsTheFileInTheTool) {
  for (const DeclarationCase& c : kDeclarations) {
    SCOPED_TRACE(c.name);
    WriteCase(root, c);
    const fs::path scene = root / "scenes" / (std::string(c.name) + ".json");
    // Read after WriteCase, which has just created the scene.
    const std::string before = Read(scene);
    LogCapture log;
    const EditToolRun run = RunEditTool(root, {"scenes/" + std::string(c.name) + ".json"});
    EXPECT_EQ(run.status, 1);
    // The message may index out[0] because gtest evaluates what is streamed only when the check
    // fails, and then there is a first line.
    EXPECT_TRUE(run.out.empty()) << run.out[0];
    ASSERT_EQ(run.err.size(), 1u);
    ExpectDeclarationRefusal(run.err[0], c);
    EXPECT_EQ(Read(scene), before);
  }
}

// The painting stage's shaders are named by the paint manager itself, not through a material
// file: they are checked all the same, and must be shaders of their role.
struct PaintShaderCase {
  // Used only to label a failure; no file is named after it.
  const char* what;
  const char* generator;  // the manager's paintSDFGenShader
  const char* output;     // its texPaintShader
  const char* refusal;    // the whole line (the compiler's message follows a prefix ending ": ")
};

// The first generator fails to compile. The other two cases use shaders that exist but sit in the
// wrong field, and the role is told by the declared properties: a generator needs the vector
// _Stroke, an output shader the texture SDFTex. Those refusals start with the scene file and the
// path to the field, as it is the scene that names the wrong shader.
constexpr PaintShaderCase kPaintShaders[] = {
    {"a generator whose GLSL does not compile", "shaders/paint_sdf_gen_typo.json",
     "shaders/paint_output.json",
     "shaders/paint_sdf_gen_typo.json: fragment stage does not compile: "},
    {"the lit shader as the generator", "shaders/lit.json", "shaders/paint_output.json",
     "scenes/painter.json: /objects/0/components/0/fields/paintSDFGenShader: shaders/lit.json is "
     "not a paint generator shader: it declares no vector _Stroke"},
    {"the generator as the output", "shaders/paint_sdf_gen.json", "shaders/paint_sdf_gen.json",
     "scenes/painter.json: /objects/0/components/0/fields/texPaintShader: "
     "shaders/paint_sdf_gen.json is not a paint output shader: it declares no texture SDFTex"},
};

// Writes the broken generator for every case, also for those that do not name it, and replaces
// painter.json each time.
void WritePainter(const fs::path& root, const PaintShaderCase& c) {
  // The game's generator with a semicolon left out.
  std::string gen = ShaderCheck::Read(fs::path(TF_ASSETS_DIR) / "shaders/paint_sdf_gen.frag");
  // The 13 characters are the declaration with its semicolon. If the game's shader no longer has
  // this exact text, find returns npos and replace throws, so a change to that line must be
  // followed here.
  gen.replace(gen.find("in vec2 v_UV;"), 13, "in vec2 v_UV");
  std::ofstream(root / "shaders/paint_sdf_gen_typo.frag") << gen;
  std::string json = ShaderCheck::Read(fs::path(TF_ASSETS_DIR) / "shaders/paint_sdf_gen.json");
  // Points the copied declaration at the broken GLSL; 18 is the length of the old file name. The
  // rest stays as the game has it, so the missing semicolon is the only difference.
  json.replace(json.find("paint_sdf_gen.frag"), 18, "paint_sdf_gen_typo.frag");
  std::ofstream(root / "shaders/paint_sdf_gen_typo.json") << json;
  // The manager must stay the first component of the first object, because the expected messages
  // name it as /objects/0/components/0.
  std::ofstream(root / "scenes/painter.json")
      << R"({"objects": [{"id": "painter", "components": [{"type": "ModelPaintManager", )"
      << R"("id": "painter.manager", "fields": {"paintSDFGenShader": {"asset": ")" << c.generator
      << R"("}, "texPaintShader": {"asset": ")" << c.output << R"("}}}]}]})";
}

TEST_F(ShaderCheck, ThePaintShadersAreCheckedInTheGameAndTheTool) {
  for (const PaintShaderCase& c : kPaintShaders) {
    SCOPED_TRACE(c.what);
    WritePainter(root, c);
    const std::string refusal = c.refusal;
    // Used for the game and for the tool, so both must give the same line. A refusal ending in ":
    // " is a prefix that the compiler's message follows, and the line then closes with the scene
    // alone, no material being involved. Any other refusal is the whole line.
    const auto expect = [&](const std::string& line) {
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      if (refusal.ends_with(": ")) {
        EXPECT_TRUE(line.starts_with(refusal)) << line;
        EXPECT_TRUE(line.ends_with(" (scene scenes/painter.json)")) << line;
      } else {
        EXPECT_EQ(line, refusal);
      }
    };
    {
      // The block ends the game run and its log capture before the tool gets a capture of its own.
      LogCapture log;
      GameRunner runner(Options(root, "painter"));
      EXPECT_FALSE(runner.Start());
      const std::vector<std::string> errors = log.Texts(LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      expect(errors[0]);
    }
    LogCapture log;
    const EditToolRun run = RunEditTool(root, {"scenes/painter.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << "the tool does not say \"unchanged\"";
    ASSERT_EQ(run.err.size(), 1u);
    expect(run.err[0]);
  }
}

TEST_F(ShaderCheck, TheGamesOwnPaintShadersPass) {
  // WritePainter reads only the generator and the output, so the label and the refusal can stay
  // empty.
  WritePainter(root, {"", "shaders/paint_sdf_gen.json", "shaders/paint_output.json", ""});
  LogCapture log;
  const EditToolRun run = RunEditTool(root, {"scenes/painter.json"});
  EXPECT_EQ(run.status, 0) << (run.err.empty() ? "" : run.err[0]);
}

TEST_F(ShaderCheck, ASceneWithoutMaterialsEditsInAFolderWithoutShaders) {
  // A folder of its own, because the fixture's root already has the built-in shaders. With no
  // shaders folder here, the edit succeeds only if a scene without materials asks for none of
  // them.
  const fs::path bare = FreshTestDir("tf_shader_check_bare_");
  fs::create_directories(bare / "scenes");
  std::ofstream(bare / "scenes/empty.json") << R"({"objects": [{"id": "a", "name": "A"}]})";
  LogCapture log;
  const EditToolRun run = RunEditTool(bare, {"scenes/empty.json"});
  EXPECT_EQ(run.status, 0) << (run.err.empty() ? "" : run.err[0]);
  ASSERT_EQ(run.out.size(), 1u);
  EXPECT_TRUE(run.out[0].ends_with(": scenes/empty.json")) << run.out[0];
  EXPECT_TRUE(run.err.empty());
  // TearDown removes only the fixture's root, so this folder is removed here.
  fs::remove_all(bare);
}

}  // namespace
}  // namespace tf
