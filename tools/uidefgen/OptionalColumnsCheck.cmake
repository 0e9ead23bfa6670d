# Runs uidefgen on copies of the definition tables: an optional column may
# be left out at a row's end, but not put before a required one, and a row
# may not have more cells than its header; a tree-view list takes no
# option with a string request.
#   cmake -DUIDEFGEN=... -DFEATURES=... -DVALUES=... -DTABLES=... -DWORK=... -P OptionalColumnsCheck.cmake
# One case: the named table (and optionally a second one) replaced by the
# given text. An accepted case's output holds expect_message; a refused
# case's error names it.
function(run_table_case name table text expect_ok expect_message)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(COPY ${TABLES}/ DESTINATION ${dir})
  file(WRITE ${dir}/${table} "${text}")
  if(ARGC GREATER 6)
    file(WRITE ${dir}/${ARGV5} "${ARGV6}")
  endif()
  execute_process(COMMAND ${UIDEFGEN} ${dir}/out.inc ${FEATURES} ${VALUES} ${dir}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect_ok)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${name}: failed: ${err}")
    endif()
    file(READ ${dir}/out.inc generated)
    string(FIND "${generated}" "${expect_message}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the record lacks ${expect_message}")
    endif()
    return()
  endif()
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: accepted")
  endif()
  string(FIND "${err}" "${expect_message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: unexpected message: ${err}")
  endif()
endfunction()

file(READ ${TABLES}/Options.tsv original)
string(REPLACE "\tposition\trequest?" "\trequest?\tposition" misplaced "${original}")
string(REPLACE "opt_grayscale\t5971\t4983\t0\t0\t0\t0\n" "opt_grayscale\t5971\t4983\t0\t0\t0\t0\t23\t9\n"
       overlong "${original}")
string(REPLACE "opt_grayscale\t5971\t4983\t0\t0\t0\t0\n" "opt_grayscale\t5971\t4983\t0\t0\t0\t0\tx\n"
       notanumber "${original}")
run_table_case(as_is Options.tsv "${original}" TRUE "")
run_table_case(misplaced Options.tsv "${misplaced}" FALSE "a required column after an optional one")
run_table_case(overlong Options.tsv "${overlong}" FALSE "a row of 9 cells where the header has 8")
run_table_case(notanumber Options.tsv "${notanumber}" FALSE "Options: not a number: x")
# A tree-view list has no place for a string request.
file(READ ${TABLES}/TreeViewItems.tsv items)
string(REPLACE "\ttvo_on tvo_off\t" "\topt_color tvo_off\t" requesting_items "${items}")
run_table_case(treeview Options.tsv "${original}" FALSE "has a string request" TreeViewItems.tsv "${requesting_items}")
# Dialogs joined to modes by their own rows: the mode must exist, and a
# dialog already in a mode's row is not joined twice.
file(READ ${TABLES}/DialogModes.tsv dialog_modes)
run_table_case(unknown_mode DialogModes.tsv "${dialog_modes}db_bw_sync_282\tX9\n" FALSE "no mode named X9")
run_table_case(twice DialogModes.tsv "${dialog_modes}db_bw_sync_282\tM1\n" FALSE "is already a dialog of M1")
run_table_case(no_dialog DialogModes.tsv "${dialog_modes}db_nowhere\tM1\n" FALSE "Containers: no row named db_nowhere")
# A picture's extra id: optional, a number that fits a command's low word.
file(READ ${TABLES}/ImageControls.tsv images)
set(preview_row "img_cp_preview_371\t29\tcolor-adjustment-set\t100\t120\t90\t0\t-\t0\t0\t0\t0\t0\t0\t0\t4945")
string(REPLACE "${preview_row}\n" "${preview_row}\t2000\n" extra_ok "${images}")
string(REPLACE "${preview_row}\n" "img_cp_preview_371\t29\tcolor-adjustment-set\t100\t120\t90\t0\t-\t0\t0\t0\t0\t0\t0\t0\t\t7\n"
       extra_without_tip "${images}")
string(REPLACE "${preview_row}\n" "${preview_row}\t65536\n" extra_too_big "${images}")
string(REPLACE "${preview_row}\n" "${preview_row}\t-3\n" extra_negative "${images}")
string(REPLACE "${preview_row}\n" "${preview_row}\t7x\n" extra_not_a_number "${images}")
string(REPLACE "${preview_row}\n" "${preview_row}\t7\t8\t9\n" extra_overlong "${images}")
run_table_case(extra_as_is ImageControls.tsv "${images}" TRUE "4945u, 0, 0, 0, 0, 0, 0, 0, nullptr, 0u}")
run_table_case(extra_ok ImageControls.tsv "${extra_ok}" TRUE "4945u, 0, 0, 0, 0, 0, 0, 0, nullptr, 2000u}")
run_table_case(extra_without_tip ImageControls.tsv "${extra_without_tip}" TRUE " 0u, 0, 0, 0, 0, 0, 0, 0, nullptr, 7u}")
run_table_case(extra_too_big ImageControls.tsv "${extra_too_big}" FALSE "img_cp_preview_371: an extra id past the command ids")
run_table_case(extra_negative ImageControls.tsv "${extra_negative}" FALSE "img_cp_preview_371: an extra id past the command ids")
run_table_case(extra_not_a_number ImageControls.tsv "${extra_not_a_number}" FALSE "ImageControls: not a number: 7x")
run_table_case(extra_overlong ImageControls.tsv "${extra_overlong}" FALSE "a row of 19 cells where the header has 18")
# Lists not bound to an option feature: the source and count features and
# an empty-selection flag of 0 or 1.
file(READ ${TABLES}/NonDataModelListControls.tsv lists)
set(selection_row "ctl_pw_selection_data_404\t24\tjob-print-with-saved-jobs\tkvnd-priv-print-with-selected-job-count\t1")
string(REPLACE "${selection_row}\n" "ctl_pw_selection_data_404\t24\tjob-print-with-saved-jobs\tkvnd-priv-print-with-selected-job-count\t2\n"
       list_flag "${lists}")
string(REPLACE "${selection_row}\n" "ctl_pw_selection_data_404\t2\tjob-print-with-saved-jobs\tkvnd-priv-print-with-selected-job-count\t1\n"
       list_kind "${lists}")
run_table_case(list_as_is NonDataModelListControls.tsv "${lists}" TRUE "kNonDataModelList_ctl_pw_selection_data_404 = {UIFeatureReference{636}, UIFeatureReference{2158}, 1}")
run_table_case(list_flag NonDataModelListControls.tsv "${list_flag}" FALSE "an empty-selection flag that is not 0 or 1: 2")
run_table_case(list_kind NonDataModelListControls.tsv "${list_kind}" FALSE "has a kind the table does not describe: 2")
file(REMOVE_RECURSE ${WORK})
