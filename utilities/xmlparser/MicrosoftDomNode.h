#pragma once
// XmlDomNode over a node of the platform's XML DOM. Holds one counted
// reference to the platform node, or none (an empty node). Failures of the
// platform raise _com_error with its result; an empty node raises E_POINTER.
#include "XmlDomNode.h"
#include "XmlObject.h"

class IXMLDOMNode;

// Made for every node handed out, so kept in the XML layer's block cache.
class MicrosoftDomNode : public XmlDomNode, public XmlBlockCache {
 public:
  MicrosoftDomNode();
  explicit MicrosoftDomNode(const XmlRef<IXMLDOMNode>& kroNode);
  // Takes the reference over (no count change).
  explicit MicrosoftDomNode(XmlRef<IXMLDOMNode>&& roNode);
  ~MicrosoftDomNode() override;

  LONG getNumChildNodes() override;
  bool hasChildNodes() override;
  CXString getNodeName() override;
  CXString getNodeValue() override;
  void setNodeValue(const CXString& krcsValue) override;
  std::unique_ptr<XmlDomNode> getFirstChild() override;
  std::unique_ptr<XmlDomNode> getNextSibling() override;
  bool moveToNextSibling() override;
  std::unique_ptr<XmlDomNamedNodeMap> getAttributes() override;
  // An element asks the platform for the attribute itself.
  std::unique_ptr<XmlDomNode> getNamedAttribute(const CXString& krcsName) override;
  bool isElementNode() override;
  bool isValid() override;
  CXString getReservedText() override;
  bool isTextNode() override;
  // The child must be a MicrosoftDomNode; another class is reported as a
  // failed check and gives an empty node, the document unchanged.
  std::unique_ptr<XmlDomNode> appendChild(XmlDomNode& roChild) override;
  std::unique_ptr<XmlDomNode> removeChild(XmlDomNode& roChild) override;
  std::unique_ptr<XmlDomNode> cloneNode(bool fDeep) override;
  std::unique_ptr<XmlDomNode> createEmptyNode() override;

 protected:
  // The platform's search by tag name, for an element.
  std::unique_ptr<XmlDomNode> findFirstNamedDescendantElement(const CXString& krcsName) override;

 private:
  IXMLDOMNode* Node() const;  // raises E_POINTER when empty

  XmlRef<IXMLDOMNode> m_pNode;
};
