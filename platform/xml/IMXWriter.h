#pragma once
// The SAX writer: receives SAX events (as content, lexical, declaration, DTD
// and error handler) and writes XML text, plain or indented, to a stream or
// into a text kept for get_output.
//
// Defaults: encoding "UTF-16" (with a byte-order mark on a stream), the XML
// declaration written, standalone not written, no indentation. UTF-8 output
// never gets a byte-order mark. With indent on, every element that holds no
// text starts on its own line, indented by one tab per level, lines end in
// CR LF and the output ends with CR LF; text content is written as it is.
#include <string>
#include <vector>

#include "ISAXContentHandler.h"
#include "ISAXDTDHandler.h"
#include "ISAXDeclHandler.h"
#include "ISAXErrorHandler.h"
#include "ISAXLexicalHandler.h"
#include "XmlDomTypes.h"
#include "XmlObject.h"

class XmlStream;

class PLATXML_API IMXWriter : public XmlObject,
                              public ISAXContentHandler,
                              public ISAXLexicalHandler,
                              public ISAXDeclHandler,
                              public ISAXDTDHandler,
                              public ISAXErrorHandler {
 public:
  IMXWriter();

  // Null keeps the output as text for get_output. The stream is not owned.
  HRESULT put_output(XmlStream* stream);
  HRESULT get_output(std::u16string& text);
  // "UTF-8" or "UTF-16"; other encodings: E_INVALIDARG.
  HRESULT put_encoding(const std::u16string& encoding);
  HRESULT get_encoding(std::u16string& encoding);
  HRESULT put_byteOrderMark(VARIANT_BOOL value);
  HRESULT get_byteOrderMark(VARIANT_BOOL& value);
  HRESULT put_indent(VARIANT_BOOL value);
  HRESULT get_indent(VARIANT_BOOL& value);
  HRESULT put_standalone(VARIANT_BOOL value);
  HRESULT get_standalone(VARIANT_BOOL& value);
  HRESULT put_omitXMLDeclaration(VARIANT_BOOL value);
  HRESULT get_omitXMLDeclaration(VARIANT_BOOL& value);
  HRESULT put_version(const std::u16string& version);
  HRESULT get_version(std::u16string& version);
  HRESULT flush();

  // IUnknown: the writer's own count; answers IID_IUnknown and IID_ISAXContentHandler.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return XmlObject::AddRef(); }
  ULONG Release() override { return XmlObject::Release(); }

  // ISAXContentHandler
  HRESULT putDocumentLocator(ISAXLocator* pLocator) override;
  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startPrefixMapping(const WCHAR* pwchPrefix, int cchPrefix, const WCHAR* pwchUri,
                             int cchUri) override;
  HRESULT endPrefixMapping(const WCHAR* pwchPrefix, int cchPrefix) override;
  HRESULT startElement(const WCHAR* pwchNamespaceUri, int cchNamespaceUri, const WCHAR* pwchLocalName,
                       int cchLocalName, const WCHAR* pwchQName, int cchQName,
                       ISAXAttributes* pAttributes) override;
  HRESULT endElement(const WCHAR* pwchNamespaceUri, int cchNamespaceUri, const WCHAR* pwchLocalName,
                     int cchLocalName, const WCHAR* pwchQName, int cchQName) override;
  HRESULT characters(const WCHAR* pwchChars, int cchChars) override;
  HRESULT ignorableWhitespace(const WCHAR* pwchChars, int cchChars) override;
  HRESULT processingInstruction(const WCHAR* pwchTarget, int cchTarget, const WCHAR* pwchData,
                                int cchData) override;
  HRESULT skippedEntity(const WCHAR* pwchName, int cchName) override;

  // ISAXLexicalHandler
  HRESULT startDTD(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId, int cchPublicId,
                   const WCHAR* pwchSystemId, int cchSystemId) override;
  HRESULT endDTD() override;
  HRESULT startEntity(const WCHAR* pwchName, int cchName) override;
  HRESULT endEntity(const WCHAR* pwchName, int cchName) override;
  HRESULT startCDATA() override;
  HRESULT endCDATA() override;
  HRESULT comment(const WCHAR* pwchChars, int cchChars) override;

  // ISAXDeclHandler
  HRESULT elementDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchModel, int cchModel) override;
  HRESULT attributeDecl(const WCHAR* pwchElementName, int cchElementName, const WCHAR* pwchAttributeName,
                        int cchAttributeName, const WCHAR* pwchType, int cchType,
                        const WCHAR* pwchValueDefault, int cchValueDefault, const WCHAR* pwchValue,
                        int cchValue) override;
  HRESULT internalEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchValue,
                             int cchValue) override;
  HRESULT externalEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId, int cchPublicId,
                             const WCHAR* pwchSystemId, int cchSystemId) override;

  // ISAXDTDHandler
  HRESULT notationDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId, int cchPublicId,
                       const WCHAR* pwchSystemId, int cchSystemId) override;
  HRESULT unparsedEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId, int cchPublicId,
                             const WCHAR* pwchSystemId, int cchSystemId, const WCHAR* pwchNotationName,
                             int cchNotationName) override;

  // ISAXErrorHandler: the writer notes nothing and lets the parse decide.
  HRESULT error(ISAXLocator* pLocator, const WCHAR* pwchErrorMessage, HRESULT hrErrorCode) override;
  HRESULT fatalError(ISAXLocator* pLocator, const WCHAR* pwchErrorMessage, HRESULT hrErrorCode) override;
  HRESULT ignorableWarning(ISAXLocator* pLocator, const WCHAR* pwchErrorMessage,
                           HRESULT hrErrorCode) override;

 protected:
  ~IMXWriter() override;

 private:
  struct Open {
    size_t nameAt = 0;  // its qualified name in m_names
    size_t nameLength = 0;
    bool hasText = false;
    bool hasChildren = false;
  };
  void CloseStartTag();
  void BeginChildMarkup();  // line break and indentation before a child or top-level node
  void Write(const std::u16string& s) { m_pending += s; }
  void Write(const char16_t* s) { m_pending += s; }
  void Write(const WCHAR* p, int n) {
    if (p != nullptr && n > 0) m_pending.append(p, static_cast<size_t>(n));
  }
  void WriteEscaped(const WCHAR* p, int n, bool attribute);
  HRESULT FlushPending();
  bool Utf16() const;

  XmlStream* m_stream = nullptr;
  std::u16string m_encoding = u"UTF-16";
  std::u16string m_version = u"1.0";
  bool m_bom = true;
  bool m_indent = false;
  bool m_standalone = false;
  bool m_omitDeclaration = false;

  std::u16string m_pending;
  std::u16string m_kept;
  bool m_bomWritten = false;
  bool m_startTagOpen = false;
  bool m_inCdata = false;
  bool m_inDtd = false;
  bool m_dtdSubset = false;
  bool m_topLevelWritten = false;
  std::vector<Open> m_open;
  std::u16string m_names;  // the open elements' names, one after the other
  std::string m_bytes;     // the encoded output of a flush
  std::vector<std::pair<std::u16string, std::u16string>> m_pendingDecls;
};

// The stand-in of creating the platform's SAX writer class.
PLATXML_API HRESULT CreateMXXMLWriter(XmlRef<IMXWriter>& writer);
