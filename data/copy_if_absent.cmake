# cmake -DSOURCE=... -DTARGET=... -P copy_if_absent.cmake
# Never replaces an existing file: the device database holds the user's edits.
if(EXISTS ${TARGET})
  return()
endif()
get_filename_component(folder ${TARGET} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE} ${TARGET}.partial)
file(RENAME ${TARGET}.partial ${TARGET})
message(STATUS "Device database placed at ${TARGET}")
