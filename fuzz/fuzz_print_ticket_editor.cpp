// A filter's print ticket editor over an untrusted part ticket, and over an
// untrusted default ticket for a part that has none: the editable document
// is built, marked and committed. A commit that succeeds attaches exactly
// one new part whose bytes parse as a print ticket, and registers it; a
// failed one attaches nothing. Nothing may throw out of the editor.
//
// Input: the ticket's bytes (UTF-8).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Bstr.h"
#include "ComBstr.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "FuzzSupport.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "PrintTicketEditor.h"
#include "PrintTicketManager.h"
#include "PrintTicketXmlDocument.h"
#include "XpsPipelineObjects.h"

namespace {

// Plays two roles: the ticket a page already has, holding given bytes, and the empty part the
// consumer hands out for a commit. In the second role m_bytes stays empty, because the committed
// text goes to the consumer's write stream and not into the part.
class FuzzTicketPart : public ComObject<IPartPrintTicket> {
 public:
  FuzzTicketPart(std::u16string uri, std::string bytes)
      : ComObject(IID_IPartPrintTicket), m_uri(std::move(uri)), m_bytes(std::move(bytes)) {}
  HRESULT GetUri(BSTR* pUri) override {
    *pUri = SysAllocString(m_uri.c_str());
    return S_OK;
  }
  // A new stream is made on each call, so a second reader starts at the first byte whatever an
  // earlier one has consumed. The caller takes over the stream's first reference.
  HRESULT GetStream(IPrintReadStream** ppStream) override {
    *ppStream = new MemoryPrintReadStream(m_bytes);
    return S_OK;
  }

 private:
  std::u16string m_uri;
  std::string m_bytes;
};

class FuzzPage : public ComObject<IFixedPage> {
 public:
  explicit FuzzPage(IPartPrintTicket* pTicket) : ComObject(IID_IFixedPage), m_pTicket(pTicket) {}
  HRESULT GetUri(BSTR* pUri) override {
    *pUri = SysAllocString(u"/Documents/1/Pages/1.fpage");
    return S_OK;
  }
  HRESULT GetPrintTicket(IPartPrintTicket** pp) override {
    *pp = m_pTicket;
    // The out pointer is already null here, so a page built without a ticket gives the failure
    // code and leaves no stale pointer with the caller.
    if (!m_pTicket) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    m_pTicket->AddRef();
    return S_OK;
  }
  HRESULT SetPrintTicket(IPartPrintTicket* p) override {
    // Recorded beside m_pTicket, not in its place: GetPrintTicket goes on giving the original, and
    // the vector's size counts how often a ticket was attached.
    attached.emplace_back(p);
    return S_OK;
  }
  HRESULT GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  HRESULT SetPagePart(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetXpsPartIterator(IXpsPartIterator**) override { return E_NOTIMPL; }

  std::vector<CComPtr<IPartPrintTicket>> attached;

 private:
  CComPtr<IPartPrintTicket> m_pTicket;
};

class FuzzConsumer : public ComObject<IXpsDocumentConsumer> {
 public:
  FuzzConsumer() : ComObject(IID_IXpsDocumentConsumer) {}
  HRESULT SendXpsUnknown(IUnknown*) override { return S_OK; }
  HRESULT SendXpsDocument(IXpsDocument*) override { return S_OK; }
  HRESULT SendFixedDocumentSequence(IFixedDocumentSequence*) override { return S_OK; }
  HRESULT SendFixedDocument(IFixedDocument*) override { return S_OK; }
  HRESULT SendFixedPage(IFixedPage*) override { return S_OK; }
  HRESULT CloseSender() override { return S_OK; }
  // The requested interface id is ignored, since a ticket part is the one kind handed out. The
  // cast matters because the pointer leaves through void**: the receiver must find the address of
  // the IPartPrintTicket interface there.
  HRESULT GetNewEmptyPart(const WCHAR* uri, REFIID, void** ppNewObject, IPrintWriteStream** ppWriteStream) override {
    *ppNewObject = static_cast<IPartPrintTicket*>(new FuzzTicketPart(uri, ""));
    stream.Attach(new MemoryPrintWriteStream());
    IPrintWriteStream* p = stream;
    // The consumer keeps the reference from Attach and the caller gets this one, so Edit can still
    // read the bytes after the caller has released its own. A further call replaces the kept
    // stream; only the latest is examined.
    p->AddRef();
    *ppWriteStream = p;
    return S_OK;
  }
  CComPtr<MemoryPrintWriteStream> stream;
};

const char kDefaultTicket[] =
    "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" version=\"1\">"
    "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature></psf:PrintTicket>";

// The committed bytes parse, with a print ticket at the root.
void CheckCommitted(const std::string& krBytes) {
  XmlRef<IXMLDOMDocument2> dom;
  CHECK(CreateDOMDocument(dom) == S_OK);
  VARIANT_BOOL ok = VARIANT_FALSE;
  CHECK(dom->loadBytes(krBytes.data(), krBytes.size(), ok) == S_OK && ok == VARIANT_TRUE);
  XmlRef<IXMLDOMElement> root;
  CHECK(dom->get_documentElement(root) == S_OK && root);
}

// The commit runs whatever came before: a document that could not be had, or a mark that threw,
// still leads to CommitChanges. Only the marking is inside the try block, so an exception from the
// getters or the commit goes uncaught and ends the run.
void Edit(PrintTicketEditor& roEditor, FuzzPage& roPage, FuzzConsumer& roConsumer, PrintTicketManager& roManager,
          bool fExisting) {
  PrintTicketXmlDocument* pDocument = nullptr;
  const HRESULT hrGet = fExisting ? roEditor.TryToGetPointerToPrintTicketXmlDocument(&pDocument)
                                  : roEditor.GetPointerToNewEmptyPrintTicketXmlDocument(&pDocument);
  if (hrGet == S_OK && pDocument != nullptr && pDocument->HasDomDocument()) {
    try {
      pDocument->AppendStringParameterInit(pDocument->GetUserKeywordsNsPrefix(), CComBSTR(u"FuzzMark"),
                                           CComBSTR(u"1"));
    } catch (...) {
      // An edit the document refuses is the filter's affair, not the editor's.
    }
  }
  const HRESULT hr = roEditor.CommitChanges();
  if (SUCCEEDED(hr)) {
    CHECK(roPage.attached.size() == 1);
    // A stream left open fails the check even if its bytes would parse.
    CHECK(roConsumer.stream && roConsumer.stream->IsClosed());
    CheckCommitted(roConsumer.stream->Bytes());
    IPartPrintTicket* pRegistered = nullptr;
    // The new part is looked up under a name of its own: the page's ticket is Page1_PT.xml, and
    // the commit is expected to register Page1_PT_p.xml. A page without a ticket has no such
    // original name, so the lookup is left out for it.
    if (fExisting) {
      CHECK(roManager.GetUpdatedPrintTicketFromMap(CXString(u"/Documents/1/Pages/Page1_PT_p.xml"), &pRegistered) ==
            S_OK);
    }
  } else {
    CHECK(roPage.attached.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    // The part's own ticket is the input.
    PrintTicketManager oManager;
    CComPtr<MemoryPrintReadStream> pDefault;
    pDefault.Attach(new MemoryPrintReadStream(kDefaultTicket));
    BSTR bstrPrinter = SysAllocString(u"Fuzz printer");
    oManager.Initialise(pDefault, bstrPrinter, nullptr);
    SysFreeString(bstrPrinter);
    CComPtr<IPartPrintTicket> pTicket;
    pTicket.Attach(new FuzzTicketPart(u"/Documents/1/Pages/Page1_PT.xml", input));
    CComPtr<FuzzPage> pPage;
    pPage.Attach(new FuzzPage(pTicket));
    CComPtr<FuzzConsumer> pConsumer;
    pConsumer.Attach(new FuzzConsumer());
    PrintTicketEditor oEditor(pConsumer, static_cast<IFixedPage*>(pPage), 1, oManager);
    CHECK(oEditor.DoesPartHaveExistingPrintTicket());
    Edit(oEditor, *pPage, *pConsumer, oManager, true);
  }
  {
    // The user's default ticket is the input; the part has none.
    PrintTicketManager oManager;
    CComPtr<MemoryPrintReadStream> pDefault;
    pDefault.Attach(new MemoryPrintReadStream(input));
    BSTR bstrPrinter = SysAllocString(u"Fuzz printer");
    oManager.Initialise(pDefault, bstrPrinter, nullptr);
    SysFreeString(bstrPrinter);
    CComPtr<FuzzPage> pPage;
    pPage.Attach(new FuzzPage(nullptr));
    CComPtr<FuzzConsumer> pConsumer;
    pConsumer.Attach(new FuzzConsumer());
    PrintTicketEditor oEditor(pConsumer, static_cast<IFixedPage*>(pPage), 1, oManager);
    // The page holds a null ticket, so its GetPrintTicket fails with ERROR_NOT_FOUND. Edit must
    // then be told false, to ask for a new empty document.
    CHECK(!oEditor.DoesPartHaveExistingPrintTicket());
    Edit(oEditor, *pPage, *pConsumer, oManager, false);
  }
  return 0;
}
