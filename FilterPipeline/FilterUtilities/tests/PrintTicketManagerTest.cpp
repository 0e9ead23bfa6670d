/*
 * Drives PrintTicketManager through its life: Initialise loads a default ticket from a stream,
 * InitializeWithPrintTicket fills the job, document and page scopes, and GetTicket hands out a
 * filter object over the result. The order of calls matters, because scope tickets are refused
 * until Initialise has succeeded and a ticket set for a wide scope empties the narrower ones. The
 * tests run both with merging off, where a scope holds just its own ticket or a copy, and with
 * m_bMergeWithProvider set, where each scope's ticket is merged into the wider scope's result.
 * Other tests cover the map of rewritten part tickets, keyed by URI, and the extraction of DEVMODE
 * bytes from ticket text. Small helpers build tickets from features and flatten them back to
 * option names, so that expected results read as short strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "Bstr.h"
#include "ByteBuffer.h"
#include "CPrintReadStreamToIStream.h"
#include "CUnknown.h"
#include "ComPtr.h"
#include "FilterTicketTestSupport.h"
#include "IXMLDOMNodeList.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"
#include "PrintTicketManager.h"
#include "RecordedReports.h"
#include "XpsFilterPrintTicket.h"
#include "XpsPipelineObjects.h"

namespace {

// A root element with no features: enough to load as a ticket, but with no settings to compare.
const char kTicket[] =
    "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "version=\"1\"/>";

class PrintTicketManagerTest : public recordedreports::RecordingTest {};

}  // namespace

// Each failing row spoils one input and keeps the other valid, so every error code points to a
// single cause.
TEST_F(PrintTicketManagerTest, InitialiseLoadsTheDefaultTicketOrSaysWhyNot) {
  const struct {
    const char* name;
    const char* ticket;  // null: no stream
    const char16_t* printer;
    HRESULT hr;
    bool loaded;
  } cases[] = {
      {"ticket", kTicket, u"Printer", S_OK, true},
      {"no stream", nullptr, u"Printer", E_POINTER, false},
      {"empty printer name", kTicket, u"", E_INVALIDARG, false},
      {"not XML", "<psf:PrintTicket", u"Printer", E_FAIL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintTicketManager oManager;
    // The token starts as INVALID_HANDLE_VALUE, not null. The null passed to Initialise below can
    // therefore be told apart from a token that was never stored.
    EXPECT_EQ(INVALID_HANDLE_VALUE, oManager.GetUserToken());
    CComPtr<MemoryPrintReadStream> pStream;
    // Attach takes over the reference that new created, without adding another, so the smart
    // pointer's release is the one that balances it. With no ticket text the pointer stays null
    // and Initialise sees a null stream.
    if (c.ticket != nullptr) pStream.Attach(new MemoryPrintReadStream(c.ticket));
    BSTR bstrPrinter = SysAllocString(c.printer);
    EXPECT_EQ(c.hr, oManager.Initialise(pStream, bstrPrinter, nullptr));
    // Freed before the name is read back, so the comparison below holds only if the manager keeps
    // its own copy of the string.
    SysFreeString(bstrPrinter);
    EXPECT_EQ(c.loaded, oManager.GetPtrToDefaultPrintTicket() != nullptr);
    // Name and token are kept whatever the outcome.
    EXPECT_EQ(std::u16string(c.printer), std::u16string(oManager.GetPrinterName().GetLpcwstr()));
    EXPECT_EQ(nullptr, oManager.GetUserToken());
  }
}

// A failed second call leaves no default ticket at all. The first one is dropped rather than kept,
// so callers cannot go on using the old ticket after an error.
TEST_F(PrintTicketManagerTest, ASecondInitialiseReplacesTheDefaultTicket) {
  PrintTicketManager oManager;
  BSTR bstrPrinter = SysAllocString(u"Printer");
  CComPtr<MemoryPrintReadStream> pFirst;
  pFirst.Attach(new MemoryPrintReadStream(kTicket));
  ASSERT_EQ(S_OK, oManager.Initialise(pFirst, bstrPrinter, nullptr));
  CComPtr<MemoryPrintReadStream> pBad;
  pBad.Attach(new MemoryPrintReadStream("garbage"));
  EXPECT_EQ(E_FAIL, oManager.Initialise(pBad, bstrPrinter, nullptr));
  EXPECT_EQ(nullptr, oManager.GetPtrToDefaultPrintTicket());
  SysFreeString(bstrPrinter);
  // The searched text stops at the opening bracket, which keeps the source line number out of the
  // test. At least one report is required, not an exact count.
  EXPECT_LE(1u, recordedreports::CountReports(u"ERROR_ON_HR: PrintTicketManager.cpp ("));
}

TEST_F(PrintTicketManagerTest, SetPTFromStreamReadsFromTheStart) {
  XmlRef<IStream> stream = CreateMemoryIStream(kTicket);
  // Reading eight bytes consumes "<psf:Pri" and leaves the stream inside the root tag. Parsing
  // from there would fail, so success below shows that SetPTFromStream goes back to the start.
  char buf[8];
  ULONG cb = 0;
  ASSERT_EQ(S_OK, stream->Read(buf, sizeof(buf), &cb));
  IXMLDOMDocument2* pDocument = nullptr;
  ASSERT_EQ(S_OK, PrintTicketManager::SetPTFromStream(stream.get(), &pDocument));
  ASSERT_NE(nullptr, pDocument);
  // The document comes back with a reference that the caller owns and must release, unlike the
  // pointers from the GetPtrTo methods, which these tests use without releasing.
  pDocument->Release();
  EXPECT_EQ(E_POINTER, PrintTicketManager::SetPTFromStream(nullptr, &pDocument));
  EXPECT_EQ(E_POINTER, PrintTicketManager::SetPTFromStream(stream.get(), nullptr));
}

TEST_F(PrintTicketManagerTest, ScopesWithoutATicketFallBackToCopiesOfTheWiderScope) {
  PrintTicketManager oManager;
  // Without a loaded default ticket there is nothing to fall back to, so the call reports
  // E_PENDING.
  EXPECT_EQ(E_PENDING, oManager.InitializeWithPrintTicket(kPTPageScope, nullptr));
  BSTR bstrPrinter = SysAllocString(u"Printer");
  CComPtr<MemoryPrintReadStream> pStream;
  pStream.Attach(new MemoryPrintReadStream(kTicket));
  ASSERT_EQ(S_OK, oManager.Initialise(pStream, bstrPrinter, nullptr));
  SysFreeString(bstrPrinter);
  // Initialise fills only the default ticket; the scope slots stay empty until
  // InitializeWithPrintTicket is called.
  EXPECT_EQ(nullptr, oManager.GetPtrToPartPrintTicket(kPTJobScope));
  // One call for the narrowest scope with no ticket fills all three: job is copied from the
  // default, document from job, and page from document.
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTPageScope, nullptr));
  for (EPrintTicketScope eScope : {kPTJobScope, kPTDocumentScope, kPTPageScope}) {
    SCOPED_TRACE(static_cast<int>(eScope));
    IXMLDOMDocument2* pTicket = oManager.GetPtrToPartPrintTicket(eScope);
    ASSERT_NE(nullptr, pTicket);
    // A copy, not the default ticket itself.
    EXPECT_NE(oManager.GetPtrToDefaultPrintTicket(), pTicket);
    std::string bytes;
    ASSERT_EQ(S_OK, pTicket->saveToBytes(bytes));
    EXPECT_NE(std::string::npos, bytes.find("PrintTicket"));
  }
  // A new job ticket empties the narrower scopes.
  IXMLDOMDocument2* pDefault = oManager.GetPtrToDefaultPrintTicket();
  // Any loaded document can serve as a scope's ticket, here the manager's own default. The
  // document and page slots, filled above, must be cleared because their copies came from the
  // previous job ticket.
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTJobScope, pDefault));
  EXPECT_NE(nullptr, oManager.GetPtrToPartPrintTicket(kPTJobScope));
  EXPECT_EQ(nullptr, oManager.GetPtrToPartPrintTicket(kPTDocumentScope));
  EXPECT_EQ(nullptr, oManager.GetPtrToPartPrintTicket(kPTPageScope));
}

// A named name space: the unity batch joins this file with others.
namespace printticketmanagertest {

using filtkittest::Load;
using filtkittest::Ticket;
using recordedreports::CountReports;

// Yields a fragment, not a whole document: the psf and psk prefixes are undeclared here, so the
// enclosing ticket has to bind them.
std::string Feature(const std::string& name, const std::string& option) {
  return "<psf:Feature name=\"psk:" + name + "\"><psf:Option name=\"psk:" + option + "\"/></psf:Feature>";
}

// The option names of the ticket's features, in document order.
std::string Options(IXMLDOMDocument2* dom) {
  if (dom == nullptr) return "<none>";
  XmlRef<IXMLDOMNodeList> list;
  // Matching on local-name() makes the query independent of namespace prefixes. Only features
  // directly under the root are found; nested ones are skipped.
  EXPECT_EQ(S_OK, dom->selectNodes(u"/*/*[local-name()='Feature']/*[local-name()='Option']/@name", list));
  LONG n = 0;
  list->get_length(n);
  std::string names;
  for (LONG i = 0; i < n; ++i) {
    XmlRef<IXMLDOMNode> node;
    list->get_item(i, node);
    std::u16string text;
    node->get_text(text);
    names += (i > 0 ? " " : "") + filtkittest::Utf8(text);
  }
  return names;
}

// Loads the default ticket from text, with a null user token. The local stream reference and the
// BSTR are both gone on return, so the manager has to manage without the caller's copies.
HRESULT InitialiseWith(PrintTicketManager& roManager, const std::string& ticket, const char16_t* printer = u"Printer") {
  CComPtr<MemoryPrintReadStream> pStream;
  pStream.Attach(new MemoryPrintReadStream(ticket));
  BSTR bstrPrinter = SysAllocString(printer);
  const HRESULT hr = roManager.Initialise(pStream, bstrPrinter, nullptr);
  SysFreeString(bstrPrinter);
  return hr;
}

// A part ticket whose URI is given, or whose GetUri fails.
class UriTicket : public CUnknown<IPartPrintTicket> {
 public:
  // Keeps the pointer, not a copy of the text, so the URI must outlive the object. The string
  // literals used here do.
  UriTicket(const char16_t* uri, HRESULT hr = S_OK) : CUnknown(IID_IPartPrintTicket), m_uri(uri), m_hr(hr) {}
  // On success the caller receives a new BSTR and must free it. On failure the output is null, so
  // no stale pointer is left behind.
  HRESULT GetUri(BSTR* pUri) override {
    *pUri = SUCCEEDED(m_hr) ? SysAllocString(m_uri) : nullptr;
    return m_hr;
  }
  HRESULT GetStream(IPrintReadStream**) override { return E_NOTIMPL; }

 private:
  const char16_t* m_uri;
  HRESULT m_hr;
};

class PrintTicketManagerMergeTest : public recordedreports::RecordingTest {};

// Traces one merge chain. The default holds Portrait and OneSided; the job replaces Portrait with
// Landscape; the document replaces OneSided with TwoSidedLongEdge and adds Collated. A replaced
// option keeps its place in the order, and a new feature goes to the end.
TEST_F(PrintTicketManagerMergeTest, MergesEachScopeIntoTheWiderScopesResult) {
  const std::string kDefault =
      Ticket(Feature("PageOrientation", "Portrait") + Feature("JobDuplexAllDocumentsContiguously", "OneSided"));
  XmlRef<IXMLDOMDocument2> job = Load(Ticket(Feature("PageOrientation", "Landscape")));
  XmlRef<IXMLDOMDocument2> doc = Load(Ticket(Feature("JobDuplexAllDocumentsContiguously", "TwoSidedLongEdge") +
                                             Feature("DocumentCollate", "Collated")));
  PrintTicketManager oManager;
  oManager.m_bMergeWithProvider = true;
  ASSERT_EQ(S_OK, InitialiseWith(oManager, kDefault));
  // Initialise alone produces no merged result, even with merging on; the first scope call does.
  EXPECT_EQ(Options(oManager.GetPtrToMergedPrintTicket(kPTJobScope)), "<none>");
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTJobScope, job.get()));
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTDocumentScope, doc.get()));
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTPageScope, nullptr));
  // The part slot keeps the job's own ticket unmerged, so OneSided from the default shows up only
  // in the merged slot.
  EXPECT_EQ(Options(oManager.GetPtrToPartPrintTicket(kPTJobScope)), "psk:Landscape");
  EXPECT_EQ(Options(oManager.GetPtrToMergedPrintTicket(kPTJobScope)), "psk:Landscape psk:OneSided");
  EXPECT_EQ(Options(oManager.GetPtrToMergedPrintTicket(kPTDocumentScope)),
            "psk:Landscape psk:TwoSidedLongEdge psk:Collated");
  EXPECT_EQ(Options(oManager.GetPtrToMergedPrintTicket(kPTPageScope)),
            "psk:Landscape psk:TwoSidedLongEdge psk:Collated")
      << "no page ticket: a copy of the document's result";
  for (EPrintTicketScope eScope : {kPTJobScope, kPTDocumentScope, kPTPageScope})
    EXPECT_VALID_PRINT_SCHEMA(oManager.GetPtrToMergedPrintTicket(eScope));

  // A delta the provider refuses leaves the previous result in place.
  XmlRef<IXMLDOMDocument2> notATicket = Load("<x/>");
  EXPECT_EQ(E_DELTA_PRINTTICKET_FORMAT, oManager.InitializeWithPrintTicket(kPTPageScope, notATicket.get()));
  EXPECT_EQ(1u, CountReports(u"PTMergeAndValidatePrintTicket failed: The delta PrintTicket is not a valid PrintTicket."));
  EXPECT_EQ(Options(oManager.GetPtrToMergedPrintTicket(kPTPageScope)),
            "psk:Landscape psk:TwoSidedLongEdge psk:Collated");

  // Merging off: the merged slots stay empty.
  PrintTicketManager oPlain;
  ASSERT_EQ(S_OK, InitialiseWith(oPlain, kDefault));
  ASSERT_EQ(S_OK, oPlain.InitializeWithPrintTicket(kPTDocumentScope, doc.get()));
  EXPECT_EQ(oPlain.GetPtrToMergedPrintTicket(kPTJobScope), nullptr);
  EXPECT_EQ(oPlain.GetPtrToMergedPrintTicket(kPTDocumentScope), nullptr);
}

TEST_F(PrintTicketManagerMergeTest, WithMergingOnAnEmptyPrinterNameStillFails) {
  PrintTicketManager oManager;
  oManager.m_bMergeWithProvider = true;
  EXPECT_EQ(E_INVALIDARG, InitialiseWith(oManager, kTicket, u""));
  // A rejected printer name leaves the manager uninitialised, so later scope calls are refused as
  // if Initialise had never run.
  EXPECT_EQ(E_PENDING, oManager.InitializeWithPrintTicket(kPTJobScope, nullptr));
}

// The first ticket stored for a URI wins: adding a second one under the same URI still returns
// S_OK but changes nothing. Keys are compared with case, so the lower-case spelling is a miss.
TEST_F(PrintTicketManagerMergeTest, RemembersTheFirstRewrittenTicketPerExactUri) {
  PrintTicketManager oManager;
  CComPtr<UriTicket> pFirst, pSecond, pBroken;
  pFirst.Attach(new UriTicket(u"/Documents/1/Metadata/Page1_PT_p.xml"));
  pSecond.Attach(new UriTicket(u"/Documents/1/Metadata/Page1_PT_p.xml"));
  pBroken.Attach(new UriTicket(u"", E_FAIL));
  EXPECT_EQ(S_OK, oManager.AddUpdatedPrintTicketToMap(pFirst));
  EXPECT_EQ(S_OK, oManager.AddUpdatedPrintTicketToMap(pSecond));
  IPartPrintTicket* pFound = nullptr;
  EXPECT_EQ(S_OK, oManager.GetUpdatedPrintTicketFromMap(CXString(u"/Documents/1/Metadata/Page1_PT_p.xml"), &pFound));
  EXPECT_EQ(pFound, pFirst.p);
  // Preset to a valid ticket so that the null after the miss proves the lookup clears its output.
  pFound = pFirst;
  EXPECT_EQ(S_FALSE, oManager.GetUpdatedPrintTicketFromMap(CXString(u"/documents/1/metadata/page1_pt_p.xml"), &pFound));
  EXPECT_EQ(pFound, nullptr);
  // Checked before the broken ticket is added, so that the later hit on this key can only come
  // from that call.
  EXPECT_EQ(S_FALSE, oManager.GetUpdatedPrintTicketFromMap(CXString(), &pFound));

  // The error from GetUri is returned and reported, yet the ticket still goes into the map, as the
  // lookup two statements on shows.
  EXPECT_EQ(E_FAIL, oManager.AddUpdatedPrintTicketToMap(pBroken));
  EXPECT_EQ(1u, CountReports(u"PrintTicketManager::AddUpdatedPrintTicketToMap: Failed with HRESULT = 0x80004005"));
  EXPECT_EQ(S_OK, oManager.GetUpdatedPrintTicketFromMap(CXString(), &pFound)) << "stored under the empty key";
  EXPECT_EQ(pFound, pBroken.p);

  EXPECT_EQ(E_POINTER, oManager.AddUpdatedPrintTicketToMap(nullptr));
  EXPECT_EQ(E_POINTER, oManager.GetUpdatedPrintTicketFromMap(CXString(u"x"), nullptr));
  EXPECT_EQ(1u, CountReports(u"Failed Condition:\tpNewPartPrintTicket"));
  EXPECT_EQ(1u, CountReports(u"Failed Condition:\tppNewPartPrintTicket"));
}

// Text that cannot be parsed and a ticket with no DEVMODE inside both count as "nothing found",
// S_FALSE. A DEVMODE belonging to another driver is a real failure, E_FAIL. On success the bytes
// must match the originals exactly.
TEST_F(PrintTicketManagerMergeTest, GetsTheDevmodeAPrintTicketTextHolds) {
  xdevmodebytes::Devmode dm = filterticket::DevmodeWithSettings({{18, 3}});
  xdevmodebytes::Devmode foreign = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 200, {}, 6000);
  const struct {
    const char* name;
    std::string text;
    HRESULT hr;
    std::vector<uint8_t> devmode;
  } cases[] = {
      {"DEVMODE", filtkittest::Xml(filterticket::TicketWithDevmode(dm.bytes).get()), S_OK, dm.bytes},
      {"unclosed element", "<psf:PrintTicket", S_FALSE, {}},
      {"no snapshot", Ticket(""), S_FALSE, {}},
      {"another driver's DEVMODE", filtkittest::Xml(filterticket::TicketWithDevmode(foreign.bytes).get()), E_FAIL, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled with junk beforehand, so an empty buffer in the failing rows shows that old content
    // was cleared and not merely left alone.
    ByteBuffer buf(3, 0xEE);
    EXPECT_EQ(c.hr, PrintTicketManager::GetDevmodeFromPrintTicketString(filtkittest::Utf16(c.text).c_str(), buf));
    EXPECT_EQ(filterticket::Bytes(buf), c.devmode);
  }
  ByteBuffer buf(3, 0xEE);
  EXPECT_EQ(E_POINTER, PrintTicketManager::GetDevmodeFromPrintTicketString(nullptr, buf));
  EXPECT_TRUE(buf.empty());
}

}  // namespace printticketmanagertest

namespace printticketmanagertest {

TEST_F(PrintTicketManagerMergeTest, HandsOutOneFilterTicketPerScopeOverTheCurrentTickets) {
  PrintTicketManager oManager;
  // Any non-null value will do here. It is never dereferenced and only makes it visible that a
  // failing GetTicket sets the output to null.
  XpsFilterPrintTicket* pTicket = reinterpret_cast<XpsFilterPrintTicket*>(&oManager);
  EXPECT_EQ(E_FAIL, oManager.GetTicket(kPTJobScope, &pTicket)) << "before Initialise";
  EXPECT_EQ(pTicket, nullptr);
  EXPECT_EQ(E_POINTER, oManager.GetTicket(kPTJobScope, nullptr));
  ASSERT_EQ(S_OK, InitialiseWith(oManager, Ticket(Feature("PageOrientation", "Portrait") +
                                                  Feature("JobDuplexAllDocumentsContiguously", "TwoSidedShortEdge"))));
  // The manager is initialised by now, so this failure comes from the scope value itself.
  EXPECT_EQ(E_FAIL, oManager.GetTicket(static_cast<EPrintTicketScope>(3), &pTicket));
  EXPECT_EQ(pTicket, nullptr);

  XmlRef<IXMLDOMDocument2> page = Load(Ticket(Feature("PageOrientation", "Landscape")));
  // Only the page is given a ticket, so job and document become copies of the default. Landscape
  // therefore exists in the page ticket alone, which is what makes the job object's answer below
  // telling.
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTPageScope, page.get()));
  XpsFilterPrintTicket* pPage = nullptr;
  XpsFilterPrintTicket* pJob = nullptr;
  ASSERT_EQ(S_OK, oManager.GetTicket(kPTPageScope, &pPage));
  ASSERT_EQ(S_OK, oManager.GetTicket(kPTJobScope, &pJob));
  ASSERT_NE(pPage, nullptr);
  EXPECT_NE(pPage, pJob);
  EXPECT_EQ(pPage->GetOrientation(), PrintSchema::PageOrientation::Landscape);
  EXPECT_EQ(pJob->GetOrientation(), PrintSchema::PageOrientation::Landscape)
      << "a page feature is searched from the page ticket whatever the object's scope";
  // The page ticket has no duplex feature, so the value is found in a wider scope, where it was
  // copied from the default.
  EXPECT_EQ(pPage->GetDuplex(), PrintSchema::JobDuplexAllDocumentsContiguously::TwoSidedShortEdge);
  EXPECT_EQ(pPage->GetPrinterName().Compare(u"Printer"), 0);

  XmlRef<IXMLDOMDocument2> next = Load(Ticket(Feature("PageOrientation", "ReversePortrait")));
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTPageScope, next.get()));
  XpsFilterPrintTicket* pAgain = nullptr;
  ASSERT_EQ(S_OK, oManager.GetTicket(kPTPageScope, &pAgain));
  // Callers may hold the pointer across pages, but what it reports changes with the next GetTicket
  // for that scope: the old pPage now reads ReversePortrait.
  EXPECT_EQ(pAgain, pPage) << "the same object, initialised again";
  EXPECT_EQ(pPage->GetOrientation(), PrintSchema::PageOrientation::ReversePortrait);
  // A document without a ticket: the page ticket stays until a page comes.
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTDocumentScope, nullptr));
  ASSERT_EQ(S_OK, oManager.GetTicket(kPTPageScope, &pAgain));
  // The job's copy of the default still says Portrait. Resetting the document discards the page's
  // ReversePortrait, and the page then takes the copy handed down from the job.
  EXPECT_EQ(pPage->GetOrientation(), PrintSchema::PageOrientation::Portrait)
      << "document and page rebuilt from the job's copies";
}

TEST_F(PrintTicketManagerMergeTest, APartTicketThatIsNoPrintTicketGetsNoFilterTicket) {
  PrintTicketManager oManager;
  ASSERT_EQ(S_OK, InitialiseWith(oManager, Ticket(Feature("PageOrientation", "Portrait"))));
  XmlRef<IXMLDOMDocument2> other = Load("<other/>");
  // With merging off, nothing checks the content when the ticket is stored, so this succeeds and
  // the problem surfaces only in GetTicket. With merging on, the provider refuses such a ticket at
  // this step.
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTPageScope, other.get()));
  XpsFilterPrintTicket* pTicket = reinterpret_cast<XpsFilterPrintTicket*>(&oManager);
  EXPECT_EQ(E_FAIL, oManager.GetTicket(kPTPageScope, &pTicket));
  EXPECT_EQ(pTicket, nullptr);
  // A rejected ticket does no lasting harm: passing null replaces it with a copy from the wider
  // scope, and GetTicket works again.
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTPageScope, nullptr));
  ASSERT_EQ(S_OK, oManager.GetTicket(kPTPageScope, &pTicket));
  EXPECT_EQ(pTicket->GetOrientation(), PrintSchema::PageOrientation::Portrait);
}

TEST_F(PrintTicketManagerMergeTest, WithMergingOnTheFilterTicketGetsTheMergedTicket) {
  PrintTicketManager oManager;
  oManager.m_bMergeWithProvider = true;
  ASSERT_EQ(S_OK, InitialiseWith(oManager, Ticket(Feature("PageOrientation", "Portrait"))));
  XmlRef<IXMLDOMDocument2> job = Load(Ticket(Feature("PageOrientation", "Landscape")));
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTJobScope, job.get()));
  XpsFilterPrintTicket* pTicket = nullptr;
  // No document ticket was ever supplied, yet the request succeeds. The job's Landscape has
  // overridden the default's Portrait and carries down to the document scope.
  ASSERT_EQ(S_OK, oManager.GetTicket(kPTDocumentScope, &pTicket));
  EXPECT_EQ(pTicket->GetOrientation(), PrintSchema::PageOrientation::Landscape);
}

}  // namespace printticketmanagertest
