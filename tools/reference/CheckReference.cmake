# Fails when docs/reference.md is not what kplreference prints now: a class, property or
# default changed since the page was made.
#   cmake -DGENERATOR=<kplreference.exe> -DRUNNER=<wine runner, or empty> -DPAGE=<page> -P CheckReference.cmake
execute_process(COMMAND ${RUNNER} ${GENERATOR} OUTPUT_VARIABLE generated ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kplreference failed (${status}): ${errors}")
endif()
file(READ ${PAGE} page)
if(NOT page STREQUAL generated)
  get_filename_component(candidate ${GENERATOR} DIRECTORY)
  file(WRITE ${candidate}/reference.md "${generated}")
  message(FATAL_ERROR "docs/reference.md differs from the classes it describes (the page as made now: "
                      "${candidate}/reference.md). Make it again with scripts/reference, and commit it.")
endif()
