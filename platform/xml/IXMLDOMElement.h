#pragma once
// An element node. Namespace declarations ("xmlns", "xmlns:p") are
// attributes here as on the platform: they can be read, set and removed by
// name, and setting one declares the name space on the element.
#include "IXMLDOMNode.h"

class IXMLDOMAttribute;

class PLATXML_API IXMLDOMElement : public IXMLDOMNode {
 public:
  using IXMLDOMNode::IXMLDOMNode;

  HRESULT get_tagName(std::u16string& name);
  // Absent: S_FALSE and an empty optional.
  HRESULT getAttribute(const std::u16string& name, std::optional<std::u16string>& value);
  HRESULT setAttribute(std::u16string_view name, std::u16string_view value);
  HRESULT removeAttribute(const std::u16string& name);  // S_FALSE when absent
  HRESULT getAttributeNode(std::u16string_view name, XmlRef<IXMLDOMAttribute>& attribute);
  // Attaches a detached attribute (created by the document); one of the same
  // name is replaced and handed back in `replaced`.
  HRESULT setAttributeNode(IXMLDOMAttribute* attribute, XmlRef<IXMLDOMAttribute>* replaced = nullptr);
  // What the document's createNode(NODE_ATTRIBUTE, name, namespaceURI),
  // put_value and setAttributeNode make of it, without a node object for the
  // new attribute (builders set many).
  HRESULT setAttributeWithNamespace(std::u16string_view name, std::u16string_view namespaceURI,
                                    std::u16string_view value);
  HRESULT removeAttributeNode(IXMLDOMAttribute* attribute, XmlRef<IXMLDOMAttribute>* removed = nullptr);
  // Descendant elements of that qualified name ("*": all), in document order.
  HRESULT getElementsByTagName(std::u16string_view name, XmlRef<IXMLDOMNodeList>& elements);
  // Joins adjacent text nodes below the element.
  HRESULT normalize();

 protected:
  ~IXMLDOMElement() override;
};
