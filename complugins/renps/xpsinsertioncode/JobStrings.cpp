#include "JobStrings.h"

#include <algorithm>
#include <vector>

namespace {

bool IsJobStringControl(WCHAR ch) { return ch < 0x20 || ch == 0x7F; }

// The first cch units, one fewer where the cut would part a surrogate pair.
CXString LeftWhole(const CXString& krcs, int cch) {
  if (cch >= krcs.GetLength()) return krcs;
  if (cch > 0 && krcs[cch - 1] >= 0xD800 && krcs[cch - 1] <= 0xDBFF) --cch;
  return krcs.Left(cch);
}

// The one byte a unit beyond ASCII becomes in the ANSI code page when that
// conversion folds it into an ASCII character (a full-width quotation mark
// becomes '"'); 0 when it does not. Such a byte must be treated like the
// ASCII character itself.
char AsciiFoldOf(WCHAR ch) {
  if (ch < 0x80) return 0;
  const WCHAR aszOne[] = {ch, 0};
  const std::vector<char> kvBytes = CXString(aszOne).GetAsMultiByte(0);
  if (kvBytes.size() != 2) return 0;
  const unsigned char kb = static_cast<unsigned char>(kvBytes[0]);
  return kb < 0x80 && kb != '?' ? static_cast<char>(kb) : 0;
}

// The unit as the writers see it: its ASCII fold when it has one.
WCHAR Effective(WCHAR ch) {
  const char kcFold = AsciiFoldOf(ch);
  return kcFold != 0 ? static_cast<WCHAR>(static_cast<unsigned char>(kcFold)) : ch;
}

// The longest line of a text, without line ends.
int LongestLine(const CXString& krcs) {
  int cchLongest = 0, cchLine = 0;
  for (int i = 0; i < krcs.GetLength(); ++i) {
    if (krcs[i] == u'\n') {
      cchLine = 0;
    } else if (krcs[i] != u'\r') {
      cchLongest = std::max(cchLongest, ++cchLine);
    }
  }
  return cchLongest;
}

}  // namespace

CXString JobStrings::ForPostScriptString(const CXString& krcsText) {
  CXString csOut;
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    const WCHAR ch = Effective(krcsText[i]);
    if (ch == u'\\' || ch == u'(' || ch == u')') {
      const WCHAR aszPair[] = {u'\\', ch, 0};
      csOut += aszPair;
    } else if (IsJobStringControl(ch)) {
      CXString csOctal;
      csOctal.Format(u"\\%03o", static_cast<unsigned>(ch));
      csOut += csOctal;
    } else {
      const WCHAR aszOne[] = {krcsText[i], 0};
      csOut += aszOne;
    }
  }
  return csOut;
}

CXString JobStrings::ForPjl(const CXString& krcsText) {
  CXString csOut = LeftWhole(krcsText, kcchMaxValue);
  for (int i = 0; i < csOut.GetLength(); ++i) {
    const WCHAR ch = Effective(csOut[i]);
    if (IsJobStringControl(ch)) csOut.SetAt(i, u' ');
    else if (ch == u'"') csOut.SetAt(i, u'\'');
  }
  return csOut;
}

CXString JobStrings::QuotedLine(const char16_t* pszFormat, const CXString& krcsText) {
  CXString csValue = ForPjl(krcsText);
  CXString csLine;
  csLine.Format(pszFormat, csValue);
  const int kcchLongest = LongestLine(csLine);
  if (kcchLongest <= kcchMaxLine) return csLine;
  const int kcchExcess = std::min(kcchLongest - kcchMaxLine, csValue.GetLength());
  csValue = LeftWhole(csValue, csValue.GetLength() - kcchExcess);
  csLine.Format(pszFormat, csValue);
  return csLine;
}

CXString JobStrings::ForDscComment(const CXString& krcsText) {
  CXString csOut(krcsText);
  for (int i = 0; i < csOut.GetLength(); ++i)
    if (IsJobStringControl(Effective(csOut[i]))) csOut.SetAt(i, u' ');
  return csOut;
}
