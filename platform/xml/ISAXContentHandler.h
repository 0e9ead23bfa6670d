#pragma once
// The SAX2 content handler: the document's events in order. Texts are
// pointer-and-count pairs (not terminated). A failing result stops the parse
// and becomes its result. A COM interface, so that handlers can be
// counted objects that answer IID_ISAXContentHandler.
#include "ComBase.h"
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class ISAXLocator;
class ISAXAttributes;

PLATXML_API extern const IID IID_ISAXContentHandler;

class PLATXML_API ISAXContentHandler : public IUnknown {
 public:
  ~ISAXContentHandler() override = default;
  virtual HRESULT putDocumentLocator(ISAXLocator* pLocator) = 0;
  virtual HRESULT startDocument() = 0;
  virtual HRESULT endDocument() = 0;
  virtual HRESULT startPrefixMapping(const WCHAR* pwchPrefix, int cchPrefix, const WCHAR* pwchUri,
                                     int cchUri) = 0;
  virtual HRESULT endPrefixMapping(const WCHAR* pwchPrefix, int cchPrefix) = 0;
  virtual HRESULT startElement(const WCHAR* pwchNamespaceUri, int cchNamespaceUri, const WCHAR* pwchLocalName,
                               int cchLocalName, const WCHAR* pwchQName, int cchQName,
                               ISAXAttributes* pAttributes) = 0;
  virtual HRESULT endElement(const WCHAR* pwchNamespaceUri, int cchNamespaceUri, const WCHAR* pwchLocalName,
                             int cchLocalName, const WCHAR* pwchQName, int cchQName) = 0;
  virtual HRESULT characters(const WCHAR* pwchChars, int cchChars) = 0;
  virtual HRESULT ignorableWhitespace(const WCHAR* pwchChars, int cchChars) = 0;
  virtual HRESULT processingInstruction(const WCHAR* pwchTarget, int cchTarget, const WCHAR* pwchData,
                                        int cchData) = 0;
  virtual HRESULT skippedEntity(const WCHAR* pwchName, int cchName) = 0;
};
