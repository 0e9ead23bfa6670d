#pragma once
// An element of a DOM document. An empty element stands for no element; on
// it only isValid and getNode are safe (getNode gives an empty node).
#include <memory>

#include "ToolbaseExport.h"

class CXString;
class XmlDomNode;
class XmlDomText;

class TOOLBASE_API XmlDomElement {
 public:
  XmlDomElement();
  virtual ~XmlDomElement();

  virtual bool isValid() = 0;
  // The same element seen as a node.
  virtual std::unique_ptr<XmlDomNode> getNode() = 0;
  // Creates or replaces the attribute; the value is stored as text.
  virtual void setAttribute(const CXString& krcsName, const CXString& krcsValue) = 0;
  // Appends the text node as the last child.
  virtual void appendChild(XmlDomText& roText) = 0;
  // Appends the element as the last child (moving it if it was attached
  // elsewhere); the appended child.
  virtual std::unique_ptr<XmlDomElement> appendChild(XmlDomElement& roElement) = 0;

  XmlDomElement(const XmlDomElement&) = delete;
  XmlDomElement& operator=(const XmlDomElement&) = delete;
};
