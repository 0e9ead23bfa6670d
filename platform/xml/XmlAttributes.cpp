/*
 * Serves one element's attributes by qualified name, although libxml2 keeps them in two lists:
 * namespace declarations in nsDef and ordinary attributes in properties. Each call that sets,
 * links or removes an attribute first decides which list is meant, then works on that one. Names
 * in the tree point at declaration structures, so adding or removing a declaration is followed by
 * a rebinding step for the names it affects. Nodes and declarations taken off an element are
 * handed to the XmlDocState, which keeps them alive for the objects wrapped around them.
 */
#include "XmlAttributes.h"

#include <libxml/tree.h>

#include <cstring>
#include <string_view>

#include "IXMLDOMAttribute.h"
#include "IXMLDOMDocument.h"
#include "XmlDocState.h"
#include "XmlTreeOps.h"

namespace platxml {

bool IsDeclName(const std::string& qname, std::string& prefix) {
  if (qname == "xmlns") {
    prefix.clear();
    return true;
  }
  // The length test refuses a bare "xmlns:"; "xmlns:p" has seven characters and yields "p".
  if (qname.size() > 6 && qname.compare(0, 6, "xmlns:") == 0) {
    prefix = qname.substr(6);
    return true;
  }
  return false;
}

xmlNsPtr FindDecl(xmlNodePtr element, const std::string& qname) {
  std::string prefix;
  if (!IsDeclName(qname, prefix)) return nullptr;
  for (xmlNsPtr d = element->nsDef; d; d = d->next) {
    // libxml2 stores the default declaration with a null prefix, not an empty one.
    if (prefix.empty() ? d->prefix == nullptr
                       : (d->prefix && prefix == reinterpret_cast<const char*>(d->prefix)))
      return d;
  }
  return nullptr;
}

// Matches the name as written, prefix included, and not the namespace URI.
xmlAttrPtr FindAttr(xmlNodePtr element, const std::string& qname) {
  for (xmlAttrPtr a = element->properties; a; a = a->next)
    if (QualifiedNameIs(reinterpret_cast<xmlNodePtr>(a), qname)) return a;
  return nullptr;
}

// Together with AttrCount this gives the number of items that AttrItem can reach.
int DeclCount(xmlNodePtr element) {
  int n = 0;
  for (xmlNsPtr d = element->nsDef; d; d = d->next) ++n;
  return n;
}

int AttrCount(xmlNodePtr element) {
  int n = 0;
  for (xmlAttrPtr a = element->properties; a; a = a->next) ++n;
  return n;
}

namespace {

HRESULT SetDecl(XmlDocState* state, xmlNodePtr element, const std::string& prefix, const std::string& href) {
  // The xml prefix is bound without a declaration, so naming its own URI succeeds and leaves the
  // element unchanged.
  if (prefix == "xml")
    return href == reinterpret_cast<const char*>(XML_XML_NAMESPACE) ? S_OK : XML_E_BAD_NAME;
  if (!prefix.empty() && href.empty()) return XML_E_BAD_NAME;  // a prefix cannot be undeclared in XML 1.0
  if (!prefix.empty() && xmlValidateNCName(BAD_CAST prefix.c_str(), 0) != 0) return XML_E_BAD_NAME;
  xmlNsPtr d = FindDecl(element, prefix.empty() ? "xmlns" : "xmlns:" + prefix);
  if (d != nullptr) {
    // The structure is kept and only its URI replaced, so names that point at it move to the new
    // URI without rebinding.
    xmlFree(const_cast<xmlChar*>(d->href));
    d->href = xmlStrdup(BAD_CAST href.c_str());
    d->_private = nullptr;
    return S_OK;
  }
  // Namespace repairs are no-ops until this is noted, so it comes before the declaration exists.
  state->NoteNamespaces();
  d = xmlNewNs(element, BAD_CAST href.c_str(), prefix.empty() ? nullptr : BAD_CAST prefix.c_str());
  if (d == nullptr) return E_OUTOFMEMORY;
  // A new default declaration also takes in the unprefixed elements below
  // that were in no name space.
  if (ShadowsNames(element, d) || prefix.empty()) {
    state->NoteShadowing();
    RebindShadowedNames(element, d);
  }
  return S_OK;
}

// Appends at the end, so the attributes already there keep their index in AttrItem.
void LinkAttr(xmlNodePtr element, xmlAttrPtr a) {
  a->parent = element;
  a->next = nullptr;
  a->prev = nullptr;
  if (element->properties == nullptr) {
    element->properties = a;
    return;
  }
  xmlAttrPtr last = element->properties;
  while (last->next) last = last->next;
  last->next = a;
  a->prev = last;
}

}  // namespace

HRESULT SetAttr(XmlDocState* state, xmlNodePtr element, const std::string& qname, const std::string& value) {
  if (!state->IsValidQName(qname)) return XML_E_BAD_NAME;
  std::string declPrefix;
  if (IsDeclName(qname, declPrefix)) return SetDecl(state, element, declPrefix, value);
  xmlDocPtr doc = state->Doc();
  // An attribute that exists keeps its node and gets a new value, so objects already wrapped
  // around it stay attached.
  xmlAttrPtr a = FindAttr(element, qname);
  if (a == nullptr) {
    // Most names have no prefix: no split for them.
    xmlNsPtr ns = nullptr;
    std::string prefix, local;
    if (qname.find(':') != std::string::npos) {
      SplitQName(qname, prefix, local);
      if (!prefix.empty()) ns = xmlSearchNs(doc, element, BAD_CAST prefix.c_str());
    }
    // With p in scope, "p:a" becomes "a" in p's namespace; with no declaration found, the
    // attribute is literally named "p:a" and has no namespace.
    a = ns ? xmlNewNsProp(element, ns, BAD_CAST local.c_str(), nullptr)
           : xmlNewProp(element, BAD_CAST qname.c_str(), nullptr);
    if (a == nullptr) return E_OUTOFMEMORY;
  }
  SetAttributeValue(doc, a, value);
  return S_OK;
}

HRESULT RemoveAttr(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, const std::string& qname,
                   XmlRef<IXMLDOMNode>* removed) {
  if (removed) removed->reset();
  if (xmlNsPtr d = FindDecl(element, qname)) {
    // Walking the links instead of the nodes lets the first declaration be unlinked like any
    // other.
    for (xmlNsPtr* link = &element->nsDef; *link; link = &(*link)->next) {
      if (*link == d) {
        *link = d->next;
        break;
      }
    }
    // RetireNs clears d->next, so this must follow the unlinking or the rest of the list would be
    // lost. The structure itself lives as long as the document state.
    state->RetireNs(d);
    // Names that used the declaration get one in scope again.
    FixNamespaces(state, element, false);
    if (removed) *removed = XmlRef<IXMLDOMNode>(WrapNsDecl(owner, state, element, d).get());
    return S_OK;
  }
  xmlAttrPtr a = FindAttr(element, qname);
  if (a == nullptr) return S_FALSE;
  DetachNode(state, reinterpret_cast<xmlNodePtr>(a));
  if (removed) *removed = WrapNode(owner, state, reinterpret_cast<xmlNodePtr>(a));
  return S_OK;
}

HRESULT SetAttrNode(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, IXMLDOMNode* attribute,
                    XmlRef<IXMLDOMNode>* replaced) {
  if (replaced) replaced->reset();
  if (attribute == nullptr || attribute->RawNode() == nullptr) return E_INVALIDARG;
  if (attribute->State() != state) return XML_E_WRONG_DOCUMENT;
  xmlNodePtr raw = attribute->RawNode();
  if (attribute->RawNsDecl() != nullptr || raw->type != XML_ATTRIBUTE_NODE) return XML_E_NODE_TYPE;
  auto* a = reinterpret_cast<xmlAttrPtr>(raw);
  // Setting an attribute on the element that already holds it succeeds, with nothing replaced.
  if (a->parent == element) return S_OK;
  if (a->parent != nullptr) return XML_E_HIERARCHY;  // attached to another element
  return LinkAttrNode(owner, state, element, a, replaced);
}

HRESULT LinkAttrNode(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, xmlAttrPtr a,
                     XmlRef<IXMLDOMNode>* replaced) {
  xmlNodePtr raw = reinterpret_cast<xmlNodePtr>(a);
  xmlDocPtr doc = state->Doc();
  // Only an attribute named "xmlns" or "xmlns:..." in no name space is a declaration.
  if (a->ns == nullptr && std::strncmp(reinterpret_cast<const char*>(a->name), "xmlns", 5) == 0) {
    std::string declPrefix;
    // Only the text is used here: the element gets a declaration, and the attribute node itself
    // stays detached. A name such as "xmlnsx" passes the test above but is no declaration.
    if (IsDeclName(reinterpret_cast<const char*>(a->name), declPrefix))
      return SetDecl(state, element, declPrefix, TextOf(doc, raw));
  }
  xmlAttrPtr old = nullptr;
  // Attributes are the same when local name and URI agree, whatever their prefixes: p:a replaces
  // q:a if both prefixes stand for one URI.
  for (xmlAttrPtr e = element->properties; e; e = e->next) {
    if (!xmlStrEqual(e->name, a->name)) continue;
    const bool sameNs = (e->ns == nullptr && a->ns == nullptr) ||
                        (e->ns != nullptr && a->ns != nullptr && SameText(e->ns->href, a->ns->href));
    if (sameNs) {
      old = e;
      break;
    }
  }
  if (old != nullptr) DetachNode(state, reinterpret_cast<xmlNodePtr>(old));
  // An attribute left in the orphan list would be freed once there and again with the tree.
  state->DropOrphan(raw);
  LinkAttr(element, a);
  xmlNsPtr made = FixAttributeNamespace(state, element, a);
  // A declaration made for the attribute may hide an outer one of the same prefix that names below
  // were resolved to.
  if (made != nullptr && ShadowsNames(element, made)) {
    state->NoteShadowing();
    RebindShadowedNames(element, made);
  }
  if (old != nullptr && replaced) *replaced = WrapNode(owner, state, reinterpret_cast<xmlNodePtr>(old));
  return S_OK;
}

xmlAttrPtr NewDetachedAttr(XmlDocState* state, const std::string& q, const std::string& prefix,
                           const char* local, const std::string& uri) {
  constexpr std::string_view kXmlns = "xmlns";
  // A declaration keeps its whole name and gets no namespace, which is how LinkAttrNode recognises
  // it later.
  const bool decl = q == kXmlns || prefix == kXmlns;
  // Made without text, as createAttribute makes one.
  xmlAttrPtr a = xmlNewDocProp(state->Doc(), BAD_CAST((decl || uri.empty()) ? q.c_str() : local), nullptr);
  if (a == nullptr) return nullptr;
  // Detached attributes of one name space share a declaration on no element.
  if (!decl && !uri.empty())
    a->ns = state->FloatingNs(BAD_CAST uri.c_str(), prefix.empty() ? nullptr : BAD_CAST prefix.c_str());
  return a;
}

XmlRef<IXMLDOMNode> AttrItem(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, LONG index) {
  if (index < 0) return XmlRef<IXMLDOMNode>();
  // The index runs on from one list into the other: with two declarations and three attributes,
  // index 3 is the second attribute. An index past the end gives an empty reference, as a negative
  // one does.
  LONG i = 0;
  for (xmlNsPtr d = element->nsDef; d; d = d->next, ++i)
    if (i == index) return XmlRef<IXMLDOMNode>(WrapNsDecl(owner, state, element, d).get());
  for (xmlAttrPtr a = element->properties; a; a = a->next, ++i)
    if (i == index) return WrapNode(owner, state, reinterpret_cast<xmlNodePtr>(a));
  return XmlRef<IXMLDOMNode>();
}

}  // namespace platxml
