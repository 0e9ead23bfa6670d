#pragma once
// XPS in, XPS out: StartOperation takes the parts one by one from the
// pipeline's document provider and hands each to its handler, which by
// default forwards it to the document consumer. The XPS document, sequence
// and document parts are held back until the first page arrives and then
// dispatched in document order; after that every part goes on as it comes.
// A held part whose handler fails (its ticket cannot be read) ends the job
// as any failed handler does: a job without it would be corrupt.
// A shutdown from another thread stops the loop before its next part.
#include "FileResourceCache.h"
#include "FilterBase.h"

class FILTKIT_API XpsFilterBase : public FilterBase {
 public:
  XpsFilterBase();
  ~XpsFilterBase() override;

 protected:
  HRESULT StartOperation() override;
  // Closes the consumer; without one a failed check is reported.
  void CloseWriter() override;
  virtual HRESULT OnXpsDocument(IXpsDocument* pIXpsDocument);
  // The job scope of the ticket manager comes from the sequence's ticket.
  virtual HRESULT OnFixedDocumentSequence(IFixedDocumentSequence* pIFixedDocumentSequence);
  // The document scope comes from the document's ticket.
  virtual HRESULT OnFixedDocument(IFixedDocument* pIFixedDocument);
  virtual HRESULT OnFixedPage(IFixedPage* pIFixedPage);
  // Once, when the provider has no more parts or the filter was finished.
  virtual HRESULT OnFinalize();
  // Opens the reader and the writer; E_FAIL when they are not a document
  // provider and consumer.
  virtual HRESULT InitialiseXDIO();

  CComPtr<IXpsDocumentProvider> m_pXDReader;
  CComPtr<IXpsDocumentConsumer> m_pXDWriter;
  // For derived filters that share resources between pages; the base never uses it.
  CFileResourceCache m_resourceCache;
  DWORD m_cFixedDocuments = 0;
  DWORD m_cFixedPages = 0;
  bool m_bBufferingDocumentParts = true;
  CComPtr<IXpsDocument> m_pXD_buffered;
  CComPtr<IFixedDocumentSequence> m_pFDS_buffered;
  CComPtr<IFixedDocument> m_pFD_buffered;

 private:
  HRESULT DispatchPart(IUnknown* pPart);
  HRESULT FlushFailed(HRESULT hr);
};
