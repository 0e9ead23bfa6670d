// printjob's settings of a job, applied as it applies them and read back
// choice by choice, on one DEVMODE session of the sample product's printer
// (SettingsSessionRig.h) configured from the sample device, each input from
// the printer's defaults. The input is "name=value" lines (bytes widened to
// UTF-16; a missing "=" leaves the value empty), the settings in their
// order. The answer is S_OK with no reason, or a failure with a reason of
// one line; the notes are lines that start "printjob: ". After S_OK, each
// value of a setting given again with another value after it is said to be
// left out, and the last choice of each setting the notes say nothing more
// of reads back as it was asked (a number by its value, a watermark's name
// as its number).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CodePages.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "IOrdanDriverSettingsHelper.h"
#include "MessageBoxPresenter.h"
#include "PrintJobSettings.h"
#include "PrintJobWatermarks.h"
#include "SamplePrinterConfiguration.h"
#include "SettingsSessionRig.h"

namespace {

constexpr size_t kcMostSettings = 12;

// The value the setting reads back as, in the words a value is asked in;
// false when the interface does not read it.
bool ReadBack(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName, std::u16string& rstr) {
  LPCWSTR psz = nullptr;
  BOOLEAN fSpecified = 0, f = 0;
  LONG l = 0;
  if (ro.GetStringOrKeywordValue(krstrName.c_str(), &psz, &fSpecified) == S_OK) {
    rstr = !fSpecified ? u"none" : psz != nullptr ? psz : u"";
  } else if (ro.GetIntValue(krstrName.c_str(), &l, &fSpecified) == S_OK) {
    rstr = fSpecified ? plat::Utf16Of(std::to_string(l)) : u"none";
  } else if (ro.GetBooleanValue(krstrName.c_str(), &f, &fSpecified) == S_OK) {
    rstr = !fSpecified ? u"none" : f ? u"true" : u"false";
  } else {
    return false;
  }
  return true;
}

// A number's value, when the text is one.
bool NumberOf(const std::u16string& krstr, long long& rll) {
  size_t i = !krstr.empty() && krstr[0] == u'-' ? 1 : 0;
  if (i == krstr.size()) return false;
  rll = 0;
  for (; i < krstr.size(); ++i) {
    if (krstr[i] < u'0' || krstr[i] > u'9') return false;
    rll = std::min(rll * 10 + (krstr[i] - u'0'), 1LL << 40);
  }
  if (krstr[0] == u'-') rll = -rll;
  return true;
}

// One value, a number by its value: "007" and "7" are one.
bool SameValue(const std::u16string& krstrA, const std::u16string& krstrB) {
  long long llA = 0, llB = 0;
  return krstrA == krstrB || (NumberOf(krstrA, llA) && NumberOf(krstrB, llB) && llA == llB);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PrintJobSetting> vSettings(1);
  bool fValue = false;
  for (size_t i = 0; i < size && vSettings.size() <= kcMostSettings; ++i) {
    const char16_t kc = char16_t(data[i]);
    // A command line's arguments hold no zero.
    if (kc == u'\n' || kc == 0) {
      vSettings.emplace_back();
      fValue = false;
    } else if (!fValue && kc == u'=') {
      fValue = true;
    } else {
      (fValue ? vSettings.back().strValue : vSettings.back().strName).push_back(kc);
    }
  }
  // The command line gives no setting without a name.
  std::erase_if(vSettings, [](const PrintJobSetting& kr) { return kr.strName.empty(); });
  // The sample device's copies, sides, trays, papers and resolutions, as a
  // printer learned from it would have them.
  const fuzzsupport::SettingsSession& krSession = fuzzsupport::SampleSettingsSession(
      "printjob-settings", [](HANDLE h) {
        // Its model's state is stored through the port monitor once the
        // installation is complete.
        fuzzsupport::AnswerPortMonitorInProcess();
        PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
        CHECK(sampleproduct::ConfigurePrinterModel(h));
      });
  static HANDLE s_hPrinter = [&] {
    HANDLE h = nullptr;
    CHECK(OpenPrinterW(const_cast<LPWSTR>(krSession.strPrinter.c_str()), &h, nullptr));
    return h;
  }();
  IOrdanDriverSettingsHelper& ro = *krSession.poHelper;
  CHECK(ro.RestoreDefaults() == S_OK);
  std::string strWhy, strNotes;
  // printjob has no desktop of its own: the driver's boxes are its to say.
  plat::MessageBoxPresenter fnPresenter = plat::SetMessageBoxPresenter({});
  const HRESULT khr = ApplyPrintJobSettingsInSession(ro, s_hPrinter, vSettings, strWhy, strNotes);
  plat::SetMessageBoxPresenter(std::move(fnPresenter));
  CHECK(khr == S_OK || FAILED(khr));
  CHECK(FAILED(khr) == !strWhy.empty());
  CHECK(strWhy.find('\n') == std::string::npos);
  for (size_t i = 0; i < strNotes.size(); i = strNotes.find('\n', i) + 1) {
    CHECK(strNotes.compare(i, 10, "printjob: ") == 0);
    CHECK(strNotes.find('\n', i) != std::string::npos);
  }
  if (FAILED(khr)) return 0;
  // Each value as the job asks for it: a watermark's name is its number.
  const std::vector<std::pair<int, std::u16string>> kvWatermarks = ReadUserWatermarks(UserWatermarkFile());
  std::vector<std::u16string> vAsked;
  for (const PrintJobSetting& kr : vSettings) {
    std::u16string& rstr = vAsked.emplace_back(kr.strValue);
    if (kr.strName == u"kvnd-watermark") CHECK(WatermarkValueFor(kvWatermarks, kr.strValue, rstr));
  }
  for (size_t i = 0; i < vSettings.size(); ++i) {
    const PrintJobSetting& kr = vSettings[i];
    const std::string kstrNoted = "printjob: " + plat::Utf8Of(kr.strName) + ": ";
    size_t cNotes = 0;
    for (size_t k = 0; (k = strNotes.find(kstrNoted, k)) != std::string::npos; k += kstrNoted.size())
      if (k == 0 || strNotes[k - 1] == '\n') ++cNotes;
    // Of a setting given more than once, the job keeps the last; each
    // earlier value of another is said to be left out.
    size_t iLast = i, cEarlierOthers = 0;
    for (size_t j = 0; j < vSettings.size(); ++j)
      if (vSettings[j].strName == kr.strName) iLast = j;
    if (iLast != i) continue;
    for (size_t j = 0; j < i; ++j)
      if (vSettings[j].strName == kr.strName && !SameValue(vAsked[j], vAsked[i])) ++cEarlierOthers;
    CHECK(cNotes >= cEarlierOthers);
    // The kept one reads back as asked, or is said.
    std::u16string strRead;
    if (cNotes > cEarlierOthers || !ReadBack(ro, kr.strName, strRead)) continue;
    CHECK(SameValue(vAsked[i], strRead));
  }
  return 0;
}
