// toyforge: the game. See GameUsage() for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game/GameRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = tf::ParseGameOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "toyforge: %s\n%s", error.c_str(), tf::GameUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(tf::GameUsage(), stdout);
    return 0;
  }
  tf::GameRunner runner(*options);
  if (!runner.Start()) return 1;
  return runner.Run();
}
