// The DEVMODE the UI plug-in hands a device context, for any application
// DEVMODE, as the core UI driver stand-in raises the document events:
// dlgplug is loaded by full path, the application's DEVMODE comes from the
// bytes after the first (grown to dmSize + dmDriverExtra), the first byte
// chooses a device context, an information context or a reset. Every event
// answers S_OK and 1, and a DEVMODE handed out describes itself (at least
// the public part, its sizes within the block) and is freed at the POST
// event.

#include <memory>
#include <vector>

#include "CoreDriverDocumentEvents.h"
#include "CoreDriverUi.h"
#include "DevmodeFuzzInput.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "OrdanUtilities.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

struct Rig {
  CoreDriverUi oCore;
  HANDLE hPrinter = nullptr;

  Rig() {
    fuzzsupport::MakeDlgplugPlatformRoot("ordanui-docevent");
    // The spooler's handle test looks for the utilities library among the
    // driver's files.
    const CXString kcsModule = OrdanUtilities::getFileNameFromFullPath(OrdanUtilities::getModuleName());
    std::u16string strFiles(u"C:\\D\\dlgplug.dll\0", 17);
    strFiles += u"C:\\D\\" + std::u16string(kcsModule.GetLpcwstr()) + u'\0';
    hPrinter = fuzzsupport::AddPrinterWithDriver(u"DocEvent", u"DocEvent Driver", u"C:\\D\\docevent.gpd", strFiles,
                                                 u"Ordan");
    char16_t szYes[] = u"yes";
    CHECK(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                            reinterpret_cast<BYTE*>(szYes), sizeof(szYes)) == ERROR_SUCCESS);
    CHECK(oCore.LoadPlugin(u"C:\\D\\dlgplug.dll"));
    CHECK(oCore.CreatePlugin() == S_OK);
    CHECK(oCore.Publish(kCoreDriverOffersCoreHelper) == S_OK);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig s_oRig;
  if (size < 1) return 0;
  const uint8_t kbMode = data[0] % 3;
  std::vector<uint8_t> vIn = fuzzsupport::DevmodeBytes(data + 1, size - 1);
  auto* pIn = reinterpret_cast<DEVMODEW*>(vIn.data());
  CoreDriverDocumentEvents oEvents(s_oRig.oCore.Plugin(), s_oRig.hPrinter, u"DocEvent Driver", u"DocEvent");
  HDC hdc = reinterpret_cast<HDC>(0x4000);
  const CoreDriverDocumentEvents::ContextAnswer koAnswer =
      kbMode == 2 ? oEvents.ResetDc(hdc, pIn) : oEvents.CreateDc(hdc, pIn, kbMode == 1);
  CHECK(koAnswer.hrPre == S_OK);
  CHECK(koAnswer.iPreResult == DOCUMENTEVENT_SUCCESS);
  if (koAnswer.fDevmodeHandedOut) {
    CHECK(koAnswer.vDevmode.size() >= sizeof(DEVMODEW));
    CHECK(koAnswer.hrPost == S_OK);
    CHECK(koAnswer.iPostResult == DOCUMENTEVENT_SUCCESS);
  }
  CHECK(oEvents.SimpleEvent(hdc, DOCUMENTEVENT_DELETEDC) == DOCUMENTEVENT_SUCCESS);
  return 0;
}
