# Cross-build for 64-bit Windows with Debian's clang, on the same MinGW-w64 platform as
# mingw-w64-x86_64.cmake: its headers, its import libraries, GCC's libstdc++ and runtime, and
# binutils' resource compiler; LLVM's linker. Debian's clang does not find the MinGW GCC by itself
# (its folder is named "12-posix", no plain version), so its folders are asked of that GCC.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${MINGW_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${MINGW_PREFIX})

execute_process(COMMAND ${MINGW_PREFIX}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(gcc_dir ${libgcc} DIRECTORY)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${gcc_dir}/include/c++ ${gcc_dir}/include/c++/${MINGW_PREFIX} ${gcc_dir}/include/c++/backward)
# The posix thread model's libstdc++ needs winpthreads, which GCC's driver adds by itself.
# LLVM's linker: binutils' warns of every type name that clang and GCC's libstdc++ both define
# in sections of different sizes, though either copy serves.
set(kpl_link_flags "-L${gcc_dir} -pthread -fuse-ld=lld")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT} ${kpl_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${kpl_link_flags})
