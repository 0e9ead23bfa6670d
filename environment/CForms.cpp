#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "CForms.h"

#include <algorithm>
#include <cstring>

#include "CXString.h"
#include "CodePages.h"
#include "ExceptionClasses.h"
#include "Forms.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "Spooler.h"

namespace {

constexpr size_t kcchField = 64;
constexpr unsigned long kulMostForms = 0xFFFF;

void CopyCut(WCHAR (&rawc)[kcchField], LPCWSTR psz) {
  if (psz == nullptr) return;
  size_t i = 0;
  for (; i < kcchField - 1 && psz[i] != u'\0'; ++i) rawc[i] = psz[i];
  rawc[i] = u'\0';
}

void CopyKeyword(WCHAR (&rawc)[kcchField], LPCSTR psz) {
  if (psz == nullptr) return;
  WCHAR awc[512] = {};
  const int cch = MultiByteToWideChar(CP_ACP, 0, psz, -1, awc, 511);
  if (cch > 0) CopyCut(rawc, awc);
}

// Ordinal order of UTF-16 units; a common prefix puts the shorter first.
int CompareNames(const WCHAR* a, const WCHAR* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == u'\0') return 0;
  }
}

}  // namespace

CForms::CForms() : m_pForms(nullptr), m_wNumForms(0), m_bSortedByName(0), m_bSortedByIndex(0) {}

CForms::CForms(HANDLE hPrinter, bool fEnumerateNow) : CForms() {
  m_oPrinter.SetPrinterHandle(hPrinter, false);
  if (fEnumerateNow) EnumPrinterForms(hPrinter);
}

CForms::CForms(LPCWSTR pszPrinterName, bool fEnumerateNow) : CForms() {
  try {
    m_oPrinter.CreateHandle(pszPrinterName, nullptr);
  } catch (const ExceptionPrinterFailure&) {
    return;
  }
  if (fEnumerateNow) EnumPrinterForms();
}

CForms::~CForms() = default;

void CForms::CleanUp() {
  m_vForms.clear();
  m_pForms = nullptr;
  m_wNumForms = 0;
  m_bSortedByName = m_bSortedByIndex = 0;
}

DWORD CForms::GetPrinterFormsDBSize() const { return static_cast<DWORD>(m_vForms.size() * sizeof(_ODQ_FORM_INFO)); }

unsigned long CForms::EnumPrinterForms() { return EnumPrinterForms(m_oPrinter.GetPrinterHandle(false)); }

unsigned long CForms::EnumPrinterForms(HANDLE hPrinter) {
  CleanUp();
  if (!Printer::IsValidHandle(hPrinter)) {
    X_ASSERT(Printer::IsValidHandle(hPrinter));
    return 0;
  }
  const DWORD dwLevel = OperatingSystem::IsOsVersionVistaOrLater() ? 2 : 1;
  DWORD cbNeeded = 0, cReturned = 0;
  ::EnumFormsW(hPrinter, dwLevel, nullptr, 0, &cbNeeded, &cReturned);
  std::vector<uint64_t> vBuffer((cbNeeded + 7) / 8);
  if (cbNeeded == 0 ||
      !::EnumFormsW(hPrinter, dwLevel, reinterpret_cast<LPBYTE>(vBuffer.data()), cbNeeded, &cbNeeded, &cReturned) ||
      cReturned == 0)
    return 0;
  // The index is 16 bits wide: forms beyond 65535 have no paper-size number.
  const unsigned long ulCount = std::min<unsigned long>(cReturned, kulMostForms);
  m_vForms.assign(ulCount, _ODQ_FORM_INFO{});
  for (unsigned long i = 0; i < ulCount; ++i) {
    _ODQ_FORM_INFO& r = m_vForms[i];
    r.wIndex = static_cast<WORD>(i + 1);
    if (dwLevel == 2) {
      const FORM_INFO_2W& f = reinterpret_cast<const FORM_INFO_2W*>(vBuffer.data())[i];
      r.dwFlags = f.Flags;
      CopyCut(r.szName, f.pName);
      r.Size = {f.Size.cx, f.Size.cy};
      r.ImageableArea = {f.ImageableArea.left, f.ImageableArea.top, f.ImageableArea.right, f.ImageableArea.bottom};
      CopyKeyword(r.szKeyword, f.pKeyword);
    } else {
      const FORM_INFO_1W& f = reinterpret_cast<const FORM_INFO_1W*>(vBuffer.data())[i];
      r.dwFlags = f.Flags;
      CopyCut(r.szName, f.pName);
      r.Size = {f.Size.cx, f.Size.cy};
      r.ImageableArea = {f.ImageableArea.left, f.ImageableArea.top, f.ImageableArea.right, f.ImageableArea.bottom};
    }
  }
  m_pForms = m_vForms.data();
  m_wNumForms = static_cast<WORD>(ulCount);
  m_bSortedByIndex = 1;
  m_bSortedByName = 0;
  return ulCount;
}

void CForms::SortByName() {
  if (m_bSortedByName) return;
  std::sort(m_vForms.begin(), m_vForms.end(),
            [](const _ODQ_FORM_INFO& a, const _ODQ_FORM_INFO& b) { return CompareNames(a.szName, b.szName) < 0; });
  m_bSortedByName = 1;
  m_bSortedByIndex = 0;
}

void CForms::SortByIndex() {
  if (m_bSortedByIndex) return;
  std::sort(m_vForms.begin(), m_vForms.end(),
            [](const _ODQ_FORM_INFO& a, const _ODQ_FORM_INFO& b) { return a.wIndex < b.wIndex; });
  m_bSortedByIndex = 1;
  m_bSortedByName = 0;
}

const CForms::_ODQ_FORM_INFO* CForms::GetFormW(LPCWSTR pszName) {
  if (pszName == nullptr || m_vForms.empty()) return nullptr;
  SortByName();
  auto it = std::lower_bound(m_vForms.begin(), m_vForms.end(), pszName, [](const _ODQ_FORM_INFO& r, LPCWSTR psz) {
    return CompareNames(r.szName, psz) < 0;
  });
  return it != m_vForms.end() && CompareNames(it->szName, pszName) == 0 ? &*it : nullptr;
}

const CForms::_ODQ_FORM_INFO* CForms::GetFormW(WORD wIndex) {
  if (m_vForms.empty()) return nullptr;
  SortByIndex();
  auto it = std::lower_bound(m_vForms.begin(), m_vForms.end(), wIndex,
                             [](const _ODQ_FORM_INFO& r, WORD w) { return r.wIndex < w; });
  return it != m_vForms.end() && it->wIndex == wIndex ? &*it : nullptr;
}

bool CForms::DoesFormExist(LPCWSTR pszName) { return DoesFormExist(m_oPrinter.GetPrinterHandle(false), pszName); }

bool CForms::DoesFormExist(HANDLE hPrinter, LPCWSTR pszName) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Checking to see if form (%s) should be added to the forms database",
              pszName != nullptr ? pszName : u"");
  if (m_vForms.empty()) {
    if (!Printer::IsValidHandle(hPrinter)) {
      X_ASSERT(Printer::IsValidHandle(hPrinter));
    } else {
      EnumPrinterForms(hPrinter);
    }
  }
  return !m_vForms.empty() && GetFormW(pszName) != nullptr;
}

bool CForms::AddFormW(_FORM_INFO_1W* pInfo) { return AddFormW(m_oPrinter.GetPrinterHandle(false), pInfo); }

bool CForms::AddFormW(HANDLE hPrinter, _FORM_INFO_1W* pInfo) {
  if (::AddFormW(hPrinter, 1, reinterpret_cast<LPBYTE>(pInfo))) return true;
  const DWORD dwError = GetLastError();
  X_DEBUG_MSG(DebugMessageCategories::utils, u"CForms::AddForm (%s) failed because %s",
              pInfo != nullptr && pInfo->pName != nullptr ? pInfo->pName : u"",
              OrdanUtilities::FormatLastErrorDisplayString(dwError, false).GetLpcwstr());
  return false;
}

bool CForms::SetFormW(_FORM_INFO_1W* pInfo) { return SetFormW(m_oPrinter.GetPrinterHandle(false), pInfo); }

bool CForms::SetFormW(HANDLE hPrinter, _FORM_INFO_1W* pInfo) {
  return SetFormW(hPrinter, pInfo != nullptr ? pInfo->pName : nullptr, pInfo);
}

bool CForms::SetFormW(HANDLE hPrinter, LPCWSTR pszFormName, _FORM_INFO_1W* pInfo) {
  if (::SetFormW(hPrinter, const_cast<LPWSTR>(pszFormName), 1, reinterpret_cast<LPBYTE>(pInfo))) return true;
  const DWORD dwError = GetLastError();
  X_DEBUG_MSG(DebugMessageCategories::utils, u"CForms::SetForm (%s) failed because %s",
              pszFormName != nullptr ? pszFormName : u"",
              OrdanUtilities::FormatLastErrorDisplayString(dwError, false).GetLpcwstr());
  return false;
}

#undef ORDAN_FILE_CATEGORIES
