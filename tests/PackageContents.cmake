# Makes the Debian package of the build with CPack and checks its control
# fields, that it holds exactly the files expected (and nothing outside
# /usr), and, when lintian is given, that lintian finds no error or warning.
#   cmake -DCPACK=... -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -DSUMMARY=...
#         "-DFILES=usr/bin/pinbox;..." [-DLINTIAN=...] -P PackageContents.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages "${WORK_DIR}/pinbox_*.deb")
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made no package (${result}):\n${output}")
endif()

function(field name out)
    execute_process(COMMAND dpkg-deb --field "${packages}" ${name} OUTPUT_VARIABLE value
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(problems "")
foreach(check IN ITEMS "Package=pinbox" "Version=${VERSION}" "Section=utils"
                       "Priority=optional" "Architecture=amd64")
    string(REPLACE "=" ";" pair "${check}")
    list(GET pair 0 name)
    list(GET pair 1 expected)
    field(${name} value)
    if(NOT value STREQUAL expected)
        list(APPEND problems "${name} is '${value}', not '${expected}'")
    endif()
endforeach()
field(Maintainer maintainer)
if(NOT maintainer MATCHES "^[^<]+ <[^@> ]+@[^> ]+>$")
    list(APPEND problems "Maintainer '${maintainer}' is not Name <address>")
endif()
field(Description description)
string(REGEX REPLACE "\n.*" "" synopsis "${description}")
if(NOT synopsis STREQUAL SUMMARY OR NOT description MATCHES "\n [^\n]+")
    list(APPEND problems "Description does not have the AppStream summary and a long text:\n${description}")
endif()
# dpkg-shlibdeps found the libraries the programs link; Qt's translations
# are named by hand.
field(Depends depends)
foreach(dependency IN ITEMS qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libxml2
                            liblz4-1 libstdc++6 libc6)
    # Each item of the list, with or without a version after it.
    string(REGEX REPLACE " \\([^)]*\\)" "" names ", ${depends},")
    string(FIND "${names}" ", ${dependency}," at)
    if(at EQUAL -1)
        list(APPEND problems "Depends lacks ${dependency}: ${depends}")
    endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents "${packages}" OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\./[^\n]*[^/\n]\n" entries "${listing}")
set(found "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\\./|\n$" "" path "${entry}")
    if(NOT listing MATCHES "root/root[^\n]*\\./${path}\n")
        list(APPEND problems "not owned by root: ${path}")
    endif()
    list(APPEND found "${path}")
endforeach()
list(SORT found)
set(expected ${FILES})
list(SORT expected)
if(NOT found STREQUAL expected)
    list(APPEND problems "files are:\n  ${found}\nnot:\n  ${expected}")
endif()

if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --fail-on error,warning "${packages}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        list(APPEND problems "lintian:\n${output}")
    endif()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "The package holds ${FILES}")
