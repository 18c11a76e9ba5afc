if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# The game's online layer speaks HTTP through it.
find_package(CURL REQUIRED)

# Debian's Bullet config file carries relative paths and no target: wrap the module's variables.
find_package(Bullet MODULE REQUIRED)
add_library(rollway_bullet INTERFACE)
target_include_directories(rollway_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(rollway_bullet INTERFACE ${BULLET_LIBRARIES})

if(ROLLWAY_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROLLWAY_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# Window, input and GL context; GLES 3 and EGL for the renderer; stb for PNG and text.
find_package(SDL2 CONFIG REQUIRED)
# Sound; its target does not carry SDL2, which the host links as well.
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(glm CONFIG REQUIRED)
set(ROLLWAY_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
    "The UI font, embedded at build time")
# The online service: Redis through hiredis, HTTP through cpp-httplib, token hashes through
# OpenSSL's libcrypto.
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
