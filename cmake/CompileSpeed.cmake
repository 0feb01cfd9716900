# How the tree compiles fast enough for a small machine:
# - precompiled headers: one of the standard and outside library headers most files include,
#   built once and reused by every library and program; the test programs share one that adds
#   GoogleTest and GoogleMock;
# - unity builds: each library and program compiles its sources a batch at a time.
# Neither changes what a file may include: the precompiled header holds outside headers only, and
# each file still names every header it uses.
option(ZD_PCH "Precompiled headers" ON)
option(ZD_UNITY "Unity builds, a batch of sources per compile" ON)
set(ZD_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

set(ZD_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional> <map>
  <memory> <mutex> <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>
  <fmt/format.h> <spdlog/spdlog.h> <nlohmann/json.hpp>
  ${CMAKE_BINARY_DIR}/pch/zd_glm.h)
set(ZD_TEST_PCH_HEADERS ${ZD_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# zd_pch_target(name headers... LINKS libs...): an object library that only builds a precompiled
# header, with the flags the targets reusing it have.
function(zd_pch_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS")
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// Builds the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
  zd_warnings(${name})
endfunction()

if(ZD_PCH)
  # GLM as engine/core/Math.h (its only includer) configures it.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/zd_glm.h CONTENT [[
#pragma once
// GLM for the precompiled header, configured as engine/core/Math.h configures it.
#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
]])
  set(ZD_PCH_LINKS spdlog::spdlog fmt::fmt glm::glm nlohmann_json::nlohmann_json Threads::Threads)
  zd_pch_target(zd_pch HEADERS ${ZD_PCH_HEADERS} LINKS ${ZD_PCH_LINKS})
  if(ZD_BUILD_TESTS)
    zd_pch_target(zd_test_pch HEADERS ${ZD_TEST_PCH_HEADERS} LINKS ${ZD_PCH_LINKS} GTest::gtest GTest::gmock)
  endif()
endif()

# Sources that cannot share a unity batch: they define a file-local name (an anonymous namespace's
# type or function) that another source of their program defines too. They compile on their own.
set(ZD_UNITY_ALONE
  engine/puppet/FootIK.cpp
  engine/puppet/Puppet.cpp
  tests/engine/render/SceneRender_test.cpp
)

# zd_compile_speed(target [TEST]): precompiled header and unity batches for a target.
function(zd_compile_speed target)
  if(ZD_PCH)
    if("TEST" IN_LIST ARGN)
      target_precompile_headers(${target} REUSE_FROM zd_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM zd_pch)
    endif()
    # GCC 12 does not carry the C++ library's "#pragma GCC diagnostic" through a precompiled
    # header, so the warnings it turns off round its string copies come back as known false
    # reports (-O2; -Wrestrict at -O3): turn those off.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-stringop-overread -Wno-restrict)
  endif()
  if(ZD_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZD_UNITY_BATCH})
    # In a batch every source is an included file, so GCC takes a class of a source using a type
    # of that source's anonymous namespace for a header's mistake.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${source})
      if(path IN_LIST ZD_UNITY_ALONE)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()
