#pragma once
// XmlDomDocument over the platform's DOM document (one counted reference to
// its IXMLDOMDocument2, or none). The parser holds one by value and hands
// out further wrappers of the same platform document.
#include "XmlDomDocument.h"
#include "XmlObject.h"

class IXMLDOMDocument2;
class IXMLDOMParseError;

class MicrosoftDomDocument : public XmlDomDocument {
 public:
  MicrosoftDomDocument();
  explicit MicrosoftDomDocument(const XmlRef<IXMLDOMDocument2>& kroDocument);
  // Takes the reference over (no count change).
  explicit MicrosoftDomDocument(XmlRef<IXMLDOMDocument2>&& roDocument);
  ~MicrosoftDomDocument() override;

  std::unique_ptr<XmlDomElement> getDocumentElement() override;
  std::unique_ptr<XmlDomElement> createElement(const CXString& krcsName) override;
  std::unique_ptr<XmlDomText> createTextNode(const CXString& krcsText) override;

  // The error of the document's last load.
  XmlRef<IXMLDOMParseError> getParseError();
  // "No MSXML Parse Error reported (error code = 0)" for code 0, else the
  // file, position, source line, code and reason; raises _com_error
  // (E_POINTER for no error object).
  static CXString formatParseErrorDisplayString(IXMLDOMParseError* pParseError);

  // The platform document, or null; for the parser.
  const XmlRef<IXMLDOMDocument2>& GetPlatformDocument() const;

 private:
  IXMLDOMDocument2* Document() const;  // raises E_POINTER when empty

  XmlRef<IXMLDOMDocument2> m_pDocument;
};
