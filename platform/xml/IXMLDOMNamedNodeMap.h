#pragma once
// The attributes of one element, live. Namespace declarations come first, in
// the order they were declared, then the other attributes in theirs.
#include "IXMLDOMNode.h"

class PLATXML_API IXMLDOMNamedNodeMap : public XmlObject {
 public:
  explicit IXMLDOMNamedNodeMap(IXMLDOMNode* element);

  // By qualified name; absent: S_FALSE and an empty reference.
  HRESULT getNamedItem(std::u16string_view name, XmlRef<IXMLDOMNode>& item);
  HRESULT setNamedItem(IXMLDOMNode* attribute, XmlRef<IXMLDOMNode>* replaced = nullptr);
  HRESULT removeNamedItem(const std::u16string& name, XmlRef<IXMLDOMNode>* removed = nullptr);
  HRESULT get_length(LONG& length);
  HRESULT get_item(LONG index, XmlRef<IXMLDOMNode>& item);
  HRESULT getQualifiedItem(const std::u16string& baseName, const std::u16string& namespaceURI,
                           XmlRef<IXMLDOMNode>& item);
  HRESULT nextNode(XmlRef<IXMLDOMNode>& item);
  HRESULT reset();

 protected:
  ~IXMLDOMNamedNodeMap() override;

 private:
  XmlRef<IXMLDOMNode> m_element;
  LONG m_cursor = 0;
};
