# Refreshes a copy of each translation from the sources, as the target
# update_translations does, and fails when a text lacks its translation or
# the stored file is not what the refresh gives.
foreach(ts IN LISTS TS_FILES)
    get_filename_component(name ${ts} NAME)
    set(copy ${WORK_DIR}/${name})
    file(COPY_FILE ${ts} ${copy})
    execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${SOURCE_DIR} -ts ${copy}
                    RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}")
    endif()
    file(READ ${copy} refreshed)
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" missing
           "${refreshed}")
    if(missing)
        string(REPLACE ";" "\n" missing "${missing}")
        message(FATAL_ERROR "texts without a translation in ${name}:\n${missing}")
    endif()
    file(READ ${ts} stored)
    if(NOT stored STREQUAL refreshed)
        message(FATAL_ERROR "${name} is out of date: build the target update_translations")
    endif()
endforeach()
