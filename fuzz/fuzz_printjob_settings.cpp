// printjob's settings of a job, applied as it applies them and read back
// choice by choice, on one DEVMODE session of the sample product's printer
// (SettingsSessionRig.h) configured from the sample device, each input
// from the printer's defaults. The input
// is "name=value" lines (bytes widened to UTF-16; a missing "=" leaves the
// value empty), the settings in their order. The answer is S_OK with no
// reason, or a failure with a reason of one line; the notes are lines that
// start "printjob: ". After S_OK, the last choice of each setting the notes
// do not name reads back as it was asked (a number as its value).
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

// The value the setting reads back as, as asked would say it; false when
// the interface does not read it.
bool ReadBack(IOrdanDriverSettingsHelper& ro, const std::u16string& krstrName, std::u16string& rstr, bool& rfNumber) {
  LPCWSTR psz = nullptr;
  BOOLEAN fSpecified = 0, f = 0;
  LONG l = 0;
  rfNumber = false;
  if (ro.GetStringOrKeywordValue(krstrName.c_str(), &psz, &fSpecified) == S_OK) {
    rstr = !fSpecified ? u"none" : psz != nullptr ? psz : u"";
  } else if (ro.GetIntValue(krstrName.c_str(), &l, &fSpecified) == S_OK) {
    rstr = fSpecified ? plat::Utf16Of(std::to_string(l)) : u"none";
    rfNumber = fSpecified;
  } else if (ro.GetBooleanValue(krstrName.c_str(), &f, &fSpecified) == S_OK) {
    rstr = !fSpecified ? u"none" : f ? u"true" : u"false";
  } else {
    return false;
  }
  return true;
}

// A number as its value, when it is one: "007" and "7" are one.
bool SameNumber(const std::u16string& krstrAsked, const std::u16string& krstrRead) {
  size_t i = !krstrAsked.empty() && krstrAsked[0] == u'-' ? 1 : 0;
  if (i == krstrAsked.size()) return false;
  long long ll = 0;
  for (; i < krstrAsked.size(); ++i) {
    if (krstrAsked[i] < u'0' || krstrAsked[i] > u'9') return false;
    ll = std::min(ll * 10 + (krstrAsked[i] - u'0'), 1LL << 40);
  }
  return plat::Utf16Of(std::to_string(krstrAsked[0] == u'-' ? -ll : ll)) == krstrRead;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PrintJobSetting> vSettings(1);
  bool fValue = false;
  for (size_t i = 0; i < size && vSettings.size() <= kcMostSettings; ++i) {
    const char16_t kc = char16_t(data[i]);
    if (kc == u'\n') {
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
  const std::vector<std::pair<int, std::u16string>> kvWatermarks = ReadUserWatermarks(UserWatermarkFile());
  for (size_t i = 0; i < vSettings.size(); ++i) {
    const PrintJobSetting& kr = vSettings[i];
    bool fLast = true;
    for (size_t j = i + 1; j < vSettings.size(); ++j) fLast = fLast && vSettings[j].strName != kr.strName;
    if (!fLast || strNotes.find("printjob: " + plat::Utf8Of(kr.strName) + ": ") != std::string::npos) continue;
    std::u16string strAsked = kr.strValue, strRead;
    if (kr.strName == u"kvnd-watermark") CHECK(WatermarkValueFor(kvWatermarks, kr.strValue, strAsked));
    bool fNumber = false;
    if (!ReadBack(ro, kr.strName, strRead, fNumber)) continue;
    CHECK(strRead == strAsked || (fNumber && SameNumber(strAsked, strRead)));
  }
  return 0;
}
