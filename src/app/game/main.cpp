// toyforge: the game. See GameUsage() for the options.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game/GameRunner.h"
#include "core/Log.h"

int main(int argc, char** argv) {
  // A write past a file-size limit fails with an error the writer reports (and its temporary
  // file is removed) instead of killing the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = tf::ParseGameOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "toyforge: %s\n%s", error.c_str(), tf::GameUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(tf::GameUsage(), stdout);
    return 0;
  }
  const auto say = [](const std::string& note) {
    std::fprintf(stderr, "toyforge: %s\n", note.c_str());
  };
  const std::string note =
      tf::HeadlessWithoutDisplay(*options, tf::DisplayEnvironment::FromProcess());
  if (!note.empty()) say(note);
  tf::GameRunner runner(*options);
  runner.SetNoteSink(say);
  if (!runner.Start()) {
    tf::Log::FlushRepeats();
    return 1;
  }
  return runner.Run();
}
