# What `cmake --install` puts in the prefix: the headers with their folders, the two static
# libraries and the CMake package that finds them (find_package(kpl CONFIG)).
#   <prefix>/include/kpl/framework/...   kpl::vcl, the component framework
#   <prefix>/include/kpl/lib/...         kpl::kpl, the taskbar components
#   <prefix>/lib/cmake/kpl/              kplConfig.cmake, kplConfigVersion.cmake, the targets
#   <prefix>/share/kpl/cmake/           the MinGW-w64 toolchain file and the Wine runner of the
#                                        tests it builds, with the runner's settings
#   <prefix>/share/kpl/scripts/          the runner's private X server, and build-googletest
# cmake --install BUILD --strip also drops the static libraries' debug information.
# Two more parts are installed only when asked for by name (cmake --install BUILD --component NAME):
#   testing    kpl::testing, the shell test doubles of tests/support, for a program's own tests
#   emulator   the taskbar emulator and its script, in <prefix>/share/kpl/emulator
include(CMakePackageConfigHelpers)

set(KPL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kpl)
set(KPL_EMULATOR_DIR ${CMAKE_INSTALL_DATADIR}/kpl/emulator)

install(TARGETS vcl kpl EXPORT kplTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/framework/ DESTINATION ${KPL_INSTALL_INCLUDEDIR}/framework
        COMPONENT development FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lib/ DESTINATION ${KPL_INSTALL_INCLUDEDIR}/lib
        COMPONENT development FILES_MATCHING PATTERN "*.h")
install(EXPORT kplTargets NAMESPACE kpl:: DESTINATION ${KPL_PACKAGE_DIR} COMPONENT development)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kplConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/kplConfig.cmake
                              INSTALL_DESTINATION ${KPL_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/kplConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kplConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/kplConfigVersion.cmake
        DESTINATION ${KPL_PACKAGE_DIR} COMPONENT development)

# The toolchain and the runner keep the source tree's layout (cmake/ beside scripts/), so the
# runner finds its X server script as it does in a clone: a consumer needs only the prefix.
set(KPL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/kpl)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.reg
        DESTINATION ${KPL_SHARE_DIR}/cmake COMPONENT development)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh DESTINATION ${KPL_SHARE_DIR}/cmake COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/xvfb.sh ${PROJECT_SOURCE_DIR}/scripts/xresources
        DESTINATION ${KPL_SHARE_DIR}/scripts COMPONENT development)
file(RELATIVE_PATH KPL_SCRIPTS_TO_PREFIX /prefix/${KPL_SHARE_DIR}/scripts /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build-googletest.in ${CMAKE_CURRENT_BINARY_DIR}/build-googletest @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/build-googletest DESTINATION ${KPL_SHARE_DIR}/scripts
        COMPONENT development)

# --strip strips executables and DLLs only: CMake leaves static libraries alone, though their
# debug information is most of their size. --strip-debug keeps the symbols a linker needs.
function(kpl_strip_debug_on_install target component)
  if(NOT CMAKE_STRIP)
    return()
  endif()
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component} ${ARGN})
endfunction()
kpl_strip_debug_on_install(vcl development)
kpl_strip_debug_on_install(kpl development)

install(TARGETS test_support EXPORT kplTestingTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT testing EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tests/support/ DESTINATION ${KPL_INSTALL_INCLUDEDIR}/testing
        COMPONENT testing EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.h")
install(EXPORT kplTestingTargets NAMESPACE kpl:: DESTINATION ${KPL_PACKAGE_DIR}
        COMPONENT testing EXCLUDE_FROM_ALL)
kpl_strip_debug_on_install(test_support testing EXCLUDE_FROM_ALL)

# The emulator's programs are Windows executables run by Wine from the host's script, so they
# are data to the host: they go beside the script, which finds them there.
install(TARGETS kpltaskbar kpltaskbarctl kpldrive kplTaskbarList emulator_dwmapi emulator_shell32
        RUNTIME DESTINATION ${KPL_EMULATOR_DIR} COMPONENT emulator EXCLUDE_FROM_ALL)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/emulator/emulator.sh ${PROJECT_SOURCE_DIR}/emulator/wine-prefix.sh DESTINATION ${KPL_EMULATOR_DIR}
        COMPONENT emulator EXCLUDE_FROM_ALL)
# The private X server emulator.sh starts where there is no display, and its settings.
install(FILES ${PROJECT_SOURCE_DIR}/scripts/xvfb.sh ${PROJECT_SOURCE_DIR}/scripts/xresources
        DESTINATION ${KPL_EMULATOR_DIR} COMPONENT emulator EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.reg ${PROJECT_SOURCE_DIR}/emulator/README.md
        DESTINATION ${KPL_EMULATOR_DIR} COMPONENT emulator EXCLUDE_FROM_ALL)
