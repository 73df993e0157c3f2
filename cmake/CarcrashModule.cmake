# carcrash_module(NAME DIR [DEPS...]): one static library for the sources of one folder
# (an interface library while the folder has no sources yet).
function(carcrash_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  carcrash_library(${name} "${sources}" ${ARGN})
endfunction()

# Headers are included by their path from the top of the tree ("platform/engine/Engine.hpp"),
# in the build and in an installed tree alike.
function(carcrash_library name sources)
  set(includes $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${includes})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# carcrash_install(NAME EXPORT_NAME DIR): installs the library NAME as carcrash::EXPORT_NAME
# with the headers under DIR (its subfolders too), kept at their paths from the top of the tree.
function(carcrash_install name export_name dir)
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export_name})
  install(TARGETS ${name} EXPORT carcrashTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${dir}
          FILES_MATCHING PATTERN "*.hpp")
endfunction()

# carcrash_tests(NAME DIR [DEPS...]): one test program for the test files under one folder.
# In the web build the tests run under node, which draws nothing and starts no other program.
function(carcrash_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/(render|window)/|/(CommandLine|LineEditor)_test\\.cpp$")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(EMSCRIPTEN)
    carcrash_node_program(${name})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # A test is named as GoogleTest names it (parameterised cases by their case names), never
  # with its parameter's printed value, which is long and can change from build to build.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "CARCRASH_CONTENT=${CMAKE_SOURCE_DIR}/content")
endfunction()
