#include "Forms.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "CodePages.h"
#include "Identity.h"
#include "LastError.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerInternal.h"
#include "WideString.h"

namespace {

constexpr char16_t kFormsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";
constexpr DWORD kcbStoredForm = 8 * sizeof(DWORD);

std::mutex g_formsLock;
DWORD g_dwGeneratedForms = 0;  // test seam, under g_formsLock

struct Form {
  std::u16string strName;
  DWORD dwFlags;
  SIZEL size;
  RECTL area;
  DWORD dwOrder;  // place among the user forms
};

Form BuiltIn(const char16_t* pszName, LONG cx, LONG cy) { return Form{pszName, FORM_BUILTIN, {cx, cy}, {0, 0, cx, cy}, 0}; }

std::vector<Form> BuiltInForms() {
  return {BuiltIn(u"Letter", 215900, 279400),       BuiltIn(u"Legal", 215900, 355600),
          BuiltIn(u"Executive", 184150, 266700),    BuiltIn(u"A3", 297000, 420000),
          BuiltIn(u"A4", 210000, 297000),           BuiltIn(u"A5", 148000, 210000),
          BuiltIn(u"B4 (JIS)", 257000, 364000),     BuiltIn(u"B5 (JIS)", 182000, 257000),
          BuiltIn(u"Envelope #10", 104775, 241300), BuiltIn(u"Envelope DL", 110000, 220000)};
}

using platspool::AsSpooler;

bool IsPrinterHandle(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  if (GetPrinterW(hPrinter, 4, nullptr, 0, &cbNeeded) || GetLastError() == ERROR_INSUFFICIENT_BUFFER) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
  return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

void PutDword(std::vector<BYTE>& rv, DWORD dw) {
  for (int i = 0; i < 4; ++i) rv.push_back(static_cast<BYTE>(dw >> (8 * i)));
}

DWORD GetDword(const BYTE* pb) {
  return DWORD(pb[0]) | DWORD(pb[1]) << 8 | DWORD(pb[2]) << 16 | DWORD(pb[3]) << 24;
}

std::vector<BYTE> Stored(const Form& krForm) {
  std::vector<BYTE> v;
  for (DWORD dw : {krForm.dwOrder, krForm.dwFlags, DWORD(krForm.size.cx), DWORD(krForm.size.cy),
                   DWORD(krForm.area.left), DWORD(krForm.area.top), DWORD(krForm.area.right),
                   DWORD(krForm.area.bottom)})
    PutDword(v, dw);
  return v;
}

// The user forms, in the order they were added.
std::vector<Form> UserForms() {
  std::vector<Form> v;
  AsSpooler as;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return v;
  for (DWORD i = 0;; ++i) {
    WCHAR awcName[260];
    DWORD cchName = 260, dwType = 0, cbData = kcbStoredForm;
    BYTE ab[kcbStoredForm];
    const LONG l = RegEnumValueW(hKey, i, awcName, &cchName, nullptr, &dwType, ab, &cbData);
    if (l == ERROR_NO_MORE_ITEMS) break;
    if (l != ERROR_SUCCESS || dwType != REG_BINARY || cbData != kcbStoredForm) continue;
    Form f{std::u16string(awcName, cchName), GetDword(ab + 4),
           {LONG(GetDword(ab + 8)), LONG(GetDword(ab + 12))},
           {LONG(GetDword(ab + 16)), LONG(GetDword(ab + 20)), LONG(GetDword(ab + 24)), LONG(GetDword(ab + 28))},
           GetDword(ab)};
    v.push_back(f);
  }
  RegCloseKey(hKey);
  std::stable_sort(v.begin(), v.end(), [](const Form& a, const Form& b) { return a.dwOrder < b.dwOrder; });
  return v;
}

std::vector<Form> AllForms() {
  std::vector<Form> v = BuiltInForms();
  const std::vector<Form> vUser = UserForms();
  v.insert(v.end(), vUser.begin(), vUser.end());
  return v;
}

// The forms with the seam's generated user forms after them.
std::vector<Form> EnumeratedForms() {
  std::vector<Form> v = AllForms();
  v.reserve(v.size() + g_dwGeneratedForms);
  for (DWORD i = 1; i <= g_dwGeneratedForms; ++i) {
    const std::string strName = "Generated Form " + std::to_string(i);
    v.push_back(Form{std::u16string(strName.begin(), strName.end()),
                     FORM_USER,
                     {100000, 100000},
                     {0, 0, 100000, 100000},
                     0});
  }
  return v;
}

bool StoreForm(const Form& krForm) {
  AsSpooler as;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const std::vector<BYTE> v = Stored(krForm);
  const bool f = RegSetValueExW(hKey, krForm.strName.c_str(), 0, REG_BINARY, v.data(), DWORD(v.size())) == ERROR_SUCCESS;
  RegCloseKey(hKey);
  return f;
}

void DeleteStoredForm(const std::u16string& krstrName) {
  AsSpooler as;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, KEY_WRITE, &hKey) != ERROR_SUCCESS) return;
  RegDeleteValueW(hKey, krstrName.c_str());
  RegCloseKey(hKey);
}

// A level-1 record that may be stored: a name, a positive size and an
// imageable area inside it.
bool ValidRecord(const FORM_INFO_1W* pInfo) {
  if (pInfo == nullptr || pInfo->pName == nullptr || pInfo->pName[0] == u'\0') {
    SetLastError(ERROR_INVALID_FORM_NAME);
    return false;
  }
  const RECTL& a = pInfo->ImageableArea;
  if (pInfo->Size.cx <= 0 || pInfo->Size.cy <= 0 || a.left < 0 || a.top < 0 || a.left > a.right ||
      a.top > a.bottom || a.right > pInfo->Size.cx || a.bottom > pInfo->Size.cy) {
    SetLastError(ERROR_INVALID_FORM_SIZE);
    return false;
  }
  return true;
}

std::string Keyword(const std::u16string& krstrName) {
  const int cb = WideCharToMultiByte(CP_ACP, 0, krstrName.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string str(static_cast<size_t>(std::max(cb, 1)), '\0');
  if (cb > 0) WideCharToMultiByte(CP_ACP, 0, krstrName.c_str(), -1, str.data(), cb, nullptr, nullptr);
  return str;  // with its NUL
}

}  // namespace

BOOL EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (pcbNeeded == nullptr || pcReturned == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (!IsPrinterHandle(hPrinter)) return FALSE;
  if (Level != 1 && Level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_formsLock);
  const std::vector<Form> vForms = EnumeratedForms();
  const size_t cbRecord = Level == 1 ? sizeof(FORM_INFO_1W) : sizeof(FORM_INFO_2W);
  size_t cbTexts = 0;
  for (const Form& f : vForms) {
    cbTexts += (f.strName.size() + 1) * sizeof(WCHAR);
    if (Level == 2) cbTexts += (f.strName.size() + 1) * sizeof(WCHAR) + Keyword(f.strName).size();
  }
  // Texts after the records, each wide text on an even offset.
  const size_t cbNeeded = cbRecord * vForms.size() + cbTexts + vForms.size();
  *pcbNeeded = static_cast<DWORD>(cbNeeded);
  if (pForm == nullptr || cbBuf < cbNeeded) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memset(pForm, 0, cbNeeded);
  BYTE* pText = pForm + cbRecord * vForms.size();
  auto putWide = [&](const std::u16string& krstr) {
    if ((reinterpret_cast<uintptr_t>(pText) & 1) != 0) ++pText;
    LPWSTR psz = reinterpret_cast<LPWSTR>(pText);
    std::memcpy(pText, krstr.c_str(), (krstr.size() + 1) * sizeof(WCHAR));
    pText += (krstr.size() + 1) * sizeof(WCHAR);
    return psz;
  };
  for (size_t i = 0; i < vForms.size(); ++i) {
    const Form& f = vForms[i];
    if (Level == 1) {
      auto* p = reinterpret_cast<FORM_INFO_1W*>(pForm) + i;
      p->Flags = f.dwFlags;
      p->pName = putWide(f.strName);
      p->Size = f.size;
      p->ImageableArea = f.area;
    } else {
      auto* p = reinterpret_cast<FORM_INFO_2W*>(pForm) + i;
      p->Flags = f.dwFlags;
      p->pName = putWide(f.strName);
      p->Size = f.size;
      p->ImageableArea = f.area;
      p->pDisplayName = putWide(f.strName);
      const std::string strKeyword = Keyword(f.strName);
      std::memcpy(pText, strKeyword.data(), strKeyword.size());
      p->pKeyword = reinterpret_cast<LPCSTR>(pText);
      pText += strKeyword.size();
      p->StringType = STRING_NONE;
    }
  }
  *pcReturned = static_cast<DWORD>(vForms.size());
  return TRUE;
}

BOOL AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  if (!IsPrinterHandle(hPrinter)) return FALSE;
  // The forms are the server's: changing them is for its administrators.
  if (const DWORD dwDenied = platspool::CheckServerAccess(SERVER_ACCESS_ADMINISTER)) return platspool::Fail(dwDenied);
  if (Level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const auto* pInfo = reinterpret_cast<const FORM_INFO_1W*>(pForm);
  if (!ValidRecord(pInfo)) return FALSE;
  std::lock_guard<std::mutex> lock(g_formsLock);
  const std::vector<Form> vForms = AllForms();
  const std::u16string strName = pInfo->pName;
  DWORD dwOrder = 0;
  for (const Form& f : vForms) {
    if (SameName(f.strName, strName)) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    if (f.dwFlags != FORM_BUILTIN) dwOrder = std::max(dwOrder, f.dwOrder + 1);
  }
  const DWORD dwFlags = pInfo->Flags == FORM_PRINTER ? FORM_PRINTER : FORM_USER;
  if (!StoreForm(Form{strName, dwFlags, pInfo->Size, pInfo->ImageableArea, dwOrder})) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

BOOL SetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm) {
  if (!IsPrinterHandle(hPrinter)) return FALSE;
  // The forms are the server's: changing them is for its administrators.
  if (const DWORD dwDenied = platspool::CheckServerAccess(SERVER_ACCESS_ADMINISTER)) return platspool::Fail(dwDenied);
  if (Level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const auto* pInfo = reinterpret_cast<const FORM_INFO_1W*>(pForm);
  if (pFormName == nullptr || !ValidRecord(pInfo)) {
    if (pFormName == nullptr) SetLastError(ERROR_INVALID_FORM_NAME);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_formsLock);
  const std::vector<Form> vForms = AllForms();
  auto it = std::find_if(vForms.begin(), vForms.end(), [&](const Form& f) { return SameName(f.strName, pFormName); });
  if (it == vForms.end()) {
    SetLastError(ERROR_INVALID_FORM_NAME);
    return FALSE;
  }
  if (it->dwFlags == FORM_BUILTIN) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const std::u16string strNewName = pInfo->pName;
  if (!SameName(strNewName, it->strName) &&
      std::any_of(vForms.begin(), vForms.end(), [&](const Form& f) { return SameName(f.strName, strNewName); })) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  DeleteStoredForm(it->strName);
  if (!StoreForm(Form{strNewName, it->dwFlags, pInfo->Size, pInfo->ImageableArea, it->dwOrder})) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

void SpoolerSeamGenerateForms(DWORD dwCount) {
  std::lock_guard<std::mutex> lock(g_formsLock);
  g_dwGeneratedForms = dwCount;
}
