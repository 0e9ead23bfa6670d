#include "CFilterStore.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "LastError.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

const WCHAR kszPrinterDriverData[] = u"PrinterDriverData";
const WCHAR kszFilterStore[] = u"FilterStore";
constexpr DWORD kNoPlace = 0xFFFFFFFFu;
constexpr DWORD kPositionCount = 10;
constexpr int kClsidTextLength = 35;

const struct {
  const char16_t* name;
  WORD code;
} kClassifications[] = {{u"PREPROCESSING", 0},    {u"ORIGINALCONTENTPROCESSING", 10000}, {u"CONTENTADDITION", 20000},
                        {u"IMPOSITION", 30000},   {u"OPTIMIZATION", 40000},              {u"POSTPROCESSING", 50000}};

bool IsNullClsid(const CLSID& krclsid) {
  static const CLSID kNull = {};
  return IsEqualGUID(krclsid, kNull);
}

std::u16string Str(const CXString& kcs) { return std::u16string(kcs.GetLpcwstr(), static_cast<size_t>(kcs.GetLength())); }

}  // namespace

CFilterStore::CFilterStore() : m_hPrinter(INVALID_HANDLE_VALUE), m_fSorted(false), m_fLoaded(false) { Initialize(); }

CFilterStore::CFilterStore(HANDLE hPrinter) : m_hPrinter(hPrinter), m_fSorted(false), m_fLoaded(false) { Initialize(); }

CFilterStore::CFilterStore(const CFilterStore& kroOther) = default;
CFilterStore& CFilterStore::operator=(const CFilterStore& kroOther) = default;
CFilterStore::~CFilterStore() = default;

void CFilterStore::Initialize() {
  static const CLSID kNull = {};
  for (DWORD dw = 1; dw <= kPositionCount; ++dw) m_mapPositionClsids[dw] = kNull;
  for (const auto& c : kClassifications) m_mapClassifications[c.name] = c.code;
}

int CFilterStore::Size() const { return static_cast<int>(m_vTargetFilters.size()); }
DWORD CFilterStore::GetNumFilters() const { return static_cast<DWORD>(m_vTargetFilters.size()); }
bool CFilterStore::Empty() const { return m_vTargetFilters.empty(); }

void CFilterStore::Clear() {
  m_vTargetFilters.clear();
  m_fSorted = false;
  m_fLoaded = false;
}

void CFilterStore::SetPrinterHandle(HANDLE hPrinter) { m_hPrinter = hPrinter; }

bool CFilterStore::HasValidPrinterHandle() const {
  const bool fValid = m_hPrinter != nullptr && m_hPrinter != INVALID_HANDLE_VALUE;
  X_ASSERT((m_hPrinter != 0 && m_hPrinter != ((HANDLE)(LONG_PTR)-1)), u"Invalid printer handle");
  return fValid;
}

bool CFilterStore::GetFilterStore(HANDLE hPrinter) {
  m_hPrinter = hPrinter;
  return GetFilterStore();
}

bool CFilterStore::GetFilterStore() {
  if (!HasValidPrinterHandle()) return false;
  DWORD dwType = 0, cbNeeded = 0;
  DWORD dwResult = GetPrinterDataExW(m_hPrinter, kszPrinterDriverData, kszFilterStore, &dwType, nullptr, 0, &cbNeeded);
  if ((dwResult != ERROR_MORE_DATA && dwResult != ERROR_SUCCESS) || cbNeeded == 0) return false;
  std::vector<BYTE> vData(cbNeeded);
  dwResult = GetPrinterDataExW(m_hPrinter, kszPrinterDriverData, kszFilterStore, &dwType, vData.data(), cbNeeded,
                               &cbNeeded);
  if (dwResult != ERROR_SUCCESS || dwType != REG_MULTI_SZ) return false;

  // The strings of the multi-string, bounded by the data actually read.
  std::vector<CXString> vStrings;
  std::u16string s;
  for (DWORD i = 0; i + 1 < std::min<DWORD>(cbNeeded, static_cast<DWORD>(vData.size())); i += 2) {
    const WCHAR c = static_cast<WCHAR>(vData[i] | (vData[i + 1] << 8));
    if (c != 0) {
      s.push_back(c);
      continue;
    }
    if (s.empty()) break;
    vStrings.emplace_back(s.data(), static_cast<int>(s.size()));
    s.clear();
  }
  bool fAdded = false;
  for (const CXString& krcsEntry : vStrings) {
    std::vector<CXString> vFields = krcsEntry.Tokenize(u',');
    if (vFields.size() != 3) continue;
    CTargetFilter oFilter;
    if (!StringToCLSID(vFields[1], oFilter.m_clsidFilter)) continue;
    oFilter.m_fTransient = false;
    oFilter.m_csFilterName = vFields[0];
    if (GetClassificationAndPriority(vFields[2], &oFilter.m_dwPriority) && AddTargetFilter(oFilter)) fAdded = true;
  }
  return fAdded;
}

bool CFilterStore::GetClassificationAndPriority(CXString csText, DWORD* pdwPriority) {
  X_ASSERT(pdwPriority != 0, u"*pdwPriority is a NULL pointer");
  if (pdwPriority == nullptr) return false;
  const std::vector<CXString> vParts = csText.Tokenize(u'.');
  if (vParts.size() != 2) {
    *pdwPriority = kNoPlace;
    return false;
  }
  CXString csStage = vParts[0];
  csStage.MakeUpper();
  const auto it = m_mapClassifications.find(Str(csStage));
  if (it == m_mapClassifications.end()) {
    *pdwPriority = kNoPlace;
    return false;
  }
  Number oNumber;
  oNumber.SetStringValue(vParts[1], false);
  const double dRounded = Number::Round(oNumber.GetDoubleValue(), 0, 0.499999);
  const DWORD dwLow = static_cast<DWORD>(static_cast<LONGLONG>(dRounded)) & 0xFFFFu;
  *pdwPriority = (static_cast<DWORD>(it->second) << 16) | dwLow;
  return true;
}

CXString CFilterStore::PriorityToString(DWORD dwPriority) {
  const WORD wCode = static_cast<WORD>(dwPriority >> 16);
  for (const auto& kvp : m_mapClassifications) {
    if (kvp.second != wCode) continue;
    CXString cs(kvp.first.data(), static_cast<int>(kvp.first.size()));
    cs += u".";
    cs += CXString(std::to_string(dwPriority & 0xFFFFu).c_str());
    return cs;
  }
  return CXString();
}

bool CFilterStore::StringToCLSID(CXString& rcsText, CLSID& rclsid) {
  std::memset(&rclsid, 0, sizeof(rclsid));
  if (rcsText.GetLength() != kClsidTextLength) return false;
  const std::vector<CXString> vGroups = rcsText.Tokenize(u'-');
  if (vGroups.size() == 4) {
    rclsid.Data1 = static_cast<DWORD>(Number::ConvertHexStringToDecimalInt64(vGroups[0]));
    rclsid.Data2 = static_cast<WORD>(Number::ConvertHexStringToDecimalInt64(vGroups[1]));
    rclsid.Data3 = static_cast<WORD>(Number::ConvertHexStringToDecimalInt64(vGroups[2]));
    const ULONGLONG ull = static_cast<ULONGLONG>(Number::ConvertHexStringToDecimalInt64(vGroups[3]));
    for (int i = 0; i < 8; ++i) rclsid.Data4[i] = static_cast<BYTE>(ull >> (8 * (7 - i)));
  }
  return true;
}

CXString CFilterStore::CLSIDToString(const CLSID& krclsid) {
  ULONGLONG ull = 0;
  for (int i = 0; i < 8; ++i) ull = (ull << 8) | krclsid.Data4[i];
  CXString cs;
  cs.Format(u"%08X-%04X-%04X-%016I64X", static_cast<DWORD>(krclsid.Data1), static_cast<DWORD>(krclsid.Data2),
            static_cast<DWORD>(krclsid.Data3), ull);
  return cs;
}

bool CFilterStore::AddTargetFilter(CTargetFilter& roFilter) {
  for (const CTargetFilter& kroFilter : m_vTargetFilters) {
    if (CXString::CXStringEqualsCXString(kroFilter.m_csFilterName, roFilter.m_csFilterName) &&
        IsEqualGUID(kroFilter.m_clsidFilter, roFilter.m_clsidFilter) && kroFilter.m_dwPriority == roFilter.m_dwPriority)
      return false;
  }
  m_vTargetFilters.push_back(roFilter);
  m_fSorted = false;
  m_fLoaded = true;
  return true;
}

bool CFilterStore::AddTargetFilter(WORD wClassification, WORD wPriority, const CLSID& krclsid, CXString& rcsName,
                                   bool fTransient) {
  CTargetFilter oFilter((static_cast<DWORD>(wClassification) << 16) | wPriority, krclsid, rcsName, fTransient);
  return AddTargetFilter(oFilter);
}

bool CFilterStore::GetTargetFilter(const CLSID& krclsid, CTargetFilter& roFilter) {
  roFilter.m_dwPriority = kNoPlace;
  std::memset(&roFilter.m_clsidFilter, 0, sizeof(roFilter.m_clsidFilter));
  roFilter.m_csFilterName.Empty();
  if (!m_fLoaded) GetFilterStore();
  if (!m_vTargetFilters.empty() && !IsNullClsid(krclsid)) {
    if (!m_fSorted) {
      std::stable_sort(m_vTargetFilters.begin(), m_vTargetFilters.end());
      m_fSorted = true;
    }
    // The pipeline positions are the places of the sorted list: position n
    // holds the CLSID of the n-th filter, so a look-up finds its filter.
    static const CLSID kNull = {};
    for (DWORD dw = 1; dw <= kPositionCount; ++dw)
      m_mapPositionClsids[dw] = dw <= m_vTargetFilters.size() ? m_vTargetFilters[dw - 1].m_clsidFilter : kNull;
    const auto it = std::find_if(m_vTargetFilters.begin(), m_vTargetFilters.end(),
                                 [&](const CTargetFilter& f) { return IsEqualGUID(f.m_clsidFilter, krclsid); });
    if (it != m_vTargetFilters.end()) roFilter = *it;
  }
  return roFilter.m_dwPriority != kNoPlace && !IsNullClsid(roFilter.m_clsidFilter);
}

bool CFilterStore::WriteStore(const std::vector<WCHAR>& kvMultiString) {
  std::vector<BYTE> vBytes;
  for (WCHAR c : kvMultiString) {
    vBytes.push_back(static_cast<BYTE>(c & 0xFF));
    vBytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return SetPrinterDataExW(m_hPrinter, kszPrinterDriverData, kszFilterStore, REG_MULTI_SZ, vBytes.data(),
                           static_cast<DWORD>(vBytes.size())) == ERROR_SUCCESS;
}

bool CFilterStore::SaveFilterStore() {
  if (!HasValidPrinterHandle()) return false;
  std::vector<WCHAR> vMulti;
  for (const CTargetFilter& kroFilter : m_vTargetFilters) {
    if (kroFilter.m_fTransient || IsNullClsid(kroFilter.m_clsidFilter) || kroFilter.m_dwPriority == kNoPlace) continue;
    CXString csEntry;
    const CXString csClsid = CLSIDToString(kroFilter.m_clsidFilter);
    const CXString csPlace = PriorityToString(kroFilter.m_dwPriority);
    csEntry.Format(u"%s,%s,%s", kroFilter.m_csFilterName.GetLpcwstr(), csClsid.GetLpcwstr(), csPlace.GetLpcwstr());
    vMulti.insert(vMulti.end(), csEntry.GetLpcwstr(), csEntry.GetLpcwstr() + csEntry.GetLength());
    vMulti.push_back(0);
  }
  vMulti.push_back(0);
  return WriteStore(vMulti);
}

bool CFilterStore::DeleteFilterStore() {
  if (!HasValidPrinterHandle()) return false;
  Clear();
  return WriteStore(std::vector<WCHAR>(1, 0));
}
