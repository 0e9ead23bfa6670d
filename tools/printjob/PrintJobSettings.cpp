#include "PrintJobSettings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "BasicSetUpChoices.h"
#include "ClassFactory.h"
#include "CodePages.h"
#include "ComBase.h"
#include "CoreDriverOemFiles.h"
#include "CoreDriverUi.h"
#include "Devmode.h"
#include "IOrdanDriverSettingsHelper.h"
#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "MessageText.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformThreads.h"
#include "PlatformVersion.h"
#include "PrintJobWatermarks.h"
#include "PrintOemUI.h"
#include "ProgramArgs.h"
#include "Registry.h"
#include "Spooler.h"
#include "WideString.h"

namespace {

constexpr char16_t kszSettingsApiKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\SettingsApi";

// A name or text (a printer's, a watermark's) as the terminal shows it.
std::string Utf8(const std::u16string& krstr) { return plat::Utf8Of(krstr); }

constexpr char16_t kszWatermark[] = u"kvnd-watermark";
// The sheet's entry of a watermark being made: it prints no watermark, so a
// job is never given it.
constexpr char16_t kszWatermarkSheetEntry[] = u"65537";

// A value's label, written so that no one takes it for part of the value:
// the value is typed alone.
std::string ShownAs(const std::string& krstrLabel) { return " (shown as \"" + krstrLabel + "\")"; }

// "1 (shown as "CONFIDENTIAL")" for each offered number the user's file names.
std::string WithWatermarkNames(const std::string& krstrValues) {
  const std::vector<std::pair<int, std::u16string>> kvWatermarks = ReadUserWatermarks(UserWatermarkFile());
  std::string str;
  size_t i = 0;
  while (i <= krstrValues.size()) {
    size_t iEnd = krstrValues.find(", ", i);
    if (iEnd == std::string::npos) iEnd = krstrValues.size();
    const std::string kstrNumber = krstrValues.substr(i, iEnd - i);
    i = iEnd + 2;
    if (std::u16string(kstrNumber.begin(), kstrNumber.end()) == kszWatermarkSheetEntry) continue;
    str += (str.empty() ? "" : ", ") + kstrNumber;
    if (kstrNumber == "0") str += ShownAs("none");
    for (const auto& [kiNumber, krstrName] : kvWatermarks)
      if (std::to_string(kiNumber) == kstrNumber) str += ShownAs(Utf8(krstrName));
  }
  return str;
}

// The punches' keywords name the edge the holes go on; the Finishing page
// says it in these words.
struct PunchEdgeWord {
  const char* pszKeyword;
  const char* pszWords;
};
constexpr PunchEdgeWord kaPunchEdgeWords[] = {
    {"kvnd-93", "Left edge"}, {"kvnd-94", "Top edge"}, {"kvnd-95", "Right edge"}, {"kvnd-96", "Bottom edge"}};

// "kvnd-93 (shown as "Left edge")" for each edge a punch setting offers.
std::string WithPunchEdgeWords(const std::u16string& krstrName, const std::string& krstrValues) {
  if (krstrName.rfind(u"kvnd-ui-finshing-", 0) != 0 || krstrName.find(u"-hole-punch") == std::u16string::npos)
    return krstrValues;
  std::string str;
  for (size_t i = 0; i <= krstrValues.size() && !krstrValues.empty();) {
    size_t iEnd = krstrValues.find(", ", i);
    if (iEnd == std::string::npos) iEnd = krstrValues.size();
    const std::string kstrValue = krstrValues.substr(i, iEnd - i);
    i = iEnd + 2;
    str += (str.empty() ? "" : ", ") + kstrValue;
    for (const PunchEdgeWord& kr : kaPunchEdgeWords)
      if (kstrValue == kr.pszKeyword) str += ShownAs(kr.pszWords);
  }
  return str;
}

namespace R = OrdanSettingsApiResult;

// The interface's own meaning of each of its result codes.
struct ResultMeaning {
  HRESULT hr;
  const char* pszText;
};
const ResultMeaning kaResultMeanings[] = {
    {R::kBadAccessKey, "the access key is not one of the accepted keys"},
    {R::kException, "an exception was raised inside the operation"},
    {R::kNoSession, "no session was opened"},
    {R::kReadOnlySession, "the session was opened with the restricted access key; changes are refused"},
    {R::kNoModel, "the printer's model was not built"},
    {R::kUnknownAttribute, "no such setting"},
    {R::kUnsupportedFeature, "the printer does not offer this setting"},
    {R::kUnknownValue, "the value is not a known value of the setting"},
    {R::kUnsupportedValue, "the value is not among the supported values"},
    {R::kOutOfRange, "the number lies outside the setting's range"},
    {R::kCustomColorOutput, "the value \"custom-color-output\" cannot be set"},
    {R::kWrongValueType, "the value does not fit the setting's type"},
    {R::kWriteOnly, "the setting can be written but not read"},
    {R::kMobileDriver, "the printer uses the maker's mobile driver, which the interface does not serve"},
};

std::string ResultText(HRESULT hr) {
  // Memory is no refusal of the setting: the job ends saying memory, once.
  if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
  for (const ResultMeaning& kr : kaResultMeanings)
    if (kr.hr == hr) return kr.pszText;
  return SystemText(DWORD(hr));
}

// The values a setting takes, as --help-settings and refusals show them:
// "1-999" or "a, b, c"; empty when the interface names none.
// The media type's value for the printer's default, which the paper menu's
// "Printer Default" picks: the job then asks for no media type at all.
constexpr char16_t kszPrinterDefaultMediaType[] = u"system-default";
bool IsMediaTypeSetting(const std::u16string& krstrName) {
  return krstrName == u"media-col/media-type" || krstrName == u"media-type.alias";
}

std::string SupportedValuesText(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName) {
  LONG lMinimum = 0, lMaximum = 0, lValue = 0;
  BOOLEAN fSpecified = 0;
  if (ro.GetSupportedIntValues(krstrName.c_str(), &lMinimum, &lMaximum) == S_OK) {
    const std::string kstrRange = std::to_string(lMinimum) + "-" + std::to_string(lMaximum);
    if (ro.GetIntValue(krstrName.c_str(), &lValue, &fSpecified) == S_OK) return kstrRange;
    // A text's range is its length; the characters it may hold, when the
    // interface limits them (a PIN's digits), are said with it.
    std::string str = "text of " + kstrRange + " characters";
    LPCWSTR pszCharacters = nullptr;
    if (ro.GetSupportedCharacters(krstrName.c_str(), &pszCharacters) == S_OK && pszCharacters != nullptr &&
        *pszCharacters != 0)
      str += " from \"" + Utf8(pszCharacters) + "\"";
    return str;
  }
  LPCWSTR* ppszValues = nullptr;
  LONG lCount = 0;
  std::string str;
  if (ro.GetSupportedKeywordValues(krstrName.c_str(), &ppszValues, &lCount) == S_OK && ppszValues != nullptr)
    for (LONG i = 0; i < lCount && ppszValues[i] != nullptr; ++i) str += (i ? ", " : "") + Utf8(ppszValues[i]);
  if (IsMediaTypeSetting(krstrName) && !str.empty()) str += ", " + Utf8(kszPrinterDefaultMediaType);
  if (krstrName == kszWatermark && !str.empty()) return WithWatermarkNames(str);
  return WithPunchEdgeWords(krstrName, str);
}

// The offered value the typed one begins with, followed by a blank and a
// parenthesis (its label as the lists show it); empty when there is none.
std::string OfferedValueBeforeLabel(IOrdanDriverSettingsHelper& ro, const PrintJobSetting& krSetting) {
  LPCWSTR* ppszValues = nullptr;
  LONG lCount = 0;
  if (ro.GetSupportedKeywordValues(krSetting.strName.c_str(), &ppszValues, &lCount) != S_OK || ppszValues == nullptr)
    return std::string();
  const std::u16string& krstrTyped = krSetting.strValue;
  for (LONG i = 0; i < lCount && ppszValues[i] != nullptr; ++i) {
    const std::u16string kstrOffered(ppszValues[i]);
    if (!kstrOffered.empty() && krstrTyped.size() > kstrOffered.size() + 1 && krstrTyped.rfind(kstrOffered, 0) == 0 &&
        krstrTyped.compare(kstrOffered.size(), 2, u" (") == 0)
      return Utf8(kstrOffered);
  }
  return std::string();
}

// The setting offers the keyword among its values.
bool IsOfferedKeyword(IOrdanDriverSettingsHelper& ro, const PrintJobSetting& krSetting) {
  LPCWSTR* ppszValues = nullptr;
  LONG lCount = 0;
  if (ro.GetSupportedKeywordValues(krSetting.strName.c_str(), &ppszValues, &lCount) != S_OK || ppszValues == nullptr)
    return false;
  for (LONG i = 0; i < lCount && ppszValues[i] != nullptr; ++i)
    if (krSetting.strValue == ppszValues[i]) return true;
  return false;
}

// The boxes the interface shows while it takes one setting. printjob has no
// desktop: without a presenter of someone else's, their words are kept, so
// that a refusal can say them; Release shows what was not said, as the
// terminal would have shown it. A box of another thread is kept as well and
// shown then; one that comes after Release goes to the terminal at once.
class SettingMessages {
 public:
  SettingMessages() : m_apoState(std::make_shared<State>()) {
    std::shared_ptr<State> apoState = m_apoState;
    m_fnOld = plat::SetMessageBoxPresenter([apoState](const plat::MessageBoxRequest& kro) {
      {
        std::lock_guard<std::mutex> oLock(apoState->mutex);
        if (!apoState->fReleased) {
          apoState->vBoxes.push_back(kro);
          return plat::DefaultMessageBoxAnswer(kro.uType);
        }
      }
      return plat::PresentMessageBox(kro);
    });
    if (m_fnOld) Release(false);
  }
  ~SettingMessages() { Release(false); }
  SettingMessages(const SettingMessages&) = delete;
  SettingMessages& operator=(const SettingMessages&) = delete;

  // "caption: text" of this thread's boxes, when fSaid; the others are shown.
  std::string Release(bool fSaid) {
    std::vector<plat::MessageBoxRequest> vBoxes;
    {
      std::lock_guard<std::mutex> oLock(m_apoState->mutex);
      if (m_apoState->fReleased) return {};
      m_apoState->fReleased = true;
      vBoxes.swap(m_apoState->vBoxes);
    }
    plat::SetMessageBoxPresenter(std::move(m_fnOld));
    std::string strSaid;
    for (const plat::MessageBoxRequest& kro : vBoxes) {
      if (fSaid && kro.dwThreadId == GetCurrentThreadId())
        strSaid += (strSaid.empty() ? "" : "; ") + Utf8(kro.strCaption) + ": " + Utf8(kro.strText);
      else
        plat::PresentMessageBox(kro);
    }
    return strSaid;
  }

 private:
  struct State {
    std::mutex mutex;
    bool fReleased = false;
    std::vector<plat::MessageBoxRequest> vBoxes;
  };
  std::shared_ptr<State> m_apoState;
  plat::MessageBoxPresenter m_fnOld;
};

// A value as a refusal quotes it: a long one by its start and its length,
// so that the message stays a line's worth whatever was given.
std::string QuotedValue(const std::u16string& krstrValue, std::string (*pfnText)(const std::u16string&)) {
  return progargs::Quoted(pfnText(krstrValue), '\'');
}

// "copies: 'abc' is not a number (1-999)": the refusal in words, with what
// the setting would take. A keyword the setting offers and still refuses is
// one the device's restrictions take from this user: the interface's
// message says which restriction.
std::string RefusalText(IOrdanDriverSettingsHelper& ro, const PrintJobSetting& krSetting, HRESULT hr,
                        SettingMessages& roMessages) {
  const std::string kstrName =
      (krSetting.strShownName.empty() ? Utf8(krSetting.strName) : krSetting.strShownName) + ": ";
  const std::string kstrValue = QuotedValue(krSetting.strValue, Utf8);
  // A name no setting has may be as long as any value: quoted as one.
  if (hr == R::kUnknownAttribute)
    return (krSetting.strName.size() > progargs::kcchQuotedWhole ? QuotedValue(krSetting.strName, Utf8) + ": " : kstrName) +
           "no such setting (printjob --help-settings PRINTER lists them)";
  if (hr == R::kUnsupportedFeature) {
    // The printer has the setting, but not for a job: an installed option
    // is set in the printer's properties.
    BOOLEAN fSupported = 0;
    if (ro.IsFeatureSupported(krSetting.strName.c_str(), &fSupported) == S_OK && fSupported)
      return kstrName + "is the printer's own (an installed option, set in the printer's properties), not a job's "
                        "setting";
    return kstrName + ResultText(hr);
  }
  if (hr == R::kUnsupportedValue && IsOfferedKeyword(ro, krSetting)) {
    const std::string kstrSaid = roMessages.Release(true);
    return kstrName + kstrValue + " is restricted for this user" + (kstrSaid.empty() ? "" : " (" + kstrSaid + ")");
  }
  roMessages.Release(false);
  const std::string kstrValues = SupportedValuesText(ro, krSetting.strName);
  const bool kfNumber = !kstrValues.empty() && kstrValues[0] >= '0' && kstrValues[0] <= '9';
  if (hr == R::kWrongValueType && kfNumber) return kstrName + kstrValue + " is not a number (" + kstrValues + ")";
  if (hr == R::kOutOfRange && kstrValues.rfind("text of ", 0) == 0) {
    // A text is refused for its length or for a character it may not hold.
    return kstrName + kstrValue + " is not a " + kstrValues;
  }
  // A bound the interface does not name (a text's length).
  if (hr == R::kOutOfRange)
    return kstrName + kstrValue + " is outside " + (kstrValues.empty() ? "what the setting takes" : kstrValues);
  // A collection's values are its members' names, which no keyword sets.
  if ((hr == R::kUnknownValue || hr == R::kUnsupportedValue || hr == R::kWrongValueType) && !kstrValues.empty() &&
      !IsOfferedKeyword(ro, krSetting)) {
    // A value copied with its label: the value to type is said alone.
    const std::string kstrOffered = OfferedValueBeforeLabel(ro, krSetting);
    if (!kstrOffered.empty())
      return kstrName + kstrValue + " is a value with its label; type the value alone: " + kstrOffered;
    return kstrName + kstrValue + " is not one of: " + kstrValues;
  }
  return kstrName + kstrValue + " refused: " + ResultText(hr);
}

bool EndsWithNoCase(const std::u16string& krstr, const std::u16string& krEnd) {
  if (krstr.size() < krEnd.size()) return false;
  for (size_t i = 0; i < krEnd.size(); ++i) {
    char16_t a = krstr[krstr.size() - krEnd.size() + i], b = krEnd[i];
    if (a >= u'A' && a <= u'Z') a = char16_t(a - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

// The UI plug-in among the driver's files (a multi-string).
std::u16string SettingsPluginPath(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterDriverW(hPrinter, nullptr, 3, nullptr, 0, &cbNeeded);
  std::vector<BYTE> vInfo(cbNeeded);
  if (cbNeeded == 0 || !GetPrinterDriverW(hPrinter, nullptr, 3, vInfo.data(), cbNeeded, &cbNeeded)) return {};
  const auto* kpInfo = reinterpret_cast<const DRIVER_INFO_3W*>(vInfo.data());
  for (LPCWSTR psz = kpInfo->pDependentFiles; psz != nullptr && *psz != 0;) {
    const std::u16string kstr = psz;
    if (EndsWithNoCase(kstr, u"\\dlgplug.dll")) return kstr;
    psz += kstr.size() + 1;
  }
  return {};
}

// A value of the printer's data that its driver's set-up wrote (folded), or
// empty.
std::u16string DriverDataText(HANDLE hPrinter, LPCWSTR pszName) {
  char16_t sz[16] = {};
  DWORD dwType = 0, cbNeeded = 0;
  if (GetPrinterDataExW(hPrinter, u"PrinterDriverData", pszName, &dwType, reinterpret_cast<LPBYTE>(sz),
                        sizeof sz - sizeof sz[0], &cbNeeded) != ERROR_SUCCESS ||
      dwType != REG_SZ)
    return {};
  std::u16string str(sz);
  for (char16_t& c : str) c = plat::FoldCase(c);
  return str;
}

bool MachineAccessKey(LONG& rlKey) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszSettingsApiKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD dwKey = 0, dwType = 0, cb = sizeof(dwKey);
  const bool kfRead = RegQueryValueExW(hKey, u"FullAccessKey1", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwKey),
                                       &cb) == ERROR_SUCCESS &&
                      dwType == REG_DWORD;
  RegCloseKey(hKey);
  rlKey = LONG(dwKey);
  return kfRead;
}

// A number of any length: one beyond LONG's range is taken as LONG's end,
// which the setting refuses as outside its range, not as no number.
bool IsInteger(const std::u16string& krstr, LONG& rl) {
  size_t i = !krstr.empty() && krstr[0] == u'-' ? 1 : 0;
  if (i == krstr.size()) return false;
  constexpr long long kllMost = 0x7FFFFFFFLL;
  long long ll = 0;
  for (; i < krstr.size(); ++i) {
    if (krstr[i] < u'0' || krstr[i] > u'9') return false;
    ll = std::min(ll * 10 + (krstr[i] - u'0'), kllMost + 1);
  }
  if (krstr[0] == u'-') ll = -ll;
  rl = LONG(std::clamp(ll, -kllMost - 1, kllMost));
  return true;
}

// A text or keyword first; an attribute of another type takes the value as
// an integer or a Boolean when it reads as one.
HRESULT SetSetting(IOrdanDriverSettingsHelper& ro, const PrintJobSetting& krSetting) {
  if (IsMediaTypeSetting(krSetting.strName) && krSetting.strValue == kszPrinterDefaultMediaType)
    return ro.UnspecifyAttribute(krSetting.strName.c_str());
  HRESULT hr = ro.SetStringOrKeywordValue(krSetting.strName.c_str(), krSetting.strValue.c_str());
  if (hr != OrdanSettingsApiResult::kWrongValueType) return hr;
  LONG l = 0;
  if (IsInteger(krSetting.strValue, l)) return ro.SetIntValue(krSetting.strName.c_str(), l);
  if (krSetting.strValue == u"true" || krSetting.strValue == u"false")
    return ro.SetBooleanValue(krSetting.strName.c_str(), BOOLEAN(krSetting.strValue == u"true"));
  return hr;
}

// The settings a user chooses for a job, in the order a print dialog shows
// them: the ones the printer offers are listed first, each with its
// default. The interface advertises others besides (its helpers and
// aliases, the printer's installable options), which are a program's or an
// administrator's, not a job's: they follow only when asked for.
const char16_t* const kaszJobSettings[] = {
    u"kvnd-ms-copies",
    u"sides",
    u"media-size-name",
    u"media-col/input-tray",
    u"media-col/media-type",
    u"color-effects-type",
    u"print-quality-level",
    u"kvnd-printer-resolution-option",
    u"sheet-collate",
    u"kvnd-ms-orientation",
    u"output-bin",
    u"kvnd-ui-finshing-multi-flag",
    u"stapling.helper",
    u"kvnd-ui-finshing-2-hole-punch",
    u"kvnd-ui-finshing-3-hole-punch",
    u"kvnd-ui-finshing-4-hole-punch",
    u"kvnd-booklet",
    u"kvnd-ui-finshing-fold",
    u"kvnd-ui-finshing-z-fold",
    u"kvnd-watermark",
    u"user-name.alias",
    u"job-name.alias",
    u"override-secure-print-pin-and-set-job-type.helper"};

// A job has one resolution, which two settings hold with the same keywords:
// the printer's (the one the job ticket carries; it offers only what the
// device prints) and the platform DEVMODE's (the one the pages are drawn
// at). Either name sets both, the printer's first, so that a resolution the
// device does not print is refused with the ones it does.
constexpr char16_t kszJobResolution[] = u"kvnd-printer-resolution-option";
constexpr char16_t kszDrawingResolution[] = u"kvnd-ms-resolution";

HRESULT SetResolution(IOrdanDriverSettingsHelper& ro, PrintJobSetting& roSetting) {
  if (roSetting.strShownName.empty()) roSetting.strShownName = Utf8(roSetting.strName);
  roSetting.strName = kszJobResolution;
  const HRESULT khr = SetSetting(ro, roSetting);
  // A printer without its own resolution leaves the platform's to decide.
  if (khr != R::kUnsupportedFeature && khr != R::kUnknownAttribute) {
    if (FAILED(khr)) return khr;
    const HRESULT khrDrawing = ro.SetStringOrKeywordValue(kszDrawingResolution, roSetting.strValue.c_str());
    return khrDrawing == R::kUnsupportedFeature || khrDrawing == R::kUnknownAttribute ? S_OK : khrDrawing;
  }
  roSetting.strName = kszDrawingResolution;
  return SetSetting(ro, roSetting);
}

// The setting's value as the interface words it ("none" for a setting left
// unset, "empty" for an empty text); empty when it can be read as none.
std::string ValueText(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName) {
  LPCWSTR pszValue = nullptr;
  BOOLEAN fSpecified = 0;
  if (ro.GetStringOrKeywordValue(krstrName.c_str(), &pszValue, &fSpecified) == S_OK) {
    // No media type asked for is the printer's default one.
    if (!fSpecified) return IsMediaTypeSetting(krstrName) ? Utf8(kszPrinterDefaultMediaType) : "none";
    const std::string kstr = pszValue != nullptr ? Utf8(pszValue) : std::string();
    return kstr.empty() ? "empty" : kstr;
  }
  LONG lValue = 0;
  if (ro.GetIntValue(krstrName.c_str(), &lValue, &fSpecified) == S_OK)
    return fSpecified ? std::to_string(lValue) : "none";
  BOOLEAN fValue = 0;
  if (ro.GetBooleanValue(krstrName.c_str(), &fValue, &fSpecified) == S_OK)
    return fSpecified ? (fValue ? "true" : "false") : "none";
  return {};
}

// A job is collated as the application's collation (the DEVMODE's) says:
// the printer's own setting alone would not reach the job. Either is set
// with the other, the printer's first, as the resolution is.
constexpr char16_t kszJobCollation[] = u"sheet-collate";
constexpr char16_t kszApplicationCollation[] = u"kvnd-ms-collation";

HRESULT SetCollation(IOrdanDriverSettingsHelper& ro, const PrintJobSetting& krSetting) {
  const HRESULT khr = SetSetting(ro, krSetting);
  if (FAILED(khr)) return khr;
  const HRESULT khrApplication = ro.SetStringOrKeywordValue(kszApplicationCollation, krSetting.strValue.c_str());
  return khrApplication == R::kUnsupportedFeature || khrApplication == R::kUnknownAttribute ? S_OK : khrApplication;
}

// A setting as set and what became of it.
struct SetChoice {
  PrintJobSetting oSetting;  // its name the one set (the printer's resolution for either)
  std::string strBefore;     // the job's value before it was set
  std::string strAsked;      // the value asked, as the interface words it
  std::string strRead;       // the value read back after it was set; empty: not readable
  std::string strSaid;       // the driver's boxes while it was set
  size_t iChangedBy = SIZE_MAX;  // the later choice whose setting changed it
  bool fSuperseded = false;      // the same setting is given again later
  size_t iKept = SIZE_MAX;       // then the last choice of it, which the job keeps
  bool fLeftUnset = false;       // one the set-up does not carry, not set
  std::string strGiven = {};     // the value as the user gave it, where that is other (a watermark's name)
};

std::string ShownName(const PrintJobSetting& kr) {
  return kr.strShownName.empty() ? Utf8(kr.strName) : kr.strShownName;
}

// The value asked in the interface's words: a number or a Boolean as it
// reads back, a keyword as given.
std::string AskedText(const PrintJobSetting& kr, const std::string& krstrRead) {
  const std::string kstr = Utf8(kr.strValue);
  LONG l = 0;
  if (IsInteger(kr.strValue, l) && !krstrRead.empty() && (krstrRead[0] == '-' || (krstrRead[0] >= '0' && krstrRead[0] <= '9')))
    return std::to_string(l);
  return kstr.empty() ? "empty" : kstr;
}

// The value given, quoted, as a choice left out for another is said: an
// empty one as nothing, not as the interface's word "empty", which a text
// may be too; a watermark by the name the user gave, not its number.
std::string QuotedGiven(const SetChoice& kr) {
  return progargs::Quoted(kr.oSetting.strValue.empty() ? std::string() : !kr.strGiven.empty() ? kr.strGiven : kr.strAsked, '\'');
}

// What the job does not take of the choices, a line each in rstrNotes; the
// job prints. The driver keeps the choice set last: one that a later one
// takes back to what the job had is left out, and said. One that a later
// one turns into another value (a paper that was not asked for) is refused
// with both named: the job would be neither.
HRESULT SayWhatChanged(const std::vector<SetChoice>& krvChoices, std::string& rstrWhy, std::string& rstrNotes) {
  std::string strRefused;
  for (const SetChoice& kr : krvChoices) {
    // A setting given twice: the later value is the job's, the earlier one
    // is said when it differs.
    if (kr.fSuperseded && kr.iKept < krvChoices.size() && QuotedGiven(krvChoices[kr.iKept]) != QuotedGiven(kr)) {
      const SetChoice& krKept = krvChoices[kr.iKept];
      rstrNotes += "printjob: " + ShownName(kr.oSetting) + ": " + QuotedGiven(kr) + " is left out: " +
                   ShownName(krKept.oSetting) + " " + QuotedGiven(krKept) +
                   ", given after it, sets the same choice, which the job keeps\n";
      continue;
    }
    if (kr.fSuperseded || kr.strRead.empty() || kr.strRead == kr.strAsked) continue;
    const std::string kstrName = ShownName(kr.oSetting);
    const std::string kstrFrom = progargs::Quoted(kr.strAsked, '\''), kstrTo = progargs::Quoted(kr.strRead, '\'');
    const std::string kstrBoxes = kr.strSaid.empty() ? std::string() : " (" + kr.strSaid + ")";
    if (kr.iChangedBy >= krvChoices.size()) {
      rstrNotes += "printjob: " + kstrName + ": " + kstrFrom + " is printed as " + kstrTo +
                   ", as the driver's rules for this printer have it" + kstrBoxes + "\n";
      continue;
    }
    const SetChoice& krBy = krvChoices[kr.iChangedBy];
    const std::string kstrBy = ShownName(krBy.oSetting) + " " + progargs::Quoted(krBy.strAsked, '\'');
    if (kr.strRead == kr.strBefore)
      rstrNotes += "printjob: " + kstrName + ": " + kstrFrom + " is left out: it does not go with " + kstrBy +
                   ", given after it, which the driver keeps" + kstrBoxes + "\n";
    else
      strRefused += (strRefused.empty() ? "" : "; ") + kstrName + " " + kstrFrom + " and " + kstrBy +
                    " do not go together on this printer: with the second the driver would print the first as " +
                    kstrTo + kstrBoxes;
  }
  if (strRefused.empty()) return S_OK;
  rstrWhy = strRefused + " (give one of them)";
  return R::kUnsupportedValue;
}

// A choice the job's ticket gives another value beside another choice. A
// null asked value stands for any; a null value beside it for any the job
// chose (not "automatic", "unspecified" or "none"). A null printed value is
// the value beside it where the choice offers that (a tray that names a
// media prints on it, the printer picking the tray), else pszOtherwise.
struct TicketRule {
  const char16_t* pszName;
  const char* pszAsked;
  const char16_t* pszBesideName;
  const char* pszBesideValue;
  const char* pszPrinted;
  const char* pszWhy;
  const char* pszOtherwise = nullptr;
  const char* pszWhyOtherwise = nullptr;
};
constexpr char kszTraysMedia[] = "a job from a chosen tray prints on the media loaded in it";
constexpr char kszMediaTray[] = "a tray that names a media prints on that media, from a tray the printer picks";
const TicketRule kaTicketRules[] = {
    {u"sheet-collate", "uncollated", u"kvnd-booklet", "true", "collated", "a booklet's sheets are collated"},
    {u"media-col/media-type", nullptr, u"media-col/input-tray", nullptr, nullptr, kszMediaTray, "use-ready",
     kszTraysMedia},
    {u"media-type.alias", nullptr, u"media-col/input-tray", nullptr, nullptr, kszMediaTray, "use-ready",
     kszTraysMedia}};

// Whether a value beside a choice is the rule's.
bool RuleMatches(const char* kpszRule, const std::string& krstrValue) {
  if (kpszRule != nullptr) return krstrValue == kpszRule;
  return !krstrValue.empty() && krstrValue != "automatic" && krstrValue != "unspecified" && krstrValue != "none";
}

// Choices a printer's set-up leaves out: a printer of the XPS print path
// leaves them to a filter of that path, which does not run here; the
// universal driver's basic set-up of the Tarvos family (the same test as its
// generator's) carries no job ticket, so no finishing, output bin, user name
// or secure print, and of its few page device requests no resolution and no
// media class for a media its table has none for (BasicSetUpChoices.tsv). A
// choice of them prints without it, said; a secure print is refused, as
// printed openly it would not be secure. A finishing or bin that reaches no
// part of the job is not set, so that it changes or refuses nothing beside
// it.
struct FilterChoice {
  const char16_t* pszName;
  const char* pszNone;  // the value that asks for nothing
  const char* pszWhat;
  bool fRefused = false;
  const char* pszValue = nullptr;  // the one value left out; null: any but pszNone
  const char* pszHow = nullptr;    // why, when not the set-up's
  bool fLeftUnset = false;
  const char* pszPrints = "the job prints without it";
};
struct SetUpLimits {
  const FilterChoice* paChoices;
  size_t cChoices;
  const char* pszHow;  // after "its driver" or "its set-up"
};
const FilterChoice kaXpsFilterChoices[] = {{u"kvnd-booklet", "false", "a booklet"},
                                          {kszWatermark, "0", "a watermark"}};
// The basic set-up's rows are the driver's own table, which its sheets read
// too: a choice they leave out is one printjob says.
constexpr FilterChoice FromBasicSetUp(const basicsetup::Choice& kr) {
  return {.pszName = kr.pszSetting,
          .pszNone = kr.pszNone,
          .pszWhat = kr.pszWhat,
          .fRefused = kr.fRefused,
          .pszValue = kr.pszValue,
          .pszHow = kr.pszHow,
          .fLeftUnset = kr.fLeftUnset,
          .pszPrints = kr.pszPrints != nullptr ? kr.pszPrints : "the job prints without it"};
}
template <size_t... ki>
constexpr std::array<FilterChoice, sizeof...(ki)> BasicSetUpFilters(std::index_sequence<ki...>) {
  return {FromBasicSetUp(basicsetup::kaChoices[ki])...};
}
constexpr std::array kaBasicSetUpChoices =
    BasicSetUpFilters(std::make_index_sequence<std::size(basicsetup::kaChoices)>());
constexpr SetUpLimits koXpsFilters{kaXpsFilterChoices, std::size(kaXpsFilterChoices),
                                   "its driver leaves %s to the XPS print path's filter, which does not run here"};
constexpr SetUpLimits koBasicSetUp{kaBasicSetUpChoices.data(), kaBasicSetUpChoices.size(),
                                   "its universal driver's basic set-up carries no job ticket, which %s needs"};

// What the printer's set-up leaves out; null when it carries every choice.
const SetUpLimits* LimitsOfSetUp(HANDLE hPrinter) {
  if (DriverDataText(hPrinter, u"xPDL") == u"xps") return &koXpsFilters;
  std::u16string strBasicSetUp = basicsetup::kszProductId;
  for (char16_t& c : strBasicSetUp) c = plat::FoldCase(c);
  if (DriverDataText(hPrinter, u"xProdUID") == strBasicSetUp) return &koBasicSetUp;
  return nullptr;
}

// The limits as the session's model has them: the universal driver's basic
// set-up is its generator for the Tarvos family only.
const SetUpLimits* LimitsInSession(IOrdanDriverSettingsHelper& ro, const SetUpLimits* kpLimits) {
  return kpLimits == &koBasicSetUp && ValueText(ro, u"printer-controller.alias") != Utf8(basicsetup::kszFamily)
             ? nullptr : kpLimits;
}

// The set-up's limit of the setting: of any value but its none (a null
// value), or of the one value given.
const FilterChoice* LimitedChoice(const SetUpLimits* kpLimits, const std::u16string& krstrName,
                                  const std::string* kpstrValue = nullptr) {
  if (kpLimits == nullptr) return nullptr;
  for (size_t i = 0; i < kpLimits->cChoices; ++i) {
    const FilterChoice& kr = kpLimits->paChoices[i];
    if (krstrName == kr.pszName &&
        (kr.pszValue == nullptr ? kpstrValue == nullptr || *kpstrValue != kr.pszNone
                                : kpstrValue != nullptr && *kpstrValue == kr.pszValue))
      return &kr;
  }
  return nullptr;
}

std::string LimitNote(const SetUpLimits* kpLimits, const FilterChoice* kp) {
  if (kp == nullptr) return {};
  std::string str = kp->pszHow != nullptr ? kp->pszHow : kpLimits->pszHow;
  if (const size_t k = str.find("%s"); k != std::string::npos) str.replace(k, 2, kp->pszWhat);
  return "no effect on this printer: " + str;
}

HRESULT ApplyThroughHelper(IOrdanDriverSettingsHelper& ro, const std::vector<PrintJobSetting>& krvSettings,
                           const SetUpLimits* kpLimits, std::string& rstrWhy, std::string& rstrNotes) {
  kpLimits = LimitsInSession(ro, kpLimits);
  std::vector<SetChoice> vChoices;
  for (PrintJobSetting oSetting : krvSettings) {
    const std::u16string kstrGiven = oSetting.strValue;
    if (oSetting.strName == kszWatermark &&
        (!WatermarkValueFor(ReadUserWatermarks(UserWatermarkFile()), oSetting.strValue, oSetting.strValue) ||
         oSetting.strValue == kszWatermarkSheetEntry)) {
      const std::string kstrValues = SupportedValuesText(ro, oSetting.strName);
      const std::string kstrOffered = OfferedValueBeforeLabel(ro, oSetting);
      rstrWhy = (oSetting.strShownName.empty() ? Utf8(oSetting.strName) : oSetting.strShownName) + ": " +
                QuotedValue(oSetting.strValue, Utf8) + " is " +
                (!kstrOffered.empty()   ? "a value with its label; type the value alone: " + kstrOffered
                 : kstrValues.empty() ? "none of the user's watermarks"
                                      : "not one of: " + kstrValues);
      return OrdanSettingsApiResult::kUnknownValue;
    }
    const bool kfResolution = oSetting.strName == kszJobResolution || oSetting.strName == kszDrawingResolution;
    const std::string kstrBefore = ValueText(ro, kfResolution ? std::u16string(kszJobResolution) : oSetting.strName);
    SettingMessages oMessages;
    // A finishing the set-up does not carry is one of its keywords, and is
    // not set: the job would not carry it, and it would change or refuse
    // others for nothing.
    const FilterChoice* kpLimited = LimitedChoice(kpLimits, oSetting.strName);
    const bool kfLeftUnset = kpLimited != nullptr && kpLimited->fLeftUnset && IsOfferedKeyword(ro, oSetting);
    const HRESULT khr = kfLeftUnset                            ? S_OK
                        : kfResolution                         ? SetResolution(ro, oSetting)
                        : oSetting.strName == kszJobCollation ? SetCollation(ro, oSetting)
                                                               : SetSetting(ro, oSetting);
    if (FAILED(khr)) {
      rstrWhy = RefusalText(ro, oSetting, khr, oMessages);
      return khr;
    }
    const std::string kstrSaid = oMessages.Release(true);
    SetChoice oChoice{oSetting, kstrBefore, {}, kfLeftUnset ? Utf8(oSetting.strValue) : ValueText(ro, oSetting.strName),
                      kstrSaid};
    oChoice.strAsked = AskedText(oSetting, oChoice.strRead);
    if (kstrGiven != oSetting.strValue) oChoice.strGiven = Utf8(kstrGiven);
    oChoice.fLeftUnset = kfLeftUnset;
    // A choice set earlier that this one changed.
    for (SetChoice& r : vChoices) {
      if (r.oSetting.strName == oSetting.strName) {
        r.fSuperseded = true;
        r.iKept = vChoices.size();
      }
      if (r.fSuperseded || r.fLeftUnset || r.strRead.empty() || r.iChangedBy != SIZE_MAX) continue;
      if (ValueText(ro, r.oSetting.strName) != r.strRead) {
        r.iChangedBy = vChoices.size();
        if (r.strSaid.empty()) r.strSaid = kstrSaid;
      }
    }
    vChoices.push_back(std::move(oChoice));
  }
  // What each choice was right after it was set; a change by a later one
  // shows in what it reads now.
  std::vector<std::string> vSet;
  for (SetChoice& r : vChoices) {
    vSet.push_back(r.strRead);
    if (r.iChangedBy != SIZE_MAX) r.strRead = ValueText(ro, r.oSetting.strName);
  }
  SettingMessages oApplyMessages;
  const HRESULT khr = ro.Apply();
  const std::string kstrApplySaid = oApplyMessages.Release(true);
  if (FAILED(khr)) {
    rstrWhy = "the settings are not applied: " + ResultText(khr);
    return khr;
  }
  for (size_t i = 0; i < vChoices.size(); ++i) {
    SetChoice& r = vChoices[i];
    if (r.iChangedBy != SIZE_MAX || r.fLeftUnset || r.strRead.empty()) continue;
    const std::string kstrNow = ValueText(ro, r.oSetting.strName);
    // The choice as set stays what it read then; one that changed as the
    // settings were applied is said with the driver's words.
    if (kstrNow != vSet[i] && r.strRead == r.strAsked) {
      r.strRead = kstrNow;
      if (r.strSaid.empty()) r.strSaid = kstrApplySaid;
    }
  }
  // What the job's ticket makes of a choice beside another, which the
  // settings still read as asked.
  for (SetChoice& r : vChoices)
    for (const TicketRule& kr : kaTicketRules) {
      const std::string kstrBeside = ValueText(ro, kr.pszBesideName);
      if (r.fSuperseded || r.oSetting.strName != kr.pszName || (kr.pszAsked != nullptr && r.strRead != kr.pszAsked) ||
          !RuleMatches(kr.pszBesideValue, kstrBeside))
        continue;
      const bool kfBeside = kr.pszPrinted == nullptr && IsOfferedKeyword(ro, {r.oSetting.strName, plat::Utf16Of(kstrBeside)});
      const std::string kstrPrinted = kr.pszPrinted != nullptr ? kr.pszPrinted : kfBeside ? kstrBeside : kr.pszOtherwise;
      if (r.strRead == kstrPrinted) continue;
      r.strRead = kstrPrinted;
      r.strSaid = kr.pszPrinted != nullptr || kfBeside ? kr.pszWhy : kr.pszWhyOtherwise;
    }
  const HRESULT khrChanged = SayWhatChanged(vChoices, rstrWhy, rstrNotes);
  if (FAILED(khrChanged)) return khrChanged;
  for (const SetChoice& kr : vChoices) {
    // A text the settings do not read back (a PIN) is the one asked.
    const std::string& krstrValue = kr.strRead.empty() ? kr.strAsked : kr.strRead;
    const FilterChoice* kpLimited = LimitedChoice(kpLimits, kr.oSetting.strName, &krstrValue);
    if (kr.fSuperseded || kpLimited == nullptr || krstrValue.empty() || krstrValue == "none") continue;
    // A secure print's PIN is not shown back.
    const std::string kstrSaid = ShownName(kr.oSetting) + ": " +
                                 (kpLimited->fRefused      ? std::string(kpLimited->pszWhat)
                                  : !kr.strGiven.empty() ? progargs::Quoted(kr.strGiven, '\'')
                                                         : progargs::Quoted(kr.strAsked, '\'')) +
                                 " has " + LimitNote(kpLimits, kpLimited);
    if (kpLimited->fRefused) {
      rstrWhy = kstrSaid + "; the job is not printed";
      return R::kUnsupportedValue;
    }
    rstrNotes += "printjob: " + kstrSaid + "; " + kpLimited->pszPrints + "\n";
  }
  // The finisher places the staples and punch by the sheet: on one longer
  // than A4, or one bound on its short edge (two-sided short edge, a sheet
  // wider than A5), the job's ticket asks for an edge's along the top or
  // bottom edge, a punch there besides the left one; a corner's staple of a
  // landscape sheet (a booklet's pages turn it) in the bottom left corner.
  const std::string kstrSize = ValueText(ro, u"media-size-name");
  const bool kfLong = kstrSize == "iso-a3" || kstrSize == "na-legal";
  const bool kfShortBound = ValueText(ro, u"sides") == "two-sided-short-edge" && kstrSize != "iso-a5";
  const bool kfLandscape = (ValueText(ro, u"kvnd-ms-orientation") != "ms-portrait") != (ValueText(ro, u"kvnd-booklet") == "true");
  for (const SetChoice& kr : vChoices) {
    if (kr.fSuperseded || kr.fLeftUnset || LimitedChoice(kpLimits, kr.oSetting.strName, &kr.strRead) != nullptr)
      continue;
    const std::u16string& krstrName = kr.oSetting.strName;
    const bool kfEdgeStaple = krstrName == u"stapling.helper" && kr.strRead == "two-staple-left";
    if (krstrName == u"stapling.helper" && kr.strRead == "one-staple-left-corner" && kfLandscape)
      rstrNotes += "printjob: " + ShownName(kr.oSetting) + ": " + progargs::Quoted(kr.strAsked, '\'') +
                   " is stapled in the bottom left corner of the sheet, as the finisher places it on a landscape one\n";
    const bool kfPunch = (krstrName == u"kvnd-ui-finshing-2-hole-punch" || krstrName == u"kvnd-ui-finshing-4-hole-punch") &&
                         kr.strRead != "none";
    if (!(kfEdgeStaple || kfPunch) || !(kfLong || (kfShortBound && krstrName != u"kvnd-ui-finshing-4-hole-punch")))
      continue;
    rstrNotes += "printjob: " + ShownName(kr.oSetting) + ": " + progargs::Quoted(kr.strAsked, '\'') +
                 (kfPunch ? " is punched along the top or bottom edge as well as the left"
                          : " is stapled along the top or bottom edge, not the left") +
                 ", as the finisher places it on a sheet " +
                 (kfLong ? "longer than A4" : "bound on its short edge (two-sided short edge)") + "\n";
  }
  // The sides are the job's, a booklet's too: sheets printed on one side
  // are imposed as a booklet's but do not fold into one.
  if (LimitedChoice(kpLimits, u"kvnd-booklet") == nullptr && ValueText(ro, u"kvnd-booklet") == "true" &&
      ValueText(ro, u"sides") == "one-sided")
    rstrNotes +=
        "printjob: the booklet is printed on one side of each sheet, which then does not fold into a booklet: "
        "-o sides=two-sided-short-edge prints both sides\n";
  return S_OK;
}

// The value the session's model leaves this user of a setting whose values
// the device's restrictions take in part, by the model's own rule (the one
// the job's model gives way by at printing), asked of the UI plug-in that
// made the session; empty where it leaves none.
std::u16string ValueLeftToUser(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName) {
  using LeftFunction = HRESULT (*)(IOrdanDriverSettingsHelper*, LPCWSTR, LPCWSTR*);
  const HMODULE khPlugin = GetModuleHandleW(u"dlgplug.dll");
  const auto kpfnLeft = khPlugin == nullptr ? nullptr
                                            : reinterpret_cast<LeftFunction>(reinterpret_cast<void (*)()>(
                                                  GetProcAddress(khPlugin, "OrdanSettingsValueLeftToUser")));
  LPCWSTR pszLeft = nullptr;
  if (kpfnLeft == nullptr || kpfnLeft(&ro, krstrName.c_str(), &pszLeft) != S_OK || pszLeft == nullptr)
    return {};
  return pszLeft;
}

// A setting the job leaves without a value although it offers values but
// no "none": the model takes a value the device restricts for this user
// away so. Its values are tried one by one (the session is changed): true
// when one is refused as restricted, with those values, the restriction's
// words and the value the model leaves the user (empty when none).
struct Restricted {
  std::string strValues;
  std::string strWords;
  std::u16string strAllowed;
};
bool RestrictedForThisUser(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName, Restricted& roRestricted) {
  // What the driver says while it is asked is the job's to meet and say.
  std::vector<std::u16string> vValues;
  {
    SettingMessages oAsking;
    LPCWSTR* ppszValues = nullptr;
    LONG lCount = 0;
    const bool kfUnset = ValueText(ro, krstrName) == "none";
    if (kfUnset && ro.GetSupportedKeywordValues(krstrName.c_str(), &ppszValues, &lCount) == S_OK && ppszValues != nullptr)
      for (LONG i = 0; i < lCount && ppszValues[i] != nullptr; ++i) vValues.emplace_back(ppszValues[i]);
    oAsking.Release(true);
  }
  if (vValues.empty() || std::find(vValues.begin(), vValues.end(), u"none") != vValues.end()) return false;
  bool fRestricted = false;
  for (const std::u16string& krstrValue : vValues) {
    SettingMessages oMessages;
    const HRESULT khr = SetSetting(ro, {krstrName, krstrValue});
    if (khr == R::kUnsupportedValue) {
      fRestricted = true;
      roRestricted.strValues += (roRestricted.strValues.empty() ? "" : ", ") + Utf8(krstrValue);
      const std::string kstrSaid = oMessages.Release(true);
      if (roRestricted.strWords.empty()) roRestricted.strWords = kstrSaid;
      continue;
    }
    // What the driver says of a value it takes or fails is no
    // restriction's; a failure is the job's to meet and say.
    oMessages.Release(true);
    if (FAILED(khr)) return false;
  }
  if (fRestricted) roRestricted.strAllowed = ValueLeftToUser(ro, krstrName);
  return fRestricted;
}

// "color-effects-type: 'color' is restricted for this user (WORDS)", as a
// value asked with -o is refused.
std::string RestrictedText(const std::u16string& krstrName, const Restricted& kro) {
  return Utf8(krstrName) + ": " + progargs::Quoted(kro.strValues, '\'') + " is restricted for this user" +
         (kro.strWords.empty() ? "" : " (" + kro.strWords + ")");
}

// The setting's value in the session on the printer's default DEVMODE: its
// default, a watermark with its name. Collation is the application's: the
// job is collated as the DEVMODE's collation says, not as the printer's own
// setting's default.
std::string DefaultValueText(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName) {
  if (krstrName == kszJobCollation) {
    const std::string kstrApplication = ValueText(ro, kszApplicationCollation);
    if (!kstrApplication.empty() && kstrApplication != "none") return kstrApplication;
  }
  const std::string kstr = ValueText(ro, krstrName);
  return krstrName == kszWatermark && kstr != "none" && kstr != "empty" ? WithWatermarkNames(kstr) : kstr;
}

std::string SettingLine(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName, bool fDefault,
                        const SetUpLimits* kpLimits = nullptr) {
  std::string strValues = SupportedValuesText(ro, krstrName);
  if (strValues.empty()) {
    BOOLEAN fValue = 0, fSpecified = 0;
    strValues = ro.GetBooleanValue(krstrName.c_str(), &fValue, &fSpecified) == S_OK ? "true, false" : "text";
  }
  const std::string kstrDefault = fDefault ? DefaultValueText(ro, krstrName) : std::string();
  std::string strNote = LimitNote(kpLimits, LimitedChoice(kpLimits, krstrName));
  for (size_t i = 0; kpLimits != nullptr && i < kpLimits->cChoices; ++i) {
    const FilterChoice& kr = kpLimits->paChoices[i];
    if (kr.pszValue != nullptr && krstrName == kr.pszName)
      strNote += (strNote.empty() ? "" : "; ") + std::string(kr.pszValue) + ": " + LimitNote(kpLimits, &kr);
  }
  const std::string& kstrNote = strNote;
  // A setting the job leaves unset by default has no value to show that the
  // user could give: "none" is then no value of it.
  const bool kfUnset = kstrDefault == "none" && (", " + strValues + ", ").find(", none, ") == std::string::npos;
  return Utf8(krstrName) + ": " + strValues +
         (kstrDefault.empty() ? "" : kfUnset ? " (unset by default)" : " (default " + kstrDefault + ")") +
         (kstrNote.empty() ? "" : " (" + kstrNote + ")") + "\n";
}

HRESULT DescribeThroughHelper(IOrdanDriverSettingsHelper& ro, std::string& rstrLines, bool fAll,
                              const SetUpLimits* kpLimits) {
  kpLimits = LimitsInSession(ro, kpLimits);
  LPCWSTR* ppszNames = nullptr;
  LONG lCount = 0;
  const HRESULT khr = ro.GetSupportedFeatures(u"printjob", &ppszNames, &lCount);
  if (FAILED(khr)) return khr;
  std::vector<std::u16string> vListed;
  for (const char16_t* kpsz : kaszJobSettings) {
    // A helper that is no feature of the model is offered by its values.
    BOOLEAN fSupported = 0;
    if ((ro.IsFeatureSupported(kpsz, &fSupported) != S_OK || !fSupported) && SupportedValuesText(ro, kpsz).empty())
      continue;
    rstrLines += SettingLine(ro, kpsz, true, kpLimits);
    vListed.emplace_back(kpsz);
  }
  // What the device restricts for this user, named on the setting's line.
  for (const std::u16string& krstrName : vListed) {
    Restricted oRestricted;
    if (!RestrictedForThisUser(ro, krstrName, oRestricted)) continue;
    const size_t kiLine = ("\n" + rstrLines).find("\n" + Utf8(krstrName) + ": ");
    if (kiLine == std::string::npos) continue;
    const size_t kiEnd = rstrLines.find('\n', kiLine);
    std::string strLine = rstrLines.substr(kiLine, kiEnd - kiLine);
    // The default the model leaves her without is the value her job takes.
    static constexpr char kszUnset[] = " (unset by default)";
    const size_t kiUnset = strLine.find(kszUnset);
    if (kiUnset != std::string::npos && !oRestricted.strAllowed.empty())
      strLine.replace(kiUnset, sizeof kszUnset - 1, " (default " + Utf8(oRestricted.strAllowed) + ")");
    strLine += " (" + RestrictedText(krstrName, oRestricted).substr(krstrName.size() + 2) + ")";
    rstrLines.replace(kiLine, kiEnd - kiLine, strLine);
  }
  std::string strOthers;
  for (LONG i = 0; ppszNames != nullptr && i < lCount && ppszNames[i] != nullptr; ++i) {
    const std::u16string kstrName = ppszNames[i];
    if (std::find(vListed.begin(), vListed.end(), kstrName) != vListed.end()) continue;
    if (fAll) strOthers += SettingLine(ro, kstrName, false);
    else if (strOthers.empty()) strOthers = "x";
  }
  if (fAll && !strOthers.empty())
    rstrLines += "\nThe driver's other settings (its helpers and aliases, the printer's installable options):\n" +
                 strOthers;
  else if (!strOthers.empty())
    rstrLines += "\n--all-settings lists the driver's other settings besides (its helpers and aliases, the printer's "
                 "installable options).\n";
  return S_OK;
}

}  // namespace

// A failure of the platform's store of machine settings (its registry
// hive), said as what it is: the root, the store's file and the cause in
// words. Empty for an error that is no store's.
std::string StoreFailure(DWORD dwError, HKEY hStore) {
  const char* pszCause = nullptr;
  switch (dwError) {
    case ERROR_BADDB:
      pszCause = "is damaged (corrupt)";
      break;
    case ERROR_CANTWRITE:
    case ERROR_WRITE_PROTECT:
      pszCause = "cannot be written (read-only)";
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      pszCause = "cannot grow (no space left on its disk)";
      break;
    case ERROR_REGISTRY_IO_FAILED:
      pszCause = "cannot be read or written";
      break;
    default:
      return {};
  }
  return "the platform root " + plat::PlatformRoot::Get() + ": its " +
         (hStore == HKEY_LOCAL_MACHINE ? "machine" : "user") + " store " + plat::HiveFileOf(hStore) + " " +
         pszCause + " (" + SystemText(dwError) + ")";
}

std::string SpoolFolderFailure(DWORD dwError) {
  if (dwError != ERROR_PATH_NOT_FOUND && dwError != ERROR_DIRECTORY) return {};
  // The spooler's folder of the platform's default set-up: every job's
  // spool file is made there, also a job printed to a file.
  static constexpr char16_t kszSpoolFolder[] = u"C:\\Windows\\System32\\spool\\PRINTERS";
  const DWORD kdwAttributes = GetFileAttributesW(kszSpoolFolder);
  if (kdwAttributes != INVALID_FILE_ATTRIBUTES && (kdwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  return "the spool folder of the platform root " + plat::PlatformRoot::Get() + " (" +
         plat::ToHostPath(kszSpoolFolder) + ") " +
         (kdwAttributes == INVALID_FILE_ATTRIBUTES ? "cannot be made" : "is a file, not a folder") + ": " +
         SystemText(dwError);
}

// In English, as printjob's own words are: a user's German system text
// would mix two languages in one message.
std::string PrinterNotOpened(const std::u16string& krPrinter, DWORD dwError) {
  const std::string kstrStore = StoreFailure(dwError);
  return "printer '" + Utf8(krPrinter) + "' " +
         (kstrStore.empty() ? "is not known (printjob --list shows the printers)" : "cannot be opened: " + kstrStore);
}

std::string SystemText(DWORD dwCode) {
  char16_t sz[512] = {};
  const DWORD kcch = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwCode,
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), sz, DWORD(sizeof sz / sizeof sz[0]),
                                    nullptr);
  std::u16string str(sz, kcch);
  while (!str.empty() && (str.back() == u'\r' || str.back() == u'\n' || str.back() == u' ')) str.pop_back();
  char szCode[24];
  std::snprintf(szCode, sizeof szCode, dwCode >= 0x80000000u ? "0x%08X" : "%u", unsigned(dwCode));
  return str.empty() ? std::string("error ") + szCode : Utf8(str) + " (" + szCode + ")";
}

std::string DriverFailureText(DWORD dwCode) {
  // The files as they lie on this machine, for the user to find.
  const std::u16string kstrMissing = CoreDriverMissingPluginFile();
  if ((dwCode == ERROR_UNKNOWN_PRINTER_DRIVER || dwCode == ERROR_MOD_NOT_FOUND) && !kstrMissing.empty())
    return "a plug-in file of the printer's driver is missing (reinstall the driver): " +
           plat::ToHostPath(kstrMissing.c_str());
  if (dwCode != ERROR_BAD_FORMAT && dwCode != ERROR_PROC_NOT_FOUND) return SystemText(dwCode);
  const std::u16string kstrFile = CoreDriverDamagedPluginFile();
  return "a plug-in file of the printer's driver is damaged (reinstall the driver): " +
         (kstrFile.empty() ? std::string() : plat::ToHostPath(kstrFile.c_str()) + ": ") + SystemText(dwCode);
}

namespace {

// Opens a session of the driver's settings interface on the DEVMODE (the
// printer's when empty) and hands it to fnWork; without fNeedsSession an
// empty DEVMODE is only filled in.
template <typename Work>
HRESULT WithSettingsSession(const std::u16string& krPrinter, bool fNeedsSession, std::vector<BYTE>& rvDevmode,
                            std::string& rstrWhy, CoreDriverUi& roPlugin, Work fnWork) {
  std::u16string strPrinter = krPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
    rstrWhy = PrinterNotOpened(krPrinter, GetLastError());
    return E_INVALIDARG;
  }
  const std::u16string kstrPlugin = SettingsPluginPath(hPrinter);
  const SetUpLimits* const kpLimits = LimitsOfSetUp(hPrinter);
  const bool kfPluginLoaded =
      fNeedsSession && !kstrPlugin.empty() && roPlugin.LoadPlugin(kstrPlugin.c_str(), CoreDriverPluginLoad::Kept);
  // A plug-in the loader found no memory for is memory, not a driver without the interface.
  if (fNeedsSession && !kstrPlugin.empty() && !kfPluginLoaded && GetLastError() == ERROR_NOT_ENOUGH_MEMORY)
    throw std::bad_alloc();
  DWORD dwError = 0;
  if (rvDevmode.empty()) {
    const LONG kcb = DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), nullptr, nullptr, 0);
    if (kcb > LONG(sizeof(DEVMODEW))) {
      rvDevmode.assign(size_t(kcb), 0);
      if (DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), reinterpret_cast<DEVMODEW*>(rvDevmode.data()),
                              nullptr, DM_OUT_BUFFER) != 1)  // IDOK
        rvDevmode.clear();
    }
    if (rvDevmode.empty()) dwError = GetLastError();
  }
  ClosePrinter(hPrinter);
  if (rvDevmode.empty()) {
    rstrWhy = "the printer's driver gives no DEVMODE: " + DriverFailureText(dwError);
    return E_FAIL;
  }
  if (!fNeedsSession) return S_OK;
  LONG lKey = 0;
  if (!MachineAccessKey(lKey)) {
    rstrWhy = "the machine has no access key of the settings interface";
    return OrdanSettingsApiResult::kBadAccessKey;
  }
  void* pvFactory = nullptr;
  if (!kfPluginLoaded || FAILED(roPlugin.GetClassObject(CLSID_OEMUI, IID_IClassFactory, &pvFactory)) ||
      pvFactory == nullptr) {
    rstrWhy = "the driver's UI plug-in offers no settings interface";
    return E_NOINTERFACE;
  }
  auto* poFactory = static_cast<IClassFactory*>(pvFactory);
  void* pv = nullptr;
  HRESULT hr = poFactory->CreateInstance(nullptr, IID_IOrdanDriverSettingsHelper, &pv);
  poFactory->Release();
  if (FAILED(hr) || pv == nullptr) {
    rstrWhy = "the driver's UI plug-in offers no settings interface: " + ResultText(hr);
    return FAILED(hr) ? hr : E_NOINTERFACE;
  }
  auto* poHelper = static_cast<IOrdanDriverSettingsHelper*>(pv);
  hr = poHelper->CreateDevmodeSessionObject(lKey, krPrinter.c_str(), reinterpret_cast<DEVMODEW*>(rvDevmode.data()));
  if (FAILED(hr))
    rstrWhy = "the settings interface opens no session: " + ResultText(hr);
  else
    hr = fnWork(*poHelper, kpLimits);
  poHelper->Release();
  return hr;
}

}  // namespace

HRESULT ApplyPrintJobSettings(const std::u16string& krPrinter, const std::vector<PrintJobSetting>& krvSettings,
                              std::vector<BYTE>& rvDevmode, std::string& rstrWhy, std::string& rstrNotes,
                              CoreDriverUi& roPlugin) {
  std::vector<PrintJobSetting> vSettings;
  if (!krvSettings.empty()) {
    // A value of the job's DEVMODE the device restricts for this user,
    // which the model leaves the job without, gives way to the first one
    // left to the user, said. Found in a session of its own on a copy,
    // which trying the values changes; what fails there is the job's own
    // session's to meet and say.
    const HRESULT khrFilled = WithSettingsSession(krPrinter, false, rvDevmode, rstrWhy, roPlugin,
                                                  [](IOrdanDriverSettingsHelper&, const SetUpLimits*) { return S_OK; });
    if (FAILED(khrFilled)) return khrFilled;
    std::vector<BYTE> vTried = rvDevmode;
    std::string strQuiet;
    SettingMessages oOpening;
    WithSettingsSession(krPrinter, true, vTried, strQuiet, roPlugin, [&](IOrdanDriverSettingsHelper& ro, const SetUpLimits*) {
      oOpening.Release(true);
      for (const char16_t* kpszName : kaszJobSettings) {
        bool fGiven = false;
        for (const PrintJobSetting& kr : krvSettings) fGiven = fGiven || kr.strName == kpszName;
        Restricted oRestricted;
        if (fGiven || !RestrictedForThisUser(ro, kpszName, oRestricted) || oRestricted.strAllowed.empty()) continue;
        vSettings.push_back({kpszName, oRestricted.strAllowed});
        rstrNotes += "printjob: " + RestrictedText(kpszName, oRestricted) + "; the job prints " +
                     progargs::Quoted(Utf8(oRestricted.strAllowed), '\'') + "\n";
      }
      return S_OK;
    });
    oOpening.Release(true);
  }
  vSettings.insert(vSettings.end(), krvSettings.begin(), krvSettings.end());
  return WithSettingsSession(krPrinter, !vSettings.empty(), rvDevmode, rstrWhy, roPlugin,
                             [&](IOrdanDriverSettingsHelper& ro, const SetUpLimits* kpLimits) {
                               return ApplyThroughHelper(ro, vSettings, kpLimits, rstrWhy, rstrNotes);
                             });
}

HRESULT ApplyPrintJobSettingsInSession(IOrdanDriverSettingsHelper& ro, HANDLE hPrinter,
                                       const std::vector<PrintJobSetting>& krvSettings, std::string& rstrWhy,
                                       std::string& rstrNotes) {
  return ApplyThroughHelper(ro, krvSettings, LimitsOfSetUp(hPrinter), rstrWhy, rstrNotes);
}

namespace {

// A choice the DEVMODE holds that the set-up leaves out: the value it reads,
// or empty.
std::string HeldLimitedValue(IOrdanDriverSettingsHelper& ro, const SetUpLimits* kpLimits, const FilterChoice& kr) {
  const std::string kstr = ValueText(ro, kr.pszName);
  if (kstr.empty() || kstr == "none" || kstr == "empty") return {};
  return LimitedChoice(kpLimits, kr.pszName, &kstr) == &kr ? kstr : std::string();
}

}  // namespace

HRESULT SayWhatTheSetUpLeavesOutOfTheDevmode(const std::u16string& krPrinter, const std::vector<BYTE>& krvDevmode,
                                             const std::string& krstrFile,
                                             const std::vector<PrintJobSetting>& krvSettings, std::string& rstrWhy,
                                             std::string& rstrNotes, CoreDriverUi& roPlugin) {
  if (krvDevmode.empty()) return S_OK;
  // The session reads a copy: the job's DEVMODE stays the file's.
  std::vector<BYTE> vDevmode = krvDevmode;
  std::string strWhy;
  bool fRefused = false;
  const HRESULT khr =
      WithSettingsSession(krPrinter, true, vDevmode, strWhy, roPlugin, [&](IOrdanDriverSettingsHelper& ro,
                                                                           const SetUpLimits* kpSetUp) -> HRESULT {
        const SetUpLimits* const kpLimits = LimitsInSession(ro, kpSetUp);
        // Two names of one choice (a media type's) say it once.
        std::vector<std::string> vSaid;
        for (size_t i = 0; kpLimits != nullptr && i < kpLimits->cChoices; ++i) {
          const FilterChoice& kr = kpLimits->paChoices[i];
          // A choice given with -o is the job's, said as that one is.
          bool fGiven = false;
          for (const PrintJobSetting& krSetting : krvSettings) fGiven = fGiven || krSetting.strName == kr.pszName;
          const std::string kstrValue = fGiven ? std::string() : HeldLimitedValue(ro, kpLimits, kr);
          if (kstrValue.empty() ||
              std::find(vSaid.begin(), vSaid.end(), std::string(kr.pszWhat) + "=" + kstrValue) != vSaid.end())
            continue;
          vSaid.push_back(std::string(kr.pszWhat) + "=" + kstrValue);
          const std::string kstrSaid = krstrFile + ": " + Utf8(kr.pszName) + ": " +
                                       (kr.fRefused ? std::string(kr.pszWhat) : progargs::Quoted(kstrValue, '\'')) +
                                       " has " + LimitNote(kpLimits, &kr);
          if (kr.fRefused) {
            rstrWhy = kstrSaid + "; the job is not printed";
            return R::kUnsupportedValue;
          }
          rstrNotes += "printjob: " + kstrSaid + "; " + kr.pszPrints + "\n";
        }
        // Each choice the DEVMODE holds is asked again as -o asks it, so that
        // what the printer refuses a job (an administrator's enforced setting,
        // a value the device restricts for this user, one its installed
        // options no longer offer) is refused of the DEVMODE in the same words.
        for (const char16_t* kpszName : kaszJobSettings) {
          bool fGiven = false;
          for (const PrintJobSetting& krSetting : krvSettings) fGiven = fGiven || krSetting.strName == kpszName;
          const std::string kstrValue = ValueText(ro, kpszName);
          if (fGiven || kstrValue.empty() || kstrValue == "none" || kstrValue == "empty" ||
              std::u16string(kpszName) == kszWatermark || LimitedChoice(kpLimits, kpszName, &kstrValue) != nullptr)
            continue;
          const PrintJobSetting koHeld{kpszName, plat::Utf16Of(kstrValue)};
          SettingMessages oMessages;
          const HRESULT khrSet = SetSetting(ro, koHeld);
          if (FAILED(khrSet)) {
            rstrWhy = krstrFile + ": " + RefusalText(ro, koHeld, khrSet, oMessages);
            fRefused = true;
            return khrSet;
          }
          oMessages.Release(false);
        }
        // A value the device restricts for this user the model takes away,
        // leaving the setting without one: the DEVMODE asked it.
        for (const char16_t* kpszName : kaszJobSettings) {
          bool fGiven = false;
          for (const PrintJobSetting& krSetting : krvSettings) fGiven = fGiven || krSetting.strName == kpszName;
          Restricted oRestricted;
          if (fGiven || !RestrictedForThisUser(ro, kpszName, oRestricted)) continue;
          rstrWhy = krstrFile + ": " + RestrictedText(kpszName, oRestricted);
          fRefused = true;
          return R::kUnsupportedValue;
        }
        return S_OK;
      });
  // A DEVMODE the interface does not read is said by the merge's own words;
  // a choice refused is the job's end.
  return khr == R::kUnsupportedValue || fRefused ? khr : S_OK;
}

HRESULT DescribePrintJobSettings(const std::u16string& krPrinter, bool fAll, std::string& rstrLines,
                                 std::string& rstrWhy, CoreDriverUi& roPlugin) {
  std::vector<BYTE> vDevmode;
  return WithSettingsSession(krPrinter, true, vDevmode, rstrWhy, roPlugin, [&](IOrdanDriverSettingsHelper& ro,
                                                                               const SetUpLimits* kpLimits) {
    const HRESULT khr = DescribeThroughHelper(ro, rstrLines, fAll, kpLimits);
    if (FAILED(khr)) rstrWhy = "the settings interface lists no settings: " + ResultText(khr);
    return khr;
  });
}
