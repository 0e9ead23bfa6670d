#pragma once
// A DOM document as the system's code sees it. Every operation that hands
// out a document object makes a new one that the caller owns; none is ever
// null (absence is an empty object, see XmlDomNode.h).
#include <memory>

#include "ToolbaseExport.h"

class CXString;
class XmlDomElement;
class XmlDomText;

class TOOLBASE_API XmlDomDocument {
 public:
  XmlDomDocument();
  virtual ~XmlDomDocument();

  // The root element; empty when the document has none.
  virtual std::unique_ptr<XmlDomElement> getDocumentElement() = 0;
  // A new element of the document, not yet attached anywhere.
  virtual std::unique_ptr<XmlDomElement> createElement(const CXString& krcsName) = 0;
  // A new text node of the document, not yet attached anywhere.
  virtual std::unique_ptr<XmlDomText> createTextNode(const CXString& krcsText) = 0;

 protected:
  // Documents are handed out, not copied.
  XmlDomDocument(const XmlDomDocument& other);
  XmlDomDocument& operator=(const XmlDomDocument&) = delete;
};
