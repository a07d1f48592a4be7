# The Debian package, plenoro_<version>_<arch>.deb in this tree: its "deb" target packs
# plenoro-chart, its manual page and completion from this native tree with the web page of a
# WebAssembly tree and Plenoro.exe of a Windows tree (tools/make-deb). The other trees are the
# checkout's build/wasm and build/windows unless named; scripts/make-deb.sh builds all three.
set(PLENORO_WEB_TREE ${PROJECT_SOURCE_DIR}/build/wasm CACHE PATH
    "The WebAssembly build tree whose page the Debian package carries")
set(PLENORO_WINDOWS_TREE ${PROJECT_SOURCE_DIR}/build/windows CACHE PATH
    "The Windows build tree whose Plenoro.exe the Debian package carries")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE PLENORO_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
    set(PLENORO_DEB_ARCH amd64)
endif()
set(PLENORO_DEB ${PROJECT_BINARY_DIR}/plenoro_${PROJECT_VERSION}_${PLENORO_DEB_ARCH}.deb)
add_custom_target(deb
    COMMAND ${PROJECT_SOURCE_DIR}/tools/make-deb ${PROJECT_VERSION} ${PROJECT_BINARY_DIR}
            ${PLENORO_WEB_TREE} ${PLENORO_WINDOWS_TREE} ${PLENORO_DEB}
    DEPENDS plenoro-chart plenoro-chart-conventions
    COMMENT "Making the Debian package ${PLENORO_DEB}" VERBATIM)
