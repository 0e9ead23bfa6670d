# Build-time step: writes the right-to-left status page (resource 5110) from
# the left-to-right one (573). The copies differ only in direction: the html
# element's dir, the floats, borders, margins and alignments that follow the
# reading direction, and the script's RIGHT_TO_LEFT that opens the pop-ups
# to the other side. A rule that no longer matches fails the build, so the
# template cannot change under the rules unnoticed.
#   cmake -DSOURCE=<StatusPage573.htm> -DTARGET=<StatusPage5110.htm> -P MirrorStatusPage.cmake
cmake_minimum_required(VERSION 3.16)
file(READ "${SOURCE}" page)
# The rules hold semicolons, so each is one call, not a list entry.
function(mirror from to)
  string(FIND "${page}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "MirrorStatusPage: \"${from}\" is not in ${SOURCE}")
  endif()
  string(REPLACE "${from}" "${to}" mirrored "${page}")
  set(page "${mirrored}" PARENT_SCOPE)
endfunction()
mirror("<html dir=\"ltr\">" "<html dir=\"rtl\">")
mirror(".column { float: left; height: 64px; overflow: hidden; border-right: 1px solid #b8c4d4; }"
       ".column { float: right; height: 64px; overflow: hidden; border-left: 1px solid #b8c4d4; }")
mirror("#colTrays { border-right: 0; }" "#colTrays { border-left: 0; }")
mirror(".supply { float: left;" ".supply { float: right;")
mirror(".levelList { float: left;" ".levelList { float: right;")
mirror(".alertIcon { float: left; margin-right: 6px; }" ".alertIcon { float: right; margin-left: 6px; }")
mirror("#troubleshooting { margin: 10px; height: 24px; text-align: left; }"
       "#troubleshooting { margin: 10px; height: 24px; text-align: right; }")
mirror("var RIGHT_TO_LEFT = false;" "var RIGHT_TO_LEFT = true;")
file(WRITE "${TARGET}.tmp" "${page}")
file(RENAME "${TARGET}.tmp" "${TARGET}")
