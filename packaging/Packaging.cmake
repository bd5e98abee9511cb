# The Debian package, made by CPack from this build (`cpack -G DEB`, or
# scripts/make-deb.sh): what `cmake --install` puts under /usr, with the
# changelog and copyright Debian asks for, the dependencies dpkg-shlibdeps
# finds and the Qt translations, and the description of the AppStream data.
include(GNUInstallDirs)

set(PINBOX_DEB_MAINTAINER "Pinbox developers <pinbox@example.org>"
    CACHE STRING "Maintainer of the Debian package, as Name <address>")
# No licence is chosen yet; a packager who has one names it here (a DEP-5
# short name such as GPL-3+).
set(PINBOX_LICENSE "unknown" CACHE STRING "Licence of the package's copyright file (DEP-5)")
if(PINBOX_LICENSE STREQUAL "unknown")
    set(PINBOX_LICENSE_TEXT " The developers have not named a licence for Pinbox yet.")
else()
    set(PINBOX_LICENSE_TEXT " On Debian systems the full text is in /usr/share/common-licenses.")
endif()
set(PINBOX_DEB_VERSION "${PROJECT_VERSION}")
# The date of the release in the AppStream data dates the changelog.
set(metainfo ${PROJECT_SOURCE_DIR}/src/res/org.example.pinbox.metainfo.xml.in)
file(READ ${metainfo} metainfo_text)
string(REGEX MATCH "<release [^>]*date=\"([0-9]+)-([0-9]+-[0-9]+)\"" _ "${metainfo_text}")
set(PINBOX_COPYRIGHT_YEARS ${CMAKE_MATCH_1})
set(release_day "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}")
# The day of the release, not of the build, so that builds agree.
execute_process(COMMAND date -u -R -d "${release_day}" OUTPUT_VARIABLE PINBOX_DEB_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(doc ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${doc}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${doc}/copyright @ONLY)
add_custom_command(OUTPUT ${doc}/changelog.gz
    COMMAND ${PINBOX_GZIP} -9n -c ${doc}/changelog > ${doc}/changelog.gz
    DEPENDS ${doc}/changelog COMMENT "Compressing the changelog" VERBATIM)
add_custom_target(pinbox_changelog ALL DEPENDS ${doc}/changelog.gz)
install(FILES ${doc}/changelog.gz ${doc}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pinbox)

# The synopsis is the AppStream summary; the long description its
# paragraphs, wrapped to 72 columns (CPack puts the blank before each line).
string(REGEX MATCH "<summary>([^<]*)</summary>" _ "${metainfo_text}")
set(summary "${CMAKE_MATCH_1}")
# A ";" of the text would split the lists below.
string(REPLACE ";" "@SEMICOLON@" metainfo_text "${metainfo_text}")
string(REGEX MATCH "<description>(.*)</description>" _ "${metainfo_text}")
string(REGEX MATCHALL "<p>[^<]*</p>" paragraphs "${CMAKE_MATCH_1}")
set(description "")
foreach(paragraph IN LISTS paragraphs)
    string(REGEX REPLACE "</?p>" "" paragraph "${paragraph}")
    string(REGEX REPLACE "[ \t\r\n]+" ";" words "${paragraph}")
    list(FILTER words EXCLUDE REGEX "^$")
    if(NOT description STREQUAL "")
        string(APPEND description "\n\n")
    endif()
    set(line "")
    foreach(word IN LISTS words)
        string(REPLACE "@SEMICOLON@" ";" word "${word}")
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER 72)
            string(APPEND description "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    string(APPEND description "${line}")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinbox)
set(CPACK_PACKAGE_VERSION "${PINBOX_DEB_VERSION}")
set(CPACK_PACKAGE_VENDOR "${PINBOX_COMPANY}")
set(CPACK_PACKAGE_CONTACT "${PINBOX_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${summary}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PINBOX_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PINBOX_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the buttons of its dialogs) in the user's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
