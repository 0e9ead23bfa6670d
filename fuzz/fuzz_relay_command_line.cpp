// The relay's command line through its parsing and dispatch, with a
// telemetry client that records: whatever the line, a raw printer address
// never reaches a tracking call, and measurements reach print events only.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "CXString.h"
#include "FuzzSupport.h"
#include "TelemetryMaster.h"

namespace {

// The address GetPrinterId last received, emptied before each input so that one line's address
// cannot judge the next.
CXString g_csFuzzRelayAddress;

class FuzzRecordingSink : public RelayTelemetrySink {
 public:
  // Compares only the printer_Id property, and only once a non-blank address is known; otherwise a
  // blank id would match a blank address and abort.
  static void Check(const TelemetryUtil::Properties& krmap) {
    auto it = krmap.find(CXString(u"printer_Id"));
    if (it != krmap.end() && !g_csFuzzRelayAddress.IsBlank() && it->second.Compare(g_csFuzzRelayAddress) == 0) std::abort();
  }
  bool TrackPrintEvent(TelemetryUtil::Properties& rmap, TelemetryUtil::Measurements&) override {
    Check(rmap);
    return true;
  }
  bool TrackPageviewEvent(TelemetryUtil::Properties& rmap, RunEventType) override {
    Check(rmap);
    return true;
  }
  bool TrackRunEvent(TelemetryUtil::Properties& rmap, RunEventType e) override {
    // The event must lie within the enumeration's range from V3 to DefaultEvent.
    if (e < V3 || e > DefaultEvent) std::abort();
    Check(rmap);
    return true;
  }
  // Remembers the raw address and hands back a fixed id in its place, so Check can tell the two
  // apart.
  void GetPrinterId(const CXString& krcsAddress, const CXString&, const CXString&, CXString& rcsId,
                    CXString&) override {
    g_csFuzzRelayAddress = krcsAddress;
    rcsId = u"ID:x";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser runs once, on the first input, and installs both test hooks before any
  // line is dispatched.
  static const bool s_kfSetUp = [] {
    fuzzsupport::MakePlatformRoot("fuzz_relay_command_line", false);
    Master::SetSinkFactoryForTesting([] { return std::make_unique<FuzzRecordingSink>(); });
    Master::SetDeviceLookupForTesting([](const CXString&, CXString& rcsSerial, CXString&) { rcsSerial = u"SN"; });
    return true;
  }();
  (void)s_kfSetUp;
  const CXString kcsLine = fuzzsupport::Utf16Text(data, size);
  g_csFuzzRelayAddress.Empty();
  try {
    Master::SendTelemetryImpl(std::u16string(kcsLine.GetLpcwstr(), static_cast<size_t>(kcsLine.GetLength())));
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}
