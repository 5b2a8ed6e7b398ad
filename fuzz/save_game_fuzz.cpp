// Feeds arbitrary bytes to the saved game's reader, checked against a game of two toys whose
// parts' paint is 8x8. Every input must be either refused with a reason or read; a save read
// must write and read back to the same record, and writing that again must give the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/game/SaveGame.h"
#include "core/Log.h"

namespace {

const tf::SaveGameFacts& Facts() {
  static const tf::SaveGameFacts facts = [] {
    tf::SaveGameFacts f;
    f.levelCount = 6;
    f.toys = {"Robot", "Duck"};
    f.parts = {{"Robot", {"Body", "Head"}}, {"Duck", {"Body"}}};
    f.paintWidth = 8;
    f.paintHeight = 8;
    return f;
  }();
  return facts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::Log::SetConsoleEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tf::SaveRecord record;
  std::string reason;
  if (!tf::ParseSaveRecord(text, Facts(), record, reason)) {
    if (reason.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string saved = tf::SaveRecordText(record);
  tf::SaveRecord again;
  if (!tf::ParseSaveRecord(saved, Facts(), again, reason) || !(again == record)) std::abort();
  if (tf::SaveRecordText(again) != saved) std::abort();
  return 0;
}
