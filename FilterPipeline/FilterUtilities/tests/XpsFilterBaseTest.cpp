/*
 * Runs filters derived from XpsFilterBase and XpsInStreamOutFilterBase over XPS packages in a
 * scratch folder and checks their handler calls, results, shutdown requests and output. RunFilter
 * writes the given entries to m_in, joins a provider and a consumer through a communicator,
 * initializes the filter and calls StartOperation on a worker thread that it joins. The tests then
 * read what the filter recorded, what the manager control counted and the package left at m_out.
 * The property bag and the control belong to the fixture, so a test that calls RunFilter in a loop
 * calls Fresh before each run. Output is judged by outside programs such as zipcmp, and their
 * absence goes to ORDAN_PEER_MISSING.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Bstr.h"
#include "ComPtr.h"
#include "IXMLDOMDocument.h"
#include "PeerProgram.h"
#include "RecordedReports.h"
#include "XpsFilterBase.h"
#include "XpsInStreamOutFilterBase.h"
#include "XpsPackage.h"
#include "XpsFilterProperties.h"
#include "XpsPipelineObjects.h"
#include "XpsRenderedPages.h"
#include "XpsSamplePackage.h"
#include "ScratchFolder.h"

namespace {

using recordedreports::CountReports;

// Records the handler calls, then does what the base does.
class RecordingFilter : public XpsFilterBase {
 public:
  // Filled on the worker thread without a lock. That works because RunFilter joins the worker
  // before a test reads the list.
  std::vector<std::string> calls;
  // Compared with m_cFixedPages, which is at least 1 by the time of the comparison, so 0 matches
  // no page.
  int shutdownAtPage = 0;  // 1-based; 0: never

  HRESULT OnXpsDocument(IXpsDocument* p) override {
    calls.push_back("document");
    return XpsFilterBase::OnXpsDocument(p);
  }
  HRESULT OnFixedDocumentSequence(IFixedDocumentSequence* p) override {
    calls.push_back("sequence");
    return XpsFilterBase::OnFixedDocumentSequence(p);
  }
  HRESULT OnFixedDocument(IFixedDocument* p) override {
    calls.push_back("fixed document");
    return XpsFilterBase::OnFixedDocument(p);
  }
  HRESULT OnFixedPage(IFixedPage* p) override {
    calls.push_back("page");
    // The base handler runs before the comparison, so the counter already includes this page: with
    // shutdownAtPage 1 the stop comes after the first page has been handled and before the second
    // is dispatched.
    const HRESULT hr = XpsFilterBase::OnFixedPage(p);
    if (static_cast<int>(m_cFixedPages) == shutdownAtPage) {
      // ShutdownOperation is called from a thread other than the one inside StartOperation.
      // Joining it here means the request has been made before the handler returns, so the test
      // does not depend on timing. A ShutdownOperation that waited for the operation to end would
      // deadlock on this join.
      std::thread stopper([this] { ShutdownOperation(); });
      stopper.join();
    }
    return hr;
  }
  HRESULT OnFinalize() override {
    calls.push_back("finalize");
    return XpsFilterBase::OnFinalize();
  }
  using XpsFilterBase::CloseWriter;
  using XpsFilterBase::m_cFixedDocuments;
  using XpsFilterBase::m_cFixedPages;
  using XpsFilterBase::m_printTicketManager;
};

// Gives each test its own scratch folder and pipeline objects. The provider and consumer are
// members, not locals of RunFilter, so that a test can still question them after the run.
class XpsFilterBaseTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    std::string strDirTemplate = ordantest::TempTemplate("xpsfilterbase-XXXXXX");
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable buffer. The
    // string is copied to m_dir only once the final name stands in it.
    char* dir = strDirTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(dir));
    m_dir = dir;
    m_in = m_dir + "/in.xps";
    m_out = m_dir + "/out.xps";
    Fresh();
  }
  // A new pipeline's property bag and manager control, for another run.
  void Fresh() {
    bag.Release();
    control.Release();
    bag.Attach(CreatePrintPipelinePropertyBag());
    // A new control starts with no finishes and no shutdown requests, which lets the tests demand
    // exactly one of each per run.
    control.Attach(new XpsManagerControl());
    // The bag has just been replaced, so the properties must be added again on each call and not
    // once per test.
    ordantest::AddFilterTicketProperties(bag);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Runs the filter on a thread of its own over the package, as the pipeline does.
  HRESULT RunFilter(RecordingFilter* pFilter, const std::vector<std::pair<std::string, std::string>>& krEntries,
                    IUnknown* pReaderOverride = nullptr) {
    // These checks are EXPECT and not ASSERT because a fatal googletest assertion returns without
    // a value and so compiles only in a void function.
    EXPECT_EQ(S_OK, WriteZipPackage(m_in, krEntries));
    // The member is emptied before its address is passed out. On a second run in the same test,
    // writing over a held pointer would lose its reference.
    m_pProvider.Release();
    EXPECT_EQ(S_OK, OpenXpsPackageProvider(m_in, &m_pProvider));
    IXpsDocumentProvider* pProvider = m_pProvider;
    m_pConsumer.Release();
    EXPECT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &m_pConsumer));
    IXpsDocumentConsumer* pConsumer = m_pConsumer;
    CComPtr<IInterFilterCommunicator> pComm;
    // The override takes only the reader's place in the communicator. The provider is opened in
    // either case, so m_pProvider is set after every run.
    pComm.Attach(CreateInterFilterCommunicator(pReaderOverride != nullptr ? pReaderOverride : pProvider, pConsumer));
    EXPECT_EQ(S_OK, pFilter->InitializeFilter(pComm, bag, control));
    // Starts as a failure so that a worker that did not store a result could not pass for a
    // success.
    HRESULT hr = E_UNEXPECTED;
    IPrintPipelineFilter* pAsPipelineSeesIt = pFilter;
    // The lambda writes to locals by reference, so the join must come before the return: it keeps
    // them alive and makes the result visible to this thread.
    std::thread worker([&] { hr = pAsPipelineSeesIt->StartOperation(); });
    worker.join();
    return hr;
  }

  // True when the filter closed the writer (a second close is refused).
  bool WriterClosed() { return m_pConsumer->CloseSender() == E_UNEXPECTED; }

  std::string m_dir, m_in, m_out;
  CComPtr<IXpsDocumentProvider> m_pProvider;
  // WriterClosed probes this object by closing it. If the filter left the writer open, the first
  // probe closes it, so a second one in the same run would report true whatever the filter did.
  CComPtr<IXpsDocumentConsumer> m_pConsumer;
  CComPtr<IPrintPipelinePropertyBag> bag;
  CComPtr<XpsManagerControl> control;
};

}  // namespace

// The sample holds one fixed document of two pages. The three container handlers therefore run
// once each, in order from the outside in, before the two page calls and the final one.
TEST_F(XpsFilterBaseTest, PassThroughDispatchesInDocumentOrderAndLeavesAnEqualPackage) {
  CComPtr<RecordingFilter> pFilter;
  pFilter.Attach(new RecordingFilter());
  ASSERT_EQ(S_OK, RunFilter(pFilter, ordantest::SamplePackage()));
  const std::vector<std::string> expected = {"document", "sequence", "fixed document", "page", "page", "finalize"};
  EXPECT_EQ(expected, pFilter->calls);
  EXPECT_EQ(1u, pFilter->m_cFixedDocuments);
  EXPECT_EQ(2u, pFilter->m_cFixedPages);
  EXPECT_EQ(1, control->FilterFinishedCount());
  EXPECT_TRUE(control->ShutdownRequests().empty());
  // The job and document scopes came from the parts' tickets.
  EXPECT_NE(nullptr, pFilter->m_printTicketManager.GetPtrToPartPrintTicket(kPTJobScope));
  EXPECT_NE(nullptr, pFilter->m_printTicketManager.GetPtrToPartPrintTicket(kPTDocumentScope));
  // The finish count is checked before and after this release, since destroying the filter must
  // not report a second finish.
  pFilter.Release();
  EXPECT_EQ(1, control->FilterFinishedCount());
  if (!ordantest::ProgramExists("/usr/bin/zipcmp")) ORDAN_PEER_MISSING("zipcmp");
  // zipcmp exits with 0 when both archives hold the same names with equal sizes and checksums. The
  // order of entries and their compression may differ, so this is weaker than comparing the files
  // byte by byte.
  EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/zipcmp", {m_in, m_out}, nullptr));
}

// The document is counted although its handler is not called. The package, sequence and document
// handlers run only when there is a page to follow them, so a derived filter cannot rely on them
// having run before OnFinalize.
TEST_F(XpsFilterBaseTest, ADocumentWithoutPagesDispatchesNothingButFinalize) {
  auto entries = ordantest::SamplePackage();
  for (auto& e : entries) {
    // Entry names carry no leading slash here. The replacement is a valid root element without
    // page references, so this tests an empty document and not a damaged one.
    if (e.first == "Documents/1/FixedDocument.fdoc")
      e.second = std::string("<FixedDocument xmlns=\"") + ordantest::kNs + "\"/>";
  }
  CComPtr<RecordingFilter> pFilter;
  pFilter.Attach(new RecordingFilter());
  ASSERT_EQ(S_OK, RunFilter(pFilter, entries));
  EXPECT_EQ(std::vector<std::string>{"finalize"}, pFilter->calls);
  EXPECT_EQ(1u, pFilter->m_cFixedDocuments);
  EXPECT_TRUE(WriterClosed());
}

// A requested stop is an orderly end: the second page is not dispatched, but OnFinalize still
// runs, the writer is closed and StartOperation returns S_OK.
TEST_F(XpsFilterBaseTest, AShutdownFromAnotherThreadStopsBeforeTheNextPart) {
  CComPtr<RecordingFilter> pFilter;
  pFilter.Attach(new RecordingFilter());
  pFilter->shutdownAtPage = 1;
  ASSERT_EQ(S_OK, RunFilter(pFilter, ordantest::SamplePackage()));
  const std::vector<std::string> expected = {"document", "sequence", "fixed document", "page", "finalize"};
  EXPECT_EQ(expected, pFilter->calls);
  EXPECT_EQ(1, control->FilterFinishedCount());
  EXPECT_TRUE(WriterClosed());
}

TEST_F(XpsFilterBaseTest, AReaderThatIsNoDocumentProviderIsRefused) {
  CComPtr<MemoryPrintReadStream> pNotAProvider;
  // A byte stream stands at the reader's end, an object that does not offer the document provider
  // interface.
  pNotAProvider.Attach(new MemoryPrintReadStream("x"));
  CComPtr<RecordingFilter> pFilter;
  pFilter.Attach(new RecordingFilter());
  EXPECT_EQ(E_FAIL, RunFilter(pFilter, ordantest::SamplePackage(), pNotAProvider));
  EXPECT_TRUE(pFilter->calls.empty());
  // ASSERT is needed because front() on an empty vector is undefined behaviour.
  ASSERT_FALSE(control->ShutdownRequests().empty());
  EXPECT_EQ(E_FAIL, control->ShutdownRequests().front());
  EXPECT_EQ(1u, CountReports(u"Invalid reader and writer defined - check GUIDs in the filter configuration file"));
  // The job is refused before the filter takes charge of the writer, so the writer stays open
  // here, unlike in the tests where a part or ticket fails during the run.
  EXPECT_FALSE(WriterClosed());
  // Even a refused start must report that the filter finished, and only once.
  EXPECT_EQ(1, control->FilterFinishedCount());
}

TEST_F(XpsFilterBaseTest, WithoutAWriterCloseWriterOnlyReports) {
  CComPtr<RecordingFilter> pFilter;
  pFilter.Attach(new RecordingFilter());
  // Called without InitializeFilter, so there is no writer yet. The call has to come back with a
  // report and not crash on the null pointer.
  pFilter->CloseWriter();
  EXPECT_EQ(1u, CountReports(u"m_pXDWriter unexpectedly NULL in CloseWriter()"));
}

namespace {

// Writes one line per page to the stream, as a stream filter would.
class PageCounter : public XpsInStreamOutFilterBase {
 protected:
  HRESULT OnFixedPage(IFixedPage* pPage) override {
    XpsInStreamOutFilterBase::OnFixedPage(pPage);
    ULONG cb = 0;
    // The length 5 leaves out the terminating NUL, so the sample's two pages produce ten bytes,
    // "page\npage\n".
    return m_pStreamWriter->WriteBytes("page\n", 5, &cb);
  }
};

}  // namespace

// Sets up the pipeline by hand because RunFilter puts a document consumer at the writer's end,
// while this kind of filter needs a stream there. Giving it a consumer is the failing case.
TEST_F(XpsFilterBaseTest, StreamOutFiltersWriteTheStreamAndCloseIt) {
  ASSERT_EQ(S_OK, WriteZipPackage(m_in, ordantest::SamplePackage()));
  const struct {
    const char* name;
    bool streamWriter;
    HRESULT hr;
  } cases[] = {{"write stream", true, S_OK}, {"document consumer", false, E_FAIL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<IXpsDocumentProvider> pProvider;
    ASSERT_EQ(S_OK, OpenXpsPackageProvider(m_in, &pProvider));
    CComPtr<MemoryPrintWriteStream> pStream;
    // The stream is made in both cases. When the consumer is used instead, the checks below show
    // that the stream stayed empty and open.
    pStream.Attach(new MemoryPrintWriteStream());
    CComPtr<IXpsDocumentConsumer> pConsumer;
    ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
    CComPtr<IInterFilterCommunicator> pComm;
    // Both arms of the conditional must have one type, and the two interfaces share only IUnknown,
    // hence the casts.
    pComm.Attach(CreateInterFilterCommunicator(
        pProvider, c.streamWriter ? static_cast<IUnknown*>(pStream.p) : static_cast<IUnknown*>(pConsumer.p)));
    CComPtr<XpsManagerControl> pControl;
    // Each case has a control of its own, so the finish count is 1 for both. The bag from SetUp
    // serves the two runs.
    pControl.Attach(new XpsManagerControl());
    CComPtr<PageCounter> pFilter;
    pFilter.Attach(new PageCounter());
    ASSERT_EQ(S_OK, pFilter->InitializeFilter(pComm, bag, pControl));
    IPrintPipelineFilter* pAsPipelineSeesIt = pFilter;
    HRESULT hr = E_UNEXPECTED;
    std::thread worker([&] { hr = pAsPipelineSeesIt->StartOperation(); });
    worker.join();
    EXPECT_EQ(c.hr, hr);
    EXPECT_EQ(c.streamWriter ? "page\npage\n" : "", pStream->Bytes());
    EXPECT_EQ(c.streamWriter, pStream->IsClosed());
    EXPECT_EQ(1, pControl->FilterFinishedCount());
  }
}

namespace {

// A font every page uses, written once through the base's resource cache.
class SharedFontWriter : public IResWriter {
 public:
  // Supplies the bytes when the resource cache asks for them. The counter shows whether the cache
  // asked again for a key it had already written.
  HRESULT WriteResourceData(IUnknown*, IPrintWriteStream* pStream) override {
    ++cWrites;
    ULONG cb = 0;
    return pStream->WriteBytes("font bytes", 10, &cb);
  }
  // The cache recognises a resource by this key. Since the key is constant, the second page's
  // request counts as the same font. The caller receives the string and has to free it.
  HRESULT GetResourceKey(BSTR* pbstrKey) override {
    *pbstrKey = SysAllocString(u"shared font");
    return S_OK;
  }
  // A part URI starts with a slash, while the ZIP entry for it does not. The test therefore
  // searches the listing for "Resources/Shared.odttf" but the relationships for the name with the
  // slash.
  HRESULT GetResourceUri(BSTR* pbstrUri) override {
    *pbstrUri = SysAllocString(u"/Resources/Shared.odttf");
    return S_OK;
  }
  // Returned by reference, so it has to name an object that outlives the call, as the global
  // constant does.
  const IID& GetResourceInterfaceId() override { return IID_IPartBase; }
  int cWrites = 0;
};

// Adds the shared font to each page through the base's cache before handling the page as
// RecordingFilter does. The writer is a member held by value, so its count can be read after the
// run while the filter lives.
class FontSharingFilter : public RecordingFilter {
 public:
  SharedFontWriter writer;
  // Holds the result for the latest page only. It starts as a failure, so a run that dispatched no
  // page would not look successful.
  HRESULT hrLastResource = E_UNEXPECTED;

 protected:
  HRESULT OnFixedPage(IFixedPage* p) override {
    // This precedes the base handler, which passes the page on: the page's relationship to the
    // font must exist by then to appear in the output.
    hrLastResource = m_resourceCache.WriteResource(m_pXDWriter, p, &writer);
    return RecordingFilter::OnFixedPage(p);
  }
};

}  // namespace

TEST_F(XpsFilterBaseTest, ADerivedFilterSharesOneResourcePartThroughTheBasesCache) {
  CComPtr<FontSharingFilter> pFilter;
  pFilter.Attach(new FontSharingFilter());
  ASSERT_EQ(S_OK, RunFilter(pFilter, ordantest::SamplePackage()));
  EXPECT_EQ(S_OK, pFilter->hrLastResource);
  EXPECT_EQ(1, pFilter->writer.cWrites) << "the second page finds the key cached";
  if (!ordantest::ProgramExists("/usr/bin/unzip")) ORDAN_PEER_MISSING("unzip");
  std::string listing;
  // The -Z1 option lists bare entry names, one to a line, which is what the search below depends
  // on.
  ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-Z1", m_out}, &listing));
  size_t cParts = 0;
  // The condition assigns the position of each match and the step moves one past it, so the search
  // goes on to the next. The newline in the search text keeps longer names from matching. A font
  // written twice would give 2.
  for (size_t at = 0; (at = listing.find("Resources/Shared.odttf\n", at)) != std::string::npos; ++at) ++cParts;
  EXPECT_EQ(1u, cParts) << listing;
  // The bytes are stored once, but each page has its own relationships part, and both must point
  // to the shared font.
  for (const char* rels : {"Documents/1/Pages/_rels/1.fpage.rels", "Documents/1/Pages/_rels/2.fpage.rels"}) {
    std::string out;
    ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-p", m_out, rels}, &out)) << rels;
    EXPECT_NE(std::string::npos, out.find("/Resources/Shared.odttf")) << rels << ": " << out;
  }
}

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Works on a copy, so the caller's package can serve several cases. A name that matches no entry
// changes nothing and gives no warning, so a misspelt one would leave the package whole.
Entries With(Entries entries, const std::string& krName, const std::string& krBytes) {
  for (auto& e : entries) {
    if (e.first == krName) e.second = krBytes;
  }
  return entries;
}

// Also returns a changed copy and also ignores a name that is not there.
Entries Without(Entries entries, const std::string& krName) {
  entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == krName; }),
                entries.end());
  return entries;
}

bool JudgesPresent() {
  return ordantest::ProgramExists("/usr/bin/xpstopng") && ordantest::ProgramExists("/usr/bin/zipcmp");
}

}  // namespace

TEST_F(XpsFilterBaseTest, APassThroughLeavesPackagesOfTextPathsAndPicturesAsTheyWere) {
  if (!JudgesPresent()) ORDAN_PEER_MISSING("xpstopng or zipcmp");
  const struct {
    const char* name;
    // One number per document, giving its pages: {1, 2} is a package of two documents with three
    // pages in all, while {300} is a single document. The vector's size therefore serves as the
    // document count below.
    std::vector<int> pages;
    // The 300-page case is compared by zipcmp alone and is not rendered.
    bool render;
  } cases[] = {{"one page", {1}, true}, {"two documents", {1, 2}, true}, {"300 pages", {300}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Entries kEntries = ordantest::RichPackage(c.pages);
    if (kEntries.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
    Fresh();
    CComPtr<RecordingFilter> pFilter;
    pFilter.Attach(new RecordingFilter());
    ASSERT_EQ(S_OK, RunFilter(pFilter, kEntries));
    EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/zipcmp", {m_in, m_out}, nullptr));
    if (!c.render) continue;
    const int cDocuments = int(c.pages.size());
    const auto in = ordantest::RenderedPages(m_in, m_dir + "/in-" + c.name, cDocuments);
    const auto out = ordantest::RenderedPages(m_out, m_dir + "/out-" + c.name, cDocuments);
    // The loop below indexes both lists by the input's length, so unequal lengths must end the
    // test here.
    ASSERT_EQ(in.size(), out.size());
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(ordantest::FileBytes(in[i]), ordantest::FileBytes(out[i])) << i;
  }
}

// Whether a page or the document part fails, the same code must come back from StartOperation and
// as the single shutdown request, and the provider must name the part. The writer is closed in
// these cases too.
TEST_F(XpsFilterBaseTest, APartThatCannotBeReadFailsTheJobAndIsNamed) {
  const Entries kRich = ordantest::RichPackage({2});
  if (kRich.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
  const struct {
    const char* name;
    Entries entries;
    HRESULT hr;
    // The fault text names parts with a leading slash, whereas With and Without take the entry
    // name without one.
    const char* fault;
  } cases[] = {
      {"page missing", Without(kRich, "Documents/1/Pages/2.fpage"), E_XPS_PART_MISSING,
       "/Documents/1/Pages/2.fpage: missing from the package"},
      {"page of 0 bytes", With(kRich, "Documents/1/Pages/1.fpage", ""), E_XPS_PART_DAMAGED,
       "/Documents/1/Pages/1.fpage: empty"},
      {"page not XML", With(kRich, "Documents/1/Pages/2.fpage", "<FixedPage>"), E_XPS_PART_DAMAGED,
       "/Documents/1/Pages/2.fpage: not well-formed XML"},
      {"document missing", Without(kRich, "Documents/1/FixedDocument.fdoc"), E_XPS_PART_MISSING,
       "/Documents/1/FixedDocument.fdoc: missing from the package"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    CComPtr<RecordingFilter> pFilter;
    pFilter.Attach(new RecordingFilter());
    EXPECT_EQ(c.hr, RunFilter(pFilter, c.entries));
    EXPECT_EQ(std::vector<HRESULT>{c.hr}, control->ShutdownRequests());
    EXPECT_EQ(1, control->FilterFinishedCount());
    EXPECT_EQ(c.fault, XpsProviderFault(m_pProvider));
    EXPECT_TRUE(WriterClosed());
  }
}

TEST_F(XpsFilterBaseTest, AJobOrDocumentTicketThatCannotBeReadRefusesTheJob) {
  if (!JudgesPresent()) ORDAN_PEER_MISSING("xpstopng or zipcmp");
  // Two documents of one page each, so that the second document's ticket can fail after the first
  // document has gone through.
  const Entries kRich = ordantest::RichPackage({1, 1});
  if (kRich.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
  // The start tag is cut off before its closing bracket, so the text is not well-formed XML.
  const char kHalf[] = "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\"";
  const struct {
    const char* name;
    Entries entries;
    // A ticket that is present but empty or malformed gives E_FAIL, while a missing ticket part
    // keeps the provider's own code.
    HRESULT hr;
    int cPagesWritten;  // -1: no package
  } cases[] = {
      {"job ticket not XML", With(kRich, "Job_PT.xml", kHalf), E_FAIL, -1},
      {"job ticket empty", With(kRich, "Job_PT.xml", ""), E_FAIL, -1},
      {"job ticket missing", Without(kRich, "Job_PT.xml"), E_XPS_PART_MISSING, -1},
      {"document ticket not XML", With(kRich, "Documents/1/Doc_PT.xml", "not a ticket"), E_FAIL, -1},
      {"document ticket empty", With(kRich, "Documents/1/Doc_PT.xml", ""), E_FAIL, -1},
      {"second document's ticket not XML", With(kRich, "Documents/2/Doc_PT.xml", kHalf), E_FAIL, 1},
  };
  int iCase = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Each case writes to a path of its own. Otherwise a package left by an earlier case could
    // upset the check that no file exists.
    m_out = m_dir + "/out" + std::to_string(++iCase) + ".xps";
    CComPtr<RecordingFilter> pFilter;
    pFilter.Attach(new RecordingFilter());
    EXPECT_EQ(c.hr, RunFilter(pFilter, c.entries));
    EXPECT_EQ(std::vector<HRESULT>{c.hr}, control->ShutdownRequests());
    EXPECT_EQ(1, control->FilterFinishedCount());
    EXPECT_TRUE(WriterClosed());
    // What goes out is a package a reader opens, or nothing.
    if (c.cPagesWritten < 0) {
      EXPECT_FALSE(std::filesystem::exists(m_out));
    } else {
      // Only the last case gets here: the first document's page was written before the second
      // document's ticket failed, so the closed package holds one page.
      EXPECT_EQ(size_t(c.cPagesWritten), ordantest::RenderedPages(m_out, m_out + "-pages", 1).size());
    }
  }
}

namespace {

// Follows each page with a sheet of its own, as a watermark or separator
// filter does: a new page drawn with the source page's font and picture.
class SheetFilter : public RecordingFilter {
 protected:
  HRESULT OnFixedPage(IFixedPage* p) override {
    // The source page goes out first, which puts the sheet behind it and makes m_cFixedPages the
    // number of the current source page.
    HRESULT hr = RecordingFilter::OnFixedPage(p);
    if (FAILED(hr)) return hr;
    const std::string name = "/Documents/1/Pages/Sheet" + std::to_string(m_cFixedPages) + ".fpage";
    // Widening character by character is correct because the name is pure ASCII.
    const std::u16string uri(name.begin(), name.end());
    CComPtr<IFixedPage> pSheet;
    CComPtr<IPrintWriteStream> pWrite;
    hr = m_pXDWriter->GetNewEmptyPart(uri.c_str(), IID_IFixedPage, reinterpret_cast<void**>(&pSheet), &pWrite);
    if (FAILED(hr)) return hr;
    // Page 2, for example, is followed by RichPage(102). The offset of 100 keeps the sheets
    // distinct from the source pages and is repeated in the expected package.
    const std::string markup = ordantest::RichPage(100 + int(m_cFixedPages));
    ULONG cb = 0;
    hr = pWrite->WriteBytes(markup.data(), ULONG(markup.size()), &cb);
    // The stream is closed whether or not the write succeeded, and before the sheet is sent.
    pWrite->Close();
    CComPtr<IXpsPartIterator> pIt;
    if (SUCCEEDED(hr)) hr = p->GetXpsPartIterator(&pIt);
    for (pIt->Reset(); SUCCEEDED(hr) && !pIt->IsDone(); pIt->Next()) {
      BSTR bstrUri = nullptr;
      CComPtr<IUnknown> pPart;
      hr = pIt->Current(&bstrUri, &pPart);
      // The URI is not needed, and it is freed before the result is looked at. SysFreeString
      // accepts null, so a failed call needs no special case.
      SysFreeString(bstrUri);
      // The sheet is related to the source page's own font and picture parts, so no second copy of
      // them is written by this filter.
      if (SUCCEEDED(hr)) hr = pSheet->SetPagePart(pPart);
    }
    // Goes straight to the writer and not through OnFixedPage, so sheets are neither recorded in
    // calls nor counted as pages.
    return SUCCEEDED(hr) ? m_pXDWriter->SendFixedPage(pSheet) : hr;
  }
};

}  // namespace

TEST_F(XpsFilterBaseTest, AFilterSendsPagesOfItsOwn) {
  if (!JudgesPresent()) ORDAN_PEER_MISSING("xpstopng or zipcmp");
  const Entries kRich = ordantest::RichPackage({3});
  if (kRich.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
  CComPtr<SheetFilter> pFilter;
  pFilter.Attach(new SheetFilter());
  ASSERT_EQ(S_OK, RunFilter(pFilter, kRich));
  EXPECT_TRUE(control->ShutdownRequests().empty());
  // The same pages in a package written whole: page, sheet, page, sheet, ...
  Entries expected = ordantest::RichPackage({6});
  // For i = 2, page 3 of the expected package gets RichPage(2) and page 4 gets RichPage(102).
  for (int i = 1; i <= 3; ++i) {
    expected = With(expected, "Documents/1/Pages/" + std::to_string(2 * i - 1) + ".fpage", ordantest::RichPage(i));
    expected = With(expected, "Documents/1/Pages/" + std::to_string(2 * i) + ".fpage", ordantest::RichPage(100 + i));
  }
  const std::string kExpected = m_dir + "/expected.xps";
  ASSERT_EQ(S_OK, WriteZipPackage(kExpected, expected));
  // The two packages are compared as rendered pages because their part names differ: the second
  // page is 2.fpage in the expected package and Sheet1.fpage in the output.
  const auto want = ordantest::RenderedPages(kExpected, m_dir + "/expected-pages", 1);
  const auto got = ordantest::RenderedPages(m_out, m_dir + "/out-pages", 1);
  ASSERT_EQ(6u, want.size());
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ordantest::FileBytes(want[i]), ordantest::FileBytes(got[i])) << i;
  if (!ordantest::ProgramExists("/usr/bin/unzip")) ORDAN_PEER_MISSING("unzip");
  // With -t unzip reads every entry and verifies its checksum, which shows that the archive is
  // sound beyond the pages that were rendered.
  EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-tq", m_out}, nullptr));
}
