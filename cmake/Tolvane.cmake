# tolvane_library(<target> [DEPS <libs>...]): the folder's *.cpp as one static library; its tests/ folder joins.
function(tolvane_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  # Checks over every window of the program link all of these whole.
  set_property(GLOBAL APPEND PROPERTY TOLVANE_LIBRARIES ${name})
  if(BUILD_TESTING AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endfunction()

# tolvane_test(<name> SOURCES <files>... [DEPS <libs>...]): one GoogleTest binary run headless by CTest.
# Tests get a QApplication from testkit_main unless PLAIN is given.
function(tolvane_test name)
  cmake_parse_arguments(A "PLAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_PLAIN)
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE ${A_DEPS} testkit_main GTest::gtest GTest::gmock)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVANE_AUDIO_OUTPUT=null;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 300)
endfunction()
