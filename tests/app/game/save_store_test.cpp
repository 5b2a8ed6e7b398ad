// The places a save lives: a file, or a key of a key-value storage as the web page's browser
// storage is (here kept in memory, refusing on demand as a browser does when its storage is
// switched off or full). Each place reads back what was written, moves a bad save aside with
// the same warning line, and a place that refuses is one warning while the game plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "app/game/Options.h"
#include "app/game/SaveGame.h"
#include "app/game/SaveStore.h"
#include "core/Log.h"
#include "flow/GameManager.h"
#include "shop/ToyShop.h"
#include "support/GameStatics.h"
#include "support/TestDir.h"

namespace tf {
namespace {

// A save's progress without paint; the record's later fields keep their defaults.
SaveRecord Progress(int32_t level, int32_t money, int32_t income,
                    std::vector<std::string> shelves) {
  SaveRecord r;
  r.level = level;
  r.money = money;
  r.income = income;
  r.shelves = std::move(shelves);
  return r;
}

// What a memory storage holds and which of its calls it refuses, with the browser's reasons.
struct Shelf {
  std::map<std::string, std::string> values;
  std::string refuseGet, refuseSet, refuseRemove;  // empty: allowed
  int sets = 0;
};

class MemoryStorage final : public KeyValueStorage {
 public:
  explicit MemoryStorage(Shelf& shelf) : shelf_(shelf) {}
  std::string Name() const override { return "memory"; }
  Got Get(const std::string& key, std::string& value, std::string& error) override {
    if (!shelf_.refuseGet.empty()) {
      error = shelf_.refuseGet;
      return Got::kRefused;
    }
    const auto it = shelf_.values.find(key);
    if (it == shelf_.values.end()) return Got::kMissing;
    value = it->second;
    return Got::kValue;
  }
  bool Set(const std::string& key, std::string_view value, std::string& error) override {
    if (!shelf_.refuseSet.empty()) {
      error = shelf_.refuseSet;
      return false;
    }
    shelf_.values[key] = std::string(value);
    ++shelf_.sets;
    return true;
  }
  bool Remove(const std::string& key, std::string& error) override {
    if (!shelf_.refuseRemove.empty()) {
      error = shelf_.refuseRemove;
      return false;
    }
    shelf_.values.erase(key);
    return true;
  }

 private:
  Shelf& shelf_;
};

std::unique_ptr<SaveStore> MemoryStore(Shelf& shelf, const std::string& key = "toyforge.save") {
  return std::make_unique<KeyedSaveStore>(std::make_unique<MemoryStorage>(shelf), key);
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

SaveGameFacts GameFacts() {
  SaveGameFacts facts;
  facts.levelCount = 6;
  facts.toys = {"Robot", "Duck", "Rocket", "Car", "Train", "Boat"};
  return facts;
}

std::string BadLine(const std::string& name, const std::string& reason, const std::string& aside) {
  return "Save " + name + " cannot be read (" + reason + "); it is moved to " + aside +
         " and the game starts fresh";
}

TEST(SaveStore, AKeyedSaveReadsBackWhatWasWrittenAndEachWriteReplacesItWhole) {
  Shelf shelf;
  auto store = MemoryStore(shelf);
  LogCapture log;
  EXPECT_FALSE(ReadSave(*store, GameFacts()).has_value()) << "nothing kept yet";
  const SaveRecord first = Progress(2, 1234, 7, {"Duck", "Robot"});
  const SaveRecord second = Progress(3, 90, 8, {"Duck", "Robot", "Rocket"});
  std::string error;
  ASSERT_TRUE(WriteSave(*store, first, error)) << error;
  EXPECT_EQ(ReadSave(*store, GameFacts()), first);
  ASSERT_TRUE(WriteSave(*store, second, error)) << error;
  EXPECT_EQ(ReadSave(*store, GameFacts()), second);
  // One value under the one key, the save's whole text, as a file holds it.
  EXPECT_EQ(shelf.values,
            (std::map<std::string, std::string>{{"toyforge.save", SaveRecordText(second)}}));
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_EQ(store->Name(), "\"toyforge.save\" in memory");
}

TEST(SaveStore, ABadSaveIsMovedAsideWithTheSameWarningInAFileOrUnderAKey) {
  const std::filesystem::path dir = FreshTestDir("toyforge_store_");
  const std::filesystem::path path = dir / "save.json";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"not JSON", "progress: level 3\n",
       "not JSON: parse error at line 1, column 1: syntax error while parsing value - invalid "
       "literal; last read: 'p'"},
      {"a later version", R"({"version": 2, "level": 0, "money": 0, "income": 0, "shelves": []})",
       "version 2 is not 1"},
      {"level past the last",
       R"({"version": 1, "level": 7, "money": 0, "income": 0, "shelves": []})",
       "\"level\" is 7, past the last level (0 to 6, 6: all played)"},
      {"money of 2^63",
       R"({"version": 1, "level": 0, "money": 9223372036854775808, "income": 0, "shelves": []})",
       "\"money\" is 9223372036854775808, outside 0 to 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream(path, std::ios::binary) << c.text;
      FileSaveStore store(path);
      LogCapture log;
      EXPECT_FALSE(ReadSave(store, GameFacts()).has_value());
      EXPECT_EQ(
          log.Texts(),
          (std::vector<std::string>{BadLine(path.string(), c.reason, path.string() + ".bad")}));
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_EQ(ReadText(path.string() + ".bad"), c.text);
    }
    {
      // An older bad save is replaced by this one.
      Shelf shelf;
      shelf.values = {{"toyforge.save", c.text}, {"toyforge.save.bad", "an older bad save"}};
      auto store = MemoryStore(shelf);
      LogCapture log;
      EXPECT_FALSE(ReadSave(*store, GameFacts()).has_value());
      EXPECT_EQ(log.Texts(),
                (std::vector<std::string>{
                    BadLine("\"toyforge.save\" in memory", c.reason, "\"toyforge.save.bad\"")}));
      EXPECT_EQ(shelf.values, (std::map<std::string, std::string>{{"toyforge.save.bad", c.text}}))
          << "the bad save is kept as it was, and the next write starts a new one";
    }
  }
}

TEST(SaveStore, AStorageThatRefusesIsOneWarningAndNeverAPartialSave) {
  const std::string kept = SaveRecordText(Progress(1, 50, 2, {"Robot"}));
  const std::string bad = R"({"version": 1, "level": -1, "money": 0, "income": 0, "shelves": []})";
  {
    // Storage switched off: nothing is read, and the caller learns it is no place for a save.
    Shelf shelf;
    shelf.values = {{"toyforge.save", kept}};
    shelf.refuseGet = "SecurityError: The operation is insecure.";
    auto store = MemoryStore(shelf);
    LogCapture log;
    bool unavailable = false;
    EXPECT_FALSE(ReadSave(*store, GameFacts(), &unavailable).has_value());
    EXPECT_TRUE(unavailable);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Save \"toyforge.save\" in memory cannot be used (SecurityError: "
                               "The operation is insecure.); progress is not kept"}));
    EXPECT_EQ(shelf.values.at("toyforge.save"), kept);
  }
  {
    // A full storage: the write fails with the reason and the old save stays whole.
    Shelf shelf;
    shelf.values = {{"toyforge.save", kept}};
    shelf.refuseSet = "QuotaExceededError: The quota has been exceeded.";
    auto store = MemoryStore(shelf);
    std::string error;
    EXPECT_FALSE(WriteSave(*store, Progress(4, 999, 9, {}), error));
    EXPECT_EQ(error,
              "\"toyforge.save\" in memory: QuotaExceededError: The quota has been exceeded.");
    EXPECT_EQ(shelf.values, (std::map<std::string, std::string>{{"toyforge.save", kept}}));
    bool unavailable = true;
    EXPECT_EQ(ReadSave(*store, GameFacts(), &unavailable), (Progress(1, 50, 2, {"Robot"})));
    EXPECT_FALSE(unavailable);
  }
  struct Refusal {
    const char* what;
    std::string Shelf::*refuse;
  };
  for (const Refusal& r : {Refusal{"the copy refused", &Shelf::refuseSet},
                           Refusal{"the removal refused", &Shelf::refuseRemove}}) {
    // A bad save that cannot be moved aside: said in the one line, and the game starts fresh.
    SCOPED_TRACE(r.what);
    Shelf shelf;
    shelf.values = {{"toyforge.save", bad}};
    shelf.*r.refuse = "QuotaExceededError: full";
    auto store = MemoryStore(shelf);
    LogCapture log;
    EXPECT_FALSE(ReadSave(*store, GameFacts()).has_value());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Save \"toyforge.save\" in memory cannot be read (\"level\" is -1, "
                               "outside 0 to 2147483647) nor moved aside (QuotaExceededError: "
                               "full); the game starts fresh"}));
    EXPECT_EQ(shelf.values.at("toyforge.save"), bad);
  }
}

// The game's runner with its saves in memory, as the web page has them in the browser's
// storage.
class KeyedSaveRunTest : public ::testing::Test {
 protected:
  KeyedSaveRunTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~KeyedSaveRunTest() override { ResetGameStatics(); }

  // A headless run whose saves are keys of shelf; --save NAME when save is not empty.
  std::unique_ptr<GameRunner> Runner(const std::string& save, bool autoplay = false) {
    GameOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 180;
    options.save = save;
    options.autoplay = autoplay;
    auto runner = std::make_unique<GameRunner>(options);
    runner->SetSavePlace([this](const std::string& name) {
      placesAsked_.push_back(name);
      return MemoryStore(shelf_, name);
    });
    return runner;
  }

  static const GameManager& Flow(GameRunner& runner) {
    return *runner.engine().scene().FindObjectOfType<GameManager>(true);
  }
  static const ToyShop& Shop(GameRunner& runner) {
    return *runner.engine().scene().FindObjectOfType<ToyShop>(true);
  }

  Shelf shelf_;
  std::vector<std::string> placesAsked_;
};

TEST_F(KeyedSaveRunTest, TheGameStartsFromTheKeptProgressAndKeepsItsOwn) {
  shelf_.values["toyforge.save"] = SaveRecordText(Progress(2, 1234, 4, {"Robot", "Duck"}));
  auto runner = Runner("toyforge.save");
  ASSERT_TRUE(runner->Start());
  EXPECT_EQ(placesAsked_, (std::vector<std::string>{"toyforge.save"}));
  ASSERT_TRUE(runner->RunFrame());
  EXPECT_EQ(Flow(*runner).lvlIdx, 2);
  EXPECT_EQ(Shop(*runner).totalMoney, 1234);
  EXPECT_EQ(Shop(*runner).shelvedKeys(), (std::vector<std::string>{"Robot", "Duck"}));
  // As the page's hiding does: the progress as it is now, under the same key.
  ASSERT_TRUE(runner->WriteSave());
  SaveRecord kept;
  std::string reason;
  ASSERT_TRUE(ParseSaveRecord(shelf_.values.at("toyforge.save"), GameFacts(), kept, reason))
      << reason;
  EXPECT_EQ(kept, CaptureProgress(runner->engine().scene()));
  EXPECT_EQ(kept.level, 2);
}

TEST_F(KeyedSaveRunTest, BotAndHeadlessRunsLeaveTheStorageAloneUnlessAsked) {
  const std::string kept = SaveRecordText(Progress(3, 500, 2, {"Robot"}));
  shelf_.values["toyforge.save"] = kept;
  for (const bool autoplay : {false, true}) {
    SCOPED_TRACE(autoplay ? "autoplay" : "headless");
    ResetGameStatics();
    auto runner = Runner("", autoplay);
    ASSERT_TRUE(runner->Start());
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(runner->RunFrame());
    EXPECT_EQ(runner->saveStore(), nullptr);
    EXPECT_EQ(Flow(*runner).lvlIdx, 0);
    ASSERT_TRUE(runner->WriteSave());
  }
  EXPECT_TRUE(placesAsked_.empty());
  EXPECT_EQ(shelf_.values, (std::map<std::string, std::string>{{"toyforge.save", kept}}));
  EXPECT_EQ(shelf_.sets, 0);
}

TEST_F(KeyedSaveRunTest, StorageThatRefusesLeavesTheGamePlayingAfterOneWarning) {
  {
    // Switched off: one warning at start, then no save is kept (nor tried) this run.
    shelf_.values["toyforge.save"] = SaveRecordText(Progress(2, 1234, 4, {}));
    shelf_.refuseGet = "SecurityError: The operation is insecure.";
    shelf_.refuseSet = shelf_.refuseGet;
    LogCapture log;
    auto runner = Runner("toyforge.save");
    ASSERT_TRUE(runner->Start());
    EXPECT_EQ(runner->saveStore(), nullptr);
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(runner->RunFrame());
    EXPECT_EQ(Flow(*runner).lvlIdx, 0);
    EXPECT_TRUE(runner->WriteSave());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Save \"toyforge.save\" in memory cannot be used "
                                        "(SecurityError: The operation is insecure.); progress "
                                        "is not kept"}));
  }
  ResetGameStatics();
  {
    // Full: it reads, but each write is refused; said once, however many writes fail.
    shelf_.refuseGet.clear();
    shelf_.refuseSet = "QuotaExceededError: The quota has been exceeded.";
    LogCapture log;
    auto runner = Runner("toyforge.save");
    ASSERT_TRUE(runner->Start());
    ASSERT_TRUE(runner->RunFrame());
    EXPECT_EQ(Flow(*runner).lvlIdx, 2);
    EXPECT_FALSE(runner->WriteSave());
    ASSERT_TRUE(runner->RunFrame());
    EXPECT_FALSE(runner->WriteSave());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Progress not saved: \"toyforge.save\" in memory: "
                                        "QuotaExceededError: The quota has been exceeded."}));
    // Room again: the next write keeps the progress, and a later failure is said again.
    shelf_.refuseSet.clear();
    EXPECT_TRUE(runner->WriteSave());
    EXPECT_EQ(shelf_.values.at("toyforge.save"),
              SaveRecordText(*CaptureProgress(runner->engine().scene())));
    shelf_.refuseSet = "QuotaExceededError: again";
    EXPECT_FALSE(runner->WriteSave());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
  }
}

}  // namespace
}  // namespace tf
