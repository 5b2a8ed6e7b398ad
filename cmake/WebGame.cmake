# The game for the web page: toyforge.js and toyforge.wasm, toyforge.data (the assets folder
# and the font, packed), and the page itself (web/index.html), all in the build folder's
# web/ folder, ready to serve. Included from src/app/CMakeLists.txt in the web build.

set(TF_WEB_OUT ${CMAKE_BINARY_DIR}/web)
set(TF_WEB_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
set(TF_FONT_PATH /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
file(GLOB_RECURSE TF_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

# The page draws only the characters the game's text uses: the font is cut down to them (see
# tools/subset-font), which leaves the packed data a fraction of the whole font's size.
add_custom_command(
  OUTPUT ${TF_WEB_FONT}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/subset-font ${TF_FONT_PATH} ${TF_WEB_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/subset-font ${TF_FONT_PATH}
  COMMENT "Cutting the font down to the game's characters")
add_custom_target(tf_web_font DEPENDS ${TF_WEB_FONT})

file(GLOB TF_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
add_executable(toyforge ${TF_WEB_SOURCES})
target_link_libraries(toyforge PRIVATE tf_app tf_warnings)
add_dependencies(toyforge tf_web_font)
set_target_properties(toyforge PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TF_WEB_OUT})
# Linking straight to .html crashes this emscripten's minifier: the output is toyforge.js, and
# the page is our own.
target_link_options(
  toyforge PRIVATE
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TF_WEB_FONT}@${TF_FONT_PATH}")
set_property(TARGET toyforge APPEND PROPERTY LINK_DEPENDS ${TF_WEB_ASSETS} ${TF_WEB_FONT})

add_custom_command(
  TARGET toyforge POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          ${TF_WEB_OUT}/index.html)
