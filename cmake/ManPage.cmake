# Manual pages are installed compressed, as Debian's policy and man expect:
# gzip -9n, so that the bytes do not depend on the time of the build.
find_program(PINBOX_GZIP gzip REQUIRED)
include(GNUInstallDirs)

# Fills in @VAR@ of the page `name` in the current source folder, leaves the
# page in the current build folder (where the tests read it) and installs it
# compressed in section 1.
function(pinbox_install_man_page name)
    configure_file(${name} ${name} @ONLY)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${PINBOX_GZIP} -9n -c ${page} > ${page}.gz
        DEPENDS ${page} ${CMAKE_CURRENT_SOURCE_DIR}/${name}
        COMMENT "Compressing the manual page ${name}" VERBATIM)
    string(MAKE_C_IDENTIFIER "man_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
