#pragma once
// XmlDomText over a text node of the platform's XML DOM.
#include "XmlDomText.h"
#include "XmlObject.h"

class IXMLDOMText;

// Made for every node handed out, so kept in the XML layer's block cache.
class MicrosoftDomText : public XmlDomText, public XmlBlockCache {
 public:
  MicrosoftDomText();
  explicit MicrosoftDomText(const XmlRef<IXMLDOMText>& kroText);
  // Takes the reference over (no count change).
  explicit MicrosoftDomText(XmlRef<IXMLDOMText>&& roText);
  ~MicrosoftDomText() override;

  // For the element that attaches it; null for an empty text node.
  IXMLDOMText* GetPlatformText() const;

 private:
  XmlRef<IXMLDOMText> m_pText;
};
