# Fails when a text of the window has no Simplified Chinese translation: the
# catalogue is brought up to date with the sources in a copy, which must then
# hold no unfinished entry.
# Arguments: -DLUPDATE=... -DINCLUDE=<src> -DSOURCES=<src/window> -DTS=<the catalogue>
# -DWORK=<a scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${TS}" NAME)
file(COPY "${TS}" DESTINATION "${WORK}")
execute_process(
    COMMAND "${LUPDATE}" -no-obsolete -locations none -I "${INCLUDE}" "${SOURCES}" -ts "${WORK}/${name}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${out}${err}")
endif()
file(READ "${WORK}/${name}" catalogue)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\">" unfinished "${catalogue}")
if(unfinished)
    string(REPLACE ";" "\n" unfinished "${unfinished}")
    message(FATAL_ERROR "untranslated texts in ${name}:\n${unfinished}")
endif()
