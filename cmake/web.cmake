# The game as a web page: glacimo.js and glacimo.wasm beside index.html, built by Emscripten
# (emcmake cmake -S . -B build-web). The backend talks to the browser through
# emscripten/html5.h and small EM_JS functions; saves live in IndexedDB through IDBFS.

# Emscripten's platform file knows no whole-archive link; wasm-ld takes the GNU flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

file(GLOB GLACIMO_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(glacimo_web src/main/web_main.cpp src/main/web_png.cpp ${GLACIMO_WEB_SOURCES})
target_include_directories(glacimo_web PRIVATE ${CMAKE_SOURCE_DIR}/src)
glacimo_link_core(glacimo_web)
set_target_properties(glacimo_web PROPERTIES OUTPUT_NAME glacimo SUFFIX ".js")
target_link_options(glacimo_web PRIVATE
  -lidbfs.js
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sFILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString")

# The page itself goes beside the script.
add_custom_command(TARGET glacimo_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          $<TARGET_FILE_DIR:glacimo_web>/index.html)

# The C++ library here converts no double to or from text: every source gets ours.
set(GLACIMO_CHARCONV ${CMAKE_SOURCE_DIR}/src/platform/web/charconv_double.hpp)
target_compile_options(glacimo_core PRIVATE -include ${GLACIMO_CHARCONV})
target_compile_options(glacimo_web PRIVATE -include ${GLACIMO_CHARCONV})
