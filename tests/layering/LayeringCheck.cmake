# Fails when a file of a layer includes a header of a layer above it, or a
# pane one of another pane: the core (model, duplicates, links, platform,
# diag, browser, stores, formats) includes no Qt and nothing of the window;
# the link check on Qt Network nothing of Qt's GUI or of the window; the
# framework nothing of the document or above; the document no item model,
# pane or window; the item models no pane or window; a pane (folders, list,
# detail) no other pane and no window.
#   cmake -DSOURCE_DIR=<src> -P LayeringCheck.cmake

set(panes "folders/" "list/" "detail/")
set(above_qtmodel ${panes} "window/" "res/")
set(above_document "qtmodel/" ${above_qtmodel})
set(above_framework "document/" ${above_document})
set(above_core "<Q" "\"Q" "framework/" ${above_framework})
set(beside_folders "list/" "detail/" "window/")
set(beside_list "folders/" "detail/" "window/")
set(beside_detail "folders/" "list/" "window/")
set(above_linkcheck "<QtGui" "<QtWidgets" "<QWidget" "<QApplication" "<QGuiApplication"
    "framework/" ${above_framework})
set(layers
    "links:above_core" "linkcheck:above_linkcheck"
    "model:above_core" "duplicates:above_core" "platform:above_core" "diag:above_core"
    "browser:above_core" "formats:above_core" "stores:above_core"
    "framework:above_framework" "document:above_document" "qtmodel:above_qtmodel"
    "folders:beside_folders" "list:beside_list" "detail:beside_detail")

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
                # Quoted project headers: "window/..." and the like.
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
