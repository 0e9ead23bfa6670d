# Splits the prompts' dialog file into one dialog resource per id and gives
# DLGPLUG_DIALOG_RESOURCES, the RESOURCES triples of ordan_attach_version_block.
set(prompt_dialog_source ${CMAKE_CURRENT_LIST_DIR}/PrintTimePrompts.dlg)
set(prompt_dialog_folder ${CMAKE_CURRENT_BINARY_DIR}/generated/dlgplug_dialogs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${prompt_dialog_source})
file(STRINGS ${prompt_dialog_source} prompt_dialog_lines ENCODING UTF-8)
set(DLGPLUG_DIALOG_RESOURCES)
set(prompt_dialog_id)
set(prompt_dialog_text)
macro(prompt_dialog_flush)
  if(prompt_dialog_id)
    set(prompt_dialog_file ${prompt_dialog_folder}/Dialog${prompt_dialog_id}.dlg)
    file(CONFIGURE OUTPUT ${prompt_dialog_file} CONTENT "${prompt_dialog_text}" @ONLY)
    list(APPEND DLGPLUG_DIALOG_RESOURCES "#5" "#${prompt_dialog_id}" ${prompt_dialog_file})
  endif()
endmacro()
foreach(line IN LISTS prompt_dialog_lines)
  if(line MATCHES "^RESOURCE\t([0-9]+)$")
    prompt_dialog_flush()
    set(prompt_dialog_id ${CMAKE_MATCH_1})
    set(prompt_dialog_text)
  elseif(prompt_dialog_id AND NOT line MATCHES "^#")
    string(APPEND prompt_dialog_text "${line}\n")
  endif()
endforeach()
prompt_dialog_flush()

# The prompts' pictures (bitmap resources): the padlock of the passcode and
# login prompts, the viewer warning's sign and the accounting user-id
# toggle's two faces.
list(APPEND DLGPLUG_DIALOG_RESOURCES
     "#2" "#106" ${CMAKE_CURRENT_LIST_DIR}/PromptPicture106.dib
     "#2" "#107" ${CMAKE_CURRENT_LIST_DIR}/PromptPicture107.dib
     "#2" "#113" ${CMAKE_CURRENT_LIST_DIR}/ToggleButton113.dib
     "#2" "#114" ${CMAKE_CURRENT_LIST_DIR}/ToggleButton114.dib)
