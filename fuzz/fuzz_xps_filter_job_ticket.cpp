// The job ticket an XPS print filter asks for: the package's job ticket and
// its DEVMODE snapshot from the input go through GenerateJtkfFromXpsFilter on
// a spooled job of the sample product's XPS printer (the real workflow and UI
// plug-ins), whose user default DEVMODE, the job-ticket switch on, serves a
// ticket without a snapshot. Bytes 0-1 give the snapshot's length n (0: the
// ticket keeps what it holds), the next n bytes are the snapshot's DEVMODE,
// the rest is the ticket's text; a text that is no document gives no job.
// Beyond "no crash" (and no leak): the call answers S_OK with a job ticket
// that parses, S_FALSE with none (the DEVMODE asks for none) or a failure
// with none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "FuzzSupport.h"
#include "IXMLDOMDocument.h"
#include "OrdanException.h"
#include "OrdanPtProviderXps.h"
#include "PersistentAttributes.h"
#include "PlatformHandles.h"
#include "PrivatePartDevmode.h"
#include "PlatformProcess.h"
#include "PrintTicketXmlDocument.h"
#include "Registry.h"
#include "RenBase.h"
#include "SampleProductData.h"
#include "Spooler.h"
#include "TicketProviderPrinter.h"
#include "XDevmode.h"

namespace {

HANDLE g_hPrinter = nullptr;
DWORD g_dwJob = 0;

// The user's default DEVMODE: the GPD core driver's, with a private part
// whose item 1 holds a dither setting and the job-ticket switch, on.
void SetUserDefault(HANDLE hPrinter) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
                              AttributeBytesIntegerValue(3));
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_Jtkf), AttributeBytesBooleanValue(true));
  {
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  }
  PRINTER_INFO_9W oInfo9{oDm.Get()};
  CHECK(SetPrinterW(hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
}

void SetUp() {
  const std::string kstrRoot = fuzzsupport::MakePlatformRoot("xps-filter-job-ticket", true);
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  // The renderer loads the UI plug-in, which binds the workflow plug-in
  // beside it.
  std::filesystem::create_directories(kstrRoot + "/drive_c/ren");
  std::filesystem::copy_file(ORDAN_FUZZ_UI_MODULE, kstrRoot + "/drive_c/ren/dlgplug.dll");
  std::filesystem::copy_file(ORDAN_FUZZ_WORKFLOW_MODULE, kstrRoot + "/drive_c/ren/flowplug.dll");
  RenBase::SetOrdanUiFolderForTesting(CXString(u"C:\\ren\\"));
  ticketprinter::PrinterSetup oSetup;
  oSetup.pszDriverColor = u"color";
  oSetup.ullBaseCaps = 4;
  oSetup.vCaches = ticketprinter::DeviceLists();
  g_hPrinter = ticketprinter::AddPrinter(kstrRoot, ORDAN_FUZZ_WORKFLOW_MODULE, oSetup);
  CHECK(g_hPrinter != nullptr);
  // The sample product, whose model asks for a job ticket.
  CHECK(sampleproduct::SetIdentity(g_hPrinter, u"xps"));
  CHECK(sampleproduct::InstallPackage(g_hPrinter, ORDAN_FUZZ_PRODUCT_DATA));
  SetUserDefault(g_hPrinter);
  std::u16string strDocument = u"Fuzz job", strType = u"RAW";
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
  g_dwJob = StartDocPrinterW(g_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  CHECK(g_dwJob != 0);
}

// A document of the bytes; null when they are none. The job ticket names
// the device's DTD, which is not here: it is read as well-formed XML only.
XmlRef<IXMLDOMDocument2> Load(const void* pv, size_t cb, bool fDoctype = false) {
  XmlRef<IXMLDOMDocument2> document;
  CHECK(CreateDOMDocument(document) == S_OK);
  if (fDoctype) CHECK(document->put_validateOnParse(VARIANT_FALSE) == S_OK);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (document->loadBytes(pv, cb, ok) != S_OK || ok != VARIANT_TRUE) return XmlRef<IXMLDOMDocument2>();
  return document;
}

// The snapshot's bytes as a DEVMODE the ticket can carry: its size fields
// name what is encoded, so the bytes are padded to what they claim.
std::vector<BYTE> SnapshotOf(const uint8_t* pb, size_t cb) {
  std::vector<BYTE> v(pb, pb + cb);
  const size_t kcbSizeFields = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
  if (v.size() < kcbSizeFields) v.resize(kcbSizeFields, 0);
  const auto* kpDm = reinterpret_cast<const DEVMODEW*>(v.data());
  const size_t kcbClaimed = size_t(kpDm->dmSize) + kpDm->dmDriverExtra;
  if (v.size() < kcbClaimed) v.resize(kcbClaimed, 0);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  if (size < 2) return 0;
  fuzzsupport::Input oInput{data, size};
  const size_t kcbDevmode = std::min<size_t>(oInput.Word(), oInput.n);
  const uint8_t* kpbDevmode = oInput.p;
  XmlRef<IXMLDOMDocument2> ticket = Load(kpbDevmode + kcbDevmode, oInput.n - kcbDevmode);
  if (!ticket) return 0;
  std::optional<PrintTicketXmlDocument> oTicket;
  try {
    oTicket.emplace(ticket.get());
    if (kcbDevmode != 0) {
      std::vector<BYTE> vSnapshot = SnapshotOf(kpbDevmode, kcbDevmode);
      if (oTicket->AddOrReplacePageDevmodeSnapshotInPrintTicket(reinterpret_cast<DEVMODEW*>(vSnapshot.data())) !=
          S_OK)
        return 0;
    }
  } catch (const OrdanException&) {
    // A document that is no print ticket is refused before any job: the
    // filter never gets one.
    return 0;
  }
  ByteBuffer bufJobTicket;
  const HRESULT khr = GenerateJtkfFromXpsFilter(g_dwJob, nullptr, g_hPrinter, nullptr, &*oTicket, bufJobTicket,
                                                DataModelIds::VAL_UNSPECIFIED);
  if (khr == S_OK) {
    CHECK(!bufJobTicket.empty());
    CHECK(Load(bufJobTicket.data(), bufJobTicket.size(), true));
  } else {
    CHECK(khr == S_FALSE || FAILED(khr));
    CHECK(bufJobTicket.empty());
  }
  return 0;
}
