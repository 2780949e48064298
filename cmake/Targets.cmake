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
