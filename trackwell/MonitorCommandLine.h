#pragma once
// The monitor's command line and its job hand-over record, read as the
// starters write them. The line holds up to nine double quotes; the fields
// between them name the printer, the job (or a view switch "/s", "/c" ...),
// the port and the printing application's window. An unquoted line is all
// printer name.
#include <string>

#include "UiTypes.h"

struct MonitorCommandLine {
  std::u16string strPrinterName;
  std::u16string strSecond;      // leading white space removed
  std::u16string strThird;
  std::u16string strPort;
  std::u16string strApplicationWindow;  // the text after the port's closing quote
  bool fBlank = false;           // empty or only blanks: nothing else is read
  bool fSwitchMode = false;      // a "/" at index 0, 1 or 2 of the second field
  int iTabKind = 0;              // switch mode: 1 "/s" (and any other), 2 "/t", 3 "/a", 4 "/c", 5 "/r"
  std::u16string strDocumentName;  // job mode
  std::u16string strJobKey;        // job mode

  static MonitorCommandLine Parse(const std::u16string& krstrLine);
  // Text 507 and the names' parts after their last backslash: "<507><queue>"
  // or "<507><queue>-<port>".
  std::u16string ClassName(const std::u16string& krstrPrefix) const;
  // The printer name, or "<printer>-<port>" with a port.
  std::u16string Identity() const;
};

// The hand-over record: two fields of 1024 UTF-16 units (job ID key, then
// document name), NUL-terminated; 4096 bytes.
struct JobHandOver {
  static constexpr size_t kcchField = 1024;
  static constexpr size_t kcbRecord = 4096;
  WCHAR szJobKey[kcchField];
  WCHAR szDocumentName[kcchField];

  // Each text cut to 1023 units.
  void Fill(const std::u16string& krstrJobKey, const std::u16string& krstrDocumentName);
  // Reads a received record, never beyond cbData: at most 1024 units per
  // field, a field without NUL ends at its last unit; a record too short
  // for a field gives it empty. False for no data.
  static bool Read(const void* pvData, size_t cbData, std::u16string& rstrJobKey, std::u16string& rstrDocumentName);
};
static_assert(sizeof(JobHandOver) == JobHandOver::kcbRecord, "hand-over record layout");

// Empty or nothing but U+0020.
bool IsBlankText(const std::u16string& krstr);

// A line typed at a shell has lost the quotes the usage shows: without a
// quote, a last word "/s", "/t", "/a", "/c" or "/r" is the view switch
// after the printer's name ("Office /s" is the printer Office on its status
// page), given back as the starters write it; any other line is unchanged.
std::u16string QuotedShellLine(const std::u16string& krstrLine);
