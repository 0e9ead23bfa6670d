#pragma once
// A node of a DOM document, as the platform's XML DOM hands it out. Every
// node object is counted (XmlObject) and keeps its document alive; two
// objects may stand for the same node. Nodes that were created and not yet
// attached, or that were removed, stay owned by their document until it goes.
//
// Results follow the platform: S_OK; S_FALSE with an empty out-reference when
// there is nothing (no first child, no parent, no match); a failure code
// (E_INVALIDARG, E_POINTER, XML_E_*) when the call is refused. Text is UTF-16.
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "XmlDomTypes.h"
#include "XmlObject.h"

struct _xmlNode;
struct _xmlNs;
class XmlDocState;
class IXMLDOMDocument;
class IXMLDOMElement;
class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;

class PLATXML_API IXMLDOMNode : public XmlObject {
 public:
  // Made by the library for a node of `state`, handed out under `owner`.
  IXMLDOMNode(IXMLDOMDocument* owner, XmlDocState* state, _xmlNode* node, _xmlNs* nsDecl = nullptr);

  // Names: "#text", "#comment", "#cdata-section", "#document",
  // "#document-fragment", a processing instruction's target, the qualified
  // name of elements and attributes ("xmlns:p" for a declaration).
  HRESULT get_nodeName(std::u16string& name);
  // No value (elements, documents, ...) is an empty optional: S_FALSE.
  HRESULT get_nodeValue(std::optional<std::u16string>& value);
  HRESULT put_nodeValue(std::u16string_view value);
  HRESULT get_nodeType(DOMNodeType& type);
  HRESULT get_baseName(std::u16string& localName);
  HRESULT get_prefix(std::u16string& prefix);
  HRESULT get_namespaceURI(std::u16string& uri);
  HRESULT get_text(std::u16string& text);
  HRESULT put_text(std::u16string_view text);
  // Nodes carry no data types here, so the typed value is the text.
  HRESULT get_nodeTypedValue(std::u16string& value);
  HRESULT put_nodeTypedValue(const std::u16string& value);
  // The node's mark-up; for a document the whole document, top-level nodes
  // separated and ended by CR LF.
  HRESULT get_xml(std::u16string& xml);
  HRESULT get_specified(VARIANT_BOOL& specified);

  HRESULT get_parentNode(XmlRef<IXMLDOMNode>& parent);
  HRESULT get_firstChild(XmlRef<IXMLDOMNode>& child);
  HRESULT get_lastChild(XmlRef<IXMLDOMNode>& child);
  HRESULT get_previousSibling(XmlRef<IXMLDOMNode>& sibling);
  HRESULT get_nextSibling(XmlRef<IXMLDOMNode>& sibling);
  HRESULT get_childNodes(XmlRef<IXMLDOMNodeList>& children);  // live
  // Elements only; every other kind answers S_FALSE and an empty reference.
  HRESULT get_attributes(XmlRef<IXMLDOMNamedNodeMap>& attributes);
  HRESULT get_ownerDocument(XmlRef<IXMLDOMDocument>& document);
  HRESULT hasChildNodes(VARIANT_BOOL& has);

  // Editing. A node moves when it was attached elsewhere; a document
  // fragment gives up its children. `refChild` null appends.
  HRESULT insertBefore(IXMLDOMNode* newChild, IXMLDOMNode* refChild, XmlRef<IXMLDOMNode>* inserted = nullptr);
  HRESULT replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, XmlRef<IXMLDOMNode>* replaced = nullptr);
  HRESULT removeChild(IXMLDOMNode* child, XmlRef<IXMLDOMNode>* removed = nullptr);
  HRESULT appendChild(IXMLDOMNode* newChild, XmlRef<IXMLDOMNode>* appended = nullptr);
  // What the document's createNode(NODE_ELEMENT, name, namespaceURI) and
  // appendChild of the new element make of it, in one call (builders append
  // many). Refused, the new element stays detached and none is handed out.
  HRESULT appendNewElement(std::u16string_view name, std::u16string_view namespaceURI,
                           XmlRef<IXMLDOMElement>& element);
  // The named element with one value a builder of Print Schema documents
  // appends again and again, in one call: what appendNewElement(name,
  // namespaceURI), setAttribute("name", nameValue) on it, appendNewElement(
  // valueName, namespaceURI) under it, setAttributeWithNamespace(typeName,
  // typeURI, typeValue) and put_text(text) on that one make, without a node
  // object for the parts. A step that fails takes the named element out again
  // and gives that step's answer. `element`, when given, receives the named
  // element.
  HRESULT appendNamedValueElement(std::u16string_view name, std::u16string_view namespaceURI,
                                  std::u16string_view nameValue, std::u16string_view valueName,
                                  std::u16string_view typeName, std::u16string_view typeURI,
                                  std::u16string_view typeValue, std::u16string_view text,
                                  XmlRef<IXMLDOMElement>* element);
  // A detached copy; an element keeps its attributes either way.
  HRESULT cloneNode(VARIANT_BOOL deep, XmlRef<IXMLDOMNode>& clone);

  // XPath over the node, with the document's "SelectionNamespaces".
  HRESULT selectNodes(const std::u16string& query, XmlRef<IXMLDOMNodeList>& nodes);
  HRESULT selectSingleNode(const std::u16string& query, XmlRef<IXMLDOMNode>& node);

  // The platform's interface query: S_OK when this node is also a T.
  template <class T>
  HRESULT QueryInterface(XmlRef<T>& out) {
    // Mostly asked for what the node is made as: no search of the bases.
    T* p = typeid(*this) == typeid(T) ? static_cast<T*>(this) : dynamic_cast<T*>(this);
    out = XmlRef<T>(p);
    return p ? S_OK : E_NOINTERFACE;
  }

  // True when both objects stand for the same node.
  bool IsSameNode(const IXMLDOMNode* other) const;

  // For the library's own classes.
  virtual _xmlNode* RawNode() const;
  virtual XmlDocState* State() const;
  _xmlNs* RawNsDecl() const { return m_nsDecl; }
  IXMLDOMDocument* Owner() const { return m_owner.get(); }

 protected:
  ~IXMLDOMNode() override;

  XmlRef<IXMLDOMDocument> m_owner;
  XmlRef<XmlDocState> m_state;
  _xmlNode* m_node;
  _xmlNs* m_nsDecl;  // set for a namespace declaration seen as an attribute (m_node is its element)
};
