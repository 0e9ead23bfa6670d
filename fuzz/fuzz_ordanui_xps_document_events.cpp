// The XPS print path's document events of the UI plug-in with any property
// collection, as the core UI driver stand-in raises them for an XPS-class
// driver: dlgplug is loaded by full path; each input is a run of events,
// every event a collection of properties of any names, types and values
// (ticket blobs included). Every event answers S_OK with 0 or 1, and nothing
// is read past a property's value.
//
// Input: records of [event][count] then per property [name kind][type]
// [length][bytes...]; name kind 0-3 picks JobIdentifier, JobName,
// PrintTicket or the bytes as the name.

#include <string>
#include <vector>

#include "CoreDriverDocumentEvents.h"
#include "CoreDriverUi.h"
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
    fuzzsupport::MakeDlgplugPlatformRoot("ordanui-xps-events");
    const CXString kcsModule = OrdanUtilities::getFileNameFromFullPath(OrdanUtilities::getModuleName());
    std::u16string strFiles(u"C:\\D\\dlgplug.dll\0", 17);
    strFiles += u"C:\\D\\" + std::u16string(kcsModule.GetLpcwstr()) + u'\0';
    hPrinter = fuzzsupport::AddPrinterWithDriver(u"XpsEvents", u"XpsEvents Driver", u"C:\\D\\xpsevents.gpd", strFiles,
                                                 u"Ordan");
    char16_t szYes[] = u"yes";
    CHECK(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                            reinterpret_cast<BYTE*>(szYes), sizeof(szYes)) == ERROR_SUCCESS);
    BYTE abBase[8] = {0x8};  // an XPS class driver of the GPD user interface
    CHECK(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase,
                            sizeof(abBase)) == ERROR_SUCCESS);
    char16_t szXps[] = u"xps";
    CHECK(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ, reinterpret_cast<BYTE*>(szXps),
                            sizeof(szXps)) == ERROR_SUCCESS);
    CHECK(oCore.LoadPlugin(u"C:\\D\\dlgplug.dll"));
    CHECK(oCore.CreatePlugin() == S_OK);
    CHECK(oCore.Publish(kCoreDriverOffersCoreHelper) == S_OK);
  }
};

// One property's storage: the name and the value's bytes outlive the call.
struct Property {
  std::u16string strName;
  std::u16string strText;
  std::vector<uint8_t> vBlob;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig s_oRig;
  size_t i = 0;
  auto Take = [&](size_t cb) {
    const size_t kcb = cb < size - i ? cb : size - i;
    const uint8_t* kp = data + i;
    i += kcb;
    return std::vector<uint8_t>(kp, kp + kcb);
  };
  int iEvents = 0;
  while (i + 2 <= size && iEvents++ < 16) {
    const INT kiEvent = INT(data[i] % 16);
    const size_t kcProperties = data[i + 1] % 6;
    i += 2;
    std::vector<Property> vStorage(kcProperties);
    std::vector<PrintNamedProperty> vProperties(kcProperties);
    for (size_t p = 0; p < kcProperties && i + 4 <= size; ++p) {
      const uint8_t kbName = data[i] % 4, kbType = data[i + 1] % 11;
      const size_t kcb = size_t(data[i + 2]) | size_t(data[i + 3]) << 8;
      i += 4;
      std::vector<uint8_t> vValue = Take(kcb);
      Property& rStore = vStorage[p];
      static const char16_t* const kapszNames[] = {u"JobIdentifier", u"jobname", u"PrintTicket"};
      if (kbName < 3) {
        rStore.strName = kapszNames[kbName];
      } else {
        for (size_t k = 0; k + 1 < vValue.size() && k < 64; k += 2)
          rStore.strName.push_back(char16_t(vValue[k] | vValue[k + 1] << 8));
      }
      PrintNamedProperty& rProperty = vProperties[p];
      rProperty.propertyName = rStore.strName.data();
      rProperty.propertyValue.ePropertyType = static_cast<EPrintPropertyType>(kbType);
      switch (kbType) {
        case kPropertyTypeString:
          for (size_t k = 0; k + 1 < vValue.size(); k += 2) rStore.strText.push_back(char16_t(vValue[k] | vValue[k + 1] << 8));
          rProperty.propertyValue.value.propertyString = rStore.strText.data();
          break;
        case kPropertyTypeInt32: {
          uint32_t u = 0;
          for (size_t k = 0; k < vValue.size() && k < 4; ++k) u |= uint32_t(vValue[k]) << (8 * k);
          rProperty.propertyValue.value.propertyInt32 = LONG(u);
          break;
        }
        default:
          // Blobs and every other kind carry the bytes as a buffer.
          rStore.vBlob = vValue;
          rProperty.propertyValue.value.propertyBlob.cbBuf = DWORD(rStore.vBlob.size());
          rProperty.propertyValue.value.propertyBlob.pBuf = rStore.vBlob.empty() ? nullptr : rStore.vBlob.data();
          break;
      }
    }
    PrintPropertiesCollection oCollection{ULONG(vProperties.size()), vProperties.data()};
    CoreDriverDocumentEvents oEvents(s_oRig.oCore.Plugin(), s_oRig.hPrinter, u"XpsEvents Driver", u"XpsEvents");
    INT iResult = 77;
    CHECK(oEvents.DrvDocumentEvent(reinterpret_cast<HDC>(INVALID_HANDLE_VALUE), kiEvent, sizeof(oCollection),
                                   kiEvent == DOCUMENTEVENT_QUERYFILTER ? nullptr : &oCollection, 0, nullptr,
                                   iResult) == S_OK);
    CHECK(iResult == DOCUMENTEVENT_SUCCESS || iResult == DOCUMENTEVENT_UNSUPPORTED || iResult == 77);
  }
  // The job's bag goes with the job.
  CoreDriverDocumentEvents oEvents(s_oRig.oCore.Plugin(), s_oRig.hPrinter, u"XpsEvents Driver", u"XpsEvents");
  INT iResult = 0;
  oEvents.DrvDocumentEvent(reinterpret_cast<HDC>(INVALID_HANDLE_VALUE), DOCUMENTEVENT_XPS_CANCELJOB, 0, nullptr, 0,
                           nullptr, iResult);
  return 0;
}
