# Installs the build tree into a fresh prefix, checks that every file the project installs is there,
# and runs the installed plomvar:
#   cmake -DBUILD=DIR -DPREFIX=DIR -DPROGRAMS=NAMES [-DSUFFIX=.exe] [-DEMULATOR=COMMAND] -P this
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" OUTPUT_QUIET
                COMMAND_ERROR_IS_FATAL ANY)
foreach(program IN LISTS PROGRAMS)
  foreach(file bin/${program}${SUFFIX} share/man/man1/${program}.1)
    if(NOT EXISTS "${PREFIX}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
endforeach()
execute_process(COMMAND ${EMULATOR} "${PREFIX}/bin/plomvar${SUFFIX}" INPUT_FILE "${CMAKE_CURRENT_LIST_DIR}/ten.txt"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status STREQUAL "0" OR NOT out STREQUAL "n=ultima cifra= 8 nr  div  or mod = 9")
  message(FATAL_ERROR "installed plomvar ended with status ${status}, wrote '${out}' "
                      "and on standard error '${err}'")
endif()
