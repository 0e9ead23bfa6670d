#include "FilterHResult.h"

#include "CXString.h"
#include "MessageText.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"

CXString GetSystemTextForCode(HRESULT hr, LPCWSTR pszUnknown) {
  LPWSTR pszText = nullptr;
  const DWORD cch = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&pszText), 0,
      nullptr);
  CXString csText = (cch == 0 || pszText == nullptr) ? CXString(pszUnknown) : CXString(pszText, static_cast<int>(cch));
  if (pszText != nullptr) LocalFree(pszText);
  return csText;
}

namespace {

CXString SystemText(HRESULT hr) {
  CXString csText = GetSystemTextForCode(hr, u"Unknown error");
  csText.TrimRight();
  return csText;
}

}  // namespace

HRESULT ReportFailedHResult(HRESULT hr, const char* pszWhere, int iLine) {
  if (hr < 0) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"ERROR_ON_HR: %s (%d): Call failed with HRESULT = 0x%x (%s)",
                CXString(pszWhere).GetLpcwstr(), iLine, static_cast<DWORD>(hr), SystemText(hr).GetLpcwstr());
  }
  return hr;
}

HRESULT ReportFailedHResultInFile(HRESULT hr, const char* pszFile, int iLine) {
  if (hr >= 0 || pszFile == nullptr) return hr;
  const char* pszName = pszFile;
  for (const char* p = pszFile; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') pszName = p + 1;
  }
  return ReportFailedHResult(hr, pszName, iLine);
}

void ReportFilterException(const std::exception* kpoException, const char* pszFile, int iLine, LPCWSTR pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(pszFile), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}
