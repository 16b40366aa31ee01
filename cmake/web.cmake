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

set_target_properties(glacimo_web PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

# The page itself goes beside the script.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(glacimo_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)

# Wasm SIMD (Chrome 91, Firefox 89, Safari 16.4): the blends' SSE2 paths build on it through
# Emscripten's SSE headers, and the compiler vectorises the other pixel loops.
set(GLACIMO_WEB_SIMD -msimd128 -msse2)
foreach(target glacimo_core glacimo_web)
  target_compile_options(${target} PRIVATE ${GLACIMO_WEB_SIMD})
endforeach()
target_link_options(glacimo_web PRIVATE -msimd128)

# The C++ library here converts no double to or from text: every source gets ours.
set(GLACIMO_CHARCONV ${CMAKE_SOURCE_DIR}/src/platform/web/std_gaps.hpp)
target_compile_options(glacimo_core PRIVATE -include ${GLACIMO_CHARCONV})
target_compile_options(glacimo_web PRIVATE -include ${GLACIMO_CHARCONV})

# The autoplayer in the browser, for measuring a frame's cost there against the desktop's
# (web/bench.html runs it; scripts/web_bench.sh compares the two).
add_executable(autoplay_web tools/autoplay.cpp tools/cli_args.cpp tools/bot.cpp src/main/web_png.cpp
               src/platform/web/std_gaps.cpp src/platform/web/web_storage.cpp
               tests/support/alloc_counter.cpp)
target_include_directories(autoplay_web PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools
                           ${CMAKE_SOURCE_DIR}/tests)
glacimo_link_core(autoplay_web)
target_compile_options(autoplay_web PRIVATE -include ${GLACIMO_CHARCONV} ${GLACIMO_WEB_SIMD})
set_target_properties(autoplay_web PROPERTIES OUTPUT_NAME autoplay SUFFIX ".js")
target_link_options(autoplay_web PRIVATE -msimd128 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 "-sEXPORTED_RUNTIME_METHODS=callMain")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/bench.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/bench.html ${CMAKE_BINARY_DIR}/bench.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/bench.html)
add_custom_target(glacimo_web_bench_page ALL DEPENDS ${CMAKE_BINARY_DIR}/bench.html)

# The autoplayer under node, for checking that the browser's build plays the desktop's runs:
# the real file system (NODERAWFS) serves --data and the runs' temporary save folders, and the
# WebAssembly rides inside the script (node's own fetch cannot load it from a file path).
add_executable(autoplay_node tools/autoplay.cpp tools/cli_args.cpp tools/bot.cpp
               tests/support/alloc_counter.cpp src/main/web_png.cpp src/platform/web/std_gaps.cpp
               src/platform/web/web_storage.cpp)
target_include_directories(autoplay_node PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools
                           ${CMAKE_SOURCE_DIR}/tests)
glacimo_link_core(autoplay_node)
# Its command line is read as on the desktop, a bad option caught as an exception.
target_compile_options(autoplay_node PRIVATE -include ${GLACIMO_CHARCONV} -sNO_DISABLE_EXCEPTION_CATCHING)
set_target_properties(autoplay_node PROPERTIES OUTPUT_NAME autoplay_node SUFFIX ".js")
target_link_options(autoplay_node PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
  -sNO_DISABLE_EXCEPTION_CATCHING)
