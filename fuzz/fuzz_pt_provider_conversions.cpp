// A bound print ticket provider's three conversions, its validation and its
// intent expansion on any ticket text and any DEVMODE bytes. Bytes 0-1 give the DEVMODE's length n, the next n bytes
// are the DEVMODE (grown as the platform's buffer is), the rest is the
// ticket. The provider is bound once per process to a printer of the tests'
// workflow library holding a small device paper list. Beyond "no crash":
// every call answers, the DEVMODE's two size fields stay, and nothing is
// written outside the caller's buffer (the sanitizer's bounds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "CXString.h"
#include "DeviceCapabilityRecords.h"
#include "DevmodeFuzzInput.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "IXMLDOMDocument.h"
#include "MSDeviceCapabilities.h"
#include "OrdanPtProvider.h"
#include "PersistentAttributes.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "PrintTicketProvider.h"
#include "Registry.h"
#include "Spooler.h"
#include "WorkflowDllTestSeam.h"
#include "XDevmode.h"

namespace {

const char kDeclarations[] =
    " xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\""
    " xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

// Base capabilities as the print ticket service hands them over.
const std::string kCapabilities = std::string("<?xml version=\"1.0\"?>\n<psf:PrintCapabilities version=\"1\"") +
                                  kDeclarations +
                                  "><psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/>"
                                  "</psf:Feature></psf:PrintCapabilities>";
// The ticket of an input whose text is no document.
const std::string kPlainTicket = std::string("<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\"") +
                                 kDeclarations + "></psf:PrintTicket>";

_tag_FormsInfoRec Form(WORD wMsId, LONG lWidth, LONG lLength, LONG lType, const std::u16string& krsName) {
  _tag_FormsInfoRec o;
  std::memset(&o, 0, sizeof(o));
  o.MsId = wMsId;
  o.FormId = wMsId;
  o.Size.cx = lWidth;
  o.Size.cy = lLength;
  o.eType = DataModelIds::PageSizeTypeEnum(lType);
  std::memcpy(o.szFormName, krsName.c_str(), (krsName.size() + 1) * sizeof(char16_t));
  return o;
}

// Letter, A4, a user form and the user-defined entry, as the caches keep them.
void StorePaperList(HANDLE hPrinter) {
  using namespace DevCapsRecords;
  const _tag_FormsInfoRec kaForms[] = {Form(1, 2159, 2794, 25001, u"Letter"), Form(9, 2100, 2970, 25001, u"A4"),
                                       Form(520, 1100, 1500, 25005, u"My Form"),
                                       Form(256, 0, 0, 25008, u"Custom size")};
  const size_t kcForms = sizeof(kaForms) / sizeof(kaForms[0]);
  ByteBuffer oValue(DWORD(kcbPaperHeader + kcbPaperRecord * kcForms), 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperCount, DWORD(kcForms));
  for (size_t i = 0; i < kcForms; ++i)
    std::memcpy(oValue.getLpbyte() + kcbPaperHeader + i * kcbPaperRecord, &kaForms[i], kcbPaperRecord);
  MSDeviceCapabilities oCaps;
  oCaps.Initialize(hPrinter, 2, false);
  CHECK(oCaps.SetCache(kszPaperCaps, &oValue));
}

// The user's default DEVMODE: the GPD core driver's, with a private part
// whose item 1 holds one setting.
void SetUserDefault(HANDLE hPrinter) {
  CoreDriverDevmode oDm(CoreDriverKind::Gpd, 572, WORD(XDevmode::kdwOemDevmodeSize));
  BYTE* pPart = oDm.CorePart() + 572;
  for (const auto& [kofs, kdw] : {std::pair<size_t, DWORD>{0, XDevmode::kdwOemDevmodeSize},
                                  {4, XDevmode::kdwOemDevmodeSignature},
                                  {8, XDevmode::kdwOemDevmodeVersion},
                                  {12, XDevmode::kdwPropertyBagAreaSize}}) {
    for (size_t i = 0; i < 4; ++i) pPart[kofs + i] = BYTE(kdw >> (8 * i));
  }
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(18), AttributeBytesIntegerValue(3));
  {
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  }
  PRINTER_INFO_9W oInfo9{oDm.Get()};
  CHECK(SetPrinterW(hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
}

IPrintOemPrintTicketProvider* g_poProvider = nullptr;

// The last Release hands the workflow object back to its library before
// the process's ends unload it.
void TearDown() {
  g_poProvider->Release();
  g_poProvider = nullptr;
}

void SetUp() {
  const std::string root = fuzzsupport::MakePlatformRoot("pt-provider-conversions", true);
  std::filesystem::create_directories(root + "/drive_c/flow");
  std::filesystem::copy_file(ORDAN_FUZZ_WORKFLOW_MODULE, root + "/drive_c/flow/flowplug.dll",
                             std::filesystem::copy_options::overwrite_existing);
  SetWorkflowDllFolderForTesting(CXString(u"C:\\flow\\"));
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const std::u16string files(u"C:\\D\\unidrv.dll\0C:\\D\\FLOWPLUG.DLL\0\0", 34);
  HANDLE h = fuzzsupport::AddPrinterWithDriver(u"Ticket Printer", u"Ticket Driver", u"", files, u"");
  const std::u16string pdl(u"xps\0", 4);
  CHECK(SetPrinterDataExW(h, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)pdl.data(),
                          DWORD(pdl.size() * sizeof(char16_t))) == ERROR_SUCCESS);
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  StorePaperList(h);
  SetUserDefault(h);
  auto* poProvider = new OrdanPtProvider();
  void* pv = nullptr;
  CHECK(poProvider->QueryInterface(IID_IPrintOemPrintTicketProvider, &pv) == S_OK);
  poProvider->Release();
  g_poProvider = static_cast<IPrintOemPrintTicketProvider*>(pv);
  OEMPTOPTS eOptions = OEMPT_NOSNAPSHOT;
  INT cNamespaces = 0;
  BSTR* pNamespaces = nullptr;
  CHECK(g_poProvider->BindPrinter(h, 1, &eOptions, &cNamespaces, &pNamespaces) == S_OK);
  for (INT n = 0; n < cNamespaces; ++n) SysFreeString(pNamespaces[n]);
  CoTaskMemFree(pNamespaces);
  std::atexit(TearDown);
}

XmlRef<IXMLDOMDocument2> Load(const uint8_t* data, size_t size) {
  XmlRef<IXMLDOMDocument2> document;
  CHECK(CreateDOMDocument(document) == S_OK);
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (document->loadBytes(data, size, ok) != S_OK || ok != VARIANT_TRUE) return XmlRef<IXMLDOMDocument2>();
  return document;
}

XmlRef<IXMLDOMDocument2> Load(const std::string& krs) {
  return Load(reinterpret_cast<const uint8_t*>(krs.data()), krs.size());
}

// Success is S_OK alone; anything else is a failure code.
void CheckAnswered(HRESULT hr) { CHECK(hr == S_OK || FAILED(hr)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  if (size < 2) return 0;
  const size_t kcbDevmode = std::min<size_t>(fuzzsupport::ReadWord(data), size - 2);
  std::vector<uint8_t> bytes = fuzzsupport::DevmodeBytes(data + 2, kcbDevmode);
  const uint8_t* pText = data + 2 + kcbDevmode;
  const size_t kcbText = size - 2 - kcbDevmode;
  XmlRef<IXMLDOMDocument2> ticket = Load(pText, kcbText);
  const bool kfTicket = static_cast<bool>(ticket);
  if (!kfTicket) ticket = Load(kPlainTicket);
  CHECK(ticket);

  auto* pDevmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  const WORD kwSize = pDevmode->dmSize, kwDriverExtra = pDevmode->dmDriverExtra;
  const ULONG kcb = ULONG(bytes.size());

  XmlRef<IXMLDOMDocument2> capabilities = Load(kCapabilities);
  CheckAnswered(g_poProvider->CompletePrintCapabilities(kfTicket ? ticket.get() : nullptr, capabilities.get()));
  CheckAnswered(g_poProvider->ConvertPrintTicketToDevMode(ticket.get(), kcb, pDevmode, 0, nullptr));
  CHECK(pDevmode->dmSize == kwSize && pDevmode->dmDriverExtra == kwDriverExtra);
  CheckAnswered(g_poProvider->ConvertDevModeToPrintTicket(kcb, pDevmode, 0, nullptr, ticket.get()));
  CHECK(pDevmode->dmSize == kwSize && pDevmode->dmDriverExtra == kwDriverExtra);
  const HRESULT khrValid = g_poProvider->ValidatePrintTicket(ticket.get());
  CHECK(khrValid == S_PT_NO_CONFLICT || khrValid == S_PT_CONFLICT_RESOLVED || FAILED(khrValid));
  CheckAnswered(g_poProvider->ExpandIntentOptions(ticket.get()));
  return 0;
}
