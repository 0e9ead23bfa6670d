/*
 * Presents an element's namespace declarations and its ordinary attributes as one map, worked out
 * from the libxml2 tree on each call so that changes to the element show at once. Lookups go
 * through the declarations first and then the properties, and wrap what they find in a node
 * object; writes and removals are handed to the shared attribute helpers with the element's owner
 * and document state. The one value kept between calls is the cursor, an index that nextNode moves
 * on and reset returns to zero.
 */
#include "IXMLDOMNamedNodeMap.h"

#include "IXMLDOMAttribute.h"
#include "IXMLDOMDocument.h"
#include "XmlAttributes.h"
#include "XmlDocState.h"
#include "XmlText.h"
#include "XmlTreeOps.h"

using namespace platxml;

IXMLDOMNamedNodeMap::IXMLDOMNamedNodeMap(IXMLDOMNode* element) : m_element(element) {}
IXMLDOMNamedNodeMap::~IXMLDOMNamedNodeMap() = default;

HRESULT IXMLDOMNamedNodeMap::getNamedItem(std::u16string_view name, XmlRef<IXMLDOMNode>& item) {
  item.reset();
  xmlNodePtr e = m_element->RawNode();
  const std::string q = Utf16ToUtf8(name);
  // libxml2 keeps declarations apart from properties, so a name such as "xmlns:p" would not turn
  // up in the attribute search below.
  if (xmlNsPtr d = FindDecl(e, q)) {
    item = XmlRef<IXMLDOMNode>(WrapNsDecl(m_element->Owner(), m_element->State(), e, d));
    return S_OK;
  }
  xmlAttrPtr a = FindAttr(e, q);
  if (a == nullptr) return S_FALSE;
  item = WrapNode(m_element->Owner(), m_element->State(), reinterpret_cast<xmlNodePtr>(a));
  return S_OK;
}

HRESULT IXMLDOMNamedNodeMap::setNamedItem(IXMLDOMNode* attribute, XmlRef<IXMLDOMNode>* replaced) {
  return SetAttrNode(m_element->Owner(), m_element->State(), m_element->RawNode(), attribute, replaced);
}

HRESULT IXMLDOMNamedNodeMap::removeNamedItem(const std::u16string& name, XmlRef<IXMLDOMNode>* removed) {
  return RemoveAttr(m_element->Owner(), m_element->State(), m_element->RawNode(), Utf16ToUtf8(name), removed);
}

HRESULT IXMLDOMNamedNodeMap::get_length(LONG& length) {
  xmlNodePtr e = m_element->RawNode();
  length = DeclCount(e) + AttrCount(e);
  return S_OK;
}

HRESULT IXMLDOMNamedNodeMap::get_item(LONG index, XmlRef<IXMLDOMNode>& item) {
  item = AttrItem(m_element->Owner(), m_element->State(), m_element->RawNode(), index);
  return item ? S_OK : S_FALSE;
}

HRESULT IXMLDOMNamedNodeMap::getQualifiedItem(const std::u16string& baseName,
                                              const std::u16string& namespaceURI, XmlRef<IXMLDOMNode>& item) {
  item.reset();
  xmlNodePtr e = m_element->RawNode();
  const std::string local = Utf16ToUtf8(baseName);
  const std::string uri = Utf16ToUtf8(namespaceURI);
  // Declarations are rebuilt into their qualified names here: base name "p" looks for "xmlns:p",
  // while "xmlns" stays as it is and finds the default declaration.
  if (uri == "http://www.w3.org/2000/xmlns/") {
    xmlNsPtr d = FindDecl(e, local == "xmlns" ? "xmlns" : "xmlns:" + local);
    if (d == nullptr) return S_FALSE;
    item = XmlRef<IXMLDOMNode>(WrapNsDecl(m_element->Owner(), m_element->State(), e, d));
    return S_OK;
  }
  for (xmlAttrPtr a = e->properties; a; a = a->next) {
    if (local != reinterpret_cast<const char*>(a->name)) continue;
    // An empty URI matches just attributes without a name space. Prefixes are not compared, so the
    // URI and local name decide.
    const bool match =
        uri.empty() ? a->ns == nullptr : (a->ns && uri == reinterpret_cast<const char*>(a->ns->href));
    if (match) {
      item = WrapNode(m_element->Owner(), m_element->State(), reinterpret_cast<xmlNodePtr>(a));
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT IXMLDOMNamedNodeMap::nextNode(XmlRef<IXMLDOMNode>& item) {
  const HRESULT hr = get_item(m_cursor, item);
  // The cursor stays put at the end, so repeated calls keep answering S_FALSE until an attribute
  // is added or reset is called.
  if (hr == S_OK) ++m_cursor;
  return hr;
}

HRESULT IXMLDOMNamedNodeMap::reset() {
  m_cursor = 0;
  return S_OK;
}
