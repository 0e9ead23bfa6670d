#pragma once
// A text node that was created and is to be attached (XmlDomElement::
// appendChild); once attached its text is read and written as a node.
#include "ToolbaseExport.h"

class TOOLBASE_API XmlDomText {
 public:
  XmlDomText();
  virtual ~XmlDomText();

  XmlDomText(const XmlDomText&) = delete;
  XmlDomText& operator=(const XmlDomText&) = delete;
};
