# The Windows download: the "package" target of the Windows build tree makes
# Plenoro-<version>-win64.zip holding Plenoro.exe, README.txt and LICENSE.txt, with no folder
# around them: Explorer's "Extract All" already makes a folder named as the zip. The texts get
# Windows line ends and the .txt that every Windows opens in Notepad.

foreach(text README.md LICENSE)
    get_filename_component(name ${text} NAME_WE)
    configure_file(${PROJECT_SOURCE_DIR}/${text} ${PROJECT_BINARY_DIR}/package/${name}.txt
                   @ONLY NEWLINE_STYLE CRLF)
endforeach()

install(TARGETS Plenoro RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/package/README.txt ${PROJECT_BINARY_DIR}/package/LICENSE.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Plenoro)
set(CPACK_PACKAGE_VENDOR "The Plenoro authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(PLENORO_PACKAGE_NAME Plenoro-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${PLENORO_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PLENORO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-time.cmake)
include(CPack)

# The web page, plenoro.html, made by a WebAssembly build tree of its own inside this one (it
# takes another compiler) whenever this tree is built; the zip carries it beside the programs,
# and a double-click opens it in the browser.
set(web_tree ${PROJECT_BINARY_DIR}/web-page)
add_custom_command(OUTPUT ${web_tree}/CMakeCache.txt
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${web_tree} -G ${CMAKE_GENERATOR}
            -DCMAKE_BUILD_TYPE=Release -DPLENORO_BUILD_TESTS=OFF
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/wasm32-wasi.cmake
    COMMENT "Configuring the web page's WebAssembly tree" VERBATIM)
add_custom_target(plenoro_web_page ALL
    COMMAND ${CMAKE_COMMAND} --build ${web_tree} --target plenoro_page
    DEPENDS ${web_tree}/CMakeCache.txt BYPRODUCTS ${web_tree}/web/plenoro.html VERBATIM)
install(FILES ${web_tree}/web/plenoro.html DESTINATION .)
