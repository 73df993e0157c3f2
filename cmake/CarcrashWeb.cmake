# The web build (emscripten): the outside libraries come from the prefix that scripts/web-deps
# builds, and are given the names the native build finds them by, so that the modules link the
# same targets on both sides. Two kinds of program come out of it: the page (carcrash.html with
# its .js, .wasm and preloaded content, in page/) and node programs (the carcrash command line
# and the test programs), which reach the machine's files as they are.
set(CARCRASH_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
    "The folder scripts/web-deps built the web libraries into")
set(web_prefix "${CARCRASH_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/.built-libsdl2")
  message(FATAL_ERROR "the web libraries are not built in ${CARCRASH_WEB_DEPS} (scripts/web-deps)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${web_prefix}")
set(ENV{PKG_CONFIG_LIBDIR} "${web_prefix}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Exceptions are thrown and caught in the engine, the scene reader and the tests alike. Its
# clang warns that <experimental/coroutine>, all its libc++ has, is going away, and of the '$0'
# in the page's JavaScript (EM_ASM).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# A node program sees the machine's files and environment, and exits with main's status. The
# page sets CARCRASH_PAGE on its target and gets its own options instead.
set(node_program $<NOT:$<BOOL:$<TARGET_PROPERTY:CARCRASH_PAGE>>>)
add_link_options("$<${node_program}:-sNODERAWFS=1;-sEXIT_RUNTIME=1;-sENVIRONMENT=node>"
                 "$<${node_program}:--pre-js=${CMAKE_SOURCE_DIR}/web/node-environment.js>")

# Header-only libraries: the machine's own, linked into the prefix.
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${web_prefix}/include")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${web_prefix}/include")

# GoogleTest from Debian's sources (its GTest:: targets), built with the tests; no threads in a
# node program.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# OpenGL ES 3.0 through WebGL 2, which emscripten provides itself.
add_library(carcrash_gl INTERFACE)
target_link_options(carcrash_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# A node program is linked again when its start-up script changes.
function(carcrash_node_program target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/web/node-environment.js)
endfunction()
