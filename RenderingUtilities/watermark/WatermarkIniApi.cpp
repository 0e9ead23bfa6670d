#include "WatermarkIniApi.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CWaterMark.h"
#include "UTF8Ini.h"
#include "OrdanAssert.h"

namespace {

constexpr int kiWmNameChars = 256;

bool HasName(int iId, const CXString& krcsIniPath) {
  return CXString::CompareWideStrings(CWaterMark::RestoreStr(iId, u"Name", krcsIniPath), WM_INI_MISSING_VALUE) != 0;
}

// The ids of the file's sections named by a plain decimal number, ascending.
std::vector<int> ExistingIds(const CXString& krcsIniPath) {
  std::vector<int> vecIds;
  UTF8Ini oIni;
  if (!oIni.LoadWatermarkIniFileForRead(krcsIniPath)) return vecIds;
  std::vector<char> vecList(4096);
  DWORD dwBytes = 0;
  while ((dwBytes = oIni.GetWatermarkIniSectionsA(vecList.data(), static_cast<DWORD>(vecList.size()))) == 0 &&
         vecList.size() < (size_t{1} << 26))
    vecList.resize(vecList.size() * 2);
  oIni.UnloadWatermarkIniFile();
  for (size_t i = 0; i < dwBytes && vecList[i] != 0;) {
    const std::string strName(&vecList[i]);
    i += strName.size() + 1;
    if (strName.empty() || strName.size() > 5 || strName[0] == '0') continue;
    int iValue = 0;
    bool fDigits = true;
    for (char c : strName) {
      if (c < '0' || c > '9') fDigits = false;
      else iValue = iValue * 10 + (c - '0');
    }
    if (fDigits) vecIds.push_back(iValue);
  }
  std::sort(vecIds.begin(), vecIds.end());
  return vecIds;
}

}  // namespace

int xWmDelete(LPWSTR pszIniPath, int iId) {
  if (pszIniPath == nullptr || iId < 1) return 0;
  CWaterMark::DeleteFromINI(iId, CXString(pszIniPath));
  return 1;
}

XWMTYPE_ENUM xWmGetType(LPWSTR pszIniPath, int iId) {
  if (pszIniPath == nullptr || iId < 1) return XWMTYPE_INVALID;
  return GetWatermarkKind(iId, CXString(pszIniPath)) == 1 ? XWMTYPE_TEXT : XWMTYPE_BITMAP;
}

int xWmFindWatermark(LPWSTR pszIniPath, int iId, LPWSTR pszNameBuf, DWORD dwNameBufChars, int* piNextId) {
  X_ASSERT(pszNameBuf != nullptr, u"The output buffer for the Watermark Name must not be NULL!");
  X_ASSERT(piNextId != nullptr, u"A return pointer for the next Watermark ID must not be NULL!");
  if (piNextId == nullptr) return 0;
  *piNextId = kiWmIdNone;
  if (pszNameBuf == nullptr) return 0;
  pszNameBuf[0] = 0;
  X_ASSERT(dwNameBufChars >= static_cast<DWORD>(kiWmNameChars),
           u"The return buffer size for the Watermark Name must be > %d chars", kiWmNameChars - 1);
  if (dwNameBufChars < static_cast<DWORD>(kiWmNameChars) || pszIniPath == nullptr) return 0;
  const CXString csIniPath(pszIniPath);
  // Every read below is of the one file: it is read once.
  const UTF8Ini::ReadBatch kBatch;

  const int iNextId = CWaterMark::RestoreInt(u"General", u"NextID", csIniPath);
  if (iNextId <= 1 && !(iId == kiWmIdUserInterface && HasName(iId, csIniPath))) return 1;

  if (static_cast<UINT>(CWaterMark::RestoreInt(CXString::FormatString(u"%d", iId), u"Version", csIniPath)) <= 4u) {
    const CXString csName = CWaterMark::RestoreStr(iId, u"Name", csIniPath);
    if (CXString::CompareWideStrings(csName, WM_INI_MISSING_VALUE) != 0) {
      const CXString csShown = csName.IsEmpty() ? CXString(u" ") : csName;
      const int iChars = csShown.GetLength() < kiWmNameChars - 1 ? csShown.GetLength() : kiWmNameChars - 1;
      for (int i = 0; i < iChars; ++i) pszNameBuf[i] = csShown.GetAt(i);
      pszNameBuf[iChars] = 0;
    }
  }
  // Only sections that exist can have a name: one walk of the section list
  // instead of a read per id, within the ids that allocation hands out.
  const int iLast = iNextId - 1 < 65535 ? iNextId - 1 : 65535;
  int iFound = kiWmIdNone;
  for (int iCandidate : ExistingIds(csIniPath)) {
    if (iCandidate <= iId || iCandidate > iLast || (iFound != kiWmIdNone && iCandidate >= iFound)) continue;
    if (HasName(iCandidate, csIniPath)) iFound = iCandidate;
  }
  *piNextId = iFound;
  return 1;
}

int xWmGetMacroId(LPCWSTR pszIniPath) {
  if (pszIniPath == nullptr) return kiWmMacroIdDefault;
  const int iMacroId = CWaterMark::RestoreInt(u"General", u"MacroID", CXString(pszIniPath));
  return iMacroId == 0 ? kiWmMacroIdDefault : iMacroId;
}

void xWmSetMacroId(LPCWSTR pszIniPath, int iMacroId) {
  if (pszIniPath == nullptr) return;
  CWaterMark::SaveInt(iMacroId >= 1 && iMacroId <= 32767 ? iMacroId : kiWmMacroIdDefault, CXString(pszIniPath));
}

int xWmGetIntFromIni(CXString csKey, int iId, CXString csIniPath) {
  if (iId < 1) return -1;
  return CWaterMark::RestoreInt(CXString::FormatString(u"%d", iId), csKey, csIniPath);
}

CXString xWmGetStrFromIni(CXString csKey, int iId, CXString csIniPath) {
  if (iId < 1) return CXString();
  return CWaterMark::RestoreStr(iId, csKey, csIniPath);
}
