/*
 * Gives one document part a rewritten print ticket in the next stage. A constructor fetches the
 * part's ticket and derives its key URI; one of the two getters then makes a new part with a write
 * stream and wraps a DOM for the caller to edit. CommitChanges streams that DOM into the new part,
 * attaches the part and enters it in the manager's map. The map, keyed by URI, is shared between
 * editors: one that finds its URI there attaches the finished part instead of editing again. A
 * getter has to succeed before CommitChanges has a ticket to attach.
 */
#include "PrintTicketEditor.h"

#include <memory>

#include "Bstr.h"
#include "CPrintReadStreamToIStream.h"
#include "FilterHResult.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "PlatformTime.h"
#include "PrintTicketManager.h"
#include "PrintTicketXmlDocument.h"

namespace {

const char kszUriCheck[] = "(!(((HRESULT)(hr_Private_27uwk37u)) < 0))";
// Error 1168 is ERROR_NOT_FOUND, which Construct takes for a part without a ticket, so this
// condition describes a failure with some other code.
const char kszPartTicketCheck[] =
    "(!(((HRESULT)(hr_Private_29wyh69c)) < 0) || (hr_Private_29wyh69c == HRESULT_FROM_WIN32(1168L)))";
const char kszSetPrintTicketCheck[] = "(((HRESULT)(hr)) >= 0)";
const char kszBuildFailedText[] = "Unexpectedly failed creating PrintTicketXmlDocument obj from old PrintTicket.";
// Chunk size of the copy loop in CommitChanges. If each read fills the buffer, a ticket of 20000
// bytes goes out as 8192, 8192 and 3616 bytes.
const UINT kcbCopyBuffer = 8192;

// A failed check whose message names the method, the code and its text.
void ReportEditorCheck(const char* pszCondition, const char* pszMethod, HRESULT hr, const char* pszText) {
  CXString csSystemText = GetSystemTextForCode(hr, u"Unknown error");
  // Trailing white space is cut so that the full stop in the format below follows the text
  // directly.
  csSystemText.TrimRight();
  // In these wide formats %S takes the narrow strings (method and text) and %s the wide one;
  // swapping them would garble the message.
  ORDAN_CHECK_FAIL_(Assert, pszCondition, true, u"%S: Failed with HRESULT = 0x%x\n\nMessage: %s.\n\n\t%S", pszMethod,
                    static_cast<DWORD>(hr), csSystemText.GetLpcwstr(), pszText);
}

void ReportSetPrintTicketFailure() {
  ORDAN_CHECK_FAIL_(Assert, kszSetPrintTicketCheck, true, u"SetPrintTicket() failed unexectedly.");
}

// Takes the length from the BSTR's own prefix, not from a terminator. Null gives an empty string,
// and the caller still has to free the BSTR.
CXString FromBstrText(BSTR bstr) {
  return bstr != nullptr ? CXString(bstr, static_cast<int>(SysStringLen(bstr))) : CXString();
}

}  // namespace

PrintTicketEditor::PrintTicketEditor(IXpsDocumentConsumer* pConsumer, IFixedDocumentSequence* pFDS,
                                     PrintTicketManager& rManager)
    : m_eScope(kPTJobScope), m_pFDS(pFDS), m_pPrintTicketManager(&rManager), m_pConsumer(pConsumer) {
  // With a null part all three part pointers stay null: DoesPartHaveExistingPrintTicket then
  // answers false and SetPrintTicketOnPart ends in E_INVALIDARG.
  if (pFDS == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "pFDS", true, u"A print ticket editor needs its part.");
    return;
  }
  // The argument is evaluated first, so Construct finds m_pExistingPartPT already filled, or still
  // null, and judges it together with the returned code.
  Construct(pFDS->GetPrintTicket(&m_pExistingPartPT),
            "Unexpectedly failed to get Job Level PrintTicket from FixedDocumentSequence.");
}

// The document number serves only to build names: the unique tag of a URI and the name of a new
// part. It plays no role in finding a ticket in the map.
PrintTicketEditor::PrintTicketEditor(IXpsDocumentConsumer* pConsumer, IFixedDocument* pFD, UINT uDocumentNumber,
                                     PrintTicketManager& rManager)
    : m_eScope(kPTDocumentScope),
      m_pFD(pFD),
      m_pPrintTicketManager(&rManager),
      m_uDocumentNumber(uDocumentNumber),
      m_pConsumer(pConsumer) {
  if (pFD == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "pFD", true, u"A print ticket editor needs its part.");
    return;
  }
  Construct(pFD->GetPrintTicket(&m_pExistingPartPT),
            "Unexpectedly failed to get Document Level PrintTicket from FixedDocument.");
}

PrintTicketEditor::PrintTicketEditor(IXpsDocumentConsumer* pConsumer, IFixedPage* pFP, UINT uPageNumber,
                                     PrintTicketManager& rManager)
    : m_eScope(kPTPageScope),
      m_pFP(pFP),
      m_pPrintTicketManager(&rManager),
      m_uPageNumber(uPageNumber),
      m_pConsumer(pConsumer) {
  if (pFP == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "pFP", true, u"A print ticket editor needs its part.");
    return;
  }
  Construct(pFP->GetPrintTicket(&m_pExistingPartPT), "Unexpectedly failed to get Page Level PrintTicket from FixedPage.");
}

// Sorts the outcome of GetPrintTicket. Only S_OK with a pointer counts as a ticket;
// ERROR_NOT_FOUND is the normal answer of a part that has none; other failures are reported with
// the caller's text. The constructor has no return value, so callers learn the result from
// DoesPartHaveExistingPrintTicket.
void PrintTicketEditor::Construct(HRESULT hr, const char* pszFailureText) {
  const HRESULT khrNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  if (hr == S_OK && m_pExistingPartPT) {
    m_bHasExistingPrintTicket = true;
    // No unique tag here: m_csUri is both the new part's name and the key looked up in the map, so
    // two parts that share a ticket in the same scope must arrive at the same string.
    const HRESULT hrUri = GetUriWithScopeSuffixAdded(m_pExistingPartPT, m_csUri, false);
    if (FAILED(hrUri)) {
      ReportEditorCheck(kszUriCheck, "PrintTicketEditor::PrintTicketEditor", hrUri,
                        "Unexpectedly failed to get PrintTicket's URI.");
    }
  } else if (hr == khrNotFound) {
    // Documents and pages often inherit their settings, so only a sequence without a ticket is
    // worth a message.
    if (m_eScope == kPTJobScope) {
      ORDAN_CHECK_FAIL_(Assert, "hr != HRESULT_FROM_WIN32(1168L)", true,
                        u"Warning: The FixedDocumentSequence has no PrintTicket. This is rare, but is expected (i.e. "
                        u"not an error) from the WHQL XgcPrintParty7 test.)");
    }
  } else if (FAILED(hr)) {
    ReportEditorCheck(kszPartTicketCheck, "PrintTicketEditor::PrintTicketEditor", hr, pszFailureText);
  }
  // A part whose ticket is not ours to edit keeps none.
  if (!m_bHasExistingPrintTicket) m_pExistingPartPT.Release();
}

// Nothing is committed here: edits without a CommitChanges call are dropped. The document handed
// out by the getters ends with the editor, so callers must not keep its pointer.
PrintTicketEditor::~PrintTicketEditor() {
  delete m_pPrintTicketXmlDocument;
  m_pPrintTicketXmlDocument = nullptr;
}

void PrintTicketEditor::Dump() const {}

bool PrintTicketEditor::DoesPartHaveExistingPrintTicket() { return m_bHasExistingPrintTicket; }

HRESULT PrintTicketEditor::GetUriWithScopeSuffixAdded(IPartPrintTicket* pPartPrintTicket, CXString& rcsUri,
                                                      bool bAddUniqueTag) {
  rcsUri.Empty();
  BSTR bstrUri = nullptr;
  // A null part takes the same path as a failing GetUri, so both are reported and both leave the
  // out URI empty.
  const HRESULT hr = pPartPrintTicket != nullptr ? pPartPrintTicket->GetUri(&bstrUri) : E_POINTER;
  if (FAILED(hr)) {
    SysFreeString(bstrUri);
    ReportEditorCheck(kszUriCheck, "PrintTicketEditor::GetUriWithScopeSuffixAdded", hr,
                      "Unexpectedly failed to get PrintTicket's URI.");
    return FILTKIT_REPORT_HR(hr);
  }
  const CXString csUri = FromBstrText(bstrUri);
  SysFreeString(bstrUri);

  LPCWSTR pszSuffix = u"";
  switch (m_eScope) {
    case kPTPageScope: pszSuffix = u"_p"; break;
    case kPTDocumentScope: pszSuffix = u"_d"; break;
    // A job ticket keeps its name unless it carries the mark of a narrower scope: "T.xml" stays
    // "T.xml", while "T_p.xml" becomes "T_p_j.xml" and so does not share a key with the page
    // ticket.
    case kPTJobScope: pszSuffix = csUri.Find(u"_d.") >= 0 || csUri.Find(u"_p.") >= 0 ? u"_j" : u""; break;
  }
  // The last dot splits the name, so "a.b.xml" gives the stem "a.b" and the extension ".xml".
  // Without a dot the whole URI is the stem and the suffix lands at its end.
  const int iDot = csUri.ReverseFind(u'.');
  const CXString csStem = iDot >= 0 ? csUri.Left(iDot) : csUri;
  const CXString csExtension = iDot >= 0 ? csUri.Mid(iDot) : CXString();
  const CXString csSuffix(pszSuffix);

  CXString csOut = csStem;
  // The suffix is added once only: for a page, "A_p.xml" stays as it is and "A.xml" becomes
  // "A_p.xml". An empty job suffix passes this test too, but appending it changes nothing.
  if (csStem.GetLength() < 2 || csStem.Right(2).Compare(csSuffix) != 0) csOut += csSuffix;
  // For document 3 at tick 255, "T.xml" becomes "T_d_3_ff.xml"; for the job at the same tick it
  // becomes "T_255.xml", as the tick is decimal there. A tagged URI is no use as a map key,
  // because it changes with the time.
  if (bAddUniqueTag) {
    CXString csTag;
    const DWORD dwTicks = GetTickCount();
    switch (m_eScope) {
      case kPTJobScope: csTag.Format(u"_%u", dwTicks); break;
      case kPTDocumentScope: csTag.Format(u"_%u_%x", m_uDocumentNumber, dwTicks); break;
      case kPTPageScope: csTag.Format(u"_%u_%x", m_uPageNumber, dwTicks); break;
    }
    csOut += csTag;
  }
  csOut += csExtension;
  rcsUri = csOut;
  return S_OK;
}

bool PrintTicketEditor::HasPrintTicketAlreadyBeenUpdatedForThisUri() {
  if (!m_bHasExistingPrintTicket) return false;
  IPartPrintTicket* pFound = nullptr;
  // The map answers S_FALSE for a missing URI, which is a success code, so only a comparison with
  // S_OK tells a hit. The pointer found is borrowed from the map and must not be released.
  return m_pPrintTicketManager->GetUpdatedPrintTicketFromMap(m_csUri, &pFound) == S_OK;
}

HRESULT PrintTicketEditor::TryToSynchAndCommitThisPrintTicketWithMatchFromMap() {
  // A part without a ticket of its own has nothing to synchronise; its empty
  // key must not pick up a ticket registered under no URI.
  if (!m_bHasExistingPrintTicket) return S_FALSE;
  IPartPrintTicket* pFound = nullptr;
  HRESULT hr = m_pPrintTicketManager->GetUpdatedPrintTicketFromMap(m_csUri, &pFound);
  if (hr != S_OK) return hr;
  // The check only reports. A sequence editor has neither m_pFD nor m_pFP, so it falls through to
  // E_INVALIDARG below.
  if (m_pFDS) {
    ORDAN_CHECK_FAIL_(Assert, "m_pFDS==0", true,
                      u"Do not call this method for a Fixed Document Sequence - there is only one, so there is "
                      u"nothing to synch.");
  }
  if (m_pFD) {
    hr = m_pFD->SetPrintTicket(pFound);
  } else if (m_pFP) {
    hr = m_pFP->SetPrintTicket(pFound);
    X_DEBUG_MSG(DebugMessageCategories(), u"Synchronized with updated PrintTicket for Fixed Page");
  } else {
    hr = E_INVALIDARG;
  }
  if (FAILED(hr)) ReportSetPrintTicketFailure();
  return FILTKIT_REPORT_HR(hr);
}

HRESULT PrintTicketEditor::CreateNewPart(LPCWSTR pszUri, bool bFromExisting) {
  // A part made by an earlier call whose document did not build is reused.
  if (m_pNewPartPT) return S_OK;
  m_pWriteStream.Release();
  IPartPrintTicket* pNewPart = nullptr;
  IPrintWriteStream* pWriteStream = nullptr;
  const HRESULT hr =
      m_pConsumer->GetNewEmptyPart(pszUri, IID_IPartPrintTicket, reinterpret_cast<void**>(&pNewPart), &pWriteStream);
  // Part and stream are needed together: a success code with one of them missing becomes E_FAIL
  // and the other is given back. Attach adopts the references from the call without adding any.
  if (SUCCEEDED(hr) && pNewPart != nullptr && pWriteStream != nullptr) {
    m_pNewPartPT.Attach(pNewPart);
    m_pWriteStream.Attach(pWriteStream);
    return hr;
  }
  if (pNewPart != nullptr) pNewPart->Release();
  if (pWriteStream != nullptr) pWriteStream->Release();
  const HRESULT hrFailed = FAILED(hr) ? hr : E_FAIL;
  // The flag changes only the report: a copied ticket gets a fixed text, a new one shows the name
  // that was asked for.
  if (bFromExisting) {
    ReportEditorCheck(kszUriCheck, "PrintTicketEditor::TryToGetPointerToPrintTicketXmlDocument", hrFailed,
                      "Unexpectedly failed to create new, empty PrintTicket.");
  } else {
    CXString csName(pszUri);
    CXString csSystemText = GetSystemTextForCode(hrFailed, u"Unknown error");
    csSystemText.TrimRight();
    ORDAN_CHECK_FAIL_(Assert, kszUriCheck, true, u"%S: Failed with HRESULT = 0x%x\n\nMessage: %s.\n\n\t%s",
                      "PrintTicketEditor::GetPointerToNewEmptyPrintTicketXmlDocument", static_cast<DWORD>(hrFailed),
                      csSystemText.GetLpcwstr(), csName.GetLpcwstr());
  }
  return FILTKIT_REPORT_HR(hrFailed);
}

// Loads the source into a new DOM (a failed load leaves an empty one, which
// the document class accepts) and wraps it; then declares the private name
// space on a copied ticket, or empties a new one to its root element.
HRESULT PrintTicketEditor::LoadEditableDocument(IXMLDOMDocument2* pSource, bool bFromExisting) {
  HRESULT hr = S_OK;
  try {
    IXMLDOMDocument2* pLoaded = nullptr;
    if (bFromExisting) {
      CComPtr<IPrintReadStream> pReadStream;
      hr = m_pExistingPartPT->GetStream(&pReadStream);
      if (SUCCEEDED(hr)) {
        CComPtr<CPrintReadStreamToIStream> pIStream;
        pIStream.Attach(new CPrintReadStreamToIStream(pReadStream));
        PrintTicketManager::SetPTFromStream(pIStream, &pLoaded);
      }
    } else if (pSource != nullptr) {
      IStream* pSourceStream = nullptr;
      // The DOM hands out its XML as a stream, and parsing that gives an independent copy. The
      // manager's default ticket is therefore untouched when the children are removed below.
      if (SUCCEEDED(pSource->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pSourceStream)))) {
        PrintTicketManager::SetPTFromStream(pSourceStream, &pLoaded);
        pSourceStream->Release();
      }
    }
    m_pTicketDocument.Attach(pLoaded);
    if (SUCCEEDED(hr)) {
      // The wrapper stays in a unique_ptr until it is complete, so an exception from the steps
      // below frees it and leaves the member as it was.
      auto pDocument = std::make_unique<PrintTicketXmlDocument>(m_pTicketDocument.p);
      if (pDocument->m_pRootNode) {
        if (bFromExisting) {
          CComBSTR bstrPrivateUri(PRIVATE_KEYWORDS_NS_URI);
          BSTR bstrPrefix = nullptr;
          const HRESULT hrPrefix = pDocument->GetPrefixFromURI(bstrPrivateUri, &bstrPrefix);
          SysFreeString(bstrPrefix);
          // S_FALSE is taken to mean that the ticket does not declare the private name space yet;
          // only then is xmlns:vq added. A ticket with a prefix of its own keeps it, which is why
          // the prefix just fetched is freed unread.
          if (hrPrefix == S_FALSE) {
            XmlRef<IXMLDOMElement> pRoot;
            hr = pDocument->m_pRootNode->QueryInterface(pRoot);
            if (SUCCEEDED(hr)) hr = pDocument->AppendXMLAttribute(pRoot.get(), u"xmlns:vq", u"", PRIVATE_KEYWORDS_NS_URI);
            // The wrapper's private prefix follows the new declaration.
            if (SUCCEEDED(hr)) {
              // The new prefix is allocated before the old one is freed, so the wrapper never
              // holds a freed string, even when running out of memory throws.
              BSTR bstrVq = SysAllocString(u"vq:");
              if (bstrVq == nullptr) X_THROW_COM(E_OUTOFMEMORY);
              SysFreeString(pDocument->m_bstrUserKeywordsNsPrefix);
              pDocument->m_bstrUserKeywordsNsPrefix = bstrVq;
              pDocument->m_fPrivatePrefixUndeclared = false;
            }
          } else if (FAILED(hrPrefix)) {
            hr = hrPrefix;
          }
        } else {
          // Removes children from the end until none is left. Attributes are not children, so the
          // root keeps its name space declarations. A failed removal has to end the loop, or the
          // same child would come up forever.
          for (;;) {
            XmlRef<IXMLDOMNode> pLast;
            if (pDocument->m_pRootNode->get_lastChild(pLast) != S_OK || !pLast) break;
            if (FAILED(pDocument->m_pRootNode->removeChild(pLast.get()))) break;
          }
        }
      }
      delete m_pPrintTicketXmlDocument;
      m_pPrintTicketXmlDocument = pDocument.release();
    }
  } catch (const OrdanComException& e) {
    hr = e.GetHresult();
    if (FAILED(hr)) {
      const CXString csDescription = OrdanException::GetExceptionDescription(e);
      ORDAN_CHECK_FAIL_(Assert, "(((HRESULT)(e.GetHresult())) >= 0)", true, u"%s", csDescription.GetLpcwstr());
    }
  }
  if (FAILED(hr)) {
    ReportEditorCheck(kszUriCheck,
                      bFromExisting ? "PrintTicketEditor::TryToGetPointerToPrintTicketXmlDocument"
                                    : "PrintTicketEditor::GetPointerToNewEmptyPrintTicketXmlDocument",
                      hr, kszBuildFailedText);
  }
  return hr;
}

HRESULT PrintTicketEditor::TryToGetPointerToPrintTicketXmlDocument(PrintTicketXmlDocument** ppPrintTicketXmlDocument) {
  // S_FALSE is a success code and leaves the out pointer untouched, so callers must test for S_OK
  // before using it. After this editor's own commit the call gives S_FALSE too, provided the new
  // part reports m_csUri as its URI.
  if (!m_bHasExistingPrintTicket || HasPrintTicketAlreadyBeenUpdatedForThisUri()) return S_FALSE;
  if (!m_pConsumer) return FILTKIT_REPORT_HR(E_PENDING);
  if (ppPrintTicketXmlDocument == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  if (m_pPrintTicketXmlDocument != nullptr) {
    *ppPrintTicketXmlDocument = m_pPrintTicketXmlDocument;
    return S_OK;
  }
  // The part comes before the document, so a failure in loading leaves a part without content. The
  // next call reuses that part and only builds the document again.
  HRESULT hr = CreateNewPart(m_csUri.GetLpcwstr(), true);
  if (FAILED(hr)) return hr;
  hr = LoadEditableDocument(nullptr, true);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  *ppPrintTicketXmlDocument = m_pPrintTicketXmlDocument;
  return S_OK;
}

HRESULT PrintTicketEditor::GetPointerToNewEmptyPrintTicketXmlDocument(
    PrintTicketXmlDocument** ppPrintTicketXmlDocument) {
  if (DoesPartHaveExistingPrintTicket()) {
    ORDAN_CHECK_FAIL_(Assert, "!DoesPartHaveExistingPrintTicket()", true,
                      u"This part already has an existing PrintTicket - edit that, don't make a new one.");
    return FILTKIT_REPORT_HR(E_FAIL);
  }
  if (!m_pConsumer) return FILTKIT_REPORT_HR(E_PENDING);
  if (ppPrintTicketXmlDocument == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  if (m_pPrintTicketXmlDocument != nullptr) {
    *ppPrintTicketXmlDocument = m_pPrintTicketXmlDocument;
    return S_OK;
  }
  // There is no ticket whose URI could be extended, so the name comes from scope, number and tick
  // count: document 2 at tick 5000 gives "/METADATA/Doc_2_PT_5000.xml".
  CXString csName;
  const DWORD dwTicks = GetTickCount();
  switch (m_eScope) {
    case kPTJobScope: csName.Format(u"/METADATA/Job_PT_%u.xml", dwTicks); break;
    case kPTDocumentScope:
      csName.Format(u"/METADATA/Doc_%d_PT_%u.xml", static_cast<INT>(m_uDocumentNumber), dwTicks);
      break;
    case kPTPageScope: csName.Format(u"/METADATA/Page_%d_PT_%u.xml", static_cast<INT>(m_uPageNumber), dwTicks); break;
  }
  HRESULT hr = CreateNewPart(csName.GetLpcwstr(), false);
  if (FAILED(hr)) return hr;
  // The default ticket is only borrowed. If the manager has none yet, null goes in and is handled
  // like a load that failed.
  hr = LoadEditableDocument(m_pPrintTicketManager->GetPtrToDefaultPrintTicket(), false);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  *ppPrintTicketXmlDocument = m_pPrintTicketXmlDocument;
  return S_OK;
}

// Each constructor sets at most one of the three part pointers, so the order of the tests does not
// matter. E_INVALIDARG remains when the constructor was given a null part.
HRESULT PrintTicketEditor::SetPrintTicketOnPart(IPartPrintTicket* pPartPrintTicket) {
  HRESULT hr = E_INVALIDARG;
  if (m_pFDS) {
    hr = m_pFDS->SetPrintTicket(pPartPrintTicket);
    X_DEBUG_MSG(DebugMessageCategories(), u"Set updated PrintTicket for Fixed Document Sequence");
  } else if (m_pFD) {
    hr = m_pFD->SetPrintTicket(pPartPrintTicket);
    X_DEBUG_MSG(DebugMessageCategories(), u"Set updated PrintTicket for Fixed Document");
  } else if (m_pFP) {
    hr = m_pFP->SetPrintTicket(pPartPrintTicket);
    X_DEBUG_MSG(DebugMessageCategories(), u"Set updated PrintTicket for Fixed Page");
  }
  return hr;
}

HRESULT PrintTicketEditor::CommitChanges() {
  // An open write stream means that content is still to be written. It is released after the first
  // attempt, so a repeated call does not write again; m_hrContent is not reset, so a failed write
  // keeps failing.
  if (m_pWriteStream) {
    IStream* pIStream = nullptr;
    // The wrapper is null when the part was made but its document could not be built; that counts
    // as failed content, and the empty part is not attached.
    IXMLDOMDocument2* pDom =
        m_pPrintTicketXmlDocument != nullptr ? m_pPrintTicketXmlDocument->m_pPrintDocument.p : nullptr;
    if (pDom == nullptr || FAILED(pDom->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pIStream))) ||
        pIStream == nullptr) {
      ORDAN_CHECK_FAIL_(Assert, "pIStream", true, u"Failed getting IStream for the PrintTicketXmlDocument.");
      m_hrContent = E_FAIL;
    } else {
      std::unique_ptr<BYTE[]> pBuffer(new BYTE[kcbCopyBuffer]);
      for (;;) {
        ULONG cbRead = 0;
        HRESULT hr = pIStream->Read(pBuffer.get(), kcbCopyBuffer, &cbRead);
        if (FAILED(hr)) {
          m_hrContent = hr;
          break;
        }
        // Only a read of zero bytes ends the copy; a short read with a success code is written and
        // the loop goes on.
        if (cbRead == 0) break;
        ULONG cbWritten = 0;
        hr = m_pWriteStream->WriteBytes(pBuffer.get(), cbRead, &cbWritten);
        // A short write with a success code counts as a failure, since the part would otherwise
        // get a truncated ticket.
        if (SUCCEEDED(hr) && cbWritten != cbRead) hr = E_FAIL;
        if (FAILED(hr)) {
          m_hrContent = hr;
          break;
        }
      }
      pIStream->Release();
    }
    // The stream is closed after a failed copy as well, before the result is judged.
    m_pWriteStream->Close();
    m_pWriteStream.Release();
  }
  // A part without its whole ticket is neither attached nor shared: the
  // part keeps the ticket it had.
  if (FAILED(m_hrContent)) {
    ORDAN_CHECK_FAIL_(Assert, "SUCCEEDED(hrContent)", true,
                      u"The edited PrintTicket could not be written whole; the part keeps its PrintTicket.");
    return FILTKIT_REPORT_HR(m_hrContent);
  }
  if (!m_pNewPartPT) {
    ORDAN_CHECK_FAIL_(Assert, "m_pNewPartPT", true,
                      u"Failed: New PrintTicket is NULL. GetPtrToEditableCopyOfPrintTicket() either failed, or was "
                      u"never called.");
    return FILTKIT_REPORT_HR(E_FAIL);
  }
  const HRESULT hr = SetPrintTicketOnPart(m_pNewPartPT);
  if (FAILED(hr)) ReportSetPrintTicketFailure();
  // The map takes its own reference, so the part stays available to other editors after this one
  // is gone.
  m_pPrintTicketManager->AddUpdatedPrintTicketToMap(m_pNewPartPT);
  return FILTKIT_REPORT_HR(hr);
}
