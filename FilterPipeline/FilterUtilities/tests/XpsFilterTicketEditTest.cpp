// A whole filter that rewrites the page tickets of a job as it passes them
// on: judged by unzip, xpstopdf and xmllint on the package it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Bstr.h"
#include "ComPtr.h"
#include "FiltkitTestSupport.h"
#include "PeerProgram.h"
#include "PrintTicketEditor.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"
#include "ScratchFolder.h"
#include "XpsFilterBase.h"
#include "XpsFilterProperties.h"
#include "XpsPackage.h"
#include "XpsPipelineObjects.h"
#include "XpsSamplePackage.h"

// Named: the unity batch joins this file with others.
namespace xpsfilterticketedittest {

// Marks every page's ticket: an existing ticket is edited (once per shared
// ticket, the later pages synchronised), a page without one gets a new one.
class PageTicketMarker : public XpsFilterBase {
 public:
  // One entry per page in page order, pushed on every route through OnFixedPage, so index i here
  // belongs to index i of paths.
  std::vector<HRESULT> results;
  std::vector<std::string> paths;  // "edit", "synch" or "new" per page

 protected:
  // A failed edit is only recorded in results. The page still goes on to the base class, and its
  // return value alone decides whether the job continues.
  HRESULT OnFixedPage(IFixedPage* pPage) override {
    HRESULT hr = S_OK;
    {
      // The inner braces end the editor's life before the base class gets the page, so nothing its
      // destructor does can come after the page has moved on.
      PrintTicketEditor oEditor(m_pXDWriter, pPage, m_cFixedPages, m_printTicketManager);
      // This question has to come first. Page 2 points to the ticket already rewritten for page 1,
      // so it is only synchronised, and the shared part keeps the mark "page 1".
      if (oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri()) {
        paths.push_back("synch");
        hr = oEditor.TryToSynchAndCommitThisPrintTicketWithMatchFromMap();
      } else {
        const bool fExisting = oEditor.DoesPartHaveExistingPrintTicket();
        paths.push_back(fExisting ? "edit" : "new");
        PrintTicketXmlDocument* pDocument = nullptr;
        hr = fExisting ? oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument)
                       : oEditor.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument);
        // Exactly S_OK is required before pDocument is used; any other code, even a success code,
        // leaves the ticket unmarked and lands in results.
        if (hr == S_OK) {
          CXString csMark;
          // The counter already includes the current page here: the first page has to give "page
          // 1", which the test looks for.
          csMark.Format(u"page %u", static_cast<UINT>(m_cFixedPages));
          pDocument->AppendStringParameterInit(pDocument->GetUserKeywordsNsPrefix(), CComBSTR(u"FilterMark"),
                                               CComBSTR(csMark.GetLpcwstr()));
          hr = oEditor.CommitChanges();
        }
      }
    }
    results.push_back(hr);
    return XpsFilterBase::OnFixedPage(pPage);
  }
};

// Three pages: 1 and 2 share a ticket part, 3 has none.
std::vector<std::pair<std::string, std::string>> SharedTicketPackage() {
  auto entries = ordantest::SamplePackage();
  for (auto& e : entries) {
    if (e.first == "Documents/1/FixedDocument.fdoc") {
      e.second = ordantest::Cat({"<FixedDocument xmlns=\"", ordantest::kNs,
                                 "\"><PageContent Source=\"Pages/1.fpage\"/><PageContent Source=\"Pages/2.fpage\"/>"
                                 "<PageContent Source=\"Pages/3.fpage\"/></FixedDocument>"});
    }
  }
  // Entries are appended without a search for an equal name, so the sample package must not hold
  // these two names yet. It must, however, bring page 2 itself, because only its relationships are
  // added.
  entries.emplace_back("Documents/1/Pages/_rels/2.fpage.rels", ordantest::Rels("printticket", "Page1_PT.xml"));
  entries.emplace_back("Documents/1/Pages/3.fpage", ordantest::Page("#00FF00"));
  return entries;
}

class XpsFilterTicketEditTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer and not
    // a constant.
    std::string strDirTemplate = ordantest::TempTemplate("xpsticketedit-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(dir));
    m_dir = dir;
    // Attach takes over the first reference instead of adding one, so the smart pointer's release
    // is the one that balances it.
    bag.Attach(CreatePrintPipelinePropertyBag());
    control.Attach(new XpsManagerControl());
    ordantest::AddFilterTicketProperties(bag);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Checks with EXPECT because the ASSERT macros return without a value and so need a void
  // function. The filter works on its own thread, and join comes before hr is read, so there is no
  // race on it. E_UNEXPECTED stays if the call never stores a result.
  HRESULT Run(PageTicketMarker* pFilter, const std::vector<std::pair<std::string, std::string>>& krEntries) {
    EXPECT_EQ(S_OK, WriteZipPackage(In(), krEntries));
    CComPtr<IXpsDocumentProvider> pProvider;
    EXPECT_EQ(S_OK, OpenXpsPackageProvider(In(), &pProvider));
    CComPtr<IXpsDocumentConsumer> pConsumer;
    EXPECT_EQ(S_OK, CreateXpsPackageConsumer(Out(), &pConsumer));
    CComPtr<IInterFilterCommunicator> pComm;
    pComm.Attach(CreateInterFilterCommunicator(pProvider, pConsumer));
    EXPECT_EQ(S_OK, pFilter->InitializeFilter(pComm, bag, control));
    HRESULT hr = E_UNEXPECTED;
    IPrintPipelineFilter* pAsPipelineSeesIt = pFilter;
    std::thread worker([&] { hr = pAsPipelineSeesIt->StartOperation(); });
    worker.join();
    return hr;
  }

  std::string In() const { return m_dir + "/in.xps"; }
  std::string Out() const { return m_dir + "/out.xps"; }

  // An entry of the written package, through unzip.
  std::string Entry(const std::string& krName) {
    std::string out;
    EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-p", Out(), krName}, &out)) << krName;
    return out;
  }
  std::vector<std::string> EntryNames() {
    std::string listing;
    EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-Z1", Out()}, &listing));
    std::vector<std::string> names;
    size_t start = 0;
    // Each name ends at a newline: "a\nb\n" gives "a" and "b". Text after the last newline is
    // dropped, so no empty name closes the list.
    for (size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1)
      names.push_back(listing.substr(start, end - start));
    return names;
  }

  std::string m_dir;
  CComPtr<IPrintPipelinePropertyBag> bag;
  CComPtr<XpsManagerControl> control;
};

// The search resumes one character after the last hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& krText, const std::string& krNeedle) {
  size_t n = 0;
  for (size_t at = krText.find(krNeedle); at != std::string::npos; at = krText.find(krNeedle, at + 1)) ++n;
  return n;
}

}  // namespace xpsfilterticketedittest

using namespace xpsfilterticketedittest;

TEST_F(XpsFilterTicketEditTest, AFilterThatRewritesPageTicketsWritesAPackageThePeersAccept) {
  for (const char* peer : {"/usr/bin/unzip", "/usr/bin/xpstopdf", "/usr/bin/xmllint"}) {
    if (!ordantest::ProgramExists(peer)) ORDAN_PEER_MISSING(peer);
  }
  CComPtr<PageTicketMarker> pFilter;
  pFilter.Attach(new PageTicketMarker());
  ASSERT_EQ(S_OK, Run(pFilter, SharedTicketPackage()));
  EXPECT_EQ((std::vector<std::string>{"edit", "synch", "new"}), pFilter->paths);
  EXPECT_EQ((std::vector<HRESULT>{S_OK, S_OK, S_OK}), pFilter->results);
  EXPECT_EQ(1, control->FilterFinishedCount());

  EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/unzip", {"-tq", Out()}, nullptr));
  // The two pages that shared a ticket share the one rewritten part.
  const std::string kRewritten = "Documents/1/Pages/Page1_PT_p.xml";
  const std::vector<std::string> names = EntryNames();
  EXPECT_EQ(1, std::count(names.begin(), names.end(), kRewritten));
  // Both pages must have moved to the new part; a reference left on the old name in either one
  // would split the shared ticket.
  for (const char* rels : {"Documents/1/Pages/_rels/1.fpage.rels", "Documents/1/Pages/_rels/2.fpage.rels"}) {
    SCOPED_TRACE(rels);
    const std::string text = Entry(rels);
    EXPECT_NE(std::string::npos, text.find("/" + kRewritten)) << text;
    EXPECT_EQ(std::string::npos, text.find("Page1_PT.xml\"")) << text;
  }
  EXPECT_NE(std::string::npos, Entry("Documents/1/Pages/_rels/3.fpage.rels").find("/METADATA/Page_3_PT_"));
  // The set [[] matches one literal opening bracket. Unescaped, [Content_Types] would stand for a
  // single character out of that set.
  const std::string types = Entry("[[]Content_Types].xml");  // unzip reads a pattern
  EXPECT_EQ(1u, Occurrences(types, "PartName=\"/" + kRewritten + "\""));

  // Every ticket written is well-formed mark-up of the Print Schema and carries its page's mark.
  size_t cTickets = 0;
  for (const std::string& name : names) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name != kRewritten && name.rfind("METADATA/Page_", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++cTickets;
    const std::string file = m_dir + "/ticket.xml";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream(file, std::ios::binary) << Entry(name);
    EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/xmllint", {"--noout", file}, nullptr));
    XmlRef<IXMLDOMDocument2> dom = filtkittest::Load(Entry(name));
    EXPECT_EQ("", filtkittest::JudgeWithXmllint(dom.get()));
    // The angle brackets pin the whole text, so "page 10" could not pass for "page 1".
    EXPECT_NE(std::string::npos, Entry(name).find(name == kRewritten ? ">page 1<" : ">page 3<"));
  }
  // Proves that the loop met the shared ticket and page 3's new one; with no matching name its
  // checks would pass unrun.
  EXPECT_EQ(2u, cTickets);

  const std::string pdf = m_dir + "/out.pdf";
  ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/xpstopdf", {Out(), pdf}, nullptr));
  std::ifstream in(pdf, std::ios::binary);
  const std::string rendered((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(0u, rendered.rfind("%PDF-", 0));
  // The newline or blank after the word keeps out "/Type /Pages", the page tree node, so the sum
  // counts real pages.
  EXPECT_EQ(3u, Occurrences(rendered, "/Type /Page\n") + Occurrences(rendered, "/Type /Page "));
}
