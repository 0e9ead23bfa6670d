/*
 * Works on one element of a libxml2 tree: reads, sets and removes its attributes, collects the
 * elements below it and merges neighbouring text nodes. Apart from get_tagName, the methods first
 * fetch the raw node and return E_POINTER when it is null. UTF-16 names become UTF-8 before they
 * are matched against the tree. Attribute changes go through shared helpers that take the document
 * state, whose scratch strings are reused from call to call.
 */
#include "IXMLDOMElement.h"

#include <cstring>
#include <vector>

#include "IXMLDOMAttribute.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMNodeList.h"
#include "XmlAttributes.h"
#include "XmlDocState.h"
#include "XmlText.h"
#include "XmlTreeOps.h"

using namespace platxml;

IXMLDOMElement::~IXMLDOMElement() = default;

HRESULT IXMLDOMElement::get_tagName(std::u16string& name) { return get_nodeName(name); }

// An absent attribute gives S_FALSE and leaves value disengaged, while an attribute with empty
// text gives S_OK and an engaged empty string, so callers can tell the two apart.
HRESULT IXMLDOMElement::getAttribute(const std::u16string& name, std::optional<std::u16string>& value) {
  value.reset();
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  // An element without attributes has none but declarations (xmlns names).
  if (e->properties == nullptr && name.compare(0, 5, u"xmlns") != 0) return S_FALSE;
  const std::string q = Utf16ToUtf8(name);
  // libxml2 keeps name space declarations in a list of their own, apart from properties, so they
  // need this separate lookup.
  if (xmlNsPtr d = FindDecl(e, q)) {
    value = Utf8ToUtf16(d->href);
    return S_OK;
  }
  xmlAttrPtr a = FindAttr(e, q);
  if (a == nullptr) return S_FALSE;
  // A value of one text part (nearly all) is read in place, without a copy.
  const xmlNode* only = a->children;
  if (only != nullptr && only->next == nullptr && only->type == XML_TEXT_NODE) {
    const char* kpsz = only->content != nullptr ? reinterpret_cast<const char*>(only->content) : "";
    value = Utf8ToUtf16(kpsz, std::strlen(kpsz));
    return S_OK;
  }
  // Reached when the value has no child, or has several, such as text mixed with entity
  // references; the parts must then be put together.
  const std::string v = TextOf(State()->Doc(), reinterpret_cast<xmlNodePtr>(a));
  value = Utf8ToUtf16(v.data(), v.size());
  return S_OK;
}

HRESULT IXMLDOMElement::setAttribute(std::u16string_view name, std::u16string_view value) {
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  // Through the document's scratch strings: the tree takes its own copy.
  XmlDocState* state = State();
  // Name and value need separate buffers because SetAttr reads both at once. Each still holds text
  // from an earlier call, hence the clearing before anything is appended.
  std::string& utf8Name = state->NameScratch();
  std::string& utf8Value = state->TextScratch();
  utf8Name.clear();
  utf8Value.clear();
  AppendUtf16AsUtf8(utf8Name, name);
  AppendUtf16AsUtf8(utf8Value, value);
  return SetAttr(state, e, utf8Name, utf8Value);
}

HRESULT IXMLDOMElement::removeAttribute(const std::u16string& name) {
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  return RemoveAttr(Owner(), State(), e, Utf16ToUtf8(name), nullptr);
}

HRESULT IXMLDOMElement::getAttributeNode(std::u16string_view name, XmlRef<IXMLDOMAttribute>& attribute) {
  attribute.reset();
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  if (e->properties == nullptr && name.substr(0, 5) != u"xmlns") return S_FALSE;
  const std::string q = Utf16ToUtf8(name);
  if (xmlNsPtr d = FindDecl(e, q)) {
    // A libxml2 declaration has no link back to its element, so the wrapper is given both.
    attribute = WrapNsDecl(Owner(), State(), e, d);
    return S_OK;
  }
  xmlAttrPtr a = FindAttr(e, q);
  if (a == nullptr) return S_FALSE;
  attribute = XmlRef<IXMLDOMAttribute>::Attach(new IXMLDOMAttribute(Owner(), State(), reinterpret_cast<xmlNodePtr>(a)));
  return S_OK;
}

HRESULT IXMLDOMElement::setAttributeNode(IXMLDOMAttribute* attribute, XmlRef<IXMLDOMAttribute>* replaced) {
  if (replaced) replaced->reset();
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  XmlRef<IXMLDOMNode> old;
  const HRESULT hr = SetAttrNode(Owner(), State(), e, attribute, &old);
  // Stays empty on success when no attribute was replaced.
  if (SUCCEEDED(hr) && old && replaced) old->QueryInterface(*replaced);
  return hr;
}

HRESULT IXMLDOMElement::setAttributeWithNamespace(std::u16string_view name, std::u16string_view namespaceURI,
                                                  std::u16string_view value) {
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  XmlDocState* state = State();
  bool validQName = false;
  const std::string& q = state->QNameUtf8(name, validQName);
  if (!validQName) return XML_E_BAD_NAME;
  std::string prefix;
  const char* local = SplitQNamePrefix(q, prefix);
  xmlAttrPtr a = NewDetachedAttr(state, q, prefix, local, state->UriUtf8(namespaceURI));
  if (a == nullptr) return E_OUTOFMEMORY;
  // In the document's keeping while detached, as a created one is.
  state->AddOrphan(reinterpret_cast<xmlNodePtr>(a));
  std::string& v = state->TextScratch();
  v.clear();
  AppendUtf16AsUtf8(v, value);
  SetAttributeValue(state->Doc(), a, v);
  return LinkAttrNode(Owner(), state, e, a, nullptr);
}

HRESULT IXMLDOMElement::removeAttributeNode(IXMLDOMAttribute* attribute, XmlRef<IXMLDOMAttribute>* removed) {
  if (removed) removed->reset();
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  if (attribute == nullptr || attribute->RawNode() == nullptr) return E_INVALIDARG;
  if (attribute->State() != State()) return XML_E_NOT_CHILD;
  std::u16string name;
  if (attribute->RawNsDecl() != nullptr) {
    // For a declaration, RawNode is compared as the element that carries it; an ordinary attribute
    // is compared through its parent.
    if (attribute->RawNode() != e) return XML_E_NOT_CHILD;
  } else if (attribute->RawNode()->parent != e) {
    return XML_E_NOT_CHILD;
  }
  attribute->get_nodeName(name);
  XmlRef<IXMLDOMNode> old;
  // Removal goes by qualified name, so the checks above must come first: otherwise another
  // element's attribute could remove a namesake here.
  const HRESULT hr = RemoveAttr(Owner(), State(), e, Utf16ToUtf8(name), &old);
  if (hr == S_OK && removed) old->QueryInterface(*removed);
  return hr;
}

HRESULT IXMLDOMElement::getElementsByTagName(std::u16string_view name, XmlRef<IXMLDOMNodeList>& elements) {
  elements.reset();
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  const std::string q = Utf16ToUtf8(name);
  const bool all = q == "*";
  std::vector<XmlRef<IXMLDOMNode>> found;
  std::vector<xmlNodePtr> stack;
  // Children are pushed last to first so that the first is popped first, giving document order.
  // With children a and b, and c inside a, the result is a, c, b. The element itself is not
  // included.
  for (xmlNodePtr c = e->last; c; c = c->prev)
    if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    if (all || QualifiedNameIs(n, q)) found.push_back(WrapNode(Owner(), State(), n));
    for (xmlNodePtr c = n->last; c; c = c->prev)
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
  }
  elements = XmlRef<IXMLDOMNodeList>::Attach(new IXMLDOMNodeList(std::move(found)));
  return S_OK;
}

HRESULT IXMLDOMElement::normalize() {
  xmlNodePtr e = RawNode();
  if (e == nullptr) return E_POINTER;
  // An explicit stack keeps deep trees from using up the call stack.
  std::vector<xmlNodePtr> stack{e};
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    xmlNodePtr c = n->children;
    while (c) {
      // CDATA sections have another node type, so they stay separate and also keep the texts on
      // either side apart.
      if (c->type == XML_TEXT_NODE && c->next && c->next->type == XML_TEXT_NODE) {
        xmlNodePtr next = c->next;
        xmlNodeAddContent(c, next->content);
        DetachNode(State(), next);
        // Stays on the same node, so a whole run gathers in its first one: "a", "b", "c" becomes
        // "ab", then "abc".
        continue;
      }
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
      c = c->next;
    }
  }
  return S_OK;
}
