#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "FiltkitTestSupport.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNode.h"
#include "PlatformTime.h"
#include "PrintTicketEditor.h"
#include "PrintTicketManager.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"
#include "XpsPipelineObjects.h"

namespace {

using recordedreports::CountReports;

// The result a part gives when it simply has no ticket: 0x80070490, from the Win32 code 1168. The
// editor must tell it apart from a look-up that failed.
const HRESULT khrEditorNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// Widens byte by byte, which is right for ASCII only. The caller owns the returned string and has
// to free it.
BSTR EditorAllocUri(const std::string& krUri) {
  const std::u16string w(krUri.begin(), krUri.end());
  return SysAllocString(w.c_str());
}

// A ticket part with a URI (or a failure to give it) and its bytes.
class EditorTicketPart : public ComObject<IPartPrintTicket> {
 public:
  EditorTicketPart(std::string uri, std::string bytes, HRESULT hrUri = S_OK)
      : ComObject(IID_IPartPrintTicket), m_uri(std::move(uri)), m_bytes(std::move(bytes)), m_hrUri(hrUri) {}
  HRESULT GetUri(BSTR* pUri) override {
    // On failure the out pointer stays untouched, so a caller may not read it without looking at
    // the result first.
    if (FAILED(m_hrUri)) return m_hrUri;
    *pUri = EditorAllocUri(m_uri);
    return S_OK;
  }
  HRESULT GetStream(IPrintReadStream** ppStream) override {
    *ppStream = new MemoryPrintReadStream(m_bytes);
    return S_OK;
  }

 private:
  std::string m_uri, m_bytes;
  HRESULT m_hrUri;
};

// A sequence, document or page whose ticket look-up answers as told; it
// records the tickets attached to it.
class EditorPart : public IFixedDocumentSequence, public IFixedDocument, public IFixedPage {
 public:
  EditorPart(IPartPrintTicket* pTicket, HRESULT hrTicket) : m_pTicket(pTicket), m_hrTicket(hrTicket) {}
  virtual ~EditorPart() = default;
  // Refuses every query. The tests choose the role of a part with a static_cast to one of its
  // three interfaces instead.
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // This one override serves all three base interfaces, so they share a single count and the
  // object goes when the last reference through any of them does.
  ULONG AddRef() override { return ++m_cRef; }
  ULONG Release() override {
    // The count is kept in a local, because the member no longer exists once the object has
    // deleted itself.
    const ULONG c = --m_cRef;
    if (c == 0) delete this;
    return c;
  }
  HRESULT GetUri(BSTR* pUri) override {
    *pUri = EditorAllocUri("/part");
    return S_OK;
  }
  HRESULT GetPrintTicket(IPartPrintTicket** ppPrintTicket) override {
    *ppPrintTicket = m_pTicket;
    // The ticket is handed out with a reference of its own even when the result is a failure. That
    // lets a test offer a ticket together with an error, and the caller must not take the pointer
    // as proof of success.
    if (m_pTicket) m_pTicket->AddRef();
    return m_hrTicket;
  }
  HRESULT SetPrintTicket(IPartPrintTicket* pPrintTicket) override {
    // Recorded before the result is returned, so the list counts attempts, including those that
    // hrSet makes fail.
    attached.emplace_back(pPrintTicket);
    return hrSet;
  }
  HRESULT GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  HRESULT SetPagePart(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetXpsPartIterator(IXpsPartIterator**) override { return E_NOTIMPL; }

  std::vector<CComPtr<IPartPrintTicket>> attached;
  HRESULT hrSet = S_OK;

 private:
  CComPtr<IPartPrintTicket> m_pTicket;
  HRESULT m_hrTicket;
  // A new part already holds one reference. Take it over with Attach; plain assignment would add a
  // second one and leak the part.
  ULONG m_cRef = 1;
};

// A write stream that refuses every write.
class RefusingWriteStream : public ComObject<IPrintWriteStream> {
 public:
  RefusingWriteStream() : ComObject(IID_IPrintWriteStream) {}
  HRESULT WriteBytes(const void*, ULONG, ULONG*) override { return E_ACCESSDENIED; }
  // Remembers the call, so a test can see that the stream is closed although nothing could be
  // written to it.
  void Close() override { closed = true; }
  bool closed = false;
};

// Hands out new ticket parts and remembers their names and streams.
class EditorConsumer : public ComObject<IXpsDocumentConsumer> {
 public:
  EditorConsumer() : ComObject(IID_IXpsDocumentConsumer) {}
  HRESULT SendXpsUnknown(IUnknown*) override { return S_OK; }
  HRESULT SendXpsDocument(IXpsDocument*) override { return S_OK; }
  HRESULT SendFixedDocumentSequence(IFixedDocumentSequence*) override { return S_OK; }
  HRESULT SendFixedDocument(IFixedDocument*) override { return S_OK; }
  HRESULT SendFixedPage(IFixedPage*) override { return S_OK; }
  HRESULT CloseSender() override { return S_OK; }
  HRESULT GetNewEmptyPart(const WCHAR* uri, REFIID, void** ppNewObject, IPrintWriteStream** ppWriteStream) override {
    // The name is noted before a failure is returned, so names holds the refused requests as well
    // as the granted ones.
    names.emplace_back(uri);
    if (FAILED(hrNewPart)) return hrNewPart;
    std::string narrow;
    // Narrows by cutting each character to a byte, so the part gets its URI back intact only if
    // that is ASCII.
    for (const WCHAR* p = uri; *p != 0; ++p) narrow += static_cast<char>(*p);
    *ppNewObject = static_cast<IPartPrintTicket*>(new EditorTicketPart(narrow, ""));
    if (refuseWrites) {
      // Attach takes the reference from new, and CopyTo adds another for the editor. The stream
      // thus outlives the editor's use of it and its bytes can be read afterwards. The cast does
      // not adjust the pointer, so the interface must lie at the start of the object.
      refusing.Attach(new RefusingWriteStream());
      refusing.CopyTo(reinterpret_cast<RefusingWriteStream**>(ppWriteStream));
    } else {
      stream.Attach(new MemoryPrintWriteStream());
      stream.CopyTo(reinterpret_cast<MemoryPrintWriteStream**>(ppWriteStream));
    }
    return S_OK;
  }

  std::vector<std::u16string> names;
  // Holds the latest stream only: a second part requested replaces it.
  CComPtr<MemoryPrintWriteStream> stream;
  CComPtr<RefusingWriteStream> refusing;
  HRESULT hrNewPart = S_OK;
  bool refuseWrites = false;
};

const char kEditorDefaultBody[] =
    "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature>";

class PrintTicketEditorTest : public recordedreports::RecordingTest {
 protected:
  // Each test gets a fresh manager with an empty map and a fresh consumer. The base SetUp has to
  // run first, as the manager's start already makes reports.
  void SetUp() override {
    RecordingTest::SetUp();
    CComPtr<MemoryPrintReadStream> pDefault;
    // Becomes the manager's default ticket. Its Feature matters later: a new empty ticket must not
    // contain it.
    pDefault.Attach(new MemoryPrintReadStream(filtkittest::Ticket(kEditorDefaultBody)));
    BSTR bstrPrinter = SysAllocString(u"Printer");
    ASSERT_EQ(S_OK, manager.Initialise(pDefault, bstrPrinter, nullptr));
    SysFreeString(bstrPrinter);
    // The manager checks the (null) user token; only the editor's reports count.
    recordedreports::ClearReports();
    consumer.Attach(new EditorConsumer());
  }

  // A part carrying a ticket of the URI (and this body), or none.
  static CComPtr<EditorPart> Part(const char* pszUri, const std::string& krBody = kEditorDefaultBody,
                                  HRESULT hrTicket = S_OK) {
    CComPtr<IPartPrintTicket> pTicket;
    // Without a URI there is no ticket, and the part answers khrEditorNotFound whatever hrTicket
    // says.
    if (pszUri != nullptr) pTicket.Attach(new EditorTicketPart(pszUri, filtkittest::Ticket(krBody)));
    CComPtr<EditorPart> pPart;
    pPart.Attach(new EditorPart(pTicket, pszUri != nullptr ? hrTicket : khrEditorNotFound));
    return pPart;
  }

  // Must be declared before useClock, which refers to it: members are built in this order and
  // destroyed in the reverse one.
  plat::FakeClock clock;
  plat::ScopedClockForTesting useClock{clock};
  PrintTicketManager manager;
  CComPtr<EditorConsumer> consumer;
};

}  // namespace

// A page adds _p and a document _d before the extension, or at the end if there is none. A suffix
// already there is not doubled, but the underscore counts: the URI p becomes p_p. A job ticket
// stays as it is unless its name ends in _d or _p, where _j is added.
TEST_F(PrintTicketEditorTest, TheUriTakesTheScopeSuffixAndOnRequestAUniqueTag) {
  const struct {
    EPrintTicketScope scope;
    const char* uri;
    // With the tag, pages and documents add their number and the tick count in hexadecimal: 3 and
    // 255 give _3_ff, and 16 ticks give _10. A job adds the tick count alone, in decimal, hence
    // _255.
    bool tag;
    UINT number;
    DWORD ticks;
    const char* expected;
  } cases[] = {
      {kPTPageScope, "/Documents/1/Metadata/Page1_PT.xml", false, 3, 255, "/Documents/1/Metadata/Page1_PT_p.xml"},
      {kPTPageScope, "/Documents/1/Metadata/Page1_PT.xml", true, 3, 255, "/Documents/1/Metadata/Page1_PT_p_3_ff.xml"},
      {kPTPageScope, "/Documents/1/Metadata/Page1_p.xml", false, 1, 0, "/Documents/1/Metadata/Page1_p.xml"},
      {kPTDocumentScope, "/Documents/1/Doc_PT.xml", false, 2, 0, "/Documents/1/Doc_PT_d.xml"},
      {kPTDocumentScope, "/Documents/1/Doc_PT.xml", true, 2, 0x1a, "/Documents/1/Doc_PT_d_2_1a.xml"},
      {kPTJobScope, "/Documents/1/Metadata/Job_PT.xml", false, 0, 0, "/Documents/1/Metadata/Job_PT.xml"},
      {kPTJobScope, "/Documents/1/Metadata/Job_PT.xml", true, 0, 255, "/Documents/1/Metadata/Job_PT_255.xml"},
      {kPTJobScope, "/Documents/1/Doc_PT_d.xml", false, 0, 0, "/Documents/1/Doc_PT_d_j.xml"},
      {kPTJobScope, "/Documents/1/Page_p.xml", false, 0, 0, "/Documents/1/Page_p_j.xml"},
      {kPTPageScope, "/Documents/1/Ticket", true, 1, 16, "/Documents/1/Ticket_p_1_10"},
      {kPTPageScope, "p", false, 1, 0, "p_p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Set before the editor is built, so that whichever step reads the tick count sees this case's
    // value.
    clock.SetTickCount64(c.ticks);
    CComPtr<EditorPart> pPart = Part(c.uri);
    CComPtr<IPartPrintTicket> pTicket;
    ASSERT_EQ(S_OK, pPart->GetPrintTicket(&pTicket));
    CXString csUri;
    // An editor learns its scope from the interface type it is constructed with. The cast
    // therefore selects the overload, and the sequence one takes no number.
    switch (c.scope) {
      case kPTJobScope: {
        PrintTicketEditor oEditor(consumer, static_cast<IFixedDocumentSequence*>(pPart), manager);
        EXPECT_EQ(S_OK, oEditor.GetUriWithScopeSuffixAdded(pTicket, csUri, c.tag));
        break;
      }
      case kPTDocumentScope: {
        PrintTicketEditor oEditor(consumer, static_cast<IFixedDocument*>(pPart), c.number, manager);
        EXPECT_EQ(S_OK, oEditor.GetUriWithScopeSuffixAdded(pTicket, csUri, c.tag));
        break;
      }
      case kPTPageScope: {
        PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), c.number, manager);
        EXPECT_EQ(S_OK, oEditor.GetUriWithScopeSuffixAdded(pTicket, csUri, c.tag));
        break;
      }
    }
    // Compared as UTF-8 so that a failure prints readable text.
    EXPECT_EQ(c.expected, filtkittest::Utf8(std::u16string(csUri.GetLpcwstr())));
  }
  EXPECT_EQ(0u, CountReports(u"Failure!"));
}

// A missing ticket is normal for a page and passes in silence, while a sequence without one is
// worth a warning. Any other failure is reported at both levels.
TEST_F(PrintTicketEditorTest, ConstructionReportsWhatThePartsTicketLookUpGave) {
  const struct {
    const char* name;
    bool page;  // else the sequence
    HRESULT hr;
    const char16_t* report;  // null: none
    bool existing;
  } cases[] = {
      {"page ticket", true, S_OK, nullptr, true},
      {"page without ticket", true, khrEditorNotFound, nullptr, false},
      {"page look-up failed", true, E_OUTOFMEMORY, u"Unexpectedly failed to get Page Level PrintTicket from FixedPage.",
       false},
      {"sequence without ticket", false, khrEditorNotFound, u"Warning: The FixedDocumentSequence has no PrintTicket.", false},
      {"sequence look-up failed", false, E_FAIL,
       u"Unexpectedly failed to get Job Level PrintTicket from FixedDocumentSequence.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    // The failed look-ups still hand out a ticket, so the expected false shows that the editor
    // goes by the result and not by the pointer.
    CComPtr<EditorPart> pPart = Part(c.hr == khrEditorNotFound ? nullptr : "/Page1_PT.xml", kEditorDefaultBody, c.hr);
    if (c.page) {
      PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), 1, manager);
      EXPECT_EQ(c.existing, oEditor.DoesPartHaveExistingPrintTicket());
    } else {
      PrintTicketEditor oEditor(consumer, static_cast<IFixedDocumentSequence*>(pPart), manager);
      EXPECT_EQ(c.existing, oEditor.DoesPartHaveExistingPrintTicket());
    }
    // Where no report is expected, the count is taken for the general failure text and must be
    // zero.
    EXPECT_EQ(c.report == nullptr ? 0u : 1u, CountReports(c.report != nullptr ? c.report : u"Failure!"));
  }
}

// The ticket exists although its URI cannot be read, so the editor still says the part has one.
// The constructor already runs the suffix step, which is why the failure shows before any call.
TEST_F(PrintTicketEditorTest, AnUnreadableUriIsReportedAndLeavesTheUriEmpty) {
  CComPtr<IPartPrintTicket> pTicket;
  pTicket.Attach(new EditorTicketPart("/x.xml", "", E_ACCESSDENIED));
  CComPtr<EditorPart> pPart;
  pPart.Attach(new EditorPart(pTicket, S_OK));
  PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), 1, manager);
  EXPECT_TRUE(oEditor.DoesPartHaveExistingPrintTicket());
  // Once by the suffix step, once by the constructor.
  EXPECT_EQ(2u, CountReports(u"Unexpectedly failed to get PrintTicket's URI."));
  // Starts with text in it, so that the length of 0 below proves the string was cleared and not
  // merely left alone.
  CXString csUri(u"left over");
  EXPECT_EQ(E_ACCESSDENIED, oEditor.GetUriWithScopeSuffixAdded(pTicket, csUri, false));
  EXPECT_EQ(0, csUri.GetLength());
}

TEST_F(PrintTicketEditorTest, AnEditedTicketIsCommittedIntoASuffixedPartThatDeclaresThePrivateNameSpace) {
  CComPtr<EditorPart> pPart = Part("/Documents/1/Metadata/Page1_PT.xml");
  PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), 1, manager);
  ASSERT_TRUE(oEditor.DoesPartHaveExistingPrintTicket());
  EXPECT_FALSE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
  PrintTicketXmlDocument* pDocument = nullptr;
  ASSERT_EQ(S_OK, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
  ASSERT_NE(nullptr, pDocument);
  // The new part is requested by the getter and not by the commit, and under the name with the
  // suffix.
  ASSERT_EQ(std::vector<std::u16string>{u"/Documents/1/Metadata/Page1_PT_p.xml"}, consumer->names);
  // Handed out again, not rebuilt; no second part.
  PrintTicketXmlDocument* pAgain = nullptr;
  EXPECT_EQ(S_OK, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pAgain));
  EXPECT_EQ(pDocument, pAgain);
  EXPECT_EQ(1u, consumer->names.size());
  // The prefix comes with its colon, ready to be put in front of a name. The source ticket was
  // made without this name space, so the editor must have added it.
  EXPECT_EQ(u"vq:", std::u16string(pDocument->GetUserKeywordsNsPrefix()));
  pDocument->AppendStringParameterInit(pDocument->GetUserKeywordsNsPrefix(), CComBSTR(u"EditorMark"),
                                       CComBSTR(u"edited"));

  EXPECT_EQ(S_OK, oEditor.CommitChanges());
  // ASSERT guards the dereferences that follow, as the stream stays null if no part was made.
  ASSERT_TRUE(consumer->stream);
  EXPECT_TRUE(consumer->stream->IsClosed());
  const std::string written = consumer->stream->Bytes();
  EXPECT_NE(std::string::npos, written.find("vq:EditorMark"));
  EXPECT_NE(std::string::npos, written.find("xmlns:vq=\"http://schemas.ordan.example/enterprise/print/driver/native/"
                                            "printSchemaPrivateKeywords/2006/11\""));
  // The written bytes are parsed again, so the check covers the finished output and not the
  // document in memory. An empty verdict means no complaint.
  XmlRef<IXMLDOMDocument2> reread = filtkittest::Load(written);
  EXPECT_EQ("", filtkittest::JudgeWithXmllint(reread.get()));
  ASSERT_EQ(1u, pPart->attached.size());
  IPartPrintTicket* pRegistered = nullptr;
  // The map is keyed by the suffixed URI of the new part. This is the name another editor works
  // out from the same source ticket.
  EXPECT_EQ(S_OK, manager.GetUpdatedPrintTicketFromMap(CXString(u"/Documents/1/Metadata/Page1_PT_p.xml"), &pRegistered));
  EXPECT_EQ(pPart->attached[0].p, pRegistered);
  EXPECT_TRUE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
  // A second commit writes nothing more and attaches the same part again.
  EXPECT_EQ(S_OK, oEditor.CommitChanges());
  // The consumer's stream is already closed by now; unchanged bytes show that the second commit
  // did not write the ticket again.
  EXPECT_EQ(written, consumer->stream->Bytes());
  ASSERT_EQ(2u, pPart->attached.size());
  EXPECT_EQ(pPart->attached[0].p, pPart->attached[1].p);
}

// Both parts carry the same source URI, so both editors arrive at Page1_PT_p.xml. The first
// registers its rewritten part under that name and the second finds it there.
TEST_F(PrintTicketEditorTest, TwoPagesSharingATicketShareTheRewrittenPart) {
  CComPtr<EditorPart> pFirst = Part("/Documents/1/Pages/Page1_PT.xml");
  CComPtr<EditorPart> pSecond = Part("/Documents/1/Pages/Page1_PT.xml");
  {
    // The first editor is gone before the second is built, so the manager is the only link between
    // them.
    PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pFirst), 1, manager);
    ASSERT_FALSE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
    PrintTicketXmlDocument* pDocument = nullptr;
    ASSERT_EQ(S_OK, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
    ASSERT_EQ(S_OK, oEditor.CommitChanges());
  }
  PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pSecond), 2, manager);
  EXPECT_TRUE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
  PrintTicketXmlDocument* pDocument = nullptr;
  // S_FALSE with a null document means there is nothing left to edit. The caller should go on with
  // the synchronising call below, which attaches the part found in the map.
  EXPECT_EQ(S_FALSE, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
  EXPECT_EQ(nullptr, pDocument);
  EXPECT_EQ(S_OK, oEditor.TryToSynchAndCommitThisPrintTicketWithMatchFromMap());
  ASSERT_EQ(1u, pFirst->attached.size());
  ASSERT_EQ(1u, pSecond->attached.size());
  EXPECT_EQ(pFirst->attached[0].p, pSecond->attached[0].p);
  // One name for two pages: the second editor did not ask the consumer for a part.
  EXPECT_EQ(1u, consumer->names.size());
}

// A part without a ticket takes another route: the getter for existing tickets and the
// synchronising call both answer S_FALSE, and only the getter for a new empty ticket yields a
// document to commit.
TEST_F(PrintTicketEditorTest, ADocumentWithoutATicketGetsTheDefaultTicketsEmptyRoot) {
  clock.SetTickCount64(4242);
  CComPtr<EditorPart> pPart = Part(nullptr);
  PrintTicketEditor oEditor(consumer, static_cast<IFixedDocument*>(pPart), 2, manager);
  EXPECT_EQ(0u, CountReports(u"Failure!"));
  EXPECT_FALSE(oEditor.DoesPartHaveExistingPrintTicket());
  EXPECT_FALSE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
  PrintTicketXmlDocument* pDocument = nullptr;
  EXPECT_EQ(S_FALSE, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
  EXPECT_EQ(S_FALSE, oEditor.TryToSynchAndCommitThisPrintTicketWithMatchFromMap());
  ASSERT_EQ(S_OK, oEditor.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument));
  ASSERT_NE(nullptr, pDocument);
  // Made up of the scope, the document number 2 and the tick count, here in decimal, since there
  // is no source URI to derive a name from.
  EXPECT_EQ(std::vector<std::u16string>{u"/METADATA/Doc_2_PT_4242.xml"}, consumer->names);
  EXPECT_EQ(S_OK, oEditor.CommitChanges());
  XmlRef<IXMLDOMDocument2> reread = filtkittest::Load(consumer->stream->Bytes());
  XmlRef<IXMLDOMElement> root;
  ASSERT_EQ(S_OK, reread->get_documentElement(root));
  XmlRef<IXMLDOMNode> child;
  // The default ticket has a Feature below its root, so a root without children shows that only
  // the root was taken over.
  EXPECT_NE(S_OK, root->get_firstChild(child));
  EXPECT_EQ("", filtkittest::JudgeWithXmllint(reread.get()));
  // Registered under its generated name, which no other editor computes.
  IPartPrintTicket* pRegistered = nullptr;
  EXPECT_EQ(S_OK, manager.GetUpdatedPrintTicketFromMap(CXString(u"/METADATA/Doc_2_PT_4242.xml"), &pRegistered));
  ASSERT_EQ(1u, pPart->attached.size());
}

// The job name carries no number, because a package has a single sequence; documents and pages put
// theirs between scope and PT. The tick count is decimal for all three.
TEST_F(PrintTicketEditorTest, NewEmptyTicketNamesFollowTheScope) {
  clock.SetTickCount64(77);
  const struct {
    EPrintTicketScope scope;
    const char16_t* name;
  } cases[] = {
      {kPTJobScope, u"/METADATA/Job_PT_77.xml"},
      {kPTDocumentScope, u"/METADATA/Doc_5_PT_77.xml"},
      {kPTPageScope, u"/METADATA/Page_5_PT_77.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(filtkittest::Utf8(std::u16string(c.name)));
    // The consumer serves all cases, so the names of the case before have to go.
    consumer->names.clear();
    CComPtr<EditorPart> pPart = Part(nullptr);
    PrintTicketXmlDocument* pDocument = nullptr;
    if (c.scope == kPTJobScope) {
      PrintTicketEditor oEditor(consumer, static_cast<IFixedDocumentSequence*>(pPart), manager);
      EXPECT_EQ(S_OK, oEditor.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument));
    } else if (c.scope == kPTDocumentScope) {
      PrintTicketEditor oEditor(consumer, static_cast<IFixedDocument*>(pPart), 5, manager);
      EXPECT_EQ(S_OK, oEditor.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument));
    } else {
      PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), 5, manager);
      EXPECT_EQ(S_OK, oEditor.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument));
    }
    EXPECT_EQ(std::vector<std::u16string>{c.name}, consumer->names);
  }
}

// The blocks share one consumer and one list of reports, which is never cleared. Each report text
// is therefore counted right after the call expected to make it, and no text is used by two
// blocks.
TEST_F(PrintTicketEditorTest, CallsOutOfOrderOrWithoutWhatTheyNeedAreRefused) {
  CComPtr<EditorPart> pTicketed = Part("/Page1_PT.xml");
  CComPtr<EditorPart> pBare = Part(nullptr);
  PrintTicketXmlDocument* pDocument = nullptr;
  {
    SCOPED_TRACE("commit before either getter");
    PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pTicketed), 1, manager);
    EXPECT_EQ(E_FAIL, oEditor.CommitChanges());
    EXPECT_EQ(1u, CountReports(u"Failed: New PrintTicket is NULL."));
    IPartPrintTicket* pRegistered = nullptr;
    // A refused commit must leave no trace: nothing in the map under the suffixed name, and below,
    // nothing attached to the part.
    EXPECT_EQ(S_FALSE, manager.GetUpdatedPrintTicketFromMap(CXString(u"/Page1_PT_p.xml"), &pRegistered));
    EXPECT_TRUE(pTicketed->attached.empty());
  }
  {
    SCOPED_TRACE("new ticket for a part that has one");
    PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pTicketed), 1, manager);
    EXPECT_EQ(E_FAIL, oEditor.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument));
    EXPECT_EQ(1u, CountReports(u"This part already has an existing PrintTicket - edit that, don't make a new one."));
  }
  {
    SCOPED_TRACE("no consumer, null out pointer");
    // Building an editor without a consumer is allowed; E_PENDING comes only when a getter needs a
    // new part from it.
    PrintTicketEditor oNoConsumer(nullptr, static_cast<IFixedPage*>(pTicketed), 1, manager);
    EXPECT_EQ(E_PENDING, oNoConsumer.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
    PrintTicketEditor oBareNoConsumer(nullptr, static_cast<IFixedPage*>(pBare), 1, manager);
    EXPECT_EQ(E_PENDING, oBareNoConsumer.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument));
    PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pTicketed), 1, manager);
    EXPECT_EQ(E_POINTER, oEditor.TryToGetPointerToPrintTicketXmlDocument(nullptr));
    // The names are not cleared in this test, so this also proves that the two blocks above
    // requested no part.
    EXPECT_TRUE(consumer->names.empty());
  }
  {
    SCOPED_TRACE("the consumer makes no part");
    consumer->hrNewPart = E_OUTOFMEMORY;
    PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pTicketed), 1, manager);
    // The consumer's own error reaches the caller unchanged, through either getter.
    EXPECT_EQ(E_OUTOFMEMORY, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
    EXPECT_EQ(1u, CountReports(u"Unexpectedly failed to create new, empty PrintTicket."));
    PrintTicketEditor oBare(consumer, static_cast<IFixedPage*>(pBare), 4, manager);
    EXPECT_EQ(E_OUTOFMEMORY, oBare.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument));
    EXPECT_EQ(1u, CountReports(u"PrintTicketEditor::GetPointerToNewEmptyPrintTicketXmlDocument: Failed with HRESULT "
                               u"= 0x8007000e"));
    // Back to normal, so that a block added below does not inherit the failure.
    consumer->hrNewPart = S_OK;
  }
}

// A job ticket takes no suffix without a tag, so the editor's URI, /Job_PT.xml, equals the one
// registered here and the editor finds a match. The synchronising call is refused all the same,
// because it is meant for documents and pages only.
TEST_F(PrintTicketEditorTest, ASequenceEditorHasNothingToSynchronise) {
  CComPtr<IPartPrintTicket> pRewritten;
  pRewritten.Attach(new EditorTicketPart("/Job_PT.xml", ""));
  ASSERT_EQ(S_OK, manager.AddUpdatedPrintTicketToMap(pRewritten));
  CComPtr<EditorPart> pSequence = Part("/Job_PT.xml");
  PrintTicketEditor oEditor(consumer, static_cast<IFixedDocumentSequence*>(pSequence), manager);
  EXPECT_TRUE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
  EXPECT_EQ(E_INVALIDARG, oEditor.TryToSynchAndCommitThisPrintTicketWithMatchFromMap());
  EXPECT_EQ(1u, CountReports(u"Do not call this method for a Fixed Document Sequence"));
  EXPECT_TRUE(pSequence->attached.empty());
}

TEST_F(PrintTicketEditorTest, ATicketThatCannotBeWrittenWholeIsNeitherAttachedNorShared) {
  // Has to be set before the getter runs, as that is when the consumer hands out the stream.
  consumer->refuseWrites = true;
  CComPtr<EditorPart> pPart = Part("/Page1_PT.xml");
  PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), 1, manager);
  PrintTicketXmlDocument* pDocument = nullptr;
  ASSERT_EQ(S_OK, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
  // The stream's error is what the commit returns. The stream is closed even so, but the part
  // stays out of the map, where other pages would pick it up.
  EXPECT_EQ(E_ACCESSDENIED, oEditor.CommitChanges());
  EXPECT_TRUE(consumer->refusing->closed);
  EXPECT_TRUE(pPart->attached.empty());
  EXPECT_FALSE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
  // It stays refused.
  EXPECT_EQ(E_ACCESSDENIED, oEditor.CommitChanges());
  EXPECT_TRUE(pPart->attached.empty());
}

// The counterpart of the test above: here the ticket is written in full and only the attaching
// fails. The commit returns that error, yet the part is good and stays registered for others that
// share the ticket.
TEST_F(PrintTicketEditorTest, AFailedAttachIsReportedAndTheTicketStillRegistered) {
  CComPtr<EditorPart> pPart = Part("/Page1_PT.xml");
  pPart->hrSet = E_UNEXPECTED;
  PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), 1, manager);
  PrintTicketXmlDocument* pDocument = nullptr;
  ASSERT_EQ(S_OK, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
  EXPECT_EQ(E_UNEXPECTED, oEditor.CommitChanges());
  EXPECT_EQ(1u, CountReports(u"SetPrintTicket() failed unexectedly."));
  EXPECT_TRUE(oEditor.HasPrintTicketAlreadyBeenUpdatedForThisUri());
}

// Broken XML does not make the getter fail. It returns S_OK and a document object without a DOM,
// so a caller has to ask HasDomDocument before editing; the error comes out only at the commit.
TEST_F(PrintTicketEditorTest, ATicketThatDoesNotParseGivesAnEmptyDocumentAndNoPart) {
  CComPtr<IPartPrintTicket> pTicket;
  pTicket.Attach(new EditorTicketPart("/Page1_PT.xml", "<psf:PrintTicket"));
  CComPtr<EditorPart> pPart;
  pPart.Attach(new EditorPart(pTicket, S_OK));
  PrintTicketEditor oEditor(consumer, static_cast<IFixedPage*>(pPart), 1, manager);
  PrintTicketXmlDocument* pDocument = nullptr;
  ASSERT_EQ(S_OK, oEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument));
  ASSERT_NE(nullptr, pDocument);
  EXPECT_FALSE(pDocument->HasDomDocument());
  // Nothing to write: the part keeps its ticket.
  EXPECT_EQ(E_FAIL, oEditor.CommitChanges());
  EXPECT_EQ(1u, CountReports(u"Failed getting IStream for the PrintTicketXmlDocument."));
  // Nothing was attached, so the part goes on with the ticket it came with.
  EXPECT_TRUE(pPart->attached.empty());
}
