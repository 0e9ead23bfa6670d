/*
 * Holds the definition of a text watermark and moves it between memory and its INI section. The
 * constructor and Initialize both set paper defaults first and then load the section through
 * Restore, unless the id is new or the section is of the wrong kind. Save writes the same keys
 * back under the INI lock. FormatWatermarkTimeStamp builds the text that the drawing methods put
 * in place of the stored string when auto update is on. The output file handle is shared state:
 * SetOutputFile takes it over, and WriteString sends text to it for the renderers.
 */
#include "CTxtWaterMark.h"

#include <cstring>
#include <string>

#include "CodePages.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "PlatformLocaleFormats.h"
#include "PlatformTime.h"
#include "PlatformVersion.h"
#include "PrintDriver.h"

namespace {

const DebugMessageCategories kTxtWmCategories = DebugMessageCategories::renutildll;

constexpr int kiTxtWmTextLimit = 255;
constexpr int kiTxtWmPartChars = 260;

// The moment in local time: the UTC time given, or now when it cannot be read.
SYSTEMTIME LocalMomentOf(const FILETIME& krftTime) {
  SYSTEMTIME stUtc{};
  if (!FileTimeToSystemTime(&krftTime, &stUtc)) GetSystemTime(&stUtc);
  FILETIME ftUtc{};
  FILETIME ftLocal{};
  // Starts as the UTC moment, so a failed conversion below still leaves a usable time.
  SYSTEMTIME stLocal = stUtc;
  // FileTimeToLocalFileTime applies the bias in force now, not the one of the converted date.
  // ZonePart also reads the current state, so time and zone name agree.
  if (SystemTimeToFileTime(&stUtc, &ftUtc) && FileTimeToLocalFileTime(&ftUtc, &ftLocal))
    FileTimeToSystemTime(&ftLocal, &stLocal);
  return stLocal;
}

// A null picture gives the user's short date format. On failure the result is empty, which
// AppendPart skips.
CXString DatePart(const SYSTEMTIME& krst, LPCWSTR pszPicture) {
  WCHAR szBuffer[kiTxtWmPartChars] = {};
  if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &krst, pszPicture, szBuffer, kiTxtWmPartChars) == 0) return CXString();
  return CXString(szBuffer);
}

CXString TimePart(const SYSTEMTIME& krst) {
  WCHAR szBuffer[kiTxtWmPartChars] = {};
  if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &krst, nullptr, szBuffer, kiTxtWmPartChars) == 0) return CXString();
  return CXString(szBuffer);
}

CXString ZonePart() {
  TIME_ZONE_INFORMATION tzi{};
  const DWORD dwState = GetTimeZoneInformation(&tzi);
  if (dwState == TIME_ZONE_ID_INVALID) return CXString();
  // The name arrays hold 32 characters; the last is forced to zero so that a full array still
  // ends.
  tzi.StandardName[31] = 0;
  tzi.DaylightName[31] = 0;
  // Where no daylight saving is known the state is neither daylight nor invalid, and the standard
  // name is used.
  return CXString(dwState == TIME_ZONE_ID_DAYLIGHT ? tzi.DaylightName : tzi.StandardName);
}

// Puts a blank only between parts that hold something, so a failed part leaves no double or
// leading blank.
void AppendPart(CXString& rcsText, const CXString& krcsPart) {
  if (krcsPart.IsEmpty()) return;
  if (!rcsText.IsEmpty()) rcsText += u' ';
  rcsText += krcsPart;
}

}  // namespace

// The parts by format: 0 date time, 1 date, 2 time, 3 day date time, 4 day date, 5 date time zone,
// 6 time zone, 7 day date time zone. The two negative tests make values above 7 behave like 0.
CXString FormatWatermarkTimeStamp(BYTE byFormat, const FILETIME& krftTime) {
  const SYSTEMTIME st = LocalMomentOf(krftTime);
  const bool fDay = byFormat == 3 || byFormat == 4 || byFormat == 7;
  const bool fDate = byFormat != 2 && byFormat != 6;
  const bool fTime = byFormat != 1 && byFormat != 4;
  const bool fZone = byFormat >= 5 && byFormat <= 7;
  CXString csText;
  if (fDay) AppendPart(csText, DatePart(st, u"ddd"));
  if (fDate) AppendPart(csText, DatePart(st, nullptr));
  if (fTime) AppendPart(csText, TimePart(st));
  if (fZone) AppendPart(csText, ZonePart());
  return csText;
}

// ---------------------------------------------------------------------------
// Definition
// ---------------------------------------------------------------------------

CTxtWaterMark::CTxtWaterMark(int iId, const CXString& krcsIniPath, HANDLE hPrinter, bool fColorRequested)
    : m_ftTime{},
      m_byTimeStampFormat(0),
      m_iDateTimeAutoUpdate(0),
      m_byRed(128),
      m_byGreen(128),
      m_byBlue(128),
      m_fColorAllowed(false),
      m_lf{},
      m_iOutline(0),
      m_iBoxed(0),
      m_iNegative(0),
      m_iPatterned(0),
      m_iLastX(0),
      m_iLastY(0),
      m_iPointsWritten(0),
      m_poOperatingSystem(new OperatingSystem()),
      m_hOutputFile(INVALID_HANDLE_VALUE) {
  m_iKind = 1;
  m_csIniPath = krcsIniPath;
  m_hPrinter = hPrinter;
  // The driver is asked only when its answer can matter. A driver failure counts as no colour and
  // does not stop construction.
  if (fColorRequested && hPrinter != nullptr && hPrinter != INVALID_HANDLE_VALUE) {
    try {
      PrintDriver oDriver;
      m_fColorAllowed = (oDriver.GetDriverCapability(hPrinter, DRVCAP_COLOR_MODE_MASK) & DRVCAP_COLOR) != 0;
    } catch (const ExceptionPrintDriverFailure&) {
      m_fColorAllowed = false;
    }
  }
  m_iId = iId;
  DefaultTextFields();
  if (iId == kiWmIdNew) {
    m_sXOffset = 0;
    m_sYOffset = 0;
    m_byDensity = 100;
  } else if (m_csIniPath.IsEmpty() || GetWatermarkKind(iId, m_csIniPath) == 1) {
    // Reached without a kind check when there is no INI path. The answer is dropped here; a caller
    // who needs it uses Initialize.
    Restore();
  }
}

CTxtWaterMark::~CTxtWaterMark() {
  if (m_hOutputFile != INVALID_HANDLE_VALUE && m_hOutputFile != nullptr) CloseHandle(m_hOutputFile);
}

void CTxtWaterMark::SetOutputFile(HANDLE hFile) {
  // Without this test, setting the same handle again would close it and then keep the closed
  // handle.
  if (hFile == m_hOutputFile) return;
  if (m_hOutputFile != INVALID_HANDLE_VALUE && m_hOutputFile != nullptr) CloseHandle(m_hOutputFile);
  m_hOutputFile = hFile;
}

// Sizes are in 1/10 mm: 2159 x 2794 is 8.5 x 11 inches, 2100 x 2970 is 210 x 297 mm. Needs
// m_poOperatingSystem, which the initializer list has already created.
void CTxtWaterMark::DefaultTextFields() {
  const bool fEnglish = m_poOperatingSystem->UseEnglishPaperSizes();
  m_byPaperId = fEnglish ? 1 : 9;
  m_iPaperWidth = fEnglish ? 2159 : 2100;
  m_iPaperHeight = fEnglish ? 2794 : 2970;
  m_iPortrait = 1;
}

// A new definition resets paper, density and offsets only; text, colour and font keep what the
// object held.
int CTxtWaterMark::Initialize(int iId) {
  m_iId = iId;
  DefaultTextFields();
  if (iId == kiWmIdNew) {
    m_byDensity = 100;
    m_sXOffset = 0;
    m_sYOffset = 0;
    return 0;
  }
  // Only kind 2 stops the load here, while the constructor, given a path, loads only kind 1.
  if (!m_csIniPath.IsEmpty() && GetWatermarkKind(iId, m_csIniPath) == 2) return 2;
  return Restore() ? 1 : 0;
}

bool CTxtWaterMark::Restore() {
  if (m_iId == kiWmIdNew || m_iId == kiWmIdNone) return false;
  RestoreCommon();
  m_csText = RestoreStr(u"Text");
  // Save applies no such limit, so a longer text set in memory is cut at the next load.
  if (m_csText.GetLength() > kiTxtWmTextLimit) m_csText = m_csText.Left(kiTxtWmTextLimit);
  m_byRed = static_cast<BYTE>(RestoreInt(u"Red", true));
  m_byGreen = static_cast<BYTE>(RestoreInt(u"Green", true));
  m_byBlue = static_cast<BYTE>(RestoreInt(u"Blue", true));
  m_lf.lfHeight = RestoreInt(u"FontHeight", true);
  m_lf.lfEscapement = RestoreInt(u"FontEscapement", true);
  m_lf.lfWeight = RestoreInt(u"FontWeight", true);
  m_lf.lfItalic = static_cast<BYTE>(RestoreInt(u"FontItalic", true));
  m_lf.lfUnderline = static_cast<BYTE>(RestoreInt(u"FontUnderline", true));
  m_lf.lfStrikeOut = static_cast<BYTE>(RestoreInt(u"FontStrikeOut", true));
  m_lf.lfCharSet = static_cast<BYTE>(RestoreInt(u"FontCharSet", true));
  const CXString csFace = RestoreStr(u"FontFaceName");
  // Clearing first and copying at most LF_FACESIZE - 1 characters below keeps the name terminated.
  std::memset(m_lf.lfFaceName, 0, sizeof m_lf.lfFaceName);
  if (csFace.Compare(WM_INI_MISSING_VALUE) != 0) {
    const int iChars = csFace.GetLength() < LF_FACESIZE - 1 ? csFace.GetLength() : LF_FACESIZE - 1;
    std::memcpy(m_lf.lfFaceName, csFace.GetLpcwstr(), static_cast<size_t>(iChars) * sizeof(WCHAR));
  }
  const int iAuto = RestoreInt(u"DateTimeAutoUpdate", false);
  m_iDateTimeAutoUpdate = (iAuto == 0 || iAuto == 1) ? iAuto : 0;
  const int iFormat = RestoreInt(u"TimeStampFormat", false);
  // The range is tested on the int, before the cast: 258 becomes 0, where a bare cast would make
  // it 2.
  m_byTimeStampFormat = static_cast<BYTE>(iFormat >= 0 && iFormat <= 7 ? iFormat : 0);
  return true;
}

bool CTxtWaterMark::Save() {
  // Held until the method returns, so that all keys are written under one lock.
  CWaterMarkIniLock oLock(m_csIniPath);
  if (!oLock.IsHeld()) return false;
  if (!PrepareSave()) return false;
  bool fSaved = SaveCommon();
  // The call stands left of && so that a key is still written after an earlier one failed; fSaved
  // only remembers the failure.
  fSaved = SaveStr(u"Text", m_csText) && fSaved;
  fSaved = SaveInt(u"Red", m_byRed) && fSaved;
  fSaved = SaveInt(u"Blue", m_byBlue) && fSaved;
  fSaved = SaveInt(u"Green", m_byGreen) && fSaved;
  fSaved = SaveInt(u"FontHeight", m_lf.lfHeight) && fSaved;
  fSaved = SaveInt(u"FontEscapement", m_lf.lfEscapement) && fSaved;
  fSaved = SaveInt(u"FontWeight", m_lf.lfWeight) && fSaved;
  fSaved = SaveInt(u"FontItalic", m_lf.lfItalic) && fSaved;
  fSaved = SaveInt(u"FontUnderline", m_lf.lfUnderline) && fSaved;
  fSaved = SaveInt(u"FontStrikeOut", m_lf.lfStrikeOut) && fSaved;
  fSaved = SaveInt(u"FontCharSet", m_lf.lfCharSet) && fSaved;
  WCHAR szFace[LF_FACESIZE] = {};
  // SetLogFont takes any structure, so the name is copied and terminated here before it becomes a
  // string.
  std::memcpy(szFace, m_lf.lfFaceName, sizeof szFace);
  szFace[LF_FACESIZE - 1] = 0;
  fSaved = SaveStr(u"FontFaceName", CXString(szFace)) && fSaved;
  fSaved = SaveInt(u"DateTimeAutoUpdate", GetDateTimeAutoUpdate()) && fSaved;
  fSaved = SaveInt(u"TimeStampFormat", m_byTimeStampFormat) && fSaved;
  return fSaved;
}

void CTxtWaterMark::SetRed(BYTE byRed) { m_byRed = byRed; }
BYTE CTxtWaterMark::GetRed() { return m_byRed; }
void CTxtWaterMark::SetGreen(BYTE byGreen) { m_byGreen = byGreen; }
BYTE CTxtWaterMark::GetGreen() { return m_byGreen; }
void CTxtWaterMark::SetBlue(BYTE byBlue) { m_byBlue = byBlue; }
BYTE CTxtWaterMark::GetBlue() { return m_byBlue; }
void CTxtWaterMark::SetText(const CXString& krcsText) { m_csText = krcsText; }
CXString CTxtWaterMark::GetText() { return m_csText; }
void CTxtWaterMark::SetLogFont(const LOGFONTW& krlf) { m_lf = krlf; }

LOGFONTW CTxtWaterMark::GetLogFont() {
  // The remainder keeps its sign: 4500 becomes 900, -4500 becomes -900.
  m_lf.lfEscapement %= 3600;
  return m_lf;
}

void CTxtWaterMark::SetDateTimeAutoUpdate(int iAuto) { m_iDateTimeAutoUpdate = (iAuto == 0 || iAuto == 1) ? iAuto : 0; }

int CTxtWaterMark::GetDateTimeAutoUpdate() {
  if (m_iDateTimeAutoUpdate != 0 && m_iDateTimeAutoUpdate != 1) m_iDateTimeAutoUpdate = 0;
  return m_iDateTimeAutoUpdate;
}

// Stored unchecked; FormatWatermarkTimeStamp copes with any value.
void CTxtWaterMark::SetTimeStampFormat(BYTE byFormat) { m_byTimeStampFormat = byFormat; }
BYTE CTxtWaterMark::GetTimeStampFormat() { return m_byTimeStampFormat; }

void CTxtWaterMark::WriteString(const CXString& krcsText) {
  if (m_hOutputFile == INVALID_HANDLE_VALUE || m_hOutputFile == nullptr || krcsText.IsEmpty()) return;
  // The first call only measures. With an explicit length no terminator is counted, so the buffer
  // holds just the text bytes.
  const int iBytes = WideCharToMultiByte(CP_ACP, 0, krcsText.GetLpcwstr(), krcsText.GetLength(), nullptr, 0,
                                         nullptr, nullptr);
  if (iBytes <= 0) return;
  std::string strAnsi(static_cast<size_t>(iBytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, krcsText.GetLpcwstr(), krcsText.GetLength(), strAnsi.data(), iBytes, nullptr,
                      nullptr);
  DWORD dwWritten = 0;
  WriteFile(m_hOutputFile, strAnsi.data(), static_cast<DWORD>(strAnsi.size()), &dwWritten, nullptr);
}
