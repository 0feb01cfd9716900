# Libraries of the tree and the include roots that hold each one to its layer.
#
# The source root is no include directory. Every target compiles against a root of its own under
# <build>/include/<target>/, holding symbolic links only to the folders it may include: its own
# and those of the layers below it (cmake/Layers.cmake). An include of a folder above it names a
# file that is not there, so it does not compile.

function(zd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
  if(ZD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zd_include_root(out name folders...): makes <build>/include/<name>/ hold a link to each source
# folder listed (a folder that does not exist yet gets its link too, so it works once it appears)
# and nothing else: links left from an earlier configuration are removed.
function(zd_include_root out name)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(GLOB present RELATIVE ${root} LIST_DIRECTORIES true ${root}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST ARGN)
      file(REMOVE ${root}/${entry})
    endif()
  endforeach()
  foreach(folder IN LISTS ARGN)
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# zd_sees(target folders...): the target compiles against its own root of those folders.
function(zd_sees target)
  zd_include_root(root ${target} ${ARGN})
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# zd_library(name SOURCES files... SEES folders... LINKS libs...): a static library that sees
# only the folders given. Include roots are private: linking a library brings its code and the
# outside libraries' headers, never the folders it may include. A library without sources yet is
# an interface library, so later work only adds files.
function(zd_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;SEES;LINKS")
  if(arg_SOURCES)
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_LINKS} Threads::Threads)
    zd_sees(${name} ${arg_SEES})
    zd_warnings(${name})
    zd_compile_speed(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_LINKS} Threads::Threads)
  endif()
endfunction()

# zd_sources(out dirs... [EXCLUDING regex]): every .cpp under the folders.
function(zd_sources out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDING" "")
  set(srcs "")
  foreach(dir IN LISTS arg_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(arg_EXCLUDING)
    list(FILTER srcs EXCLUDE REGEX "${arg_EXCLUDING}")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# zd_engine_module(name "dir1;dir2" deps...): an engine library; the engine includes only engine/.
function(zd_engine_module name dirs)
  zd_sources(srcs ${dirs})
  zd_library(${name} SOURCES ${srcs} SEES engine LINKS ${ARGN})
endfunction()
