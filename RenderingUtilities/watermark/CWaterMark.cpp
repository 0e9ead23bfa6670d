#include "CWaterMark.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "DebugMessageCategories.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PlatformShell.h"
#include "UTF8Ini.h"
#include "XMutex.h"

namespace {

// About ten seconds in all, as every lock wait of the suite.
constexpr DWORD kdwWmLockStep = 100;
constexpr DWORD kdwWmLockRetries = 100;

constexpr int kiWmIntBufferChars = 34;
constexpr int kiWmStrBufferChars = 256;
// Far above any value a loadable file holds: the growing read stops here.
constexpr size_t kuWmStrBufferLimit = size_t{1} << 26;

constexpr LPCWSTR kszGeneral = u"General";

const DebugMessageCategories kWmCategories = DebugMessageCategories::renutildll;

CXString SectionOf(int iId) { return CXString::FormatString(u"%d", iId); }

// The decimal number at the start of a text: blanks, a sign, digits; 0 when
// there is none, and held within int.
int LeadingDecimal(LPCWSTR psz) {
  while (*psz == u' ' || *psz == u'\t') ++psz;
  bool fNegative = false;
  if (*psz == u'+' || *psz == u'-') fNegative = *psz++ == u'-';
  long long llValue = 0;
  for (; *psz >= u'0' && *psz <= u'9'; ++psz) {
    llValue = llValue * 10 + (*psz - u'0');
    if (llValue > static_cast<long long>(INT_MAX) + 1) llValue = static_cast<long long>(INT_MAX) + 1;
  }
  if (fNegative) llValue = -llValue;
  if (llValue > INT_MAX) llValue = INT_MAX;
  return static_cast<int>(llValue);
}

bool IsMarker(LPCWSTR psz) { return CXString::CompareWideStrings(psz, WM_INI_MISSING_VALUE) == 0; }

// A read into a buffer that doubles while the value may not have fitted.
CXString ReadGrowing(const CXString& krcsSection, const CXString& krcsKey, const CXString& krcsIniPath) {
  std::vector<WCHAR> vecBuffer(kiWmStrBufferChars);
  LONG lRead = 0;
  for (;;) {
    vecBuffer[0] = 0;
    lRead = UTF8Ini().CustomGetPrivateProfileString(krcsSection, krcsKey, WM_INI_MISSING_VALUE,
                                                               vecBuffer.data(),
                                                               static_cast<DWORD>(vecBuffer.size()), krcsIniPath);
    if (lRead < static_cast<LONG>(vecBuffer.size()) - 1 || vecBuffer.size() >= kuWmStrBufferLimit) break;
    vecBuffer.assign(vecBuffer.size() * 2, 0);
  }
  // A value that fills the largest buffer was cut.
  X_ASSERT_AS(lRead < static_cast<LONG>(vecBuffer.size()) - 1, "dwNumReturned <= (DWORD)iMaxNameLen",
              u"Found an entry in the INI file that was too big for our buffer");
  vecBuffer.back() = 0;
  return CXString(vecBuffer.data());
}

// CR and LF would end the line inside the file and start keys or sections
// of the value's own making.
CXString WithoutLineBreaks(const CXString& krcsText) {
  CXString csText = krcsText;
  csText.Replace(u'\r', u' ');
  csText.Replace(u'\n', u' ');
  return csText;
}

}  // namespace

// ---------------------------------------------------------------------------
// The file's lock
// ---------------------------------------------------------------------------

CXString CWaterMarkIniLock::MakeName(const CXString& krcsIniPath) {
  // A hash keeps the name short whatever the path's length.
  uint64_t ullHash = 14695981039346656037ULL;
  for (int i = 0; i < krcsIniPath.GetLength(); ++i) {
    WCHAR wc = krcsIniPath.GetAt(i);
    if (wc == u'/') wc = u'\\';
    if (wc >= u'a' && wc <= u'z') wc = static_cast<WCHAR>(wc - u'a' + u'A');
    for (int iByte = 0; iByte < 2; ++iByte) {
      ullHash ^= (static_cast<uint32_t>(wc) >> (8 * iByte)) & 0xFFu;
      ullHash *= 1099511628211ULL;
    }
  }
  return CXString::FormatString(u"OrdanWatermarkIni_%08X%08X", static_cast<UINT>(ullHash >> 32),
                                static_cast<UINT>(ullHash & 0xFFFFFFFFu));
}

CWaterMarkIniLock::CWaterMarkIniLock(const CXString& krcsIniPath)
    : m_poMutex(new XMutex(MakeName(krcsIniPath))), m_fHeld(false) {
  m_fHeld = m_poMutex->WaitWithRetry(kdwWmLockStep, kdwWmLockRetries);
  if (!m_fHeld) X_DEBUG_MSG(kWmCategories, u"CWaterMarkIniLock: the lock of %s was not had", krcsIniPath);
}

CWaterMarkIniLock::~CWaterMarkIniLock() { delete m_poMutex; }

// ---------------------------------------------------------------------------
// CWaterMark
// ---------------------------------------------------------------------------

CWaterMark::CWaterMark()
    : m_iKind(0),
      m_hPrinter(nullptr),
      m_byDensity(0),
      m_sYOffset(0),
      m_sXOffset(0),
      m_iId(kiWmIdNone),
      m_wVersion(0),
      m_iPaperHeight(2794),
      m_iPaperWidth(2159),
      m_byPaperId(1),
      m_iPortrait(1) {}

CWaterMark::~CWaterMark() = default;

void CWaterMark::SetId(int iId) { m_iId = iId; }
int CWaterMark::GetId() { return m_iId; }
void CWaterMark::SetXOffset(short sXOffset) { m_sXOffset = sXOffset; }
short CWaterMark::GetXOffset() { return m_sXOffset; }
void CWaterMark::SetYOffset(short sYOffset) { m_sYOffset = sYOffset; }
short CWaterMark::GetYOffset() { return m_sYOffset; }
void CWaterMark::SetName(const CXString& krcsName) { m_csName = krcsName; }
CXString CWaterMark::GetName() { return m_csName; }

int CWaterMark::Initialize(int iId) {
  m_iId = iId;
  m_byPaperId = 1;
  m_iPaperWidth = 2159;
  m_iPaperHeight = 2794;
  m_iPortrait = 1;
  if (iId == kiWmIdNew) {
    m_sXOffset = 0;
    m_sYOffset = 0;
    m_byDensity = 100;
  }
  m_hPrinter = nullptr;
  m_iKind = 0;
  m_wVersion = 0;
  return 0;
}

int CWaterMark::RestoreInt(const CXString& krcsSection, const CXString& krcsKey, const CXString& krcsIniPath) {
  WCHAR szBuffer[kiWmIntBufferChars] = {};
  UTF8Ini().CustomGetPrivateProfileString(krcsSection, krcsKey, WM_INI_MISSING_VALUE, szBuffer,
                                          kiWmIntBufferChars, krcsIniPath);
  szBuffer[kiWmIntBufferChars - 1] = 0;
  return IsMarker(szBuffer) ? 0 : LeadingDecimal(szBuffer);
}

int CWaterMark::RestoreInt(const CXString& krcsKey, bool fLogFailure) {
  WCHAR szBuffer[kiWmIntBufferChars] = {};
  UTF8Ini().CustomGetPrivateProfileString(SectionOf(m_iId), krcsKey, WM_INI_MISSING_VALUE, szBuffer,
                                          kiWmIntBufferChars, m_csIniPath);
  szBuffer[kiWmIntBufferChars - 1] = 0;
  if (IsMarker(szBuffer)) {
    if (fLogFailure) X_DEBUG_MSG(kWmCategories, u"CWaterMark::RestoreInt: FAILED");
    return 0;
  }
  return LeadingDecimal(szBuffer);
}

CXString CWaterMark::RestoreStr(int iId, const CXString& krcsKey, const CXString& krcsIniPath) {
  CXString csText = ReadGrowing(SectionOf(iId), krcsKey, krcsIniPath);
  if (IsMarker(csText)) X_DEBUG_MSG(kWmCategories, u"CWaterMark::RestoreStr: FAILED");
  return csText;
}

CXString CWaterMark::RestoreStr(const CXString& krcsKey) { return RestoreStr(m_iId, krcsKey, m_csIniPath); }

bool CWaterMark::WriteIni(const CXString& krcsSection, LPCWSTR pszKey, LPCWSTR pszValue,
                          const CXString& krcsIniPath) {
  CWaterMarkIniLock oLock(krcsIniPath);
  if (!oLock.IsHeld()) return false;
  SetWmIniFileReadonlyHidden(false, krcsIniPath);
  const bool fWritten = UTF8Ini().CustomWritePrivateProfileString(krcsSection, pszKey, pszValue, krcsIniPath);
  SetWmIniFileReadonlyHidden(true, krcsIniPath);
  return fWritten;
}

bool CWaterMark::SaveInt(const CXString& krcsKey, int iValue) {
  if (WriteIni(SectionOf(m_iId), krcsKey, CXString::FormatString(u"%d", iValue), m_csIniPath)) return true;
  X_DEBUG_MSG(kWmCategories, u"CWaterMark::SaveInt");
  return false;
}

bool CWaterMark::SaveStr(const CXString& krcsKey, const CXString& krcsText) {
  if (WriteIni(SectionOf(m_iId), krcsKey, WithoutLineBreaks(krcsText), m_csIniPath)) return true;
  X_DEBUG_MSG(kWmCategories, u"CWaterMark::SaveStr");
  return false;
}

void CWaterMark::SaveInt(int iMacroId, const CXString& krcsIniPath) {
  if (!WriteIni(kszGeneral, u"MacroID", CXString::FormatString(u"%d", iMacroId), krcsIniPath))
    X_DEBUG_MSG(kWmCategories, u"CWaterMark::SaveInt");
}

void CWaterMark::RestoreCommon() {
  const UTF8Ini::ReadBatch kBatch;
  m_sXOffset = static_cast<short>(RestoreInt(u"XOffset", true));
  m_sYOffset = static_cast<short>(RestoreInt(u"YOffset", true));
  m_csName = RestoreStr(u"Name");
  if (m_csName.GetLength() > 255) m_csName = m_csName.Left(255);
  m_byDensity = static_cast<BYTE>(RestoreInt(u"Density", true));
  m_byPaperId = static_cast<BYTE>(RestoreInt(u"PaperID", false));
  m_iPaperWidth = RestoreInt(u"PaperX_in10thMm", false);
  m_iPaperHeight = RestoreInt(u"PaperY_in10thMm", false);
  m_iPortrait = RestoreInt(u"Portrait", false);
  m_wVersion = static_cast<WORD>(RestoreInt(u"Version", true));
}

bool CWaterMark::SaveCommon() {
  bool fSaved = SaveInt(u"XOffset", m_sXOffset);
  fSaved = SaveInt(u"YOffset", m_sYOffset) && fSaved;
  fSaved = SaveStr(u"Name", m_csName) && fSaved;
  fSaved = SaveInt(u"Density", m_byDensity) && fSaved;
  fSaved = SaveInt(u"PaperID", m_byPaperId) && fSaved;
  fSaved = SaveInt(u"PaperX_in10thMm", m_iPaperWidth) && fSaved;
  fSaved = SaveInt(u"PaperY_in10thMm", m_iPaperHeight) && fSaved;
  fSaved = SaveInt(u"Portrait", m_iPortrait) && fSaved;
  return SaveInt(u"Version", 4) && fSaved;
}

int CWaterMark::GetNewWM_IDFromIni() {
  // Read and write under one hold: two writers never get one id.
  CWaterMarkIniLock oLock(m_csIniPath);
  if (!oLock.IsHeld()) return kiWmIdNone;
  const CXString csNext = ReadGrowing(kszGeneral, u"NextID", m_csIniPath);
  int iId = 1;
  if (!IsMarker(csNext)) {
    iId = LeadingDecimal(csNext);
    if (iId == 0) iId = 1;
  }
  if (static_cast<UINT>(iId) >= 65536u) return kiWmIdNone;
  if (!WriteIni(kszGeneral, u"Version", u"1", m_csIniPath)) X_DEBUG_MSG(kWmCategories, u"CWaterMark::SaveInt");
  // An id whose successor was not recorded could be handed out again.
  if (!WriteIni(kszGeneral, u"NextID", CXString::FormatString(u"%d", iId + 1), m_csIniPath)) {
    X_DEBUG_MSG(kWmCategories, u"CWaterMark::SaveInt");
    return kiWmIdNone;
  }
  return iId;
}

void CWaterMark::DeleteFromINI(int iId, const CXString& krcsIniPath) {
  const bool fDeleted = WriteIni(SectionOf(iId), nullptr, nullptr, krcsIniPath);
  X_DEBUG_MSG(kWmCategories, u"CWaterMark::DeleteFromINI: %s", fDeleted ? u"SUCCESS" : u"FAILURE");
}

void CWaterMark::DeleteFromINI() { DeleteFromINI(m_iId, m_csIniPath); }

void CWaterMark::SetWmIniFileReadonlyHidden(bool fSet, const CXString& krcsIniPath) {
  const DWORD dwAttributes = GetFileAttributesW(krcsIniPath);
  if (dwAttributes == INVALID_FILE_ATTRIBUTES) return;
  constexpr DWORD kdwBoth = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  SetFileAttributesW(krcsIniPath, fSet ? (dwAttributes | kdwBoth) : (dwAttributes & ~kdwBoth));
}

bool CWaterMark::PrepareSave() {
  if (m_iId == kiWmIdNone) return false;
  if (m_iId == kiWmIdNew) {
    m_iId = GetNewWM_IDFromIni();
    if (m_iId == kiWmIdNone) return false;
  }
  if (GetWatermarkKind(m_iId, m_csIniPath) != m_iKind) DeleteFromINI();
  return true;
}

int GetWatermarkKind(int iId, const CXString& krcsIniPath) {
  return IsMarker(ReadGrowing(SectionOf(iId), u"Text", krcsIniPath)) ? 2 : 1;
}
