#pragma once
// The SAX2 reader: parses a document (bytes, a stream, a local file, or a
// DOM document that it walks) and hands its events to the handlers set.
// Handlers are not owned: they must outlive the parse.
//
// Features: "http://xml.org/sax/features/namespaces" (always on),
// "http://xml.org/sax/features/namespace-prefixes" (off: declarations are not
// attributes), "prohibit-dtd" (off: a DTD's internal subset is read; external
// ones never are). References to entities declared in the DTD are reported
// through skippedEntity (the reader does not expand them).
#include <string>

#include "XmlDomTypes.h"
#include "XmlObject.h"

class ISAXContentHandler;
class ISAXErrorHandler;
class ISAXDTDHandler;
class ISAXLexicalHandler;
class ISAXDeclHandler;
class IXMLDOMNode;
class XmlStream;

class PLATXML_API ISAXXMLReader : public XmlObject {
 public:
  ISAXXMLReader();

  HRESULT putContentHandler(ISAXContentHandler* handler);
  HRESULT getContentHandler(ISAXContentHandler** handler);
  HRESULT putErrorHandler(ISAXErrorHandler* handler);
  HRESULT getErrorHandler(ISAXErrorHandler** handler);
  HRESULT putDTDHandler(ISAXDTDHandler* handler);
  HRESULT getDTDHandler(ISAXDTDHandler** handler);
  // "http://xml.org/sax/properties/lexical-handler" and
  // "http://xml.org/sax/properties/declaration-handler"; other names: E_INVALIDARG.
  HRESULT putProperty(const std::u16string& name, ISAXLexicalHandler* handler);
  HRESULT putProperty(const std::u16string& name, ISAXDeclHandler* handler);
  HRESULT putFeature(const std::u16string& name, VARIANT_BOOL value);
  HRESULT getFeature(const std::u16string& name, VARIANT_BOOL& value);

  // S_OK when the whole document was read; a parse error's code
  // (XML_E_PARSE_BASE | ...) after fatalError; a handler's failing result.
  HRESULT parse(const void* data, size_t size);
  HRESULT parse(XmlStream* stream);
  // Walks a DOM document (or the subtree of a node) as if it were parsed.
  HRESULT parse(IXMLDOMNode* document);
  HRESULT parseURL(const std::u16string& path);

  // For the reader's own parse sessions.
  ISAXContentHandler* ContentHandler() const { return m_content; }
  ISAXErrorHandler* ErrorHandler() const { return m_error; }
  ISAXDTDHandler* DtdHandler() const { return m_dtd; }
  ISAXLexicalHandler* LexicalHandler() const { return m_lexical; }
  ISAXDeclHandler* DeclHandler() const { return m_decl; }
  bool NamespacePrefixes() const { return m_namespacePrefixes; }
  bool ProhibitDtd() const { return m_prohibitDtd; }

 protected:
  ~ISAXXMLReader() override;

 private:
  ISAXContentHandler* m_content = nullptr;
  ISAXErrorHandler* m_error = nullptr;
  ISAXDTDHandler* m_dtd = nullptr;
  ISAXLexicalHandler* m_lexical = nullptr;
  ISAXDeclHandler* m_decl = nullptr;
  bool m_namespacePrefixes = false;
  bool m_prohibitDtd = false;
};

// The stand-in of creating the platform's SAX reader class.
PLATXML_API HRESULT CreateSAXXMLReader(XmlRef<ISAXXMLReader>& reader);
