# One target per folder: sources are picked up by folder, so adding a file needs no edit here.

function(kpl_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.rc)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A test executable for one folder of tests/, run by ctest (under Wine when cross-building).
function(kpl_test_folder name dir)
  kpl_sources(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE test_support GTest::gtest_main ${ARGN})
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
endfunction()
