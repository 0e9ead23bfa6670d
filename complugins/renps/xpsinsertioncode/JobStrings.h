#pragma once
// The one set of writers through which job strings (user, job, document,
// save, media and tray names, the application name, passcode text) reach PJL,
// PostScript and DSC output: whatever a string holds, it stays one value on
// one line and cannot end the string or the command it stands in. A
// character that the ANSI code page folds into one of the characters they
// guard against (a full-width quotation mark into '"') counts as that one.
#include "CXString.h"

class JobStrings {
 public:
  // The inside of a PostScript string literal: "\", "(" and ")" escaped with
  // a backslash, code units below 0x20 and 0x7F as three octal digits.
  static CXString ForPostScriptString(const CXString& krcsText);
  // A PJL quoted value or PJL comment text: CR, LF and every other control
  // code unit become blanks, '"' an apostrophe; cut to kcchMaxValue.
  static CXString ForPjl(const CXString& krcsText);
  // The text of one DSC comment line: control code units become blanks.
  static CXString ForDscComment(const CXString& krcsText);
  // One PJL or DSC comment line of a format with one "%s", the text written
  // as ForPjl writes it and cut further so that the line, without its line
  // end, holds at most kcchMaxLine characters (DSC's line limit; PJL lines
  // keep the same bound).
  static CXString QuotedLine(const char16_t* pszFormat, const CXString& krcsText);

  // The bound of a PJL value where a device gives none of its own, and of
  // one DSC comment line.
  static constexpr int kcchMaxValue = 255;
  static constexpr int kcchMaxLine = 255;
};
