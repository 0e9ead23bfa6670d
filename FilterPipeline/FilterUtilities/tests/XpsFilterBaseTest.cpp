#include <gtest/gtest.h>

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
#include "XpsSamplePackage.h"
#include "ScratchFolder.h"

namespace {

using recordedreports::CountReports;

// Records the handler calls, then does what the base does.
class RecordingFilter : public XpsFilterBase {
 public:
  std::vector<std::string> calls;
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
    const HRESULT hr = XpsFilterBase::OnFixedPage(p);
    if (static_cast<int>(m_cFixedPages) == shutdownAtPage) {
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

class XpsFilterBaseTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    std::string strDirTemplate = ordantest::TempTemplate("xpsfilterbase-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(dir));
    m_dir = dir;
    m_in = m_dir + "/in.xps";
    m_out = m_dir + "/out.xps";
    bag.Attach(CreatePrintPipelinePropertyBag());
    control.Attach(new XpsManagerControl());
    ordantest::AddFilterTicketProperties(bag);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Runs the filter on a thread of its own over the package, as the pipeline does.
  HRESULT RunFilter(RecordingFilter* pFilter, const std::vector<std::pair<std::string, std::string>>& krEntries,
                    IUnknown* pReaderOverride = nullptr) {
    EXPECT_EQ(S_OK, WriteZipPackage(m_in, krEntries));
    CComPtr<IXpsDocumentProvider> pProvider;
    EXPECT_EQ(S_OK, OpenXpsPackageProvider(m_in, &pProvider));
    m_pConsumer.Release();
    EXPECT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &m_pConsumer));
    IXpsDocumentConsumer* pConsumer = m_pConsumer;
    CComPtr<IInterFilterCommunicator> pComm;
    pComm.Attach(CreateInterFilterCommunicator(pReaderOverride != nullptr ? pReaderOverride : pProvider.p, pConsumer));
    EXPECT_EQ(S_OK, pFilter->InitializeFilter(pComm, bag, control));
    HRESULT hr = E_UNEXPECTED;
    IPrintPipelineFilter* pAsPipelineSeesIt = pFilter;
    std::thread worker([&] { hr = pAsPipelineSeesIt->StartOperation(); });
    worker.join();
    return hr;
  }

  // True when the filter closed the writer (a second close is refused).
  bool WriterClosed() { return m_pConsumer->CloseSender() == E_UNEXPECTED; }

  std::string m_dir, m_in, m_out;
  CComPtr<IXpsDocumentConsumer> m_pConsumer;
  CComPtr<IPrintPipelinePropertyBag> bag;
  CComPtr<XpsManagerControl> control;
};

}  // namespace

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
  pFilter.Release();
  EXPECT_EQ(1, control->FilterFinishedCount());
  if (!ordantest::ProgramExists("/usr/bin/zipcmp")) ORDAN_PEER_MISSING("zipcmp");
  EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/zipcmp", {m_in, m_out}, nullptr));
}

TEST_F(XpsFilterBaseTest, ADocumentWithoutPagesDispatchesNothingButFinalize) {
  auto entries = ordantest::SamplePackage();
  for (auto& e : entries) {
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
  pNotAProvider.Attach(new MemoryPrintReadStream("x"));
  CComPtr<RecordingFilter> pFilter;
  pFilter.Attach(new RecordingFilter());
  EXPECT_EQ(E_FAIL, RunFilter(pFilter, ordantest::SamplePackage(), pNotAProvider));
  EXPECT_TRUE(pFilter->calls.empty());
  ASSERT_FALSE(control->ShutdownRequests().empty());
  EXPECT_EQ(E_FAIL, control->ShutdownRequests().front());
  EXPECT_EQ(1u, CountReports(u"Invalid reader and writer defined - check GUIDs in the filter configuration file"));
  EXPECT_FALSE(WriterClosed());
  EXPECT_EQ(1, control->FilterFinishedCount());
}

TEST_F(XpsFilterBaseTest, WithoutAWriterCloseWriterOnlyReports) {
  CComPtr<RecordingFilter> pFilter;
  pFilter.Attach(new RecordingFilter());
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
    return m_pStreamWriter->WriteBytes("page\n", 5, &cb);
  }
};

}  // namespace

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
    pStream.Attach(new MemoryPrintWriteStream());
    CComPtr<IXpsDocumentConsumer> pConsumer;
    ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
    CComPtr<IInterFilterCommunicator> pComm;
    pComm.Attach(CreateInterFilterCommunicator(
        pProvider, c.streamWriter ? static_cast<IUnknown*>(pStream.p) : static_cast<IUnknown*>(pConsumer.p)));
    CComPtr<XpsManagerControl> pControl;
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
  HRESULT WriteResourceData(IUnknown*, IPrintWriteStream* pStream) override {
    ++cWrites;
    ULONG cb = 0;
    return pStream->WriteBytes("font bytes", 10, &cb);
  }
  HRESULT GetResourceKey(BSTR* pbstrKey) override {
    *pbstrKey = SysAllocString(u"shared font");
    return S_OK;
  }
  HRESULT GetResourceUri(BSTR* pbstrUri) override {
    *pbstrUri = SysAllocString(u"/Resources/Shared.odttf");
    return S_OK;
  }
  const IID& GetResourceInterfaceId() override { return IID_IPartBase; }
  int cWrites = 0;
};

class FontSharingFilter : public RecordingFilter {
 public:
  SharedFontWriter writer;
  HRESULT hrLastResource = E_UNEXPECTED;

 protected:
  HRESULT OnFixedPage(IFixedPage* p) override {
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
  ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-Z1", m_out}, &listing));
  size_t cParts = 0;
  for (size_t at = 0; (at = listing.find("Resources/Shared.odttf\n", at)) != std::string::npos; ++at) ++cParts;
  EXPECT_EQ(1u, cParts) << listing;
  for (const char* rels : {"Documents/1/Pages/_rels/1.fpage.rels", "Documents/1/Pages/_rels/2.fpage.rels"}) {
    std::string out;
    ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-p", m_out, rels}, &out)) << rels;
    EXPECT_NE(std::string::npos, out.find("/Resources/Shared.odttf")) << rels << ": " << out;
  }
}
