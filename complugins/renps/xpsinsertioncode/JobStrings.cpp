#include "JobStrings.h"

namespace {

bool IsJobStringControl(WCHAR ch) { return ch < 0x20 || ch == 0x7F; }

}  // namespace

CXString JobStrings::ForPostScriptString(const CXString& krcsText) {
  CXString csOut;
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    const WCHAR ch = krcsText[i];
    if (ch == u'\\' || ch == u'(' || ch == u')') {
      const WCHAR aszPair[] = {u'\\', ch, 0};
      csOut += aszPair;
    } else if (IsJobStringControl(ch)) {
      CXString csOctal;
      csOctal.Format(u"\\%03o", static_cast<unsigned>(ch));
      csOut += csOctal;
    } else {
      const WCHAR aszOne[] = {ch, 0};
      csOut += aszOne;
    }
  }
  return csOut;
}

CXString JobStrings::ForPjl(const CXString& krcsText) {
  CXString csOut(krcsText);
  for (int i = 0; i < csOut.GetLength(); ++i) {
    const WCHAR ch = csOut[i];
    if (IsJobStringControl(ch)) csOut.SetAt(i, u' ');
    else if (ch == u'"') csOut.SetAt(i, u'\'');
  }
  return csOut;
}

CXString JobStrings::ForDscComment(const CXString& krcsText) {
  CXString csOut(krcsText);
  for (int i = 0; i < csOut.GetLength(); ++i)
    if (IsJobStringControl(csOut[i])) csOut.SetAt(i, u' ');
  return csOut;
}
