cmake_minimum_required(VERSION 3.25)
# Copies the page's files beside the game, stamps the offline cache with a digest of everything
# it holds (so that a new build replaces the copy a browser keeps) and the loader with the game's
# size, and lays a compressed copy beside each file for servers that send them as they are.
file(GLOB files ${SOURCE}/*)
set(stamped sw.js page.js)
set(digest_input "")
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  if(NOT name IN_LIST stamped)
    file(COPY ${file} DESTINATION ${SITE})
  endif()
  file(SHA256 ${file} sum)
  string(APPEND digest_input "${name}=${sum};")
endforeach()
foreach(name rollway.js rollway.wasm)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND digest_input "${name}=${sum};")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 ROLLWAY_BUILD)
file(SIZE ${SITE}/rollway.wasm ROLLWAY_WASM_BYTES)
foreach(name IN LISTS stamped)
  configure_file(${SOURCE}/${name} ${SITE}/${name} @ONLY)
endforeach()

# gzip always; brotli, which packs the game a fifth smaller again, where the machine has it.
find_program(BROTLI brotli)
file(GLOB served ${SITE}/*.html ${SITE}/*.css ${SITE}/*.js ${SITE}/*.wasm ${SITE}/*.svg
     ${SITE}/*.webmanifest)
foreach(file IN LISTS served)
  file(REMOVE ${file}.gz)
  file(ARCHIVE_CREATE OUTPUT ${file}.gz PATHS ${file} FORMAT raw COMPRESSION GZip
       COMPRESSION_LEVEL 9)
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} --force --best --output=${file}.br ${file}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not pack ${file}")
    endif()
  else()
    file(REMOVE ${file}.br)
  endif()
endforeach()
