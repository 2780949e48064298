# One target per folder: sources are picked up by folder, so adding a file needs no edit here.

function(kpl_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.rc)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A test executable for one folder of tests/, run by ctest (under Wine when cross-building).
# The arguments after the folder are the libraries it links. TIMEOUT <seconds> ends a run that
# hangs; the default fits an executable whose tests take a few seconds in all, with room for a
# slow machine and a first run that makes the Wine prefix.
function(kpl_test_folder name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  kpl_sources(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE test_support GTest::gtest_main ${arg_UNPARSED_ARGUMENTS})
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
endfunction()

# The tests of a demo program (demos/<demo target>), in a test folder of their own: they build
# the demo's units (every .cpp of its folder but Main.cpp) with the folder's tests, see its headers and its
# stored forms (for the test folder's .rc), and find the program itself, built first, at
# the path <DEMO>_EXE (ButtonKeeper: BUTTONKEEPER_EXE).
#   kpl_demo_test_folder(<name> <test folder> <demo target>)
function(kpl_demo_test_folder name dir demo)
  kpl_test_folder(${name} ${dir} kpl vcl)
  set(demo_dir ${PROJECT_SOURCE_DIR}/demos/${demo})
  file(GLOB units CONFIGURE_DEPENDS ${demo_dir}/*.cpp)
  list(FILTER units EXCLUDE REGEX "/Main\\.cpp$")
  target_sources(${name}_tests PRIVATE ${units})
  target_include_directories(${name}_tests PRIVATE ${demo_dir})
  file(GLOB forms CONFIGURE_DEPENDS ${demo_dir}/*.dfm)
  file(GLOB test_rc CONFIGURE_DEPENDS ${dir}/*.rc)
  set_source_files_properties(${test_rc} PROPERTIES OBJECT_DEPENDS "${forms}")
  add_dependencies(${name}_tests ${demo})
  string(TOUPPER ${demo} upper)
  target_compile_definitions(${name}_tests PRIVATE ${upper}_EXE="$<TARGET_FILE:${demo}>")
endfunction()

# A demo program: a windowed executable made of every .cpp, .h and .rc of the calling folder.
#   kpl_demo(<name> [LIBRARIES <targets>...])
# The folder's resource files (form files, icons, bitmaps, manifests) are what its .rc
# compiles in: they are made dependencies of the .rc, so editing a form rebuilds the program.
# A manifest is embedded by the .rc, so the linker must not add one of its own.
function(kpl_demo name)
  cmake_parse_arguments(PARSE_ARGV 1 demo "" "" "LIBRARIES")
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  kpl_sources(sources ${dir})
  file(GLOB resources CONFIGURE_DEPENDS
    ${dir}/*.dfm ${dir}/*.ico ${dir}/*.bmp ${dir}/*.manifest)
  set(rc_files ${sources})
  list(FILTER rc_files INCLUDE REGEX "\\.rc$")
  set_source_files_properties(${rc_files} PROPERTIES OBJECT_DEPENDS "${resources}")

  add_executable(${name} WIN32 ${sources})
  target_link_libraries(${name} PRIVATE ${demo_LIBRARIES} vcl)
  # The entry point is wWinMain: MSVC finds it by itself, MinGW needs to be told.
  if(MINGW)
    target_compile_options(${name} PRIVATE -municode)
    target_link_options(${name} PRIVATE -municode)
  endif()
  if(MSVC)
    target_link_options(${name} PRIVATE /MANIFEST:NO)
  endif()
endfunction()
