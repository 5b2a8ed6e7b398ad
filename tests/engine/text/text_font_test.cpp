// Loading fonts, what happens when the file is missing or not a font, and decoding UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/text/TextEngine.h"
#include "engine/text/Utf8.h"
#include "support/UnreadableFiles.h"

namespace tf {
namespace {

// Loads good, missing and broken font files and decodes UTF-8, checking the results that text
// layout builds on. Two helpers write damaged files to the temporary directory, and the tests hand
// their paths to a text engine while capturing the log. A failed load leaves a usable engine that
// logs one error and then lays out nothing, and a later LoadFont can bring that same engine back.
// The decoding cases at the end need no font.
TEST(FontTest, DefaultFontLoadsWithSaneMetrics) {
  Font font;
  ASSERT_TRUE(font.Load(kDefaultFontPath));
  EXPECT_TRUE(font.valid());
  EXPECT_GT(font.ascent(), 0.5f);
  EXPECT_LT(font.descent(), 0.0f);
  EXPECT_GT(font.ascent() - font.descent(), 1.0f);
  EXPECT_LT(font.ascent() - font.descent(), 1.5f);
  EXPECT_GT(font.Advance(U'M'), font.Advance(U'i'));
  EXPECT_EQ(font.Resolve(U'\u20AC'), U'\u20AC');
  EXPECT_EQ(font.Resolve(U'\t'), U' ');
  EXPECT_EQ(font.Resolve(U'\r'), 0u);
}

// Returns the full path; the caller has to remove the file.
std::string WriteTemp(const std::string& name, const std::vector<char>& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  // The stream is a temporary that closes at the end of this statement, so the bytes are on file
  // before the path is returned.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<char> DefaultFontBytes(size_t keep) {
  std::ifstream in(kDefaultFontPath, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Taking the smaller size matters because resize would pad a shorter file with zero bytes; a
  // keep beyond the end gives the whole font.
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

TEST(FontTest, UnreadableFontsLogTheirPathAndLeaveTextEmpty) {
  const std::string missing = "/nonexistent/fonts/Nothing.ttf";
  const std::string garbage = WriteTemp("tf_text_garbage.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f',
                                                                'o', 'n', 't', '!', '!', '!', '!'});
  // Begins like a real font but breaks off after at most 4000 bytes, so a valid beginning must not
  // be enough for the load to succeed.
  const std::string truncated = WriteTemp("tf_text_truncated.ttf", DefaultFontBytes(4000));
  const std::string emptyFile = WriteTemp("tf_text_empty.ttf", {});
  for (const std::string& path : {missing, garbage, truncated, emptyFile}) {
    // A new capture for each path keeps the count of one error from adding up over the loop.
    LogCapture log;
    TextEngine engine(path);
    const auto errors = log.Texts(LogLevel::Error);
    // Stops the test here if the count differs, since the next line reads the first error.
    ASSERT_EQ(errors.size(), 1u) << path;
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_FALSE(engine.font().valid());

    TextLayoutSettings s;
    s.fontSize = 36.0f;
    s.rectSize = {200.0f, 50.0f};
    s.wordWrap = true;
    const TextLayout layout = engine.Layout("$ 12.0", s);
    EXPECT_TRUE(layout.quads.empty());
    EXPECT_EQ(layout.lineCount, 0);
    EXPECT_EQ(layout.preferredSize, Vec2(0.0f, 0.0f));
    EXPECT_EQ(engine.MeasureSize("$ 12.0", 36.0f), Vec2(0.0f, 0.0f));
    EXPECT_EQ(engine.LayoutFitted("$ 12.0", s, 10.0f, 40.0f).quads.size(), 0u);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "laying out logs nothing more";
  }
  // The missing path was never created, so just the three written files are removed.
  std::remove(garbage.c_str());
  std::remove(truncated.c_str());
  std::remove(emptyFile.c_str());
}

TEST(FontTest, FontPathsThatAreNoRegularFileAreRefusedWithTheReason) {
  const test_support::UnreadableFiles files("tf_text_not_files", ".ttf", 64);
  ASSERT_TRUE(files.made());
  for (const auto& c : files.cases()) {
    LogCapture log;
    TextEngine engine(c.path.string());
    EXPECT_FALSE(engine.font().valid());
    // Compares the whole list, so both the exact wording with its reason and the absence of
    // further errors are checked.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Font " + c.path.string() + " could not be read (" +
                                       c.reason + "); text will not be drawn"});
  }
}

TEST(FontTest, LoadingAGoodFontAfterABadOneRecovers) {
  LogCapture log;
  TextEngine engine("/nonexistent/fonts/Nothing.ttf");
  ASSERT_TRUE(engine.LoadFont(kDefaultFontPath));
  TextLayoutSettings s;
  // Two letters give two quads, which shows that the engine lays out with the new font and not
  // with the failed one.
  EXPECT_EQ(engine.Layout("ok", s).quads.size(), 2u);
}

TEST(Utf8Test, DecodesValidTextAndReplacesEachMalformedSequence) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  // A sequence that is valid so far but cut short becomes a single U+FFFD, so E2 82 gives one. A
  // byte that cannot continue the sequence is judged afresh: 80 may not follow E0, so E0 80 AF
  // gives three marks, one for each byte.
  const Case cases[] = {
      {"plain", U"plain"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"\x80", U"\uFFFD"},                      // lone continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/': C0 never starts a sequence
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // UTF-16 surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82"
       "A",
       U"\uFFFDA"},                 // cut short: the next character survives
      {"\xF0\x9F\x98", U"\uFFFD"},  // cut short at the end
      {"\xFF\xFE", U"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    // PrintToString escapes the bytes, so a failing case with malformed or zero bytes stays
    // readable in the message.
    EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace tf
