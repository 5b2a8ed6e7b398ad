// QA runs of the game binary: scripted input files and per-frame traces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/game/GameRunner.h"
#include "app/game/InputScriptFile.h"
#include "core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "support/UnreadableFiles.h"

namespace tf {
namespace {

// One parse fills two scripts: pointer steps go to the first and covers to the second, so the five
// steps of the JSON come out as four pointer steps and one cover.
TEST(InputScriptFile, ReadsStepsWithPointsObjectsAndDevices) {
  InputScript script;
  SdkCoverScript covers;
  std::string error;
  ASSERT_TRUE(ParseInputScript(R"({"steps": [
      {"frame": 3, "action": "press", "object": "Pin 1"},
      {"frame": 4, "action": "move", "at": [10, 20.5]},
      {"frame": 5, "action": "release", "at": [10, 20], "device": "touch", "finger": 2},
      {"frame": 6, "action": "cancel", "at": [0, 0], "device": "mouse"},
      {"frame": 7, "action": "cover", "frames": 30}]})",
                               "qa.json", script, covers, error))
      << error;
  const auto& s = script.steps();
  // The count is asserted before the indexing below, which would otherwise read past the end of a
  // short list.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].kind, PointerEvent::Kind::Down);
  EXPECT_EQ(s[0].objectName, "Pin 1");
  // The position is optional, and a step that names an object can go without one. 20.5 is exact in
  // a float, so plain equality holds.
  EXPECT_EQ(*s[1].position, Vec2(10, 20.5f));
  EXPECT_EQ(s[2].source, PointerEvent::Source::Touch);
  // The finger number of the JSON becomes the pointer id.
  EXPECT_EQ(s[2].id, 2);
  EXPECT_EQ(s[3].kind, PointerEvent::Kind::Cancel);
  ASSERT_EQ(covers.covers().size(), 1u) << "a cover is no pointer step";
  EXPECT_EQ(covers.covers()[0].frame, 7u);
  EXPECT_EQ(covers.covers()[0].frames, 30);
}

// Errors come in two forms. Text that cannot be parsed is reported by line and column; a value
// that parses but breaks a rule is reported by its JSON path, with indexes from 0, so a fault in
// the second step reads /steps/1. Thus 1e300 fits a double and fails the coordinate range by path,
// while 1e400 does not fit and fails as a parse error at its first digit, column 54.
TEST(InputScriptFile, RefusesBadStepsNamingTheFileAndPath) {
  struct Case {
    // The deep nesting case works out as follows: the text before the brackets takes 10 columns
    // and its object is level 1, so the 255th bracket opens level 256, still allowed, and the
    // 256th, at column 266, opens level 257 and is refused.
    std::string text;
    std::string error;
  } cases[] = {
      {"{",
       "qa.json: parse error at line 1, column 2: syntax error while parsing object key - "
       "unexpected end of input; expected string literal"},
      {"{\"steps\": [\n  {\"frame\": 1,\n   \"action\": }]}",
       "qa.json: parse error at line 3, column 14: syntax error while parsing value - unexpected "
       "'}'; expected '[', '{', or a literal"},
      {R"({"steps": [{"frame": 1, "frame": 2, "action": "press", "at": [0, 0]}]})",
       "qa.json: /steps/0/frame: duplicate key"},
      {R"({"steps": [], "steps": []})", "qa.json: /steps: duplicate key"},
      {R"({"steps": [{"frame": 1, "action": "press", "at": [0, 0]},
                     {"frame": 2, "action": "move", "at": [1e300, 0]}]})",
       "qa.json: /steps/1/at/0: expected a pixel coordinate from -100000 to 100000"},
      {R"({"steps": [{"frame": 1, "action": "press", "at": [0, -100001]}]})",
       "qa.json: /steps/0/at/1: expected a pixel coordinate from -100000 to 100000"},
      {R"({"steps": [{"frame": 1, "action": "press", "at": [0, 1e400]}]})",
       "qa.json: parse error at line 1, column 54: the number 1e400 is too large"},
      {"{\"steps\": " + std::string(300, '[') + std::string(300, ']') + "}",
       "qa.json: parse error at line 1, column 266: nested more than 256 levels deep"},
      {"[]", "qa.json: /steps: expected an array of steps"},
      {R"({"steps": [1]})", "qa.json: /steps/0: expected an object"},
      {R"({"steps": [{"action": "press", "at": [0, 0]}]})",
       "qa.json: /steps/0/frame: expected a frame number (1 or more)"},
      {R"({"steps": [{"frame": 0, "action": "press", "at": [0, 0]}]})",
       "qa.json: /steps/0/frame: frames start at 1"},
      {R"({"steps": [{"frame": 1, "action": "tap", "at": [0, 0]}]})",
       "qa.json: /steps/0/action: expected \"press\", \"move\", \"release\", \"cancel\" or "
       "\"cover\""},
      {R"({"steps": [{"frame": 1, "action": "cover"}]})",
       "qa.json: /steps/0/frames: expected the frames the cover lasts (1 to 5184000)"},
      {R"({"steps": [{"frame": 1, "action": "cover", "frames": 0}]})",
       "qa.json: /steps/0/frames: expected the frames the cover lasts (1 to 5184000)"},
      {R"({"steps": [{"frame": 1, "action": "cover", "frames": 2.5}]})",
       "qa.json: /steps/0/frames: expected the frames the cover lasts (1 to 5184000)"},
      {R"({"steps": [{"frame": 0, "action": "cover", "frames": 2}]})",
       "qa.json: /steps/0/frame: frames start at 1"},
      {R"({"steps": [{"frame": 1, "action": "press", "at": [0]}]})",
       "qa.json: /steps/0/at: expected [x, y] in pixels"},
      {R"({"steps": [{"frame": 1, "action": "press"}]})",
       "qa.json: /steps/0: expected \"at\" or \"object\""},
      {R"({"steps": [{"frame": 1, "action": "press", "at": [0, 0], "device": "pen"}]})",
       "qa.json: /steps/0/device: expected \"mouse\" or \"touch\""},
      {R"({"steps": [{"frame": 1, "action": "press", "at": [0, 0], "finger": -1}]})",
       "qa.json: /steps/0/finger: expected a finger id from 0 to 9"},
  };
  for (const Case& c : cases) {
    InputScript script;
    SdkCoverScript covers;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "qa.json", script, covers, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// The file is refused before any JSON is looked at, so the message carries the path and the reason
// it cannot be read, with no line, column or JSON path.
TEST(InputScriptFile, RefusesPathsThatAreNoRegularFileNamingTheReason) {
  const test_support::UnreadableFiles files("tf_input_not_files", ".json", 16);
  ASSERT_TRUE(files.made());
  for (const auto& c : files.cases()) {
    InputScript script;
    SdkCoverScript covers;
    std::string error;
    EXPECT_FALSE(LoadInputScriptFile(c.path.string(), script, covers, error));
    EXPECT_EQ(error, c.path.string() + ": cannot be read: " + c.reason);
  }
}

// Plays dir/input.json, which the caller must have written, and returns the whole trace as text.
// The name keeps the traces of several runs apart in one folder. The checks are EXPECTs because
// gtest's ASSERT macros return without a value and so do not compile in a function that returns a
// string.
std::string RunOnce(const std::filesystem::path& dir, const std::string& name) {
  const auto input = dir / "input.json";
  const auto trace = dir / (name + ".jsonl");
  GameOptions options;
  options.headless = true;
  options.scene = "scenes/demo.json";  // its spinner logs a heading line
  options.frames = 90;
  options.inputScript = input.string();
  options.trace = trace.string();
  {
    // The runner is destroyed at the end of this block, before the trace is opened, so the read
    // does not depend on when the runner lets go of the file.
    GameRunner runner(options);
    EXPECT_TRUE(runner.Start());
    EXPECT_EQ(runner.Run(), 0);
  }
  std::ifstream in(trace);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(QaRun, TwoRunsOfTheSameScriptGiveIdenticalTraces) {
  // One folder per process: test runs of several builds may share the machine.
  const auto dir =
      std::filesystem::temp_directory_path() / ("toyforge_qa_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the first run opens it.
  std::ofstream(dir / "input.json") << R"({"steps": [
      {"frame": 10, "action": "press", "at": [640, 360]},
      {"frame": 12, "action": "release", "at": [640, 360]}]})";
  const std::string a = RunOnce(dir, "a");
  const std::string b = RunOnce(dir, "b");
  // Two empty traces would also be equal, so this has to hold for the comparison to mean anything.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // The comma ends the number, so the match is frame 61 itself and not a longer number that begins
  // with 61.
  EXPECT_NE(a.find("\"frame\":61,"), std::string::npos);
  EXPECT_NE(a.find("heading"), std::string::npos) << "the frame's log lines are in its line";
  std::filesystem::remove_all(dir);
}

// The web page reads the trace through a sink: it gets the very lines the file gets.
TEST(QaRun, ATraceSinkGetsTheLinesOfTheTraceFile) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("toyforge_trace_sink_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  GameOptions options;
  options.headless = true;
  options.scene = "scenes/demo.json";  // its spinner logs a heading line
  options.frames = 70;
  // The trace file and the sink are both set for the same run, so their lines can be compared
  // without relying on two runs being alike.
  options.trace = (dir / "trace.jsonl").string();
  // The sink captures these by reference, so they are declared outside the block and outlive the
  // runner that calls it.
  std::string sunk;
  int lines = 0;
  {
    GameRunner runner(options);
    runner.SetTraceSink([&](const std::string& line) {
      // The sink gets a line without its line break, while the file ends each line with one;
      // adding it here makes the two texts comparable byte for byte.
      sunk += line + "\n";
      ++lines;
    });
    ASSERT_TRUE(runner.Start());
    EXPECT_EQ(runner.Run(), 0);
  }
  std::ifstream in(dir / "trace.jsonl");
  std::stringstream file;
  file << in.rdbuf();
  // One line per frame, so 70 frames give 70 calls.
  EXPECT_EQ(lines, 70);
  EXPECT_EQ(sunk, file.str());
  EXPECT_NE(sunk.find("heading"), std::string::npos) << "log lines are in the sink's lines too";
  std::filesystem::remove_all(dir);
}

// A warning written every frame is folded in the trace by frames of game time, the same every
// run: shown on the first frame, then once a second (60 frames) with the count since, and what
// is still held back goes into the last frame's line.
void WarnEveryFrame() {
  // The text is the same on each call, which is what lets the repeats be folded into one entry
  // with a count.
  Log::Warning("paint buffer 1x65536 cannot be made");
}

// The count includes the frame that shows it: frame 1 shows the first warning, frame 61 stands for
// frames 2 to 61 (60), frame 121 for 62 to 121 (60), and frame 150 for 122 to 150 (29). With the
// first that makes 150, so no warning is lost.
TEST(QaRun, AWarningEveryFrameIsFoldedOnceASecondWithTheRestInTheLastLine) {
  GameOptions options;
  options.headless = true;
  options.scene = "scenes/demo.json";
  options.width = 64;
  options.height = 36;
  options.frames = 150;
  std::vector<std::pair<int, std::string>> warnings;  // frame, line
  {
    // The capture is in place for the whole run, yet the warnings still reach the trace, as the
    // list below shows.
    LogCapture quiet;
    GameRunner runner(options);
    // Hooked in before Start, so the first frame already warns.
    runner.engine().AddPhaseHook(FramePhase::SampleInput, WarnEveryFrame);
    runner.SetTraceSink([&](const std::string& text) {
      // Each line is a JSON document of its own, holding the frame number and the log entries of
      // that frame.
      const Json line = Json::parse(text);
      // The scene logs lines of its own, so only entries that begin with this warning are kept;
      // matching the beginning also lets through those with a repeat count at the end.
      for (const Json& entry : line["log"])
        if (entry.get<std::string>().starts_with("[warning] paint buffer"))
          warnings.emplace_back(line["frame"].get<int>(), entry.get<std::string>());
    });
    ASSERT_TRUE(runner.Start());
    EXPECT_EQ(runner.Run(), 0);
  }
  const std::string w = "[warning] paint buffer 1x65536 cannot be made";
  // Comparing the whole list checks the frames, the counts and the order at once, and fails on any
  // extra entry in between.
  EXPECT_EQ(warnings, (std::vector<std::pair<int, std::string>>{
                          {1, w},
                          {61, w + " (repeated 60 times)"},
                          {121, w + " (repeated 60 times)"},
                          {150, w + " (repeated 29 times)"},
                      }));
}

}  // namespace
}  // namespace tf
