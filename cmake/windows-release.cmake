# How the Windows tree builds its Release executables (every one of them: the program, the
# tests, any other tool): small, stripped and reproducible.
#
# - Small: every function and object in a section of its own, and the link keeps only those that
#   something reaches. (The linker keeps every unwind table, .pdata and .xdata, and they name
#   their functions: of an object file that the link takes, nearly every function stays. What
#   keeps a program small is which object files it takes: Plenoro.exe links the engine's layers up
#   to the chart alone, and code that the chart does not use lives in files of its own.)
# - Stripped: no symbol table and no debug sections in the executable.
# - Reproducible: the same sources give the same bytes whatever the folder and the time of the
#   build: no link time stamp in the PE header, the source and build folders written as "." and
#   "build" wherever the compiler would record a path, archives without dates, owners or modes
#   (scripts/check-reproducible.sh compares two builds).
# - The PE header names the oldest 64-bit Windows, version 5.2 (Windows XP x64 and Server 2003),
#   as the oldest system the programs run on: it has every function they import. (A program that
#   imports a newer function, such as GetTickCount64 from Vista, 6.0, must say so here.)

# CMake settles a tree's compiler when the tree is first configured: a tree made before the
# toolchain took the Win32 thread model's compiler would go on linking winpthread.
if(CMAKE_CXX_COMPILER MATCHES "-posix$")
    message(FATAL_ERROR "This build tree uses ${CMAKE_CXX_COMPILER}, the compiler of the POSIX "
            "thread model, where cmake/mingw-w64.cmake now names the Win32 one. Delete the tree "
            "(${CMAKE_BINARY_DIR}) and configure it again.")
endif()

set(_release $<CONFIG:Release>)
add_compile_options(
    "$<${_release}:-ffunction-sections;-fdata-sections>"
    "$<${_release}:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>"
    # After the source folder: the build folder may lie inside it, and the later option wins.
    "$<${_release}:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
add_link_options(
    "$<${_release}:-s;-Wl,--gc-sections;-Wl,--no-insert-timestamp>"
    "$<${_release}:-Wl,--major-subsystem-version,5,--minor-subsystem-version,2>"
    "$<${_release}:-Wl,--major-os-version,5,--minor-os-version,2>")
unset(_release)

foreach(language C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()
