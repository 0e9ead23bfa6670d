#pragma once
// Edits the print ticket of one part (sequence, document or page) as it
// passes to the next stage: hands the filter an editable copy of the part's
// ticket, or an empty ticket made from the user's default, writes it into a
// new ticket part of the next stage's consumer, attaches that part and
// registers it with the manager. Parts whose ticket had the same URI are
// then given the rewritten part instead of a copy each (the key is the
// ticket's URI with the scope suffix, "Page1_PT.xml" -> "Page1_PT_p.xml").
//
// Failures are returned, failed checks reported; nothing throws. The
// manager must outlive the editor; the editable document stays the
// editor's. One thread, one part, a short life.
#include "CXString.h"
#include "ComPtr.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"
#include "XpsPipelineInterfaces.h"

class IXMLDOMDocument2;
class PrintTicketManager;
class PrintTicketXmlDocument;

class FILTKIT_API PrintTicketEditor {
 public:
  // A null consumer is allowed (the getters then answer E_PENDING); a null
  // part is reported and leaves an editor with nothing to edit or attach.
  PrintTicketEditor(IXpsDocumentConsumer* pConsumer, IFixedDocumentSequence* pFDS, PrintTicketManager& rManager);
  PrintTicketEditor(IXpsDocumentConsumer* pConsumer, IFixedDocument* pFD, UINT uDocumentNumber,
                    PrintTicketManager& rManager);
  PrintTicketEditor(IXpsDocumentConsumer* pConsumer, IFixedPage* pFP, UINT uPageNumber, PrintTicketManager& rManager);
  virtual ~PrintTicketEditor();
  PrintTicketEditor(const PrintTicketEditor&) = delete;
  PrintTicketEditor& operator=(const PrintTicketEditor&) = delete;

  virtual void Dump() const;

  bool DoesPartHaveExistingPrintTicket();
  // The ticket's URI with the scope's suffix ("_p" page, "_d" document, "_j"
  // job when "_d." or "_p." occurs) before the extension, unless the stem
  // ends with it already; with the unique tag, "_<number>_<tick hex>" (job:
  // "_<tick>") follows. The out URI is empty after a failure.
  HRESULT GetUriWithScopeSuffixAdded(IPartPrintTicket* pPartPrintTicket, CXString& rcsUri, bool bAddUniqueTag);
  bool HasPrintTicketAlreadyBeenUpdatedForThisUri();
  // Attaches the ticket another editor rewrote for the same URI: S_FALSE
  // when there is none; E_INVALIDARG for a sequence editor.
  HRESULT TryToSynchAndCommitThisPrintTicketWithMatchFromMap();
  // A copy of the part's ticket to edit: S_FALSE when the part has none or
  // it was rewritten already, E_PENDING without a consumer, E_POINTER for a
  // null out pointer. Later calls hand out the same document.
  HRESULT TryToGetPointerToPrintTicketXmlDocument(PrintTicketXmlDocument** ppPrintTicketXmlDocument);
  // The user's default ticket emptied to its root element, for a part with
  // no ticket (E_FAIL for a part that has one).
  HRESULT GetPointerToNewEmptyPrintTicketXmlDocument(PrintTicketXmlDocument** ppPrintTicketXmlDocument);
  // Writes the edited document into the new part, attaches it and registers
  // it with the manager; E_FAIL when neither getter made a new part.
  HRESULT CommitChanges();

 private:
  void Construct(HRESULT hrGetPrintTicket, const char* pszFailureText);
  HRESULT SetPrintTicketOnPart(IPartPrintTicket* pPartPrintTicket);
  HRESULT CreateNewPart(LPCWSTR pszUri, bool bFromExisting);
  HRESULT LoadEditableDocument(IXMLDOMDocument2* pSource, bool bFromExisting);

  EPrintTicketScope m_eScope;
  CComPtr<IFixedDocumentSequence> m_pFDS;
  CComPtr<IFixedDocument> m_pFD;
  CComPtr<IFixedPage> m_pFP;
  bool m_bHasExistingPrintTicket = false;
  PrintTicketManager* m_pPrintTicketManager;
  UINT m_uDocumentNumber = 0;
  UINT m_uPageNumber = 0;
  CComPtr<IXpsDocumentConsumer> m_pConsumer;
  CXString m_csUri;
  CComPtr<IPartPrintTicket> m_pExistingPartPT;
  CComPtr<IPartPrintTicket> m_pNewPartPT;
  CComPtr<IPrintWriteStream> m_pWriteStream;
  CComPtr<IXMLDOMDocument2> m_pTicketDocument;
  PrintTicketXmlDocument* m_pPrintTicketXmlDocument = nullptr;
  // The first failure writing the edited ticket into the new part; it keeps
  // the part from being attached.
  HRESULT m_hrContent = S_OK;
};
