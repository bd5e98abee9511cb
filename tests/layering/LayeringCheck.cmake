# Fails when a file of a layer includes a header of a layer above it: the core
# (model, duplicates, links, platform, diag, browser, stores, formats) includes
# no Qt and nothing of the window; the link check on Qt Network nothing of
# Qt's GUI or of the window; the framework nothing of the item models or the
# application; the item
# models nothing of the application.
#   cmake -DSOURCE_DIR=<src> -P LayeringCheck.cmake

set(above_core "<Q" "\"Q" "framework/" "qtmodel/" "app/" "folders/" "list/" "res/")
set(above_linkcheck "<QtGui" "<QtWidgets" "<QWidget" "<QApplication" "<QGuiApplication"
    "framework/" "qtmodel/" "app/" "folders/" "list/" "res/")
set(above_framework "qtmodel/" "app/" "folders/" "list/" "res/")
set(above_qtmodel "app/" "folders/" "list/" "res/")
set(layers
    "links:above_core" "linkcheck:above_linkcheck"
    "model:above_core" "duplicates:above_core" "platform:above_core" "diag:above_core" "browser:above_core"
    "formats:above_core" "stores:above_core"
    "framework:above_framework" "qtmodel:above_qtmodel")

set(offences "")
foreach(layer IN LISTS layers)
    string(REPLACE ":" ";" pair "${layer}")
    list(GET pair 0 dir)
    list(GET pair 1 forbidden)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
            foreach(prefix IN LISTS ${forbidden})
                string(LENGTH "${prefix}" length)
                string(SUBSTRING "${target}" 0 ${length} start)
                if(start STREQUAL prefix)
                    list(APPEND offences "${file}: ${line}")
                endif()
                # Quoted project headers: "app/..." and the like.
                string(SUBSTRING "${target}" 1 ${length} quoted)
                if(quoted STREQUAL prefix AND NOT prefix MATCHES "^[<\"]")
                    list(APPEND offences "${file}: ${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(offences)
    list(REMOVE_DUPLICATES offences)
    list(JOIN offences "\n  " text)
    message(FATAL_ERROR "Includes from a layer above:\n  ${text}")
endif()
message(STATUS "Layering holds in ${SOURCE_DIR}")
