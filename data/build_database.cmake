# cmake -DSQLITE3=... -DSQL=devices.sql -DOUTPUT=REZO.mdb -P build_database.cmake
# Builds into a temporary file and renames it, so a failed run leaves no half file.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
set(partial ${OUTPUT}.partial)
file(REMOVE ${partial})
execute_process(COMMAND ${SQLITE3} -bail ${partial}
                INPUT_FILE ${SQL}
                RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE ${partial})
  message(FATAL_ERROR "sqlite3 failed on ${SQL}: ${errors}")
endif()
file(RENAME ${partial} ${OUTPUT})
