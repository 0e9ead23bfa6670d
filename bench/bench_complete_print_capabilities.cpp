// CompletePrintCapabilities of a bound print ticket provider whose printer
// lists 200 paper sizes (base capabilities loaded, the "PageMediaSize"
// feature written, the custom-size definitions added; the printer has its
// text library unpacked, as an installed printer does), against building the
// same feature with libxml2's tree calls: a new document, the feature with
// its two properties and 200 options, each with its name, display name and
// two scored properties.
#include <benchmark/benchmark.h>
#include <libxml/tree.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchPlatformRoot.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DeviceCapabilityRecords.h"
#include "IXMLDOMDocument.h"
#include "Identity.h"
#include "MSDeviceCapabilities.h"
#include "OrdanSourcePaths.h"
#include "OrdanUtilities.h"
#include "OrdanPtProvider.h"
#include "PersistentAttributes.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "SimpleFile.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "TicketProviderPrinter.h"
#include "WorkflowDllTestSeam.h"
#include "XDevmode.h"

namespace {

// Measures the cost of producing a feature with 200 paper options in two ways. The first benchmark
// sets up one printer and bound provider in a function static, then loads a small base document
// and completes it in each iteration. The second builds a comparable tree directly with libxml2.
// Both draw names and sizes from the same three Paper functions and count one item per paper, so
// their item rates can be compared.
constexpr int kcPapers = 200;

// Starts with a space and is a plain string literal, so it can be joined straight after the
// version attribute in kstrBase.
#define ORDAN_DECLARATIONS \
    " xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\"" \
    " xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\"" \
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""

// The letter repeats every 26 papers, so papers 0 and 26 are both "Paper size Ax"; the id and the
// dimensions are what tell them apart.
std::u16string PaperName(int i) { return u"Paper size " + std::u16string(1, char16_t(u'A' + i % 26)) + u"x"; }
// Widths run from 1000 to 2393 and lengths from 1500 to 3689, growing with the index, so no two
// papers share a size.
LONG PaperWidth(int i) { return 1000 + 7 * i; }
LONG PaperLength(int i) { return 1500 + 11 * i; }

// 200 user forms (none a dictionary size), as the caches keep them.
ByteBuffer PaperRecord() {
  using namespace DevCapsRecords;
  // One header followed by fixed-size records; the count written next has to agree with the number
  // of records the loop fills.
  ByteBuffer oValue(DWORD(kcbPaperHeader + kcbPaperRecord * kcPapers), 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperCount, DWORD(kcPapers));
  for (int i = 0; i < kcPapers; ++i) {
    _tag_FormsInfoRec o;
    // The whole structure is copied out as raw bytes, so padding and the unused tail of the name
    // must not carry stack contents.
    std::memset(&o, 0, sizeof(o));
    // Ids run from 520 to 719; the libxml2 benchmark uses the same range in its option names.
    o.MsId = WORD(520 + i);
    o.FormId = o.MsId;
    o.Size.cx = PaperWidth(i);
    o.Size.cy = PaperLength(i);
    o.eType = DataModelIds::PageSizeTypeEnum(25005);
    const std::u16string ksName = PaperName(i);
    // The extra character copies the terminating null: 13 characters plus the null make 28 bytes.
    std::memcpy(o.szFormName, ksName.c_str(), (ksName.size() + 1) * sizeof(char16_t));
    std::memcpy(oValue.getLpbyte() + kcbPaperHeader + i * kcbPaperRecord, &o, kcbPaperRecord);
  }
  return oValue;
}

// The user's default DEVMODE: the GPD core driver's, with a private part
// whose item 1 holds one setting.
void SetUserDefault(HANDLE hPrinter) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(3));
  {
    // The writer works through the pointer that oDm hands out, and its block ends before that
    // DEVMODE goes to SetPrinterW.
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  }
  // Level 9 is the per-user default. The structure holds just a pointer, so oDm has to live until
  // the call returns.
  PRINTER_INFO_9W oInfo9{oDm.Get()};
  SetPrinterW(hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0);
}

// A provider bound to a printer of the tests' workflow library, made once.
class BoundProvider {
 public:
  // The steps depend on their order: identity and process kind come before the printer is added,
  // and the text library, paper cache and user default are in place before BindProvider runs last.
  BoundProvider() : m_oRoot("complete-capabilities") {
    plat::Identity::SetProcess(plat::Identity::Account(u"bench", true));
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    // The product's unique id ("TK01") and "xps" as its PDL, as the
    // installation writes them. An installed product names its controller
    // family; an ordinary one ("H"), so that no family rule of a handler
    // applies.
    m_oSetup.strProductMapData = u"CONTROLLERFAMILY=H;";
    HANDLE h = ticketprinter::AddPrinter(m_oRoot.Folder(), ORDAN_BENCH_WORKFLOW_MODULE, m_oSetup);
    // The text library, as installing the printer leaves it: the driver's
    // language package in its folder, named by the driver data, unpacked.
    std::filesystem::create_directories(m_oRoot.Folder() + "/drive_c/D");
    // This overload throws if the source is missing or the target already exists, so the
    // constructor relies on a root without an earlier copy.
    std::filesystem::copy_file(plat::ToHostPath(OrdanUtilities::getModulePath().GetLpcwstr()) + "/textpack.cab",
                               m_oRoot.Folder() + "/drive_c/D/textpack.cab");
    const std::u16string resDll(u"O");
    // The size is in bytes and includes the terminator, as REG_SZ data expects: "O" gives (1 + 1)
    // * 2 = 4.
    SetPrinterDataExW(h, u"PrinterDriverData", u"xResDll", REG_SZ, (LPBYTE)resDll.c_str(),
                      DWORD((resDll.size() + 1) * sizeof(char16_t)));
    TextResourceLoader::UnpackLanguagesCabFile(h);
    // Success is judged by the unpacked file being there; the benchmark reads this flag and skips
    // with an error if it is not.
    m_fTextLibrary = SimpleFile::DoesFileExist(TextResourceLoader::GenerateTextDllFilePath(h));
    {
      MSDeviceCapabilities oCaps;
      oCaps.Initialize(h, 2, false);
      const ByteBuffer koRecord = PaperRecord();
      oCaps.SetCache(DevCapsRecords::kszPaperCaps, &koRecord);
    }
    SetUserDefault(h);
    m_poProvider = ticketprinter::BindProvider(h, m_oSetup, m_hrBind);
  }
  ~BoundProvider() {
    // The pointer can still be null here when the bind failed. The release comes before the
    // workflow folder setting is changed.
    if (m_poProvider != nullptr) m_poProvider->Release();
    SetWorkflowDllFolderForTesting(CXString());
  }
  IPrintOemPrintTicketProvider* Get() const { return m_poProvider; }
  HRESULT BindResult() const { return m_hrBind; }
  bool HasTextLibrary() const { return m_fTextLibrary; }

 private:
  // Declared first, so it is destroyed last, after the destructor body has released the provider.
  bench::PlatformRootForRun m_oRoot;
  ticketprinter::PrinterSetup m_oSetup;
  IPrintOemPrintTicketProvider* m_poProvider = nullptr;
  // Starts as a failure, so only a bind that reports S_OK lets the benchmark run.
  HRESULT m_hrBind = E_FAIL;
  bool m_fTextLibrary = false;
};

// The library may call this function several times while it settles the iteration count; the
// static keeps the costly set-up to one run, outside the timed loop.
void BM_CompletePrintCapabilities200Papers(benchmark::State& state) {
  static BoundProvider s_oProvider;
  if (s_oProvider.BindResult() != S_OK) {
    state.SkipWithError("the provider did not bind");
    return;
  }
  if (!s_oProvider.HasTextLibrary()) {
    state.SkipWithError("the printer's text library was not unpacked");
    return;
  }
  const std::string kstrBase = "<?xml version=\"1.0\"?>\n<psf:PrintCapabilities version=\"1\"" ORDAN_DECLARATIONS
                               "><psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/>"
                               "</psf:Feature></psf:PrintCapabilities>";
  for (auto _ : state) {
    // Completion writes into the document, so each iteration needs a fresh one; creating and
    // parsing the base is therefore part of the measured time.
    XmlRef<IXMLDOMDocument2> capabilities;
    CreateDOMDocument(capabilities);
    VARIANT_BOOL ok = VARIANT_FALSE;
    capabilities->loadBytes(kstrBase.data(), kstrBase.size(), ok);
    const HRESULT hr = s_oProvider.Get()->CompletePrintCapabilities(nullptr, capabilities.get());
    if (hr != S_OK) {
      state.SkipWithError("CompletePrintCapabilities failed");
      return;
    }
    benchmark::DoNotOptimize(capabilities.get());
  }
  state.SetItemsProcessed(state.iterations() * kcPapers);
}
BENCHMARK(BM_CompletePrintCapabilities200Papers);

const xmlChar* X(const char* psz) { return reinterpret_cast<const xmlChar*>(psz); }

// Adds a property element with a name attribute and one typed Value child. For paper 0's width
// that is a ScoredProperty named psk:MediaSizeWidth whose Value has type xsd:integer and text
// 100000.
xmlNodePtr AddValue(xmlNodePtr pParent, xmlNsPtr pPsf, xmlNsPtr pXsi, const char* pszName, const char* pszElement,
                    const char* pszType, const std::string& krsValue) {
  xmlNodePtr pProperty = xmlNewChild(pParent, pPsf, X(pszElement), nullptr);
  xmlNewProp(pProperty, X("name"), X(pszName));
  xmlNodePtr pValue = xmlNewChild(pProperty, pPsf, X("Value"), nullptr);
  xmlNewNsProp(pValue, pXsi, X("type"), X(pszType));
  xmlNodeAddContent(pValue, X(krsValue.c_str()));
  return pProperty;
}

void BM_LibxmlTreePageMediaSize200Papers(benchmark::State& state) {
  // Names are narrowed to bytes before timing starts; the cast loses nothing because they are
  // plain ASCII.
  std::vector<std::string> vNames;
  for (int i = 0; i < kcPapers; ++i) {
    std::string s;
    for (char16_t c : PaperName(i)) s.push_back(char(c));
    vNames.push_back(s);
  }
  for (auto _ : state) {
    xmlDocPtr pDoc = xmlNewDoc(X("1.0"));
    // The root begins without a namespace because the psf declaration needs a node to hang on;
    // xmlSetNs assigns it once it exists.
    xmlNodePtr pRoot = xmlNewDocNode(pDoc, nullptr, X("PrintCapabilities"), nullptr);
    xmlDocSetRootElement(pDoc, pRoot);
    xmlNsPtr pPsf = xmlNewNs(pRoot, X("http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework"),
                             X("psf"));
    // The result is not kept: psk, like xsd below, appears only inside attribute values and text,
    // never as the namespace of a node.
    xmlNewNs(pRoot, X("http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords"), X("psk"));
    xmlNsPtr pXsi = xmlNewNs(pRoot, X("http://www.w3.org/2001/XMLSchema-instance"), X("xsi"));
    xmlNewNs(pRoot, X("http://www.w3.org/2001/XMLSchema"), X("xsd"));
    xmlSetNs(pRoot, pPsf);
    xmlNewProp(pRoot, X("version"), X("1"));
    xmlNodePtr pFeature = xmlNewChild(pRoot, pPsf, X("Feature"), nullptr);
    xmlNewProp(pFeature, X("name"), X("psk:PageMediaSize"));
    AddValue(pFeature, pPsf, pXsi, "psk:DisplayName", "Property", "xsd:string", "Paper Size");
    AddValue(pFeature, pPsf, pXsi, "psf:SelectionType", "Property", "xsd:QName", "psk:PickOne");
    for (int i = 0; i < kcPapers; ++i) {
      xmlNodePtr pOption = xmlNewChild(pFeature, pPsf, X("Option"), nullptr);
      const std::string ksOption = "psk:UserForm_" + std::to_string(520 + i);
      xmlNewProp(pOption, X("name"), X(ksOption.c_str()));
      xmlNewProp(pOption, X("constrained"), X("psk:None"));
      AddValue(pOption, pPsf, pXsi, "psk:DisplayName", "Property", "xsd:string", vNames[size_t(i)]);
      // Print schema sizes are in microns, so the factor of 100 treats the source values as tenths
      // of a millimetre: 2393 for the last paper becomes 239300.
      AddValue(pOption, pPsf, pXsi, "psk:MediaSizeWidth", "ScoredProperty", "xsd:integer",
               std::to_string(PaperWidth(i) * 100));
      AddValue(pOption, pPsf, pXsi, "psk:MediaSizeHeight", "ScoredProperty", "xsd:integer",
               std::to_string(PaperLength(i) * 100));
    }
    benchmark::DoNotOptimize(pDoc);
    // Frees the nodes and namespaces with the document, inside the timed loop, so teardown counts
    // towards the reference.
    xmlFreeDoc(pDoc);
  }
  state.SetItemsProcessed(state.iterations() * kcPapers);
}
BENCHMARK(BM_LibxmlTreePageMediaSize200Papers);

}  // namespace

BENCHMARK_MAIN();
