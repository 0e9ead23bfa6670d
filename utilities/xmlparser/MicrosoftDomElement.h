#pragma once
// XmlDomElement over an element of the platform's XML DOM (one counted
// reference, or none for an empty element).
#include "XmlDomElement.h"
#include "XmlObject.h"

class IXMLDOMElement;

// Made for every node handed out, so kept in the XML layer's block cache.
class MicrosoftDomElement : public XmlDomElement, public XmlBlockCache {
 public:
  MicrosoftDomElement();
  explicit MicrosoftDomElement(const XmlRef<IXMLDOMElement>& kroElement);
  // Takes the reference over (no count change).
  explicit MicrosoftDomElement(XmlRef<IXMLDOMElement>&& roElement);
  ~MicrosoftDomElement() override;

  bool isValid() override;
  std::unique_ptr<XmlDomNode> getNode() override;
  void setAttribute(const CXString& krcsName, const CXString& krcsValue) override;
  // The text must be a MicrosoftDomText; another class is reported and
  // nothing happens.
  void appendChild(XmlDomText& roText) override;
  // The element must be a MicrosoftDomElement; another class is reported
  // and gives an empty element.
  std::unique_ptr<XmlDomElement> appendChild(XmlDomElement& roElement) override;

 private:
  IXMLDOMElement* Element() const;  // raises E_POINTER when empty

  XmlRef<IXMLDOMElement> m_pElement;
};
