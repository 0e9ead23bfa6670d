#pragma once
// The base of the SAX content handlers XPS filters hand to the platform's
// SAX reader: a counted COM object for ISAXContentHandler whose callbacks
// accept and ignore everything. A filter overrides the callbacks it cares
// about and writes the mark-up it keeps through WriteToPrintStream, escaping
// texts and attribute values with EscapeEntity first.
#include "Bstr.h"
#include "CUnknown.h"
#include "FiltkitExport.h"
#include "ISAXContentHandler.h"

class CXString;
class IPrintWriteStream;
class ISequentialStream;

class FILTKIT_API CSaxHandler : public CUnknown<ISAXContentHandler> {
 public:
  CSaxHandler();
  CSaxHandler(const CSaxHandler& kro);
  CSaxHandler& operator=(const CSaxHandler& kro);
  ~CSaxHandler() override;

  // Each returns S_OK and looks at nothing, null arguments included.
  HRESULT putDocumentLocator(ISAXLocator* pLocator) override;
  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startPrefixMapping(const WCHAR* pwchPrefix, int cchPrefix, const WCHAR* pwchUri, int cchUri) override;
  HRESULT endPrefixMapping(const WCHAR* pwchPrefix, int cchPrefix) override;
  HRESULT startElement(const WCHAR* pwchNamespaceUri, int cchNamespaceUri, const WCHAR* pwchLocalName,
                       int cchLocalName, const WCHAR* pwchQName, int cchQName, ISAXAttributes* pAttributes) override;
  HRESULT endElement(const WCHAR* pwchNamespaceUri, int cchNamespaceUri, const WCHAR* pwchLocalName,
                     int cchLocalName, const WCHAR* pwchQName, int cchQName) override;
  HRESULT characters(const WCHAR* pwchChars, int cchChars) override;
  HRESULT ignorableWhitespace(const WCHAR* pwchChars, int cchChars) override;
  HRESULT processingInstruction(const WCHAR* pwchTarget, int cchTarget, const WCHAR* pwchData,
                                int cchData) override;
  HRESULT skippedEntity(const WCHAR* pwchName, int cchName) override;

 protected:
  // Replaces & < > " ' by their entities (the ampersand first, so the
  // entities are not escaped again) and hands back a new BSTR. E_POINTER for
  // a null pointer; an empty or null BSTR is left alone. When the new BSTR
  // cannot be made, OrdanComException(E_OUTOFMEMORY) is thrown and the
  // caller's BSTR is left as it was.
  HRESULT EscapeEntity(BSTR* pbstrText);
  // The text as UTF-8 in one write; the stream's result is the result.
  // E_POINTER for a null text or stream; an empty text gives E_FAIL and
  // calls nothing.
  HRESULT WriteToPrintStream(const CXString* pText, IPrintWriteStream* pStream);
  HRESULT WriteToPrintStream(const CXString* pText, ISequentialStream* pStream);
};
