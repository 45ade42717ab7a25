# Every source folder is one library whose files are picked up by glob, so that a new
# module is a new file pair and nothing else.
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(QV_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qpdf before 11.4 keeps a vector of a type still incomplete in its JSON.hh, which clang
# refuses in C++20 (the vector's destructor is constexpr there). The files that include
# qpdf need nothing newer, so a clang build compiles them as C++17.
function(qv_qpdf_users_as_cxx17)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT QPDF_VERSION
     OR QPDF_VERSION VERSION_GREATER_EQUAL 11.4)
    return()
  endif()
  foreach(f ${ARGN})
    if(f MATCHES "\\.cpp$")
      file(STRINGS ${f} hit REGEX "#include <qpdf/" LIMIT_COUNT 1)
      if(hit)
        set_source_files_properties(${f} PROPERTIES COMPILE_OPTIONS -std=c++17)
      endif()
    endif()
  endforeach()
endfunction()

# qv_library(NAME DIRS dir... [EXCLUDE regex] LIBS lib...)
function(qv_library name)
  cmake_parse_arguments(A "" "EXCLUDE" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  if(A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
  set(units ${srcs})
  list(FILTER units INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT units)
    # A folder whose modules are not written yet still links, so that its users build.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  qv_qpdf_users_as_cxx17(${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  qv_warnings(${name})
endfunction()

# How long one folder's tests may take. The sanitizer build raises it: its leak checks unwind
# every allocation the slow way, which makes the allocating tests many times slower.
set(QV_UNIT_TEST_TIMEOUT 900 CACHE STRING "Seconds one test folder's executable may run")

# qv_test(NAME DIR LIBS lib...) : one GoogleTest executable per test folder.
function(qv_test name dir)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  qv_qpdf_users_as_cxx17(${srcs})
  target_link_libraries(${name} PRIVATE qv_testsupport ${A_LIBS} GTest::gtest GTest::gmock)
  qv_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_TEST_DB=${CMAKE_BINARY_DIR}/bin/Quorvilla.db;QV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT ${QV_UNIT_TEST_TIMEOUT})
endfunction()
