# The browser build: libraries built for the web under CMAKE_PREFIX_PATH (scripts/web-deps makes
# them), WebGL2 and Web Audio from emscripten. The targets carry the desktop build's names, so the
# layer libraries link alike on both hosts.
# The game throws and catches (bad stored data, list changes while publishing).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What emscripten's older C++ library lacks (C++20 coroutines' header, range algorithms, float
# to_chars) comes from small headers of ours.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()

find_package(SQLite3 REQUIRED)

find_package(Bullet MODULE REQUIRED)
add_library(rollway_bullet INTERFACE)
target_include_directories(rollway_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(rollway_bullet INTERFACE ${BULLET_LIBRARIES})

find_path(ROLLWAY_WEB_INCLUDE glm/glm.hpp REQUIRED)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${ROLLWAY_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ROLLWAY_WEB_INCLUDE})
find_library(ROLLWAY_WEB_STB stb REQUIRED)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${ROLLWAY_WEB_INCLUDE}/stb)
target_link_libraries(PkgConfig::STB INTERFACE ${ROLLWAY_WEB_STB})

add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

find_package(Threads REQUIRED)
# The font's printable ASCII glyphs only, all that the UI draws (scripts/web-deps cuts them out).
find_file(ROLLWAY_WEB_FONT DejaVuSans-Bold-ascii.ttf PATH_SUFFIXES share/rollway REQUIRED)
set(ROLLWAY_FONT_FILE ${ROLLWAY_WEB_FONT} CACHE FILEPATH "The UI font, embedded at build time")
if(ROLLWAY_BENCHMARKS)
  find_package(benchmark CONFIG REQUIRED)
endif()
