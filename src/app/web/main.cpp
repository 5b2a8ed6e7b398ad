// toyforge in a web page: the game on the page's canvas, one frame per animation frame of the
// browser. The page passes the run's options as arguments (from its query string, for example
// ?args=--autoplay) and learns of the run through Module callbacks:
//   Module.onGameStarted()          the scene is loaded and the first frame is about to run
//   Module.onFirstFrame()           the first frame has been drawn
//   Module.onTraceLine(json)        each frame's trace line (see TraceWriter.h)
//   Module.onLogLine(level, text)   each log line (level: "info", "warning" or "error")
//   Module.onGameFailed(reason)     the options were refused or the game could not start
//   Module.onGameEnded(frames)      a --frames budget is spent
//   Module.onBotMove(json)          with Module.botByTouch, each move of the --autoplay bot
//                                   (see PageHooks.h), for the page to perform as a touch
// and the page calls Module._tf_audio_gesture() on the first user gesture, which starts sound,
// and Module._tf_save_progress() when it is hidden or closed, which keeps the progress in the
// browser's storage (see BrowserStorage.h; --save NAME names the key, ?fresh starts over).
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game/GameRunner.h"
#include "app/web/BrowserStorage.h"
#include "app/web/PageHooks.h"
#include "core/Log.h"

namespace {

struct Run {
  std::unique_ptr<tf::GameRunner> runner;
  int budget = -1;  // frames left to run; -1: no end
};

Run& TheRun() {
  static Run run;
  return run;
}

void Fail(const std::string& reason) {
  EM_ASM({ Module.onGameFailed&& Module.onGameFailed(UTF8ToString($0)); }, reason.c_str());
}

void SendLogToPage(const tf::LogLine& line) {
  EM_ASM({ Module.onLogLine&& Module.onLogLine(UTF8ToString($0), UTF8ToString($1)); },
         tf::LogLevelName(line.level), line.text.c_str());
}

void RunOneFrame() {
  Run& run = TheRun();
  const bool first = run.runner->framesPresented() == 0;
  const bool last = run.budget == 1;
  if (!run.runner->RunFrame(last)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (first) EM_ASM({ Module.onFirstFrame&& Module.onFirstFrame(); });
  if (run.budget > 0 && --run.budget == 0) {
    emscripten_cancel_main_loop();
    tf::Log::Info("Ran {0} frames", run.runner->framesPresented());
    EM_ASM({ Module.onGameEnded&& Module.onGameEnded($0); },
           static_cast<double>(run.runner->framesPresented()));
  }
}

}  // namespace

// The page calls this from the first touch, click or key: a browser lets sound start only after
// a user gesture, so the audio device opens here.
extern "C" EMSCRIPTEN_KEEPALIVE void tf_audio_gesture() {
  Run& run = TheRun();
  if (!run.runner) return;
  if (tf::AudioDevice* device = run.runner->audio().device()) device->Resume();
}

// The page calls this when it is hidden (another tab, the phone's home screen) or closed: a
// hidden page may never run again, so the progress is kept now.
extern "C" EMSCRIPTEN_KEEPALIVE void tf_save_progress() {
  Run& run = TheRun();
  if (run.runner) run.runner->WriteSave();
}

int main(int argc, char** argv) {
  // The page shows the log in the browser's console, each line at its own level.
  tf::Log::SetConsoleEnabled(false);
  tf::Log::AddSink(SendLogToPage);

  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = tf::ParseGameOptions(args, error);
  if (!options) {
    tf::Log::Error("toyforge: {0}", error);
    Fail(error);
    return 2;
  }
  Run& run = TheRun();
  run.budget = options->frames;
  run.runner = std::make_unique<tf::GameRunner>(*options);
  // bot=touch in the page's query: the bot decides and the page performs its moves as touches.
  if (EM_ASM_INT({ return Module.botByTouch ? 1 : 0; }))
    run.runner->SetAutoplayOutput(tf::BotMovesToPage());
  run.runner->SetSavePlace(tf::BrowserSavePlace);
  run.runner->SetTraceSink([](const std::string& line) {
    EM_ASM({ Module.onTraceLine&& Module.onTraceLine(UTF8ToString($0)); }, line.c_str());
  });
  if (!run.runner->Start()) {
    Fail("the game could not start; the console says why");
    return 1;
  }
  tf::SetPageHookRunner(run.runner.get());
  EM_ASM({ Module.onGameStarted&& Module.onGameStarted(); });
  // The browser's animation-frame loop (fps 0); main returns and the runtime stays alive.
  emscripten_set_main_loop(RunOneFrame, 0, 0);
  return 0;
}
