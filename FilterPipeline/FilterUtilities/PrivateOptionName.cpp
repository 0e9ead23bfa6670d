#include "PrivateOptionName.h"

namespace {

// ASCII name characters only: every edition of XML and every schema
// validator agrees on them (the editions differ on letters beyond ASCII).
bool IsNameStartUnit(WCHAR ch) {
  return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_';
}

bool IsNameUnit(WCHAR ch) {
  return IsNameStartUnit(ch) || ch == u'-' || ch == u'.' || (ch >= u'0' && ch <= u'9');
}

}  // namespace

bool IsNcName(const CXString& krcsText) {
  const int knLength = krcsText.GetLength();
  const WCHAR* kp = krcsText.GetLpcwstr();
  if (knLength == 0 || !IsNameStartUnit(kp[0])) return false;
  for (int i = 1; i < knLength; ++i)
    if (!IsNameUnit(kp[i])) return false;
  return true;
}

CXString MakePrivateOptionName(const CXString& krcsKeyword) {
  if (krcsKeyword.IsEmpty() || IsNcName(krcsKeyword)) return krcsKeyword;
  const int knLength = krcsKeyword.GetLength();
  const WCHAR* kp = krcsKeyword.GetLpcwstr();
  CXString csName;
  if (!IsNameStartUnit(kp[0])) csName += u'_';
  for (int i = 0; i < knLength; ++i) {
    if (IsNameUnit(kp[i]))
      csName += kp[i];
    else
      csName += CXString::FormatString(u"_x%04X_", static_cast<unsigned>(kp[i]));
  }
  return csName;
}
