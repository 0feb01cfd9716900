cmake_minimum_required(VERSION 3.25)
# Run as a test (cmake -P): the test files of each folder include, by folder, only what that
# folder's layer may include, plus the shared fixtures (support/: those above the folder's layer
# do not compile there). The compiler cannot hold test files to this (the scene fixture they share includes
# the game layer, so their programs see it); this check does.
#   -DRULES=<file>  sets ZD_TEST_FOLDERS and, per folder F, ZD_TEST_ALLOWED_F and ZD_TEST_EXCEPT_F
#   -DTESTS_DIR=<the tests/ folder>
include(${RULES})
set(faults "")
foreach(folder IN LISTS ZD_TEST_FOLDERS)
  file(GLOB_RECURSE files ${TESTS_DIR}/${folder}/*.cpp ${TESTS_DIR}/${folder}/*.h)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${TESTS_DIR}/${folder} ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([A-Za-z0-9_]+)/.*$" "\\1" top "${line}")
      if(top STREQUAL "support" OR top IN_LIST ZD_TEST_ALLOWED_${folder})
        continue()
      endif()
      if("${name}:${top}" IN_LIST ZD_TEST_EXCEPT_${folder})
        continue()
      endif()
      string(STRIP "${line}" line)
      list(JOIN ZD_TEST_ALLOWED_${folder} ", " allowed)
      list(APPEND faults "tests/${folder}/${name}: ${line} (tests of ${folder}/ may include ${allowed}, support)")
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Test files including above their layer:\n  ${text}")
endif()
