/*
 * Exercises the XPS package reader and writer through their COM-style interfaces, with Google
 * Test. A sample package is written to a scratch folder, a provider opened on it hands out parts
 * one at a time, and tests pass those parts, edited or thinned out, to a consumer whose
 * CloseSender writes the new package. The result is then read back through the provider, looked
 * into with libzip, or handed to outside tools that test or render it. Parts are addressed by
 * their index in hand-out order, so a change to the sample package shifts what many tests pick.
 * The size limits are state outside the fixtures, so the limits fixture puts the defaults back
 * after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <malloc.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Bstr.h"
#include "ComPtr.h"
#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformSecurity.h"
#include "XpsPackage.h"
#include "PeerProgram.h"
#include "XpsPipelineObjects.h"
#include "XpsRenderedPages.h"
#include "XpsSamplePackage.h"
#include "ScratchFolder.h"

namespace {

using ordantest::kTicket;
using ordantest::SamplePackage;

// Returns void because ASSERT_EQ can only be used in a function that does. A failure here ends
// this helper and not the test that called it, which runs on with the failure recorded.
void WriteZip(const std::string& krPath, const std::vector<std::pair<std::string, std::string>>& krEntries) {
  ASSERT_EQ(S_OK, WriteZipPackage(krPath, krEntries));
}

// The first element is the program's path and the rest are its arguments, so the list must not be
// empty.
int RunTool(const std::vector<std::string>& krArgs) {
  return ordantest::RunProgram(krArgs[0], std::vector<std::string>(krArgs.begin() + 1, krArgs.end()), nullptr);
}

// Narrows each UTF-16 unit to one char, which is right for the ASCII part names used here. A null
// BSTR has length 0 and gives an empty string, so a failed GetUri shows up as a mismatch in the
// caller.
std::string Utf8(BSTR b) {
  std::string s;
  for (UINT i = 0; i < SysStringLen(b); ++i) s += static_cast<char>(b[i]);
  return s;
}

// Finds the part's kind by asking for one interface after another. A part that answers none of the
// three gives "xps", the mark the tests expect for the XPS document itself, which is asked for no
// URI here. GetUri hands over a BSTR the caller owns, hence the copy before SysFreeString.
std::string UriOf(IUnknown* pPart) {
  BSTR uri = nullptr;
  CComPtr<IFixedPage> pPage;
  CComPtr<IFixedDocument> pDoc;
  CComPtr<IFixedDocumentSequence> pSeq;
  if (pPart->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage)) == S_OK) {
    pPage->GetUri(&uri);
  } else if (pPart->QueryInterface(IID_IFixedDocument, reinterpret_cast<void**>(&pDoc)) == S_OK) {
    pDoc->GetUri(&uri);
  } else if (pPart->QueryInterface(IID_IFixedDocumentSequence, reinterpret_cast<void**>(&pSeq)) == S_OK) {
    pSeq->GetUri(&uri);
  } else {
    return "xps";
  }
  const std::string s = Utf8(uri);
  SysFreeString(uri);
  return s;
}

// Gives "none" whenever no ticket object comes back: the part has no ticket, getting it failed, or
// the part is of a kind that is not asked for one. Tests that must tell these apart call
// GetPrintTicket themselves and look at the HRESULT.
std::string TicketUri(IUnknown* pPart) {
  CComPtr<IPartPrintTicket> pTicket;
  CComPtr<IFixedPage> pPage;
  CComPtr<IFixedDocument> pDoc;
  CComPtr<IFixedDocumentSequence> pSeq;
  if (pPart->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage)) == S_OK) {
    pPage->GetPrintTicket(&pTicket);
  } else if (pPart->QueryInterface(IID_IFixedDocument, reinterpret_cast<void**>(&pDoc)) == S_OK) {
    pDoc->GetPrintTicket(&pTicket);
  } else if (pPart->QueryInterface(IID_IFixedDocumentSequence, reinterpret_cast<void**>(&pSeq)) == S_OK) {
    pSeq->GetPrintTicket(&pTicket);
  }
  if (!pTicket) return "none";
  BSTR uri = nullptr;
  pTicket->GetUri(&uri);
  const std::string s = Utf8(uri);
  SysFreeString(uri);
  return s;
}

// Gives each test a scratch folder of its own with the sample package in m_in. m_out is only a
// name at first; the file appears when a consumer made for it closes successfully.
class XpsPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("xpspackage-XXXXXX");
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer. The
    // finished name is copied to m_dir only after the call.
    char* dir = strDirTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(dir));
    m_dir = dir;
    m_in = m_dir + "/in.xps";
    m_out = m_dir + "/out.xps";
    WriteZip(m_in, SamplePackage());
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Every part the provider hands out, in order.
  std::vector<CComPtr<IUnknown>> AllParts(const std::string& krPath) {
    CComPtr<IXpsDocumentProvider> pProvider;
    // EXPECT and not ASSERT, because this method returns a value. If opening fails, the caller
    // gets an empty list, which is why tests check the size before they index into it.
    EXPECT_EQ(S_OK, OpenXpsPackageProvider(krPath, &pProvider));
    std::vector<CComPtr<IUnknown>> parts;
    if (!pProvider) return parts;
    for (;;) {
      CComPtr<IUnknown> pPart;
      EXPECT_EQ(S_OK, pProvider->GetXpsPart(&pPart));
      // The end of the parts is S_OK with a null part, not a code of its own. A failing call that
      // leaves the pointer null ends the loop too, after EXPECT_EQ has recorded it.
      if (!pPart) break;
      parts.push_back(pPart);
    }
    return parts;
  }

  // Sends each part through the method for its kind, in list order, and stops at the first answer
  // other than S_OK, so later parts are not sent. The caller still has to call CloseSender;
  // without it the tests have no finished package to look at.
  HRESULT SendAll(IXpsDocumentConsumer* pConsumer, const std::vector<CComPtr<IUnknown>>& krParts) {
    for (const auto& p : krParts) {
      CComPtr<IXpsDocument> pXd;
      CComPtr<IFixedDocumentSequence> pSeq;
      CComPtr<IFixedDocument> pDoc;
      CComPtr<IFixedPage> pPage;
      HRESULT hr;
      if (p->QueryInterface(IID_IXpsDocument, reinterpret_cast<void**>(&pXd)) == S_OK) {
        hr = pConsumer->SendXpsDocument(pXd);
      } else if (p->QueryInterface(IID_IFixedDocumentSequence, reinterpret_cast<void**>(&pSeq)) == S_OK) {
        hr = pConsumer->SendFixedDocumentSequence(pSeq);
      } else if (p->QueryInterface(IID_IFixedDocument, reinterpret_cast<void**>(&pDoc)) == S_OK) {
        hr = pConsumer->SendFixedDocument(pDoc);
      } else if (p->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage)) == S_OK) {
        hr = pConsumer->SendFixedPage(pPage);
      } else {
        hr = pConsumer->SendXpsUnknown(p);
      }
      if (hr != S_OK) return hr;
    }
    return S_OK;
  }

  std::string m_dir, m_in, m_out;
};

}  // namespace

TEST_F(XpsPackageTest, ProviderHandsOutThePartsInDocumentOrderWithTheirTickets) {
  const auto parts = AllParts(m_in);
  // These positions are what other tests rely on: index 3 is the first page, which has a ticket,
  // and index 4 the second, which has none.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"xps", "none"},
      {"/FixedDocSeq.fdseq", "/Job_PT.xml"},
      {"/Documents/1/FixedDocument.fdoc", "/Documents/1/Doc_PT.xml"},
      {"/Documents/1/Pages/1.fpage", "/Documents/1/Pages/Page1_PT.xml"},
      {"/Documents/1/Pages/2.fpage", "none"},
  };
  // Must be fatal: the code below indexes expected and parts together and then uses parts[3] and
  // parts[4] directly.
  ASSERT_EQ(expected.size(), parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].first, UriOf(parts[i]));
    EXPECT_EQ(expected[i].second, TicketUri(parts[i]));
  }
  // A part without a ticket says so.
  CComPtr<IFixedPage> pPage2;
  ASSERT_EQ(S_OK, parts[4]->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage2)));
  IPartPrintTicket* pNone = nullptr;
  // A missing ticket is a failure code with a null out pointer, unlike the end of the parts, which
  // is S_OK with null. Callers cannot treat the two alike.
  EXPECT_EQ(static_cast<HRESULT>(0x80070490), pPage2->GetPrintTicket(&pNone));
  EXPECT_EQ(nullptr, pNone);
  // A part answers its own kind only.
  CComPtr<IFixedDocument> pDoc;
  EXPECT_EQ(E_NOINTERFACE, parts[3]->QueryInterface(IID_IFixedDocument, reinterpret_cast<void**>(&pDoc)));
  // The page's mark-up and its ticket's text.
  CComPtr<IFixedPage> pPage;
  ASSERT_EQ(S_OK, parts[3]->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage)));
  CComPtr<IPartPrintTicket> pTicket;
  ASSERT_EQ(S_OK, pPage->GetPrintTicket(&pTicket));
  CComPtr<IPrintReadStream> pStream;
  ASSERT_EQ(S_OK, pTicket->GetStream(&pStream));
  char buf[512];
  ULONG cb = 0;
  BOOL eof = FALSE;
  // One read is enough because the sample ticket fits in 512 bytes. The buffer gets no terminating
  // null, so cb decides the length of the string compared below.
  ASSERT_EQ(S_OK, pStream->ReadBytes(buf, sizeof(buf), &cb, &eof));
  EXPECT_EQ(std::string(kTicket), std::string(buf, cb));
}

TEST_F(XpsPackageTest, NotAPackageIsRefused) {
  const struct {
    const char* name;
    std::string bytes;
    bool zip;
  } cases[] = {{"text file", "hello", false}, {"zip without fixed representation", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir + "/bad.xps";
    if (c.zip) {
      WriteZip(path, {{"a.txt", "x"}});
    } else {
      std::ofstream(path) << c.bytes;
    }
    // Starts from a non-null value so that the check for null proves the failing call cleared its
    // out parameter. It is a raw pointer because a smart pointer would try to release the address
    // 1.
    IXpsDocumentProvider* pProvider = reinterpret_cast<IXpsDocumentProvider*>(1);
    EXPECT_EQ(E_INVALIDARG, OpenXpsPackageProvider(path, &pProvider));
    EXPECT_EQ(nullptr, pProvider);
  }
}

TEST_F(XpsPackageTest, PassingEveryPartOnGivesAnEqualPackage) {
  CComPtr<IXpsDocumentConsumer> pConsumer;
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
  ASSERT_EQ(S_OK, SendAll(pConsumer, AllParts(m_in)));
  ASSERT_EQ(S_OK, pConsumer->CloseSender());
  // The first close finishes the package; a second one is refused instead of writing it again.
  EXPECT_EQ(E_UNEXPECTED, pConsumer->CloseSender());
  if (!ordantest::ProgramExists("/usr/bin/zipcmp") || !ordantest::ProgramExists("/usr/bin/unzip"))
    ORDAN_PEER_MISSING("zipcmp or unzip");
  // zipcmp exits with 0 when both archives hold the same entries with the same contents. It does
  // not ask for the same bytes on disk, so a difference in compression would not count.
  EXPECT_EQ(0, RunTool({"/usr/bin/zipcmp", m_in, m_out}));
  EXPECT_EQ(0, RunTool({"/usr/bin/unzip", "-tq", m_out}));
}

TEST_F(XpsPackageTest, AnEditedPageTicketIsWrittenAndRendered) {
  auto parts = AllParts(m_in);
  ASSERT_EQ(5u, parts.size());
  CComPtr<IXpsDocumentConsumer> pConsumer;
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
  // The two edits cover different situations: index 3 already has a ticket that is replaced, index
  // 4 has none and gains one.
  const struct {
    size_t part;
    const char16_t* uri;
  } edits[] = {{3, u"/Documents/1/Pages/Page1_PT_p.xml"}, {4, u"/Documents/1/Pages/Page2_PT_p.xml"}};
  for (const auto& e : edits) {
    CComPtr<IPartPrintTicket> pNew;
    CComPtr<IPrintWriteStream> pWrite;
    // The new part comes from the consumer that will write it, with a stream for its contents. It
    // is filled and closed before it is tied to the page.
    ASSERT_EQ(S_OK, pConsumer->GetNewEmptyPart(e.uri, IID_IPartPrintTicket, reinterpret_cast<void**>(&pNew), &pWrite));
    ULONG cb = 0;
    // The array's size counts the terminating null, which must not end up in the ticket's XML.
    ASSERT_EQ(S_OK, pWrite->WriteBytes(kTicket, sizeof(kTicket) - 1, &cb));
    pWrite->Close();
    CComPtr<IFixedPage> pPage;
    ASSERT_EQ(S_OK, parts[e.part]->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage)));
    // The ticket is set on the provider's own page object, which is then sent like an unchanged
    // one. This has to happen before SendAll.
    ASSERT_EQ(S_OK, pPage->SetPrintTicket(pNew));
  }
  ASSERT_EQ(S_OK, SendAll(pConsumer, parts));
  ASSERT_EQ(S_OK, pConsumer->CloseSender());

  const auto written = AllParts(m_out);
  ASSERT_EQ(5u, written.size());
  EXPECT_EQ("/Documents/1/Pages/Page1_PT_p.xml", TicketUri(written[3]));
  EXPECT_EQ("/Documents/1/Pages/Page2_PT_p.xml", TicketUri(written[4]));
  // The job ticket was not touched, so the edits to the pages must leave it under its old name.
  EXPECT_EQ("/Job_PT.xml", TicketUri(written[1]));
  if (!ordantest::ProgramExists("/usr/bin/unzip") || !ordantest::ProgramExists("/usr/bin/xpstopdf"))
    ORDAN_PEER_MISSING("unzip or xpstopdf");
  EXPECT_EQ(0, RunTool({"/usr/bin/unzip", "-tq", m_out}));
  EXPECT_EQ(0, RunTool({"/usr/bin/xpstopdf", m_out, m_dir + "/out.pdf"}));
  std::ifstream pdf(m_dir + "/out.pdf", std::ios::binary);
  // Starts as four null characters, so a missing or shorter PDF fails the comparison below instead
  // of comparing leftover data.
  std::string head(4, '\0');
  pdf.read(head.data(), 4);
  EXPECT_EQ("%PDF", head);
}

TEST_F(XpsPackageTest, PartsNotSentAreLeftOut) {
  auto parts = AllParts(m_in);
  parts.pop_back();  // page 2 stays behind
  CComPtr<IXpsDocumentConsumer> pConsumer;
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
  ASSERT_EQ(S_OK, SendAll(pConsumer, parts));
  ASSERT_EQ(S_OK, pConsumer->CloseSender());
  int err = 0;
  zip_t* z = zip_open(m_out.c_str(), ZIP_RDONLY, &err);
  ASSERT_NE(nullptr, z);
  // zip_name_locate gives a negative number when no entry has the name. Zip entry names carry no
  // leading slash, while the part URIs elsewhere in these tests do.
  EXPECT_LT(zip_name_locate(z, "Documents/1/Pages/2.fpage", 0), 0);
  EXPECT_GE(zip_name_locate(z, "Documents/1/Pages/1.fpage", 0), 0);
  zip_discard(z);
}

namespace {

const char kResourceUri[] = "/Resources/Images/logo.png";
// The hex escape ends before the P because P is not a hex digit. The text is no decodable image,
// which is enough for tests that compare bytes and content types.
const char kResourceBytes[] = "\x89PNG not really";

// Returns the entry's bytes, or the words "no zip" or "absent", so a failed comparison shows what
// went wrong. With pcMatches it also walks the whole archive and counts entries of exactly this
// name, since a lookup by name would hide a duplicate.
std::string ZipEntry(const std::string& krPath, const char* pszName, int* pcMatches = nullptr) {
  int err = 0;
  zip_t* z = zip_open(krPath.c_str(), ZIP_RDONLY, &err);
  if (z == nullptr) return "no zip";
  if (pcMatches != nullptr) {
    *pcMatches = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) *pcMatches += std::string(zip_get_name(z, i, 0)) == pszName;
  }
  std::string bytes = "absent";
  zip_stat_t st;
  if (zip_stat(z, pszName, 0, &st) == 0) {
    bytes.assign(static_cast<size_t>(st.size), '\0');
    zip_file_t* f = zip_fopen(z, pszName, 0);
    if (f != nullptr) {
      zip_fread(f, bytes.data(), bytes.size());
      zip_fclose(f);
    }
  }
  zip_discard(z);
  return bytes;
}

// Goes on one character after each match, so overlapping matches count: "aa" is found twice in
// "aaa". krWhat must not be empty, as an empty string matches at every position.
size_t Count(const std::string& krText, const std::string& krWhat) {
  size_t c = 0;
  for (size_t at = krText.find(krWhat); at != std::string::npos; at = krText.find(krWhat, at + 1)) ++c;
  return c;
}

// Creates a part in the given consumer, fills it and closes its stream, so it is ready to attach.
// On failure the expectation is recorded and the returned pointer may be null.
CComPtr<IPartBase> NewResource(IXpsDocumentConsumer* pConsumer, const char16_t* pszUri, const std::string& krBytes) {
  CComPtr<IPartBase> pPart;
  CComPtr<IPrintWriteStream> pWrite;
  EXPECT_EQ(S_OK, pConsumer->GetNewEmptyPart(pszUri, IID_IPartBase, reinterpret_cast<void**>(&pPart), &pWrite));
  ULONG cb = 0;
  if (pWrite) {
    EXPECT_EQ(S_OK, pWrite->WriteBytes(krBytes.data(), static_cast<ULONG>(krBytes.size()), &cb));
    pWrite->Close();
  }
  return pPart;
}

// Returns a null pointer, with the failure recorded, when the part is not a page; callers pass
// indices they know to be pages.
CComPtr<IFixedPage> PageOf(IUnknown* pPart) {
  CComPtr<IFixedPage> pPage;
  EXPECT_EQ(S_OK, pPart->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage)));
  return pPage;
}

// The URIs the page's part iterator yields.
std::vector<std::string> PageParts(IFixedPage* pPage) {
  std::vector<std::string> uris;
  CComPtr<IXpsPartIterator> pIt;
  EXPECT_EQ(S_OK, pPage->GetXpsPartIterator(&pIt));
  if (!pIt) return uris;
  // Current hands over both a string and a part on each step. The string is freed by hand and the
  // part is released when its pointer leaves the loop body.
  for (pIt->Reset(); !pIt->IsDone(); pIt->Next()) {
    BSTR uri = nullptr;
    CComPtr<IUnknown> pPart;
    EXPECT_EQ(S_OK, pIt->Current(&uri, &pPart));
    uris.push_back(Utf8(uri));
    SysFreeString(uri);
  }
  return uris;
}

}  // namespace

TEST_F(XpsPackageTest, AnAttachedResourceIsWrittenOnceAndLeavesThePageMarkup) {
  // The middle case attaches the same resource to page 1 twice, and the second call must add
  // neither another relationship nor another entry. The last case leaves page 1 alone, to show
  // that a resource is tied only to the page that asked for it.
  const struct {
    const char* name;
    std::vector<size_t> attach;  // part indices of the pages, in the order of the calls
    bool page1, page2;           // related afterwards
  } cases[] = {
      {"two pages", {3, 4}, true, true},
      {"one page twice", {3, 3}, true, false},
      {"second page only", {4}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parts = AllParts(m_in);
    ASSERT_EQ(5u, parts.size());
    CComPtr<IXpsDocumentConsumer> pConsumer;
    ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
    // Made anew for each case, since a part is created through the consumer that is to write it
    // and each case has its own consumer.
    CComPtr<IPartBase> pRes = NewResource(pConsumer, u"/Resources/Images/logo.png", kResourceBytes);
    for (size_t i : c.attach) EXPECT_EQ(S_OK, PageOf(parts[i])->SetPagePart(pRes));
    // The iterator already lists an attached resource before anything is sent or written. The same
    // check is made on the written package further down.
    EXPECT_EQ(c.page1 ? std::vector<std::string>{kResourceUri} : std::vector<std::string>{}, PageParts(PageOf(parts[3])));
    ASSERT_EQ(S_OK, SendAll(pConsumer, parts));
    ASSERT_EQ(S_OK, pConsumer->CloseSender());

    int cEntries = 0;
    EXPECT_EQ(kResourceBytes, ZipEntry(m_out, "Resources/Images/logo.png", &cEntries));
    EXPECT_EQ(1, cEntries);
    // Attaching works through relationships, so the page's XML must come out exactly as it went
    // in. The two colours tell the sample's pages apart.
    EXPECT_EQ(ordantest::Page("#FF0000"), ZipEntry(m_out, "Documents/1/Pages/1.fpage"));
    EXPECT_EQ(ordantest::Page("#0000FF"), ZipEntry(m_out, "Documents/1/Pages/2.fpage"));
    // Holding the closing quote in the search text keeps a longer target that merely starts with
    // this name from being counted.
    const std::string rel = std::string("Target=\"") + kResourceUri + "\"";
    const std::string rels1 = ZipEntry(m_out, "Documents/1/Pages/_rels/1.fpage.rels");
    // If page 2 has no relationships entry, ZipEntry gives "absent" and the count is 0, which is
    // what the cases without a relation expect.
    const std::string rels2 = ZipEntry(m_out, "Documents/1/Pages/_rels/2.fpage.rels");
    EXPECT_EQ(c.page1 ? 1u : 0u, Count(rels1, rel));
    EXPECT_EQ(c.page2 ? 1u : 0u, Count(rels2, rel));
    EXPECT_EQ(1u, Count(rels1, "printticket"));  // the page's ticket stays related
    // One content type entry, even when two pages share the resource.
    EXPECT_EQ(1u, Count(ZipEntry(m_out, "[Content_Types].xml"), "PartName=\"/Resources/Images/logo.png\" ContentType=\"image/png\""));

    // Read back, the pages name the resource as their part.
    const auto written = AllParts(m_out);
    ASSERT_EQ(5u, written.size());
    EXPECT_EQ(c.page1 ? std::vector<std::string>{kResourceUri} : std::vector<std::string>{}, PageParts(PageOf(written[3])));
    EXPECT_EQ(c.page2 ? std::vector<std::string>{kResourceUri} : std::vector<std::string>{}, PageParts(PageOf(written[4])));
    if (!ordantest::ProgramExists("/usr/bin/unzip") || !ordantest::ProgramExists("/usr/bin/xpstopdf"))
      ORDAN_PEER_MISSING("unzip or xpstopdf");
    EXPECT_EQ(0, RunTool({"/usr/bin/unzip", "-tq", m_out}));
    EXPECT_EQ(0, RunTool({"/usr/bin/xpstopdf", m_out, m_dir + "/out.pdf"}));
  }
}

// A package file is written with the caller's rights on it, as the file
// stand-in opens it: a plain user is refused the Windows folder (nothing
// made, an existing package kept byte for byte) and writes where its rights
// reach; an administrator writes there.
TEST_F(XpsPackageTest, PackagesAreWrittenWithTheCallersRightsOnTheFile) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("xpsrights", u"xps-admin", true));
  const plat::Identity kAlice = plat::Identity::Account(u"xps-alice", false);
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Windows", nullptr));
  const std::string kKept = plat::ResolveHostPath(u"C:\\Windows\\kept.xps");
  const std::string kNew = plat::ResolveHostPath(u"C:\\Windows\\new.xps");
  const std::string kPassed = plat::ResolveHostPath(u"C:\\Windows\\passed.xps");
  // Written before the switch to Alice, so an existing file stands in the folder that she must not
  // be able to replace.
  ASSERT_EQ(S_OK, WriteZipPackage(kKept, SamplePackage()));
  auto slurp = [](const std::string& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<none>");
  };
  const std::string kKeptBytes = slurp(kKept);
  const std::vector<std::pair<std::string, std::string>> kOther = {{"other.txt", "other"}};
  {
    // Alice's identity holds for this thread until the block ends; what follows the block runs as
    // the administrator again.
    plat::Identity::ThreadScope asAlice(kAlice);
    EXPECT_EQ(E_ACCESSDENIED, WriteZipPackage(kKept, kOther));
    EXPECT_EQ(E_ACCESSDENIED, WriteZipPackage(kNew, kOther));
    CComPtr<IXpsDocumentConsumer> pConsumer;
    // Creating the consumer and sending parts both succeed for Alice. The refusal comes only from
    // CloseSender, where the file is written, so callers must check that result.
    ASSERT_EQ(S_OK, CreateXpsPackageConsumer(kPassed, &pConsumer));
    ASSERT_EQ(S_OK, SendAll(pConsumer, AllParts(m_in)));
    EXPECT_EQ(E_ACCESSDENIED, pConsumer->CloseSender());
    EXPECT_EQ(kKeptBytes, slurp(kKept));
    EXPECT_EQ("<none>", slurp(kNew));
    EXPECT_EQ("<none>", slurp(kPassed));
    // Where no descriptor closes the folder, the user writes.
    EXPECT_EQ(S_OK, WriteZipPackage(m_dir + "/alice.xps", kOther));
  }
  CComPtr<IXpsDocumentConsumer> pConsumer;
  // The same path and the same parts as Alice's refused attempt, so the identity is the only thing
  // that differs. It also shows that her attempt left nothing in the way.
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(kPassed, &pConsumer));
  ASSERT_EQ(S_OK, SendAll(pConsumer, AllParts(m_in)));
  EXPECT_EQ(S_OK, pConsumer->CloseSender());
  EXPECT_FALSE(AllParts(kPassed).empty());
  oRoot.Leave();
}

// A package is read with the caller's rights on its file, as the file
// stand-in opens it for reading: refused, the opening answers E_ACCESSDENIED
// and gives no provider.
TEST_F(XpsPackageTest, PackagesAreReadWithTheCallersRightsOnTheFile) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("xpsreadrights", u"xps-admin", true));
  const plat::Identity kAlice = plat::Identity::Account(u"xps-alice", false);
  const plat::Identity kBob = plat::Identity::Account(u"xps-bob", false);
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Private", nullptr));
  const std::string kClosed = plat::ResolveHostPath(u"C:\\Private\\closed.xps");
  std::filesystem::copy_file(m_in, kClosed);
  // Administrators and Bob read it; Alice is refused reading its data.
  plat::ObjectSecurity security;
  // The order matters: access entries are evaluated from the top, so the refusal for Alice must
  // stand before the entry that would grant her reading. With the two swapped, the grant would
  // decide first.
  security.dacl = {{1, 0, FILE_READ_DATA, kAlice.Sid()},
                   {0, 0, 0x1F01FF, u"S-1-5-32-544"},
                   {0, 0, 0x120089, kBob.Sid()},
                   {0, 0, 0x120089, kAlice.Sid()}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName(kClosed), security));
  // The administrator's identity is taken here, before any thread scope is entered, so it is the
  // one the platform root was entered with. The last case shows that Alice is refused because of
  // this file's descriptor and not for being Alice.
  const struct {
    const char* what;
    plat::Identity who;
    std::string path;
    HRESULT hr;
  } cases[] = {
      {"refused", kAlice, kClosed, E_ACCESSDENIED},
      {"granted", kBob, kClosed, S_OK},
      {"an administrator", plat::Identity::Current(), kClosed, S_OK},
      {"where no descriptor reaches", kAlice, m_in, S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends with each pass of the loop, so one case's identity does not carry over to the next.
    plat::Identity::ThreadScope scope(c.who);
    CComPtr<IXpsDocumentProvider> pProvider;
    EXPECT_EQ(c.hr, OpenXpsPackageProvider(c.path, &pProvider));
    EXPECT_EQ(c.hr == S_OK, pProvider != nullptr);
  }
  oRoot.Leave();
}

TEST_F(XpsPackageTest, SetPagePartRefusesWhatCannotBeWritten) {
  auto parts = AllParts(m_in);
  ASSERT_EQ(5u, parts.size());
  CComPtr<IXpsDocumentConsumer> pConsumer;
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
  CComPtr<IFixedPage> pPage = PageOf(parts[3]);
  // Takes the name /Resources/a.png for the bytes "one". The cases below are judged against this
  // first attachment.
  ASSERT_EQ(S_OK, pPage->SetPagePart(NewResource(pConsumer, u"/Resources/a.png", "one")));
  CComPtr<IPrintWriteStream> pNotAPart;
  // Attach takes over the new object's reference without adding one. The stream is a valid COM
  // object but no part, which is what the second case needs.
  pNotAPart.Attach(new MemoryPrintWriteStream());
  // The table holds raw pointers. Entries 2 and 3 are detached from their smart pointers, which
  // would otherwise release them at the end of the expression, so the test owns those references.
  const struct {
    const char* name;
    IUnknown* pPart;
    HRESULT hr;
  } cases[] = {
      {"null", nullptr, E_POINTER},
      {"no part", pNotAPart, E_NOINTERFACE},
      {"same name, other bytes", NewResource(pConsumer, u"/Resources/a.png", "two").Detach(), E_INVALIDARG},
      {"same name, same bytes", NewResource(pConsumer, u"/Resources/a.png", "one").Detach(), S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.hr, pPage->SetPagePart(c.pPart));
  }
  // Releases just the two detached parts: entry 0 is null, and entry 1 still belongs to pNotAPart.
  for (size_t i = 2; i < 4; ++i) cases[i].pPart->Release();
  // After two refusals, a name clash and an identical repeat, the page still lists the resource
  // once.
  EXPECT_EQ(std::vector<std::string>{"/Resources/a.png"}, PageParts(pPage));
  // One name for two contents on two pages: nothing is written.
  ASSERT_EQ(S_OK, PageOf(parts[4])->SetPagePart(NewResource(pConsumer, u"/Resources/a.png", "two")));
  ASSERT_EQ(S_OK, SendAll(pConsumer, parts));
  EXPECT_EQ(E_INVALIDARG, pConsumer->CloseSender());
  EXPECT_FALSE(std::filesystem::exists(m_out));
}

namespace {

// Rewrites the uncompressed size an entry declares, in its local header and
// in the central directory, as a hostile archive would.
void DeclareSize(const std::string& krPath, const std::string& krName, uint32_t cbDeclared) {
  std::ifstream in(krPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Reads a little-endian 16-bit number. The cast to uint8_t comes first because a char may be
  // signed and would spread its sign bit: for the name "Resources/big.bin" the bytes 11 00 give
  // 17.
  const auto word = [&](size_t at) { return size_t(uint8_t(bytes[at])) | size_t(uint8_t(bytes[at + 1])) << 8; };
  // Writes the 32-bit size lowest byte first, so 0xF0000000 is stored as 00 00 00 F0.
  const auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(cbDeclared >> (8 * i));
  };
  int patched = 0;
  // The bound keeps each fixed field and the start of the name inside the string, where compare
  // would otherwise throw for a start past the end. No record is lost by it, as the archive's end
  // record follows the central directory.
  for (size_t at = 0; at + 46 < bytes.size(); ++at) {
    if (bytes.compare(at, 4, "PK\x03\x04") == 0 && bytes.compare(at + 30, krName.size(), krName) == 0 &&
        word(at + 26) == krName.size()) {
      put(at + 22);
      ++patched;
    } else if (bytes.compare(at, 4, "PK\x01\x02") == 0 && bytes.compare(at + 46, krName.size(), krName) == 0 &&
               word(at + 28) == krName.size()) {
      put(at + 24);
      ++patched;
    }
  }
  // Exactly one local header and one directory record must have matched. Fewer means the entry was
  // not found, and more means the name or signature turned up elsewhere.
  ASSERT_EQ(patched, 2) << krName;
  std::ofstream(krPath, std::ios::binary | std::ios::trunc) << bytes;
}

// The limits of a test, and the defaults again after it.
class XpsPackageLimitsTest : public XpsPackageTest {
 protected:
  void TearDown() override {
    // The limits belong to the library and not to this object, so without this line one test's
    // small limits would apply to the next test in the process.
    SetXpsPackageLimits(XpsPackageLimits());
    XpsPackageTest::TearDown();
  }
  // Reports just the result of opening: a provider that was given is released at once. The
  // non-null start value lets every refusal also prove that the out parameter was cleared.
  HRESULT Open(const std::string& krPath) {
    IXpsDocumentProvider* pProvider = reinterpret_cast<IXpsDocumentProvider*>(1);
    const HRESULT hr = OpenXpsPackageProvider(krPath, &pProvider);
    if (hr == S_OK) {
      pProvider->Release();
    } else {
      EXPECT_EQ(nullptr, pProvider);
    }
    return hr;
  }
  // The sample package with one more entry of these bytes.
  std::string PackageWith(const std::string& krName, const std::string& krBytes) {
    // Works on a copy of the sample's entries. The file name is the same on each call, so a later
    // call replaces the earlier package along with any sizes patched into it.
    auto entries = SamplePackage();
    entries.emplace_back(krName, krBytes);
    const std::string path = m_dir + "/limits.xps";
    WriteZip(path, entries);
    return path;
  }
};

}  // namespace

TEST_F(XpsPackageLimitsTest, TheDefaultsAreAQuarterGigabyteAnEntryAndAGigabyteAPackage) {
  // 256 << 20 is 268,435,456 bytes, and the cap for a package is four times that. The test counts
  // on earlier ones having restored the defaults.
  EXPECT_EQ(GetXpsPackageLimits().cbMaxEntry, 256ull << 20);
  EXPECT_EQ(GetXpsPackageLimits().cbMaxPackage, 1ull << 30);
}

// An entry's declaration is checked against the limits before anything is
// allocated for it: a package that claims gigabytes is refused at once.
TEST_F(XpsPackageLimitsTest, AnEntryOrPackageOverItsLimitIsRefused) {
  const std::string kNoise(3000, 'n');
  std::string path = PackageWith("Resources/big.bin", kNoise);
  // Declares 4,026,531,840 bytes, close to 3.75 GiB, for an entry that really holds 3000. That is
  // over both default limits and still fits the 32-bit field.
  DeclareSize(path, "Resources/big.bin", 0xF0000000u);
  EXPECT_EQ(Open(path), E_XPS_PACKAGE_TOO_LARGE) << "declared far beyond the default limit";

  // Writes the package afresh, so the patched size is gone and the entry again declares its true
  // 3000 bytes.
  path = PackageWith("Resources/big.bin", kNoise);
  EXPECT_EQ(Open(path), S_OK);
  // The limits are inclusive: the 3000-byte entry is refused at 2999 and accepted at 3000. The
  // package cap stays at 1 GiB so that it cannot be the reason.
  SetXpsPackageLimits({2999, 1ull << 30});
  EXPECT_EQ(Open(path), E_XPS_PACKAGE_TOO_LARGE) << "an entry one byte over";
  SetXpsPackageLimits({3000, 1ull << 30});
  EXPECT_EQ(Open(path), S_OK) << "an entry at the limit";
  // The sample's own parts and the 3000 bytes together.
  uint64_t cbSample = 0;
  // The package cap counts uncompressed bytes over all entries, so the listing entries of the
  // sample are in the sum as well.
  for (const auto& entry : SamplePackage()) cbSample += entry.second.size();
  // The entry limit stays at 3000, which was just shown to be enough, so this refusal can only
  // come from the total.
  SetXpsPackageLimits({3000, cbSample + 2999});
  EXPECT_EQ(Open(path), E_XPS_PACKAGE_TOO_LARGE) << "a package one byte over";
  SetXpsPackageLimits({3000, cbSample + 3000});
  EXPECT_EQ(Open(path), S_OK) << "a package at the limit";
}

// What an entry inflates to must be what it declares, neither more nor less.
TEST_F(XpsPackageLimitsTest, AnEntryThatInflatesToOtherThanItDeclaresIsRefused) {
  const std::string kNoise(3000, 'n');
  // Two sizes are too small and two too large, with one of each off by a single byte. All lie far
  // below the default limits, so the answer must be the mismatch and not the one for being too
  // large.
  for (const uint32_t cbDeclared : {2999u, 1000u, 3001u, 6000u}) {
    SCOPED_TRACE(cbDeclared);
    const std::string path = PackageWith("Resources/lies.bin", kNoise);
    DeclareSize(path, "Resources/lies.bin", cbDeclared);
    EXPECT_EQ(Open(path), E_XPS_PACKAGE_SIZE_MISMATCH);
  }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, Clang through __has_feature. The latter is
// tested in a nested #if because a preprocessor that lacks it could not parse the call in a shared
// condition.
#define ORDAN_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORDAN_HEAP_FROM_SANITIZER 1
#endif
#endif
#ifdef ORDAN_HEAP_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// The bytes this process holds from the heap now (the sanitizer's
// allocator counts its own).
size_t HeapInUse() {
#ifdef ORDAN_HEAP_FROM_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  // glibc counts large blocks that it maps directly in hblkhd and not in uordblks. Both are
  // needed, since a buffer of several megabytes is usually mapped that way.
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

// A page may relate to one large resource many times over (or by names that
// resolve to it): the package holds its bytes once, the page lists it once,
// and what its parts and their streams hold together stays within the
// package's caps, where each relationship took a copy of its own.
TEST_F(XpsPackageLimitsTest, PartsAndStreamsShareTheirEntrysBytes) {
  // The numbers make copies visible: the resource has 7 MiB, so it passes the 8 MiB entry limit,
  // and one copy stays under the 16 MiB cap while three would already take 21 MiB. A copy for each
  // of the 48 relationships would take 336 MiB.
  constexpr uint64_t kcbEntry = 8ull << 20, kcbPackage = 16ull << 20;
  const std::string kBig(7u << 20, '\0');
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"T\" Type=\"http://schemas.microsoft.com/xps/2005/06/printticket\" "
                     "Target=\"Page1_PT.xml\"/>";
  // Even numbers use the absolute name and odd ones a path relative to /Documents/1/Pages, where
  // three steps up lead to the root. Both resolve to /Resources/big.bin, so duplicates have to be
  // found after resolving.
  for (int i = 0; i < 48; ++i)
    rels += "<Relationship Id=\"R" + std::to_string(i) +
            "\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" Target=\"" +
            (i % 2 == 0 ? "/Resources/big.bin" : "../../../Resources/big.bin") + "\"/>";
  rels += "</Relationships>";
  auto entries = SamplePackage();
  for (auto& entry : entries)
    if (entry.first == "Documents/1/Pages/_rels/1.fpage.rels") entry.second = rels;
  entries.emplace_back("Resources/big.bin", kBig);
  const std::string path = m_dir + "/shared.xps";
  WriteZip(path, entries);
  // Confirms that the 7 MiB of zeros shrink to a tiny file, so the file's size on disk says little
  // about what reading it costs.
  ASSERT_LT(std::filesystem::file_size(path), 64u << 10);
  SetXpsPackageLimits({kcbEntry, kcbPackage});

  // Taken after the test has built its own large strings, so those are in the baseline and do not
  // count as held by the parts.
  const size_t kcbBefore = HeapInUse();
  {
    const auto parts = AllParts(path);
    ASSERT_EQ(5u, parts.size());
    CComPtr<IFixedPage> pPage = PageOf(parts[3]);
    EXPECT_EQ(std::vector<std::string>{"/Resources/big.bin"}, PageParts(pPage));
    // Every resource of the page and a stream of each, all held at once.
    std::vector<CComPtr<IUnknown>> held;
    std::vector<CComPtr<IPrintReadStream>> streams;
    // The second round asks for a new iterator and new streams while the first round's are still
    // held, so handing the resource out again must not copy it either.
    for (int round = 0; round < 2; ++round) {
      CComPtr<IXpsPartIterator> pIt;
      ASSERT_EQ(S_OK, pPage->GetXpsPartIterator(&pIt));
      for (pIt->Reset(); !pIt->IsDone(); pIt->Next()) {
        BSTR uri = nullptr;
        CComPtr<IUnknown> pPart;
        ASSERT_EQ(S_OK, pIt->Current(&uri, &pPart));
        SysFreeString(uri);
        CComPtr<IPartBase> pBase;
        ASSERT_EQ(S_OK, pPart->QueryInterface(IID_IPartBase, reinterpret_cast<void**>(&pBase)));
        CComPtr<IPrintReadStream> pStream;
        ASSERT_EQ(S_OK, pBase->GetStream(&pStream));
        streams.push_back(pStream);
        held.push_back(pPart);
      }
    }
    // The min keeps the unsigned subtraction from wrapping to a huge number if the heap is now
    // smaller than before; the difference is then 0.
    const size_t kcbHeld = HeapInUse() - std::min(kcbBefore, HeapInUse());
    EXPECT_LT(kcbHeld, kcbPackage) << "held " << kcbHeld << " bytes";
    // What the streams read is the entry.
    ASSERT_FALSE(streams.empty());
    // One byte larger than the entry, so a single read can reach the end: 7,340,033 bytes are
    // asked for, 7,340,032 arrive and the end flag is set.
    std::string read(kBig.size() + 1, 'x');
    ULONG cbRead = 0;
    BOOL fEnd = FALSE;
    ASSERT_EQ(S_OK, streams.back()->ReadBytes(read.data(), ULONG(read.size()), &cbRead, &fEnd));
    EXPECT_EQ(cbRead, kBig.size());
    EXPECT_TRUE(fEnd);
  }
}

// A part names at most 4,096 resources of one kind: past that, a small package
// would name its parts over and over and each would be listed.
TEST_F(XpsPackageLimitsTest, APageListsAtMostItsBoundOfResources) {
  // Four more than the bound. The names all differ because a repeated target is listed once and
  // would never reach the bound.
  constexpr int kcTargets = 4100;
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"T\" Type=\"http://schemas.microsoft.com/xps/2005/06/printticket\" "
                     "Target=\"Page1_PT.xml\"/>";
  for (int i = 0; i < kcTargets; ++i)
    rels += "<Relationship Id=\"R" + std::to_string(i) +
            "\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" Target=\"/Resources/r" +
            std::to_string(i) + ".bin\"/>";
  rels += "</Relationships>";
  auto entries = SamplePackage();
  for (auto& entry : entries)
    if (entry.first == "Documents/1/Pages/_rels/1.fpage.rels") entry.second = rels;
  for (int i = 0; i < kcTargets; ++i) entries.emplace_back("Resources/r" + std::to_string(i) + ".bin", "x");
  const std::string path = m_dir + "/many.xps";
  WriteZip(path, entries);

  const auto parts = AllParts(path);
  ASSERT_EQ(5u, parts.size());
  CComPtr<IFixedPage> pPage = PageOf(parts[3]);
  const std::vector<std::string> listed = PageParts(pPage);
  // Going over the bound is no error: the page is still handed out and lists r0 to r4095 in
  // relationship order, while r4096 to r4099 are dropped. Fatal, because front and back need a
  // list that is not empty.
  ASSERT_EQ(4096u, listed.size());
  EXPECT_EQ("/Resources/r0.bin", listed.front());
  EXPECT_EQ("/Resources/r4095.bin", listed.back());
}

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Takes the list by value, so the caller's package stays whole for the next case. A name that is
// not there changes nothing and raises no failure, so it must be spelled exactly as in the
// package.
Entries Without(Entries entries, const std::string& krName) {
  entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == krName; }),
                entries.end());
  return entries;
}

// Replaces the bytes of an existing entry and never adds one; with an unknown name the list comes
// back unchanged.
Entries With(Entries entries, const std::string& krName, const std::string& krBytes) {
  for (auto& e : entries) {
    if (e.first == krName) e.second = krBytes;
  }
  return entries;
}

}  // namespace

TEST_F(XpsPackageTest, APartThatCannotBeReadEndsTheJobThereAndIsNamed) {
  // Two documents, the first with two pages and the second with one, which makes seven parts in
  // all.
  const Entries kRich = ordantest::RichPackage({2, 1});
  if (kRich.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
  // Gives the broken pages the proper namespace, so each is refused for the one thing its case is
  // about.
  const std::string kNsAttr = std::string("xmlns=\"") + ordantest::kNs + "\"";
  const struct {
    const char* name;
    Entries entries;
    // With page 2 missing, the count is 4: XPS document, sequence, document 1 and page 1. With
    // document 2 missing it is 5, since page 2 comes before it.
    size_t cHandedOut;  // parts before the failure: XPS document, sequence, document 1, pages 1 and 2, document 2, page 3
    HRESULT hr;
    const char* fault;
  } cases[] = {
      {"page missing", Without(kRich, "Documents/1/Pages/2.fpage"), 4, E_XPS_PART_MISSING,
       "/Documents/1/Pages/2.fpage: missing from the package"},
      {"page of 0 bytes", With(kRich, "Documents/1/Pages/2.fpage", ""), 4, E_XPS_PART_DAMAGED,
       "/Documents/1/Pages/2.fpage: empty"},
      {"page not XML", With(kRich, "Documents/1/Pages/1.fpage", "<FixedPage " + kNsAttr + ">"), 3,
       E_XPS_PART_DAMAGED, "/Documents/1/Pages/1.fpage: not well-formed XML"},
      {"page of another kind", With(kRich, "Documents/2/Pages/3.fpage", "<FixedDocument " + kNsAttr + "/>"), 6,
       E_XPS_PART_DAMAGED, "/Documents/2/Pages/3.fpage: not a FixedPage"},
      {"document missing", Without(kRich, "Documents/2/FixedDocument.fdoc"), 5, E_XPS_PART_MISSING,
       "/Documents/2/FixedDocument.fdoc: missing from the package"},
      {"document not XML", With(kRich, "Documents/1/FixedDocument.fdoc", "PK not xml"), 2, E_XPS_PART_DAMAGED,
       "/Documents/1/FixedDocument.fdoc: not well-formed XML"},
      {"sequence not XML", With(kRich, "FixedDocSeq.fdseq", "<FixedDocumentSequence>"), 1, E_XPS_PART_DAMAGED,
       "/FixedDocSeq.fdseq: not well-formed XML"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteZip(m_in, c.entries);
    CComPtr<IXpsDocumentProvider> pProvider;
    // Opening succeeds even though a part is missing or damaged, because the provider meets the
    // fault only when it reaches that part. Parts before it are handed out as usual.
    ASSERT_EQ(S_OK, OpenXpsPackageProvider(m_in, &pProvider));
    size_t cParts = 0;
    HRESULT hr = S_OK;
    for (;;) {
      CComPtr<IUnknown> pPart;
      hr = pProvider->GetXpsPart(&pPart);
      // Tells apart the two ways out that AllParts does not: a failure keeps its code in hr, while
      // a plain end leaves S_OK with a null part.
      if (hr != S_OK || !pPart) break;
      ++cParts;
    }
    EXPECT_EQ(c.cHandedOut, cParts);
    EXPECT_EQ(c.hr, hr);
    EXPECT_EQ(c.fault, XpsProviderFault(pProvider));
    // The job ends there: no later part is handed out.
    CComPtr<IUnknown> pAfter;
    // The failure sticks: asking again gives the same code and no part, so a caller cannot step
    // over the damaged one.
    EXPECT_EQ(c.hr, pProvider->GetXpsPart(&pAfter));
    EXPECT_EQ(nullptr, pAfter.p);
  }
  // A whole package names no fault.
  WriteZip(m_in, kRich);
  CComPtr<IXpsDocumentProvider> pWhole;
  ASSERT_EQ(S_OK, OpenXpsPackageProvider(m_in, &pWhole));
  EXPECT_EQ(7u, AllParts(m_in).size());
  EXPECT_EQ("", XpsProviderFault(pWhole));
}

TEST_F(XpsPackageTest, ATicketThePackageLacksIsAFailureOfItsPart) {
  // Removes only the ticket's entry, while the document's relationship still names it. That is why
  // the answer is a missing part and not the code for a part without a ticket.
  WriteZip(m_in, Without(SamplePackage(), "Documents/1/Doc_PT.xml"));
  const auto parts = AllParts(m_in);
  ASSERT_EQ(5u, parts.size());
  CComPtr<IFixedDocument> pDoc;
  ASSERT_EQ(S_OK, parts[2]->QueryInterface(IID_IFixedDocument, reinterpret_cast<void**>(&pDoc)));
  IPartPrintTicket* pTicket = reinterpret_cast<IPartPrintTicket*>(1);
  EXPECT_EQ(E_XPS_PART_MISSING, pDoc->GetPrintTicket(&pTicket));
  EXPECT_EQ(nullptr, pTicket);
  EXPECT_EQ("/Job_PT.xml", TicketUri(parts[1])) << "the other parts keep theirs";
}

TEST_F(XpsPackageTest, TheWrittenPackageListsWhatWasSentAndAReaderOpensIt) {
  if (!ordantest::ProgramExists("/usr/bin/xpstopng") || !ordantest::ProgramExists("/usr/bin/xmllint"))
    ORDAN_PEER_MISSING("xpstopng or xmllint");
  const Entries kRich = ordantest::RichPackage({2, 2});
  if (kRich.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
  WriteZip(m_in, kRich);
  const auto all = AllParts(m_in);
  ASSERT_EQ(8u, all.size());  // XPS document, sequence, document, 2 pages, document, 2 pages
  const struct {
    const char* name;
    // Indices into the eight parts: 0 is the XPS document, 1 the sequence, 2 the first document
    // with pages 3 and 4, and 5 the second with pages 6 and 7.
    std::vector<size_t> sent;
    int cPages;  // -1: no package
    int cDocuments;
    // Can be lower than the number sent, because a document without pages is not written. In {0,
    // 1, 2, 5, 6, 7} document 2 has no page, so five of the six parts remain.
    size_t cWrittenParts;
    HRESULT hrClose;
  } cases[] = {
      {"every part", {0, 1, 2, 3, 4, 5, 6, 7}, 4, 2, 8, S_OK},
      {"the last page left behind", {0, 1, 2, 3, 4, 5, 6}, 3, 2, 7, S_OK},
      {"a page of each document left behind", {0, 1, 2, 3, 5, 6}, 2, 2, 6, S_OK},
      {"the second document left behind", {0, 1, 2, 3, 4}, 2, 1, 5, S_OK},
      {"a document without its pages left out", {0, 1, 2, 5, 6, 7}, 2, 1, 5, S_OK},
      {"no page", {0, 1, 2, 5}, -1, 0, 0, E_XPS_PACKAGE_INCOMPLETE},
      {"the XPS document alone", {0}, -1, 0, 0, E_XPS_PACKAGE_INCOMPLETE},
  };
  int iCase = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parts = AllParts(m_in);
    std::vector<CComPtr<IUnknown>> sent;
    for (size_t i : c.sent) sent.push_back(parts[i]);
    // A file name of its own for each case, so the check that no package was written cannot meet
    // the file of an earlier case.
    const std::string out = m_dir + "/out" + std::to_string(++iCase) + ".xps";
    CComPtr<IXpsDocumentConsumer> pConsumer;
    ASSERT_EQ(S_OK, CreateXpsPackageConsumer(out, &pConsumer));
    ASSERT_EQ(S_OK, SendAll(pConsumer, sent));
    EXPECT_EQ(c.hrClose, pConsumer->CloseSender());
    if (c.cPages < 0) {
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    EXPECT_EQ(size_t(c.cPages),
              ordantest::RenderedPages(out, m_dir + "/render" + std::to_string(iCase), c.cDocuments).size());
    EXPECT_EQ(0, RunTool({"/usr/bin/unzip", "-tq", out}));
    // What the listings name is there, and nothing else is listed.
    const auto written = AllParts(out);
    EXPECT_EQ(c.cWrittenParts, written.size());
  }
  // A part out of its place is refused when it is sent.
  const auto parts = AllParts(m_in);
  CComPtr<IXpsDocumentConsumer> pConsumer;
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_dir + "/misplaced.xps", &pConsumer));
  // SendAll returns the first code that is not S_OK, so E_UNEXPECTED means the consumer refused at
  // the sending stage and not at CloseSender.
  EXPECT_EQ(E_UNEXPECTED, SendAll(pConsumer, {parts[0], parts[2]})) << "a document before any sequence";
  EXPECT_EQ(E_UNEXPECTED, SendAll(pConsumer, {parts[1], parts[3]})) << "a page before any document";
}

TEST_F(XpsPackageTest, ANewPageIsWrittenAsItsFilterWroteItAndListed) {
  if (!ordantest::ProgramExists("/usr/bin/xpstopng")) ORDAN_PEER_MISSING("xpstopng");
  const Entries kRich = ordantest::RichPackage({2});
  if (kRich.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
  WriteZip(m_in, kRich);
  // The new page, as a package of its own would hold it, for comparison.
  const std::string kNewPage = ordantest::RichPage(42);
  const std::string kReference = m_dir + "/reference.xps";
  // Page 1 is swapped for the new page, so the first rendered page of this reference shows what
  // the new page should look like.
  WriteZip(kReference, With(Entries(kRich), "Documents/1/Pages/1.fpage", kNewPage));

  // The bad cases all get through creating, writing and sending. Wrong markup and a name already
  // taken are reported only by CloseSender, and then no file is left. The last case uses the name
  // of the source's second page, which is sent too.
  const struct {
    const char* name;
    std::string markup;
    const char16_t* uri;
    HRESULT hrClose;
  } cases[] = {
      {"a page between the two", kNewPage, u"/Documents/1/Pages/Sheet.fpage", S_OK},
      {"no page", "<Canvas/>", u"/Documents/1/Pages/Sheet.fpage", E_XPS_PART_DAMAGED},
      {"not XML", "<FixedPage", u"/Documents/1/Pages/Sheet.fpage", E_XPS_PART_DAMAGED},
      {"a name the package has", kNewPage, u"/Documents/1/Pages/2.fpage", E_INVALIDARG},
  };
  int iCase = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parts = AllParts(m_in);
    const std::string out = m_dir + "/new" + std::to_string(++iCase) + ".xps";
    CComPtr<IXpsDocumentConsumer> pConsumer;
    ASSERT_EQ(S_OK, CreateXpsPackageConsumer(out, &pConsumer));
    CComPtr<IFixedPage> pNew;
    CComPtr<IPrintWriteStream> pWrite;
    ASSERT_EQ(S_OK, pConsumer->GetNewEmptyPart(c.uri, IID_IFixedPage, reinterpret_cast<void**>(&pNew), &pWrite));
    ULONG cb = 0;
    ASSERT_EQ(S_OK, pWrite->WriteBytes(c.markup.data(), ULONG(c.markup.size()), &cb));
    pWrite->Close();
    // The page reads back what was written, and takes the source page's
    // resources and a ticket of its own as any page does.
    CComPtr<IPrintReadStream> pRead;
    ASSERT_EQ(S_OK, pNew->GetStream(&pRead));
    // One byte more than was written, so extra bytes in the stream would show up in the comparison
    // instead of being cut off.
    std::string back(c.markup.size() + 1, '\0');
    BOOL eof = FALSE;
    ASSERT_EQ(S_OK, pRead->ReadBytes(back.data(), ULONG(back.size()), &cb, &eof));
    EXPECT_EQ(c.markup, back.substr(0, cb));
    IPartPrintTicket* pNoTicket = nullptr;
    EXPECT_EQ(static_cast<HRESULT>(0x80070490), pNew->GetPrintTicket(&pNoTicket));
    CComPtr<IXpsPartIterator> pIt;
    // Resources read by the provider can be attached directly to a page made by the consumer. The
    // new page shares the markup's font and image with the source this way, without copies made by
    // the test.
    ASSERT_EQ(S_OK, PageOf(parts[3])->GetXpsPartIterator(&pIt));
    for (pIt->Reset(); !pIt->IsDone(); pIt->Next()) {
      BSTR bstrUri = nullptr;
      CComPtr<IUnknown> pRes;
      ASSERT_EQ(S_OK, pIt->Current(&bstrUri, &pRes));
      SysFreeString(bstrUri);
      EXPECT_EQ(S_OK, pNew->SetPagePart(pRes));
    }
    CComPtr<IPartPrintTicket> pTicket;
    CComPtr<IPrintWriteStream> pTicketWrite;
    ASSERT_EQ(S_OK, pConsumer->GetNewEmptyPart(u"/Documents/1/Pages/Sheet_PT.xml", IID_IPartPrintTicket,
                                               reinterpret_cast<void**>(&pTicket), &pTicketWrite));
    ASSERT_EQ(S_OK, pTicketWrite->WriteBytes(kTicket, sizeof(kTicket) - 1, &cb));
    pTicketWrite->Close();
    ASSERT_EQ(S_OK, pNew->SetPrintTicket(pTicket));
    // The order of sending is the order in the package: the new page goes after the source's first
    // page and before its second, so it is read back at index 4.
    ASSERT_EQ(S_OK, SendAll(pConsumer, {parts[0], parts[1], parts[2], parts[3]}));
    ASSERT_EQ(S_OK, pConsumer->SendFixedPage(pNew));
    ASSERT_EQ(S_OK, SendAll(pConsumer, {parts[4]}));
    EXPECT_EQ(c.hrClose, pConsumer->CloseSender());
    if (c.hrClose != S_OK) {
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    const auto written = AllParts(out);
    ASSERT_EQ(6u, written.size());
    EXPECT_EQ("/Documents/1/Pages/Sheet.fpage", UriOf(written[4]));
    EXPECT_EQ("/Documents/1/Pages/Sheet_PT.xml", TicketUri(written[4]));
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ((std::vector<std::string>{"/Resources/Fonts/Sans.ttf", "/Resources/Images/Dot.png"}),
              PageParts(PageOf(written[4])));
    // Rendered: the source's pages around the new one, which renders as
    // the same page in a package of its own.
    const auto outPages = ordantest::RenderedPages(out, m_dir + "/out-pages", 1);
    const auto inPages = ordantest::RenderedPages(m_in, m_dir + "/in-pages", 1);
    const auto referencePages = ordantest::RenderedPages(kReference, m_dir + "/reference-pages", 1);
    ASSERT_EQ(3u, outPages.size());
    ASSERT_EQ(2u, inPages.size());
    ASSERT_EQ(2u, referencePages.size());
    using ordantest::FileBytes;
    // Output page 0 is matched with source page 0, page 1 with the reference's page 0, and page 2
    // with source page 1.
    EXPECT_EQ(FileBytes(inPages[0]), FileBytes(outPages[0]));
    EXPECT_EQ(FileBytes(referencePages[0]), FileBytes(outPages[1]));
    EXPECT_EQ(FileBytes(inPages[1]), FileBytes(outPages[2]));
    // Guards the comparisons above: if the new page rendered just like the source's first page,
    // equal images would not prove the order.
    EXPECT_NE(FileBytes(inPages[0]), FileBytes(outPages[1]));
  }
  // A page of another consumer is refused.
  CComPtr<IXpsDocumentConsumer> pOther, pThis;
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_dir + "/other.xps", &pOther));
  ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_dir + "/this.xps", &pThis));
  CComPtr<IFixedPage> pForeign;
  CComPtr<IPrintWriteStream> pWrite;
  ASSERT_EQ(S_OK, pOther->GetNewEmptyPart(u"/x.fpage", IID_IFixedPage, reinterpret_cast<void**>(&pForeign), &pWrite));
  const auto parts = AllParts(m_in);
  // The sequence and document are sent first so that a page is in its place. The refusal is then
  // about where the page came from and answers E_INVALIDARG, not the E_UNEXPECTED of a misplaced
  // part.
  ASSERT_EQ(S_OK, SendAll(pThis, {parts[0], parts[1], parts[2]}));
  EXPECT_EQ(E_INVALIDARG, pThis->SendFixedPage(pForeign));
}

// A job that fails part-way still leaves a package a reader opens of what
// was sent, whatever the damaged listing named.
TEST_F(XpsPackageTest, WhatADamagedListingNamesLeavesThePackagesOwnPartsWritten) {
  const Entries kRich = ordantest::RichPackage({1, 1});
  if (kRich.empty()) ORDAN_PEER_MISSING("the Liberation Sans font");
  const std::string kNs = ordantest::kNs;
  // In the first case the second reference spells its attribute "source"; XML names are
  // case-sensitive, so it has no Source. The other two point a page at entries that do exist in
  // the package but describe the package itself, and so are not a FixedPage.
  const struct {
    const char* name;
    Entries entries;
    const char* fault;
  } cases[] = {
      {"a reference without its source",
       With(kRich, "FixedDocSeq.fdseq",
            "<FixedDocumentSequence xmlns=\"" + kNs + "\"><DocumentReference Source=\"/Documents/1/FixedDocument.fdoc\"/>"
            "<DocumentReference source=\"/Documents/2/FixedDocument.fdoc\"/></FixedDocumentSequence>"),
       "/FixedDocSeq.fdseq: a reference names no part"},
      {"a page that is the package's relationships",
       With(kRich, "Documents/2/FixedDocument.fdoc",
            "<FixedDocument xmlns=\"" + kNs + "\"><PageContent Source=\"/_rels/.rels\"/></FixedDocument>"),
       "/_rels/.rels: not a FixedPage"},
      {"a page that is the content types",
       With(kRich, "Documents/2/FixedDocument.fdoc",
            "<FixedDocument xmlns=\"" + kNs + "\"><PageContent Source=\"/[Content_Types].xml\"/></FixedDocument>"),
       "/[Content_Types].xml: not a FixedPage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteZip(m_in, c.entries);
    CComPtr<IXpsDocumentProvider> pProvider;
    ASSERT_EQ(S_OK, OpenXpsPackageProvider(m_in, &pProvider));
    std::vector<CComPtr<IUnknown>> parts;
    for (;;) {
      CComPtr<IUnknown> pPart;
      // Reads without AllParts, which would record the expected failure as a test failure. What
      // was collected up to that point is sent on below.
      if (pProvider->GetXpsPart(&pPart) != S_OK || !pPart) break;
      parts.push_back(pPart);
    }
    EXPECT_EQ(c.fault, XpsProviderFault(pProvider));
    CComPtr<IXpsDocumentConsumer> pConsumer;
    ASSERT_EQ(S_OK, CreateXpsPackageConsumer(m_out, &pConsumer));
    ASSERT_EQ(S_OK, SendAll(pConsumer, parts));
    // The consumer learns nothing of the reader's failure; it closes normally on the parts it was
    // given.
    ASSERT_EQ(S_OK, pConsumer->CloseSender());
    const auto written = AllParts(m_out);
    // When the second document is handed out before its page fails, it is sent but has no pages,
    // so it is left out of the written package. All three cases therefore end with the same four
    // parts.
    EXPECT_EQ(4u, written.size()) << "the XPS document, the sequence, the first document and its page";
  }
}
