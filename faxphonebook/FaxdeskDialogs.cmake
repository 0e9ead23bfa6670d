# The files of faxdesk's dialog templates, one per id (FAXDESK_DIALOG_FILES,
# made by the faxdesk_dialogs target), and the RESOURCES triples of
# ordan_attach_version_block that carry them and the accelerators
# (FAXDESK_RESOURCES): for the program's folder and for fuzz/, read first.
set(FAXDESK_DIALOG_SOURCE ${CMAKE_SOURCE_DIR}/faxphonebook/resources/Faxdesk.dlg)
set(FAXDESK_DIALOG_FOLDER ${CMAKE_BINARY_DIR}/faxphonebook/generated/faxdesk_dialogs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FAXDESK_DIALOG_SOURCE})
file(STRINGS ${FAXDESK_DIALOG_SOURCE} faxdesk_dialog_heads REGEX "^RESOURCE\t")
set(FAXDESK_DIALOG_FILES)
set(FAXDESK_RESOURCES)
foreach(head IN LISTS faxdesk_dialog_heads)
  string(REGEX MATCHALL "[0-9]+" ids "${head}")
  foreach(id IN LISTS ids)
    list(APPEND FAXDESK_DIALOG_FILES ${FAXDESK_DIALOG_FOLDER}/Dialog${id}.res)
    list(APPEND FAXDESK_RESOURCES "#5" "#${id}" ${FAXDESK_DIALOG_FOLDER}/Dialog${id}.res)
  endforeach()
endforeach()
list(APPEND FAXDESK_RESOURCES "#9" "#151" ${CMAKE_SOURCE_DIR}/faxphonebook/resources/Faxdesk.acc)
