# The game binary, run windowed where the display the environment names does not answer (no X
# server listens on display 987, and no Wayland display or SDL driver is named): it says on
# stderr, in the line a run with no display at all says, that it runs headless, plays its
# frames and exits 0.
#   cmake -DGAME=<path of toyforge> -P display_fallback.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER DISPLAY=:987
          ${GAME} --frames 3 --size 320x180
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
set(line "toyforge: no display found \\(DISPLAY=:987 gives no window: [^\n]+\\); running headless, as --headless does\n")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}, expected 0\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT err MATCHES "${line}")
  message(FATAL_ERROR "stderr does not say it runs headless:\n${err}")
endif()
if(NOT out MATCHES "Ran 3 frames headless")
  message(FATAL_ERROR "did not run its 3 frames headless:\n${out}")
endif()
