// A bound print ticket provider's three conversions, its validation and its
// intent expansion on any ticket text and any DEVMODE bytes. Bytes 0-1 give
// the DEVMODE's length n, the next n bytes are the DEVMODE, passed in a
// buffer of exactly n bytes with n as its count (its own sizes may claim
// more), the rest is the ticket. The provider is bound once per process to a printer of the tests'
// workflow library holding the device lists every handler looks options up
// in. Beyond "no crash":
// every call answers, the DEVMODE's two size fields stay, and nothing is
// written outside the caller's buffer (the sanitizer's bounds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "CoreDriverDevmode.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DevmodeFuzzInput.h"
#include "FuzzSupport.h"
#include "IXMLDOMDocument.h"
#include "OrdanPtProvider.h"
#include "PersistentAttributes.h"
#include "PlatformHandles.h"
#include "PrivatePartDevmode.h"
#include "PlatformProcess.h"
#include "PrintTicketProvider.h"
#include "Spooler.h"
#include "TicketProviderPrinter.h"
#include "XDevmode.h"

namespace {

const char kDeclarations[] =
    " xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\""
    " xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

std::string ResolutionOption(int iDpi) {
  std::string strOption = "<psf:Option>";
  for (const char* pszAxis : {"ResolutionX", "ResolutionY"})
    strOption += std::string("<psf:ScoredProperty name=\"psk:") + pszAxis +
                 "\"><psf:Value xsi:type=\"xsd:integer\">" + std::to_string(iDpi) + "</psf:Value></psf:ScoredProperty>";
  return strOption + "</psf:Option>";
}

// Base capabilities as the print ticket service hands them over: the core
// driver's orientation and resolutions (the device lists two of them).
const std::string kCapabilities = std::string("<?xml version=\"1.0\"?>\n<psf:PrintCapabilities version=\"1\"") +
                                  kDeclarations +
                                  "><psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/>"
                                  "</psf:Feature><psf:Feature name=\"psk:PageResolution\">" +
                                  ResolutionOption(300) + ResolutionOption(600) + ResolutionOption(1200) +
                                  "</psf:Feature></psf:PrintCapabilities>";
// The ticket of an input whose text is no document.
const std::string kPlainTicket = std::string("<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\"") +
                                 kDeclarations + "></psf:PrintTicket>";

// The user's default DEVMODE: the GPD core driver's, with a private part
// whose item 1 holds one setting.
void SetUserDefault(HANDLE hPrinter) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(3));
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
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  // A colour XPS printer with the PostScript user interface whose device
  // lists hold trays, media types and colours, quality levels,
  // resolutions, papers and finishings, so that every handler reaches its
  // matching and writing.
  ticketprinter::PrinterSetup oSetup;
  oSetup.pszDriverColor = u"color";
  oSetup.ullBaseCaps = 4;
  oSetup.strProductMapData = u"COLORCAPABLE=color;";
  oSetup.vCaches = ticketprinter::DeviceLists();
  HANDLE h = ticketprinter::AddPrinter(root, ORDAN_FUZZ_WORKFLOW_MODULE, oSetup);
  CHECK(h != nullptr);
  SetUserDefault(h);
  HRESULT hrBind = E_FAIL;
  g_poProvider = ticketprinter::BindProvider(h, oSetup, hrBind);
  CHECK(g_poProvider != nullptr && hrBind == S_OK);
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
  // A buffer of its own: the sanitizer sees any read past the counted bytes.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[kcbDevmode == 0 ? 1 : kcbDevmode]);
  std::memcpy(bytes.get(), data + 2, kcbDevmode);
  const uint8_t* pText = data + 2 + kcbDevmode;
  const size_t kcbText = size - 2 - kcbDevmode;
  XmlRef<IXMLDOMDocument2> ticket = Load(pText, kcbText);
  const bool kfTicket = static_cast<bool>(ticket);
  if (!kfTicket) ticket = Load(kPlainTicket);
  CHECK(ticket);

  auto* pDevmode = reinterpret_cast<DEVMODEW*>(bytes.get());
  const ULONG kcb = ULONG(kcbDevmode);
  // The two size fields, where the count holds them.
  const auto sizes = [&]() -> std::pair<WORD, WORD> {
    if (kcbDevmode < offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD)) return {0, 0};
    return {pDevmode->dmSize, pDevmode->dmDriverExtra};
  };
  const std::pair<WORD, WORD> kSizes = sizes();

  XmlRef<IXMLDOMDocument2> capabilities = Load(kCapabilities);
  CheckAnswered(g_poProvider->CompletePrintCapabilities(kfTicket ? ticket.get() : nullptr, capabilities.get()));
  CheckAnswered(g_poProvider->ConvertPrintTicketToDevMode(ticket.get(), kcb, pDevmode, 0, nullptr));
  CHECK(sizes() == kSizes);
  CheckAnswered(g_poProvider->ConvertDevModeToPrintTicket(kcb, pDevmode, 0, nullptr, ticket.get()));
  CHECK(sizes() == kSizes);
  const HRESULT khrValid = g_poProvider->ValidatePrintTicket(ticket.get());
  CHECK(khrValid == S_PT_NO_CONFLICT || khrValid == S_PT_CONFLICT_RESOLVED || FAILED(khrValid));
  CheckAnswered(g_poProvider->ExpandIntentOptions(ticket.get()));
  return 0;
}
