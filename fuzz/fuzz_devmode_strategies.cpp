// The fixed-layout DEVMODE strategy over any core-driver part: a DEVMODE of
// the 220 public bytes and exactly the input's core-driver bytes (its
// dmDriverExtra), bound for each kind of driver, read feature by feature in
// both forms and then written. Positions outside the data answer with the
// family's exceptions; the sanitizers judge that nothing is touched outside
// the DEVMODE, and a word past dmDriverExtra must be refused whatever size
// the data records.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "FuzzSupport.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "OrdanException.h"

namespace {

using fuzzsupport::Input;

constexpr ULONGLONG kDevmodeFuzzCaps[] = {
    msdevmodetest::kPsColor,     msdevmodetest::kPsMono,         msdevmodetest::kPclXlColor,
    msdevmodetest::kPclXlMono,   msdevmodetest::kHpgl2Color,     msdevmodetest::kHpgl2Mono,
    msdevmodetest::kRasterColor, msdevmodetest::kXpsGpdUiColor,  msdevmodetest::kXpsPsUiColor,
};
HANDLE g_ahPrinters[std::size(kDevmodeFuzzCaps)] = {};

void SetUp() {
  fuzzsupport::MakePlatformRoot("devmode-strategies", true);
  for (size_t i = 0; i < std::size(kDevmodeFuzzCaps); ++i) {
    g_ahPrinters[i] = msdevmodetest::AddPrinterWithCapabilities(kDevmodeFuzzCaps[i]);
    CHECK(g_ahPrinters[i] != nullptr);
  }
}

void Exercise(MsDevmodeUsingReverseEngineering& rStrategy, Input& rIn) {
  // Every platform feature and a few that are none.
  for (int iFeature = 0; iFeature <= 37; ++iFeature) {
    const auto eFeature = static_cast<DataModelIds::tagFeatureEnum>(iFeature);
    for (bool fAsValueEnum : {false, true}) {
      try {
        rStrategy.GetMsFeatureValue(eFeature, fAsValueEnum);
      } catch (const OrdanException&) {
      }
    }
  }
  // Direct word access at any position and mask.
  for (int i = 0; i < 4; ++i) {
    const int iPosition = int(rIn.Word()) - 2;
    const WORD wMask = WORD(rIn.Word());
    try {
      rStrategy.GetMsPrivateDmFeatureValue_Helper(iPosition, wMask);
    } catch (const OrdanException&) {
    }
  }
  for (int iFeature = 3; iFeature <= 35; ++iFeature) {
    const auto eFeature = static_cast<DataModelIds::tagFeatureEnum>(iFeature);
    const LONG lValue = LONG(rIn.Word()) - 1;
    try {
      rStrategy.SetMsFeatureValue(eFeature, lValue, (rIn.Byte() & 1) != 0);
    } catch (const OrdanException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool fSetUp = (SetUp(), true);
  (void)fSetUp;
  if (size < 2) return 0;
  // Byte 0: the driver; byte 1: the public orientation; then the core part,
  // whose bytes after the first 64 KiB are dropped (dmDriverExtra is 16 bits).
  const size_t iDriver = data[0] % std::size(kDevmodeFuzzCaps);
  const SHORT sOrientation = SHORT(data[1] % 4);
  const size_t cbCore = std::min<size_t>(size - 2, 0xFFFF);

  // The public part as a core driver fills it; the buffer ends where the
  // DEVMODE does.
  const CoreDriverDevmode oDefaults(CoreDriverKind::Gpd, 0);
  std::unique_ptr<BYTE[]> pBytes(new BYTE[sizeof(DEVMODEW) + cbCore]);
  std::memcpy(pBytes.get(), oDefaults.Get(), sizeof(DEVMODEW));
  std::memcpy(pBytes.get() + sizeof(DEVMODEW), data + 2, cbCore);
  auto* pDm = reinterpret_cast<DEVMODEW*>(pBytes.get());
  pDm->dmDriverExtra = WORD(cbCore);
  pDm->dmOrientation = sOrientation;

  Input in{data + 2, cbCore};
  try {
    MsDevmodeUsingReverseEngineering oStrategy(g_ahPrinters[iDriver], pDm, 0);
    Exercise(oStrategy, in);
    // Whatever size the data records, a word past dmDriverExtra is refused.
    oStrategy.Reinitialize(pDm);
    bool fRefused = false;
    try {
      oStrategy.GetMsPrivateDmFeatureValue_Helper(int(cbCore) - 1, 0);
    } catch (const OrdanException&) {
      fRefused = true;
    }
    CHECK(fRefused);
  } catch (const OrdanException&) {
  }
  return 0;
}
