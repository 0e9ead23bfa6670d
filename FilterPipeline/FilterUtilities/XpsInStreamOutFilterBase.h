#pragma once
// XPS in, a byte stream out: the part loop of XpsFilterBase with a print
// write stream in place of the document consumer. The handlers do nothing;
// a derived filter writes what it makes to m_pStreamWriter itself. Unknown
// parts are dropped (there is no consumer to pass them to).
#include "XpsFilterBase.h"

class FILTKIT_API XpsInStreamOutFilterBase : public XpsFilterBase {
 public:
  XpsInStreamOutFilterBase();
  ~XpsInStreamOutFilterBase() override;

 protected:
  void CloseWriter() override;
  HRESULT OnXpsDocument(IXpsDocument* pIXpsDocument) override;
  HRESULT OnFixedDocumentSequence(IFixedDocumentSequence* pIFixedDocumentSequence) override;
  HRESULT OnFixedDocument(IFixedDocument* pIFixedDocument) override;
  HRESULT OnFixedPage(IFixedPage* pIFixedPage) override;
  HRESULT OnFinalize() override;
  // The writer must answer IPrintWriteStream.
  HRESULT InitialiseXDIO() override;

  CComPtr<IPrintWriteStream> m_pStreamWriter;
};
