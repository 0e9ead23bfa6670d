// The UI plug-in's DEVMODE merge with any application DEVMODE, as the core
// UI driver stand-in makes the call: dlgplug is loaded by full path, the
// input DEVMODE comes from the bytes (grown to dmSize + dmDriverExtra, its
// private part the last 5956 bytes of dmDriverExtra when they are there),
// the output is the core driver's own DEVMODE with an empty private part.
// The call answers S_OK and leaves the output's size as it was; repeated
// inputs reach the cache.

#include <cstring>
#include <memory>
#include <vector>

#include "CoreDriverDevmode.h"
#include "CoreDriverUi.h"
#include "DevmodeFuzzInput.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

constexpr size_t kcbPrivatePart = 5956;
constexpr WORD kcbCorePart = 572;

void WriteDword(BYTE* pb, DWORD dw) {
  for (int i = 0; i < 4; ++i) pb[i] = BYTE(dw >> (8 * i));
}

struct Rig {
  CoreDriverUi oCore;
  HANDLE hPrinter = nullptr;
  std::unique_ptr<CoreDriverDevmode> apTemplate;

  Rig() {
    fuzzsupport::MakeDlgplugPlatformRoot("ordanui-merge");
    hPrinter = fuzzsupport::AddPrinterWithDriver(u"Merge", u"Merge Driver", u"C:\\D\\merge.gpd",
                                                 std::u16string(u"C:\\D\\dlgplug.dll\0", 17), u"Ordan");
    char16_t szYes[] = u"yes";
    CHECK(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                            reinterpret_cast<BYTE*>(szYes), sizeof(szYes)) == ERROR_SUCCESS);
    CHECK(oCore.LoadPlugin(u"C:\\D\\dlgplug.dll"));
    CHECK(oCore.CreatePlugin() == S_OK);
    CHECK(oCore.Publish(kCoreDriverOffersCoreHelper) == S_OK);
    apTemplate = std::make_unique<CoreDriverDevmode>(CoreDriverKind::Gpd, kcbCorePart, WORD(kcbPrivatePart));
    BYTE* pbPart = apTemplate->CorePart() + kcbCorePart;
    WriteDword(pbPart, DWORD(kcbPrivatePart));
    WriteDword(pbPart + 4, 0x4F444D31);  // 'ODM1'
    WriteDword(pbPart + 8, 1);
    WriteDword(pbPart + 12, 5900);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig s_oRig;
  std::vector<uint8_t> vIn = fuzzsupport::DevmodeBytes(data, size);
  auto* pIn = reinterpret_cast<DEVMODEW*>(vIn.data());
  CoreDriverDevmode oOut = *s_oRig.apTemplate;
  std::vector<uint8_t> vDefaultPart(oOut.CorePart() + kcbCorePart, oOut.CorePart() + kcbCorePart + kcbPrivatePart);
  const size_t kcbInExtra = pIn->dmDriverExtra;
  const size_t kcbInPublic = pIn->dmSize;
  OEMDMPARAM oParam{};
  oParam.hPrinter = s_oRig.hPrinter;
  oParam.pPublicDMIn = pIn;
  oParam.pPublicDMOut = oOut.Get();
  // The core driver hands the plug-in its part of the input, or a default.
  oParam.pOEMDMIn = kcbInExtra >= kcbPrivatePart ? vIn.data() + kcbInPublic + kcbInExtra - kcbPrivatePart
                                                 : vDefaultPart.data();
  oParam.pOEMDMOut = oOut.CorePart() + kcbCorePart;
  const WORD kwOutSize = oOut.Get()->dmSize;
  const WORD kwOutExtra = oOut.Get()->dmDriverExtra;
  CHECK(s_oRig.oCore.DevMode(OEMDM_MERGE, oParam) == S_OK);
  CHECK(oOut.Get()->dmSize == kwOutSize);
  CHECK(oOut.Get()->dmDriverExtra == kwOutExtra);
  return 0;
}
