# Runs uidefgen on copies of the definition tables: an optional column may
# be left out at a row's end, but not put before a required one, and a row
# may not have more cells than its header; a tree-view list takes no
# option with a string request.
#   cmake -DUIDEFGEN=... -DFEATURES=... -DVALUES=... -DTABLES=... -DWORK=... -P OptionalColumnsCheck.cmake
function(run_case name options_text expect_ok expect_message)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(COPY ${TABLES}/ DESTINATION ${dir})
  file(WRITE ${dir}/Options.tsv "${options_text}")
  if(ARGC GREATER 4)
    file(WRITE ${dir}/TreeViewItems.tsv "${ARGV4}")
  endif()
  execute_process(COMMAND ${UIDEFGEN} ${dir}/out.inc ${FEATURES} ${VALUES} ${dir}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: failed: ${err}")
  endif()
  if(NOT expect_ok)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${name}: accepted")
    endif()
    string(FIND "${err}" "${expect_message}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: unexpected message: ${err}")
    endif()
  endif()
endfunction()

file(READ ${TABLES}/Options.tsv original)
string(REPLACE "\tposition\trequest?" "\trequest?\tposition" misplaced "${original}")
string(REPLACE "opt_grayscale\t5971\tBlack and white\t0\t0\t0\t0\n" "opt_grayscale\t5971\tBlack and white\t0\t0\t0\t0\t23\t9\n"
       overlong "${original}")
string(REPLACE "opt_grayscale\t5971\tBlack and white\t0\t0\t0\t0\n" "opt_grayscale\t5971\tBlack and white\t0\t0\t0\t0\tx\n"
       notanumber "${original}")
run_case(as_is "${original}" TRUE "")
run_case(misplaced "${misplaced}" FALSE "a required column after an optional one")
run_case(overlong "${overlong}" FALSE "a row of 9 cells where the header has 8")
run_case(notanumber "${notanumber}" FALSE "Options: not a number: x")
# A tree-view list has no place for a string request.
file(READ ${TABLES}/TreeViewItems.tsv items)
string(REPLACE "\ttvo_on tvo_off\t" "\topt_color tvo_off\t" requesting_items "${items}")
run_case(treeview "${original}" FALSE "has a string request" "${requesting_items}")
# Dialogs joined to modes by their own rows: the mode must exist, and a
# dialog already in a mode's row is not joined twice.
file(READ ${TABLES}/DialogModes.tsv dialog_modes)
function(run_modes_case name text expect_message)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(COPY ${TABLES}/ DESTINATION ${dir})
  file(WRITE ${dir}/DialogModes.tsv "${text}")
  execute_process(COMMAND ${UIDEFGEN} ${dir}/out.inc ${FEATURES} ${VALUES} ${dir}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: accepted")
  endif()
  string(FIND "${err}" "${expect_message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: unexpected message: ${err}")
  endif()
endfunction()
run_modes_case(unknown_mode "${dialog_modes}db_bw_sync_282\tX9\n" "no mode named X9")
run_modes_case(twice "${dialog_modes}db_bw_sync_282\tM1\n" "is already a dialog of M1")
run_modes_case(no_dialog "${dialog_modes}db_nowhere\tM1\n" "Containers: no row named db_nowhere")
file(REMOVE_RECURSE ${WORK})
