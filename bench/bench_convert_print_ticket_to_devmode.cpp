// ConvertPrintTicketToDevMode of a bound print ticket provider with all its
// feature handlers (the print connector service's eighteen) on a ticket of
// sixteen features and parameters, one for each handler of the duplex,
// finishing, media, tray, quality, colour, copies and secure-print group,
// every one matching the device's lists so that each handler converts it;
// against parsing the same ticket with libxml2 and reading the same sixteen
// options by XPath. Both sides parse the ticket text in every iteration.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "BenchPlatformRoot.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "IXMLDOMDocument.h"
#include "Identity.h"
#include "OrdanSourcePaths.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "TicketProviderPrinter.h"
#include "XDevmode.h"

namespace {

// Two benchmarks work on one ticket text, built once by TicketText(). The first restores a
// caller's DEVMODE, loads the text into a new DOM document and hands both to a provider bound once
// per process; the second loads it with libxml2 and evaluates kapszXPaths. Each checks the result
// of its first iteration and stops with an error if items were not converted or read, so that a
// run which does nothing cannot pass for a fast one. The namespace strings are macros because the
// ticket's root element and the XPath context must name identical URIs.
#define ORDAN_PSF "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework"
#define ORDAN_PSK "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords"
#define ORDAN_VQ "http://schemas.ordan.example/enterprise/print/driver/native/printSchemaPrivateKeywords/2006/11"

// Both names get the psk: prefix and go in without XML escaping, so pass plain keywords only; the
// vq: items are parameters and are written out in TicketText(). Feature("PageInputBin", "Manual")
// gives a psf:Feature named psk:PageInputBin around an empty psf:Option named psk:Manual.
std::string Feature(const char* pszFeature, const char* pszOption) {
  return std::string("<psf:Feature name=\"psk:") + pszFeature + "\"><psf:Option name=\"psk:" + pszOption +
         "\"/></psf:Feature>";
}

// The result is a fragment for the inside of a psf:Option, and its xsi:type needs the xsi and xsd
// prefixes that the ticket's root declares. Resolution uses two of them in one option, pages per
// sheet one.
std::string Integer(const char* pszName, int iValue) {
  return std::string("<psf:ScoredProperty name=\"psk:") + pszName + "\"><psf:Value xsi:type=\"xsd:integer\">" +
         std::to_string(iValue) + "</psf:Value></psf:ScoredProperty>";
}

// The sixteen, in the handlers' order.
const std::string& TicketText() {
  // A function static, so the text is put together on the first call; both benchmarks fetch the
  // reference before their loops and the building is not timed. A change to an item here needs the
  // same change in kapszXPaths, which repeats the names.
  static const std::string s_str =
      "<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\" xmlns:psf=\"" ORDAN_PSF "\" xmlns:psk=\"" ORDAN_PSK
      "\" xmlns:vq=\"" ORDAN_VQ
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      // The Base64 of the UTF-16 "1234".
      "<psf:ParameterInit name=\"vq:JobSimpleSecurePrint\"><psf:Value xsi:type=\"xsd:string\">MQAyADMANAA="
      "</psf:Value></psf:ParameterInit>"
      "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">2</psf:Value>"
      "</psf:ParameterInit>" +
      Feature("JobCollateAllDocuments", "Collated") + Feature("JobDuplexAllDocumentsContiguously", "TwoSidedLongEdge") +
      "<psf:ParameterInit name=\"vq:JobOrdanJtkfJobTicket\"><psf:Value xsi:type=\"xsd:string\">job</psf:Value>"
      "</psf:ParameterInit>" +
      Feature("PageColorManagement", "Driver") + Feature("PageInputBin", "Manual") +
      Feature("PageOrientation", "Landscape") + "<psf:Feature name=\"psk:PageResolution\"><psf:Option>" +
      Integer("ResolutionX", 600) + Integer("ResolutionY", 600) + "</psf:Option></psf:Feature>" +
      Feature("PageOutputQuality", "High") + Feature("PageMediaType", "Plain") + Feature("PageMediaColor", "Blue") +
      Feature("JobStapleAllDocuments", "StapleTopLeft") + "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\">"
      "<psf:Option>" + Integer("PagesPerSheet", 4) + "</psf:Option></psf:Feature>" +
      Feature("JobHolePunch", "HolePunchDualLeft") + Feature("JobBindAllDocuments", "FoldHalf") + "</psf:PrintTicket>";
  return s_str;
}

// What the reference reads: each feature's option name, each parameter's
// value, the scored property of the two features whose option has no name.
const char* const kapszXPaths[] = {
    "string(/psf:PrintTicket/psf:ParameterInit[@name='vq:JobSimpleSecurePrint']/psf:Value)",
    "string(/psf:PrintTicket/psf:ParameterInit[@name='psk:JobCopiesAllDocuments']/psf:Value)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:JobCollateAllDocuments']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:JobDuplexAllDocumentsContiguously']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:ParameterInit[@name='vq:JobOrdanJtkfJobTicket']/psf:Value)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:PageColorManagement']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:PageInputBin']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:PageOrientation']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:PageResolution']/psf:Option/"
    "psf:ScoredProperty[@name='psk:ResolutionX']/psf:Value)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:PageOutputQuality']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:PageMediaType']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:PageMediaColor']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:JobStapleAllDocuments']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:JobNUpAllDocumentsContiguously']/psf:Option/"
    "psf:ScoredProperty[@name='psk:PagesPerSheet']/psf:Value)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:JobHolePunch']/psf:Option/@name)",
    "string(/psf:PrintTicket/psf:Feature[@name='psk:JobBindAllDocuments']/psf:Option/@name)",
};
// Also the number of items each iteration is credited with, so both benchmarks report time per
// ticket option on the same scale.
constexpr int kcFeatures = int(sizeof(kapszXPaths) / sizeof(kapszXPaths[0]));
// This catches a path added or dropped in the array, not a change in the ticket text; that one
// shows at run time, when the XPath side counts fewer than sixteen non-empty reads.
static_assert(kcFeatures == 16, "one read per ticket item");

// Turns a list into a value, so that it can itself be stored under a feature id in another list,
// as the finishings and the media collection are below. oRaw is moved from and must not be used
// after the return.
AttributeBytesListValue ListOf(const AttributeBytesIndexedList& kroItems) {
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(kroItems);
  return AttributeBytesListValue(BYTE(0), std::move(oRaw));
}

// The caller's DEVMODE: the GPD core driver's, whose item 1 holds the job
// type, sides, one page per side, no finishing, standard quality and a
// job-level media collection of white plain paper.
CoreDriverDevmode CallersDevmode() {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  // Each setting is a plain number wrapped twice, first as a value id and then as an option value.
  const auto Option = [](LONG lValue) { return AttributeBytesOptionValue(AttributeBytesValueId(lValue)); };
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
                              Option(DataModelIds::VAL_MARGINS_NONE));
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                              Option(DataModelIds::VAL_MS_PS_SEND_ERROR_HANDLER_OFF));  // "kvnd-job-type"
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SIDES),
                              Option(DataModelIds::VAL_SIDES_ONE_SIDED));  // "sides"
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT),
                              Option(DataModelIds::VAL_PAGE_LAYOUT_1_UP));  // "kvnd-page-layout"
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL), Option(ticketprinter::klStandardQuality));
  AttributeBytesIndexedList oFinishings;
  // Finishings are keyed by position in the list, here the single item 0, whereas the media
  // collection below is keyed by feature ids.
  oFinishings.SetAttributeBytes(AttributeBytesListOfValuesItemId(0), Option(ticketprinter::klNoFinishing));
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS), ListOf(oFinishings));
  AttributeBytesIndexedList oMediaCol;
  oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE),
                              Option(DataModelIds::VAL_MEDIA_TYPE_STATIONERY));  // "media-type"
  oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR),
                              Option(DataModelIds::VAL_MEDIA_COLOR_WHITE));  // "media-color"
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), ListOf(oMediaCol));
  {
    // The writer is given oDm's own pointer. The block ends its life before a public field is set
    // directly and oDm is returned.
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  }
  oDm.Get()->dmPaperSize = 1;
  return oDm;
}

// A colour XPS printer with the PostScript user interface, bound once in the
// print connector service, where the provider runs all eighteen handlers.
class BoundProvider {
 public:
  // The process identity, kind and executable path are set before the printer is added and the
  // provider bound, and they stay set for the rest of the process. If a step fails, nothing is
  // thrown for it here: m_poProvider or m_hrBind keeps its failing start value and Bound() reports
  // it.
  BoundProvider() : m_oRoot("convert-ticket-to-devmode") {
    plat::Identity::SetProcess(plat::Identity::Account(u"bench", true));
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\printconnectorsvc.exe");
    m_oSetup.pszDriverColor = u"color";
    m_oSetup.ullBaseCaps = 4;
    // An installed product names its controller family; an ordinary one
    // ("H"), so that no family rule of a handler applies.
    m_oSetup.strProductMapData = u"COLORCAPABLE=color;CONTROLLERFAMILY=H;";
    // The setup has to be complete at this point, because AddPrinter reads it next and
    // BindProvider is given the same object later.
    m_oSetup.vCaches = ticketprinter::DeviceLists();
    HANDLE h = ticketprinter::AddPrinter(m_oRoot.Folder(), ORDAN_BENCH_WORKFLOW_MODULE, m_oSetup);
    if (h == nullptr) return;
    // The text library as installing the printer leaves it: the driver's
    // language package in its folder, named by the driver data, unpacked.
    std::filesystem::create_directories(m_oRoot.Folder() + "/drive_c/D");
    // This overload of copy_file throws if the source is missing or the target exists, so a
    // missing language pack ends the run instead of showing up in Bound().
    std::filesystem::copy_file(plat::ToHostPath(OrdanUtilities::getModulePath().GetLpcwstr()) + "/textpack.cab",
                               m_oRoot.Folder() + "/drive_c/D/textpack.cab");
    const std::u16string strResDll(u"O");
    // The byte count of a REG_SZ includes the terminator: one character gives (1 + 1) * 2 = 4
    // bytes. The const_cast is there only because the call takes a non-const pointer.
    SetPrinterDataExW(h, u"PrinterDriverData", u"xResDll", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(strResDll.c_str())),
                      DWORD((strResDll.size() + 1) * sizeof(char16_t)));
    // Unpacking comes after the cabinet is in place and the printer data names it, and before
    // Initialize and the binding, which follow on the unpacked texts.
    TextResourceLoader::UnpackLanguagesCabFile(h);
    TextResourceLoader::Initialize(h, false);
    m_poProvider = ticketprinter::BindProvider(h, m_oSetup, m_hrBind);
  }
  // The provider is released in the body, while m_oRoot and m_oSetup still exist, as members are
  // destroyed after it. The null test covers a constructor that returned early.
  ~BoundProvider() {
    if (m_poProvider != nullptr) m_poProvider->Release();
    SetWorkflowDllFolderForTesting(CXString());
  }
  // A borrowed pointer: no reference is added, so the caller must not release it. It is null when
  // binding failed.
  IPrintOemPrintTicketProvider* Get() const { return m_poProvider; }
  // Only S_OK counts; another success code, such as S_FALSE, is treated as not bound.
  bool Bound() const { return m_poProvider != nullptr && m_hrBind == S_OK; }

 private:
  // Declared first, so the root is set up before the other members and goes last.
  bench::PlatformRootForRun m_oRoot;
  ticketprinter::PrinterSetup m_oSetup;
  IPrintOemPrintTicketProvider* m_poProvider = nullptr;
  HRESULT m_hrBind = E_FAIL;
};

// The DEVMODE fields the handlers write, after one conversion.
bool ConvertedAsTheTicketAsks(const DEVMODEW& kroDm) {
  // Duplex 2 is DMDUP_VERTICAL for TwoSidedLongEdge, orientation 2 is landscape and ICM method 3
  // leaves colour matching to the driver. Four of the sixteen items are checked; the stapling and
  // folding, for instance, are not looked at here.
  return kroDm.dmDuplex == 2 && kroDm.dmDefaultSource == SHORT(ticketprinter::kwManualBin) &&
         kroDm.dmOrientation == 2 && kroDm.dmICMMethod == 3;
}

void BM_ConvertPrintTicketToDevMode16Features(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the printer is then added and bound once, outside the timed loop.
  static BoundProvider s_oProvider;
  if (!s_oProvider.Bound()) {
    state.SkipWithError("the provider did not bind");
    return;
  }
  // koCallers stays untouched as the pattern, and oDm is the working copy of the same size that
  // each conversion overwrites.
  const CoreDriverDevmode koCallers = CallersDevmode();
  CoreDriverDevmode oDm = koCallers;
  const std::string& krsTicket = TicketText();
  bool fChecked = false;
  for (auto _ : state) {
    // Without this reset the second iteration would start from a DEVMODE that already holds the
    // ticket's settings, and the handlers would have nothing to change. The copy is part of the
    // measured time.
    std::memcpy(oDm.Get(), koCallers.Get(), koCallers.Size());
    XmlRef<IXMLDOMDocument2> ticket;
    CreateDOMDocument(ticket);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ticket->loadBytes(krsTicket.data(), krsTicket.size(), ok);
    // The size covers the whole buffer, public and private part together; the last two arguments
    // pass no separate private DEVMODE.
    const HRESULT hr =
        s_oProvider.Get()->ConvertPrintTicketToDevMode(ticket.get(), ULONG(oDm.Size()), oDm.Get(), 0, nullptr);
    if (hr != S_OK) {
      state.SkipWithError("ConvertPrintTicketToDevMode failed");
      return;
    }
    // Checked once per call of the benchmark, so the comparison does not weigh on the other
    // iterations.
    if (!fChecked) {
      if (!ConvertedAsTheTicketAsks(*oDm.Get())) {
        state.SkipWithError("the handlers did not convert the ticket");
        return;
      }
      fChecked = true;
    }
    benchmark::DoNotOptimize(oDm.Get());
  }
  state.SetItemsProcessed(state.iterations() * kcFeatures);
}
BENCHMARK(BM_ConvertPrintTicketToDevMode16Features);

const xmlChar* X(const char* psz) { return reinterpret_cast<const xmlChar*>(psz); }

void BM_LibxmlXPath16Features(benchmark::State& state) {
  const std::string& krsTicket = TicketText();
  bool fChecked = false;
  for (auto _ : state) {
    // The length is passed, so no terminator is needed; without an encoding argument the parser
    // goes by the document itself. The context and results below point into pDoc, which must
    // outlive them.
    xmlDocPtr pDoc = xmlReadMemory(krsTicket.data(), int(krsTicket.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlXPathContextPtr pContext = xmlXPathNewContext(pDoc);
    // A new context knows none of the document's prefixes. In the paths only psf: stands as a real
    // prefix; psk: and vq: occur inside quoted attribute values and are compared as text, so the
    // ticket must spell them the same way.
    xmlXPathRegisterNs(pContext, X("psf"), X(ORDAN_PSF));
    xmlXPathRegisterNs(pContext, X("psk"), X(ORDAN_PSK));
    xmlXPathRegisterNs(pContext, X("vq"), X(ORDAN_VQ));
    int cRead = 0;
    for (const char* pszPath : kapszXPaths) {
      xmlXPathObjectPtr pResult = xmlXPathEvalExpression(X(pszPath), pContext);
      // string() over an empty node set yields an empty string, not an error, so the first byte is
      // tested: a ticket without PageMediaColor would count 15.
      if (pResult != nullptr && pResult->stringval != nullptr && pResult->stringval[0] != 0) ++cRead;
      benchmark::DoNotOptimize(pResult);
      xmlXPathFreeObject(pResult);
    }
    xmlXPathFreeContext(pContext);
    xmlFreeDoc(pDoc);
    // Tested after the context and document are freed, so leaving the loop here leaks nothing.
    if (!fChecked) {
      if (cRead != kcFeatures) {
        state.SkipWithError("an XPath read nothing");
        break;
      }
      fChecked = true;
    }
  }
  state.SetItemsProcessed(state.iterations() * kcFeatures);
}
BENCHMARK(BM_LibxmlXPath16Features);

}  // namespace

BENCHMARK_MAIN();
