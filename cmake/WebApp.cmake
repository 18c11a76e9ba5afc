# The browser game, included from src/ under emscripten: rollway.js and rollway.wasm beside the
# page's own files (web/) in one folder that any static file server can serve.
set(ROLLWAY_WEB_SITE ${PROJECT_BINARY_DIR}/site CACHE PATH "Where the playable page is put")

# The summary the headless runner writes is the page's test hook too; the keys and gamepads act as
# in the windowed game.
rollway_library(rollway_app_lib app/runner/RunSummary.cpp app/window/DesktopControls.cpp
                app/window/ScreenshotNames.cpp app/window/WindowPlay.cpp)
target_link_libraries(rollway_app_lib PUBLIC rollway_scene rollway_host PRIVATE SDL2::SDL2
                      nlohmann_json::nlohmann_json)

file(GLOB web_sources CONFIGURE_DEPENDS app/web/*.cpp)
add_executable(rollway ${web_sources})
target_link_libraries(rollway PRIVATE rollway_app_lib SDL2::SDL2)
rollway_warnings(rollway)
set_target_properties(rollway PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ROLLWAY_WEB_SITE})
target_link_options(
  rollway PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFETCH=1
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']" "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_htons','_ntohs']"
  # SDL2 built outside emscripten's ports asks for two library functions; their names start with
  # "$", which a shell would expand, so they come from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web-library-functions.json)

file(GLOB site_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_command(
  TARGET rollway POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DSITE=${ROLLWAY_WEB_SITE}
          -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "Laying out the page")
set_property(TARGET rollway APPEND PROPERTY LINK_DEPENDS ${site_files})
