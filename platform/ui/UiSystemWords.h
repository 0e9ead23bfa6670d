#pragma once
// The words the system itself gives its own dialogs, boxes and menus (a
// property sheet's OK, Cancel and Apply, the choosers and file dialogs, a
// window's system menu) in the user's UI language as GetUserDefaultUILanguage
// answers it: English for a language without words of its own here.
#include <string>

#include "PlatformUiExport.h"

namespace uidialogs {

enum class SystemWord {
  Ok,
  Cancel,
  Apply,
  // The font and colour choosers.
  FontTitle,
  FontFaceLabel,
  FontSizeLabel,
  FontBold,
  FontItalic,
  ColorTitle,
  ColorRedLabel,
  ColorGreenLabel,
  ColorBlueLabel,
  // The open and save dialogs; "%1" in a message stands for the path.
  OpenTitle,
  SaveAsTitle,
  LookInLabel,
  SaveInLabel,
  FileNameLabel,
  FilesOfTypeLabel,
  SaveAsTypeLabel,
  OpenButton,
  SaveButton,
  FolderMissing,
  FileNotFound,
  ReplacePrompt,
  // A message box given no caption.
  ErrorCaption,
  // A window's system menu.
  MenuRestore,
  MenuMove,
  MenuSize,
  MenuMinimize,
  MenuMaximize,
  MenuClose,
  // The core driver's sheet frames; "%1" stands for the printer's name.
  PrintingPreferences,
  PrinterProperties,
  UnnamedPrinter,
  Count
};

PLATUI_API const char16_t* SystemWordText(SystemWord eWord);

// The word with its first "%1" replaced by krstrName (the name itself is
// taken as it is, whatever it holds).
PLATUI_API std::u16string SystemWordWith(SystemWord eWord, const std::u16string& krstrName);

// The widths the system's own dialogs lay out in dialog units: a language
// with longer words lays out wider buttons and label columns, as its own
// resources do.
struct SystemDialogWidths {
  long lFrameButton;  // a property sheet's OK, Cancel, Apply
  long lFontLabel;    // the font chooser's labels, before its boxes
  long lColorLabel;   // the colour chooser's labels
  long lFileLabel;    // the file dialogs' labels
};
PLATUI_API const SystemDialogWidths& SystemWidths();

PLATUI_API long SystemButtonWidth();

}  // namespace uidialogs
