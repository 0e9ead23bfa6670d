#include "PhoneBookDlg.h"

CXString GetCommandLineOption(const CXString& krcsOption, const CXString& krcsCommandLine) {
  const int kiAt = krcsCommandLine.Find(krcsOption.GetLpcwstr());
  if (kiAt < 0) return CXString();
  const CXString kcsRest = krcsCommandLine.Mid(kiAt + krcsOption.GetLength());
  const int kiOpen = kcsRest.Find(u'"');
  if (kiOpen < 0) return CXString();
  const CXString kcsValue = kcsRest.Mid(kiOpen + 1);
  const int kiClose = kcsValue.Find(u'"');
  if (kiClose < 0) return CXString();
  CXString cs = kcsValue.Left(kiClose);
  cs.TrimLeft();
  cs.TrimRight();
  return cs;
}
