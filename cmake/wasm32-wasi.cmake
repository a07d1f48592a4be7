# Build of the engine for WebAssembly (wasm32-wasi) with Debian's clang 19, its lld (wasm-ld),
# wasi-libc and libc++ for wasm32, all from Debian's packages: the web page's engine. Only the
# engine and the page's glue are built in this tree (no tests, no command line). The same
# floating-point rules as the other builds (-ffp-contract=off, no fast-math: the project's
# flags); without exceptions and stripped. Optimised for speed (-O2) rather than size (-Oz): a
# chart takes about a quarter less time; with link-time optimisation (-flto: the linker drops
# and inlines across the engine's files) and binaryen's wasm-opt -Oz afterwards (web/
# CMakeLists.txt), the page stays within its 200 KiB.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
# The engine's library holds LLVM 19 bitcode (link-time optimisation): clang 19's own archiver
# indexes it.
set(CMAKE_AR llvm-ar-19)
set(CMAKE_RANLIB llvm-ranlib-19)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# wasi-libc and libc++ live in /usr/include/wasm32-wasi and /usr/lib/wasm32-wasi, where clang
# looks for them under this sysroot.
set(CMAKE_SYSROOT /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_C_FLAGS_INIT "-fno-exceptions -flto")
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -flto")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags of the WebAssembly build")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags of the WebAssembly build")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-flto -Wl,--strip-all")
