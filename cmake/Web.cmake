# The web build (Emscripten): WebGL2 on a canvas, the html5 backend, assets in a packed data
# file. Included from the top-level CMakeLists.txt when the Emscripten toolchain is in use.
#
# Debian's emscripten cannot build SDL2 (its library cache is frozen and there is no network),
# so the web backend talks to <emscripten/html5.h> directly. GLM, nlohmann/json, stb and
# tinygltf are Debian's headers, reached through a folder of links that holds just those:
# adding /usr/include itself would put the host's C library headers in front of Emscripten's.

if(TF_TESTS OR TF_BENCH OR TF_FUZZ OR TF_SANITIZE)
  message(FATAL_ERROR "The web build makes the game only: configure it with the web preset")
endif()

set(TF_WEB_THIRD_PARTY ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${TF_WEB_THIRD_PARTY})
foreach(dir glm nlohmann stb)
  if(NOT IS_DIRECTORY /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${TF_WEB_THIRD_PARTY}/${dir} SYMBOLIC)
endforeach()
# tinygltf (Debian's libtinygltf-dev) is one header at the top of /usr/include.
if(NOT EXISTS /usr/include/tiny_gltf.h)
  message(FATAL_ERROR "/usr/include/tiny_gltf.h is missing: run tools/deps")
endif()
file(CREATE_LINK /usr/include/tiny_gltf.h ${TF_WEB_THIRD_PARTY}/tiny_gltf.h SYMBOLIC)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${TF_WEB_THIRD_PARTY})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TF_WEB_THIRD_PARTY})

# Natively Debian's libstb holds the stb implementations; here one translation unit does.
add_library(stb STATIC ${CMAKE_SOURCE_DIR}/src/engine/stb/StbImplementations.cpp)
target_include_directories(stb SYSTEM PUBLIC ${TF_WEB_THIRD_PARTY})

# Inside the page the assets are a folder of the packed data file.
set(TF_ASSETS_DIR "/assets")

# libc++ 13 ships <experimental/coroutine> only; C++ exceptions are off unless asked for.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
