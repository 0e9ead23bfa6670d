/*
 * Implements the DOM node operations on top of libxml2 nodes. A node object pairs a raw node with
 * the state of its document and, when it stands for a namespace declaration, with that declaration
 * too; the raw node is then the element carrying it, which is why methods test m_nsDecl before
 * they trust the node type. Reads turn the tree's UTF-8 into UTF-16, and several writes go the
 * other way through one scratch string in the document state, which has to be used up before the
 * next write fills it. Nodes that are made or taken out without a place in the tree are left with
 * the document state, through AddOrphan or DetachNode.
 */
#include "IXMLDOMNode.h"

#include <cstring>

#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNamedNodeMap.h"
#include "IXMLDOMNodeList.h"
#include "XmlAttributes.h"
#include "XmlDocState.h"
#include "XmlText.h"
#include "XmlTreeOps.h"
#include "XmlXPath.h"

using namespace platxml;

namespace {

const char16_t kXmlnsUri[] = u"http://www.w3.org/2000/xmlns/";

// Turns the result of a tree search into the caller's answer. Callers pass a null node when
// nothing was found and count on getting an empty reference and S_FALSE for it.
HRESULT Hand(IXMLDOMNode* self, xmlNodePtr n, XmlRef<IXMLDOMNode>& out) {
  out = WrapNode(OwnerFor(self), self->State(), n);
  return out ? S_OK : S_FALSE;
}

// A document's raw node is really an xmlDoc, which shares just its leading fields with xmlNode, so
// callers need this test before they cast it.
bool IsDocumentNode(const xmlNode* n) {
  return n && (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE);
}

}  // namespace

IXMLDOMNode::IXMLDOMNode(IXMLDOMDocument* owner, XmlDocState* state, _xmlNode* node, _xmlNs* nsDecl)
    : m_owner(owner), m_state(state), m_node(node), m_nsDecl(nsDecl) {}

IXMLDOMNode::~IXMLDOMNode() = default;

_xmlNode* IXMLDOMNode::RawNode() const { return m_node; }
XmlDocState* IXMLDOMNode::State() const { return m_state.get(); }

bool IXMLDOMNode::IsSameNode(const IXMLDOMNode* other) const {
  // Raw pointers are compared because two node objects may stand for the same node. The
  // declaration has to match as well: an element and its declarations share one raw node and
  // differ in that field alone.
  return other != nullptr && other->RawNode() == RawNode() && other->RawNsDecl() == RawNsDecl();
}

HRESULT IXMLDOMNode::get_nodeName(std::u16string& name) {
  name.clear();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) {
    name = Utf8ToUtf16(BAD_CAST DeclNameUtf8(m_nsDecl).c_str());
    return S_OK;
  }
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
      // Straight into the caller's string, which keeps its room.
      if (n->name != nullptr) {
        // An element "item" bound to prefix "p" gives "p:item". A default name space has a null
        // prefix, so its elements keep the bare name.
        if (n->ns && n->ns->prefix) {
          const char* prefix = reinterpret_cast<const char*>(n->ns->prefix);
          AppendUtf8AsUtf16(name, prefix, std::strlen(prefix));
          name.push_back(u':');
        }
        const char* local = reinterpret_cast<const char*>(n->name);
        AppendUtf8AsUtf16(name, local, std::strlen(local));
      }
      break;
    case XML_TEXT_NODE:
      name = u"#text";
      break;
    case XML_CDATA_SECTION_NODE:
      name = u"#cdata-section";
      break;
    case XML_COMMENT_NODE:
      name = u"#comment";
      break;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
      name = u"#document";
      break;
    case XML_DOCUMENT_FRAG_NODE:
      name = u"#document-fragment";
      break;
    default:
      // Processing instructions land here and report their target, entity references the name of
      // the entity.
      name = Utf8ToUtf16(n->name);
      break;
  }
  return S_OK;
}

HRESULT IXMLDOMNode::get_nodeValue(std::optional<std::u16string>& value) {
  xmlNodePtr n = RawNode();
  // Decided before anything is cleared: for these types the caller's string stays engaged and its
  // buffer is reused, while in the other cases, the null node included, the optional is emptied
  // before the method returns.
  const bool character = n != nullptr && !m_nsDecl &&
                         (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE ||
                          n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE || n->type == XML_ATTRIBUTE_NODE);
  // Character data and attribute values go into the caller's string, which
  // keeps its room.
  if (!character) value.reset();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) {
    value = Utf8ToUtf16(m_nsDecl->href);
    return S_OK;
  }
  switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: {
      if (value)
        value->clear();
      else
        value.emplace();
      if (n->content) {
        const char* content = reinterpret_cast<const char*>(n->content);
        AppendUtf8AsUtf16(*value, content, std::strlen(content));
      }
      return S_OK;
    }
    case XML_ATTRIBUTE_NODE: {
      if (value)
        value->clear();
      else
        value.emplace();
      // The usual value is one text child: read in place.
      const xmlNode* only = n->children;
      if (only != nullptr && only->next == nullptr && only->type == XML_TEXT_NODE) {
        if (only->content) {
          const char* content = reinterpret_cast<const char*>(only->content);
          AppendUtf8AsUtf16(*value, content, std::strlen(content));
        }
        return S_OK;
      }
      // Reached when there is no child at all, as with an empty value, or when there are several,
      // such as text on both sides of an entity reference.
      const std::string t = TextOf(State()->Doc(), n);
      AppendUtf8AsUtf16(*value, t.data(), t.size());
      return S_OK;
    }
    default:
      return S_FALSE;
  }
}

HRESULT IXMLDOMNode::put_nodeValue(std::u16string_view value) {
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  // The tree takes its own copy: the UTF-8 form passes through the document's scratch string.
  std::string& v = State()->TextScratch();
  v.clear();
  AppendUtf16AsUtf8(v, value);
  if (m_nsDecl) {
    // The declaration owns its URI in libxml2's allocator, so the old one is released with xmlFree
    // and the new one made with xmlStrdup. Elements and attributes bound to this declaration point
    // at the same struct and therefore move to the new URI too.
    xmlFree(const_cast<xmlChar*>(m_nsDecl->href));
    m_nsDecl->href = xmlStrdup(BAD_CAST v.c_str());
    return S_OK;
  }
  switch (n->type) {
    case XML_ATTRIBUTE_NODE:
      SetAttributeValue(State()->Doc(), reinterpret_cast<xmlAttrPtr>(n), v);
      return S_OK;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // For these types libxml2 stores the bytes as they are, so "&" and "<" need no escaping
      // here; that happens when the node is serialized.
      xmlNodeSetContentLen(n, BAD_CAST v.data(), static_cast<int>(v.size()));
      return S_OK;
    default:
      return XML_E_NODE_TYPE;
  }
}

HRESULT IXMLDOMNode::get_nodeType(DOMNodeType& type) {
  xmlNodePtr n = RawNode();
  // Runs ahead of the null test, so NodeTypeOf has to accept a null node.
  type = NodeTypeOf(n, m_nsDecl);
  return n ? S_OK : E_POINTER;
}

HRESULT IXMLDOMNode::get_baseName(std::u16string& localName) {
  localName.clear();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) {
    // With get_prefix this splits a declaration's name: "xmlns:p" has prefix "xmlns" and base name
    // "p", and a plain "xmlns" has no prefix and base name "xmlns".
    localName = m_nsDecl->prefix ? Utf8ToUtf16(m_nsDecl->prefix) : u"xmlns";
    return S_OK;
  }
  // libxml2 keeps the local part alone in name, so nothing has to be cut off. Other node types
  // answer S_OK with an empty string.
  if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE || n->type == XML_PI_NODE ||
      n->type == XML_ENTITY_REF_NODE)
    localName = Utf8ToUtf16(n->name);
  return S_OK;
}

HRESULT IXMLDOMNode::get_prefix(std::u16string& prefix) {
  prefix.clear();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) {
    if (m_nsDecl->prefix) prefix = u"xmlns";
    return S_OK;
  }
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
    prefix = Utf8ToUtf16(n->ns->prefix);
  return S_OK;
}

HRESULT IXMLDOMNode::get_namespaceURI(std::u16string& uri) {
  uri.clear();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) {
    uri = kXmlnsUri;
    return S_OK;
  }
  // The type test has to come before n->ns is read: a document or DTD struct has other fields at
  // that place.
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns) uri = Utf8ToUtf16(n->ns->href);
  return S_OK;
}

HRESULT IXMLDOMNode::get_text(std::u16string& text) {
  text.clear();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) {
    text = Utf8ToUtf16(m_nsDecl->href);
    return S_OK;
  }
  const std::string t = TextOf(State()->Doc(), n);
  // The length is passed along, which saves a second scan of what may be a long text.
  text = Utf8ToUtf16(t.data(), t.size());
  return S_OK;
}

HRESULT IXMLDOMNode::put_text(std::u16string_view text) {
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) return put_nodeValue(text);
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
      // The loop ends because DetachNode unlinks the first child each time. The children are
      // detached, not freed, since node objects held by callers may still point at them.
      XmlDocState* state = State();
      while (n->children) DetachNode(state, n->children);
      if (!text.empty()) {
        std::string& v = state->TextScratch();
        v.clear();
        AppendUtf16AsUtf8(v, text);
        xmlNodePtr t = xmlNewDocTextLen(state->Doc(), BAD_CAST v.data(), static_cast<int>(v.size()));
        if (t == nullptr) return E_OUTOFMEMORY;
        // The element is empty at this point, so the new text is both first and last child and has
        // no siblings to link. Empty input leaves the element without children; no empty text node
        // is made.
        t->parent = n;
        n->children = t;
        n->last = t;
      }
      return S_OK;
    }
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return put_nodeValue(text);
    default:
      return XML_E_NODE_TYPE;
  }
}

// The typed value is the plain text: no data type is consulted in either direction.
HRESULT IXMLDOMNode::get_nodeTypedValue(std::u16string& value) { return get_text(value); }
HRESULT IXMLDOMNode::put_nodeTypedValue(const std::u16string& value) { return put_text(value); }

HRESULT IXMLDOMNode::get_xml(std::u16string& xml) {
  xml.clear();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  std::string s;
  if (m_nsDecl) {
    // The URI is held unescaped, so it is escaped here to be valid inside double quotes: a&b"c
    // comes out as a&amp;b&quot;c. An apostrophe or ">" may stand as it is in such a value. A null
    // URI is written as an empty one.
    std::string href = m_nsDecl->href ? reinterpret_cast<const char*>(m_nsDecl->href) : "";
    std::string escaped;
    for (char c : href) {
      if (c == '&')
        escaped += "&amp;";
      else if (c == '<')
        escaped += "&lt;";
      else if (c == '"')
        escaped += "&quot;";
      else
        escaped.push_back(c);
    }
    s = DeclNameUtf8(m_nsDecl) + "=\"" + escaped + "\"";
  } else if (IsDocumentNode(n)) {
    s = SerializeDocument(reinterpret_cast<xmlDocPtr>(n));
  } else {
    s = SerializeNode(State()->Doc(), n);
  }
  xml = Utf8ToUtf16(s.data(), s.size());
  return S_OK;
}

HRESULT IXMLDOMNode::get_specified(VARIANT_BOOL& specified) {
  specified = VARIANT_TRUE;
  return RawNode() ? S_OK : E_POINTER;
}

HRESULT IXMLDOMNode::get_parentNode(XmlRef<IXMLDOMNode>& parent) {
  parent.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  // libxml2 sets an attribute's parent to its element, but in the DOM an attribute has no parent.
  // A declaration's raw node is that element itself, so following its parent would give the
  // element's parent.
  if (m_nsDecl || n->type == XML_ATTRIBUTE_NODE || n->parent == nullptr) return S_FALSE;
  return Hand(this, n->parent, parent);
}

HRESULT IXMLDOMNode::get_firstChild(XmlRef<IXMLDOMNode>& child) {
  child.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  // Without this test the children of the element carrying the declaration would be returned as
  // the declaration's own.
  if (m_nsDecl) return S_FALSE;
  return Hand(this, FirstVisibleChild(n), child);
}

HRESULT IXMLDOMNode::get_lastChild(XmlRef<IXMLDOMNode>& child) {
  child.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  // ShowsChildren is asked before n->last is read, and the walk then goes back over children that
  // the DOM does not show. If none is visible, c ends up null and the answer is S_FALSE.
  if (m_nsDecl || !ShowsChildren(n)) return S_FALSE;
  xmlNodePtr c = n->last;
  while (c && !IsVisibleChild(c)) c = c->prev;
  return Hand(this, c, child);
}

HRESULT IXMLDOMNode::get_previousSibling(XmlRef<IXMLDOMNode>& sibling) {
  sibling.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) return S_FALSE;
  return Hand(this, PrevVisible(n), sibling);
}

HRESULT IXMLDOMNode::get_nextSibling(XmlRef<IXMLDOMNode>& sibling) {
  sibling.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (m_nsDecl) return S_FALSE;
  return Hand(this, NextVisible(n), sibling);
}

HRESULT IXMLDOMNode::get_childNodes(XmlRef<IXMLDOMNodeList>& children) {
  if (RawNode() == nullptr) {
    children.reset();
    return E_POINTER;
  }
  // The list is given this node, not a collected set of children as selectNodes gives it.
  children = XmlRef<IXMLDOMNodeList>::Attach(new IXMLDOMNodeList(this));
  return S_OK;
}

HRESULT IXMLDOMNode::get_attributes(XmlRef<IXMLDOMNamedNodeMap>& attributes) {
  attributes.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  // A document, a text node or an attribute answers S_FALSE with an empty reference, which callers
  // must tell apart from an element whose map has length 0.
  if (m_nsDecl || n->type != XML_ELEMENT_NODE) return S_FALSE;
  attributes = XmlRef<IXMLDOMNamedNodeMap>::Attach(new IXMLDOMNamedNodeMap(this));
  return S_OK;
}

HRESULT IXMLDOMNode::get_ownerDocument(XmlRef<IXMLDOMDocument>& document) {
  // The owner is handed out even when the raw node is null and the call fails. A node without an
  // owner answers S_FALSE.
  document = m_owner;
  if (RawNode() == nullptr) return E_POINTER;
  return document ? S_OK : S_FALSE;
}

HRESULT IXMLDOMNode::hasChildNodes(VARIANT_BOOL& has) {
  xmlNodePtr n = RawNode();
  // Worked out before the null test so that the output is set on the failure path too;
  // FirstVisibleChild must therefore accept null.
  has = (!m_nsDecl && FirstVisibleChild(n) != nullptr) ? VARIANT_TRUE : VARIANT_FALSE;
  if (n == nullptr) return E_POINTER;
  return has ? S_OK : S_FALSE;
}

HRESULT IXMLDOMNode::insertBefore(IXMLDOMNode* newChild, IXMLDOMNode* refChild,
                                  XmlRef<IXMLDOMNode>* inserted) {
  if (inserted) inserted->reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  // The order of these checks decides which error a caller sees when several apply. A declaration
  // cannot be a child, and a node of another document is refused because its memory belongs to
  // that document's state.
  if (newChild == nullptr || newChild->RawNode() == nullptr) return E_INVALIDARG;
  if (m_nsDecl) return XML_E_NODE_TYPE;
  if (newChild->RawNsDecl()) return XML_E_HIERARCHY;
  if (newChild->State() != State()) return XML_E_WRONG_DOCUMENT;
  // A null reference means append. Whether a given reference really is a child of this node is not
  // tested here; it goes to InsertChild as it is.
  xmlNodePtr ref = nullptr;
  if (refChild != nullptr) {
    if (refChild->RawNsDecl() || refChild->State() != State()) return XML_E_NOT_CHILD;
    ref = refChild->RawNode();
  }
  const HRESULT hr = InsertChild(State(), n, newChild->RawNode(), ref);
  // The caller gets back the same node object it passed in, not a new wrapper for it.
  if (SUCCEEDED(hr) && inserted) *inserted = XmlRef<IXMLDOMNode>(newChild);
  return hr;
}

HRESULT IXMLDOMNode::appendChild(IXMLDOMNode* newChild, XmlRef<IXMLDOMNode>* appended) {
  return insertBefore(newChild, nullptr, appended);
}

namespace {

// The split of a valid qualified name with a prefix; false without one.
bool PrefixAndLocal(const std::string& q, std::string& prefix, const char*& local) {
  // "p:item" gives prefix "p" and a local pointer to "item"; "item", ":item" and "p:" give false.
  // The pointer leads into q's own buffer, so it is good just as long as q is neither changed nor
  // destroyed.
  const size_t colon = q.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == q.size()) return false;
  prefix.assign(q, 0, colon);
  local = q.c_str() + colon + 1;
  return true;
}

// A new last child of an element, in the element's own name space under its
// prefix, where that declaration is the one in scope: what appendNewElement
// makes of it (its own declaration goes as redundant and it takes the one in
// scope), without making and dropping a declaration. Null, nothing done,
// when the case is another.
xmlNodePtr ChildInParentNs(XmlDocState* state, xmlNodePtr parent, std::u16string_view name,
                           std::u16string_view namespaceURI) {
  if (parent->type != XML_ELEMENT_NODE) return nullptr;
  xmlNsPtr ns = parent->ns;
  // A parent in a default name space, with a null prefix, is left to the general path.
  if (ns == nullptr || ns->prefix == nullptr || !state->MayUseNamespaces()) return nullptr;
  bool validQName = false;
  const std::string& q = state->QNameUtf8(name, validQName);
  std::string prefix;
  const char* local = nullptr;
  if (!validQName || !PrefixAndLocal(q, prefix, local) || !SameText(ns->prefix, BAD_CAST prefix.c_str()))
    return nullptr;
  if (!SameText(ns->href, BAD_CAST state->UriUtf8(namespaceURI).c_str())) return nullptr;
  xmlDocPtr doc = state->Doc();
  // The nearest declaration of the prefix has to be this very struct. If the prefix is declared
  // again closer to the parent, or ns is not declared on the way up, the pointers differ and the
  // general path decides.
  if (xmlSearchNs(doc, parent, ns->prefix) != ns) return nullptr;
  xmlNodePtr e = xmlNewDocNode(doc, ns, BAD_CAST local, nullptr);
  // Up to here the tree is untouched, so a null result lets the caller start over on the general
  // path, which reports its own errors.
  if (e == nullptr) return nullptr;
  // Linked by hand at the end of the child list. Both directions have to be set: the old last
  // child points to e, or, in an empty parent, children does, and parent->last follows in either
  // case.
  e->parent = parent;
  e->prev = parent->last;
  if (parent->last != nullptr)
    parent->last->next = e;
  else
    parent->children = e;
  parent->last = e;
  return e;
}

// A prefixed attribute of an element without attributes whose prefix is
// declared in scope for the attribute's name space: what
// SetAttrWithNamespaceOf makes of it (its own declaration goes as the one in
// scope serves), without making and dropping a declaration. False, nothing
// done, when the case is another.
bool SetAttrInScopeNs(XmlDocState* state, xmlNodePtr e, std::u16string_view name, std::u16string_view namespaceURI,
                      std::u16string_view value) {
  // With no attributes present there can be none of the same name to replace, so the new one may
  // be added without a search.
  if (e->properties != nullptr || !state->MayUseNamespaces()) return false;
  bool validQName = false;
  const std::string& q = state->QNameUtf8(name, validQName);
  std::string prefix;
  const char* local = nullptr;
  // The prefix "xmlns" would make this a declaration and not an attribute, so it takes the general
  // path, as names without a prefix do.
  if (!validQName || !PrefixAndLocal(q, prefix, local) || prefix == "xmlns") return false;
  xmlDocPtr doc = state->Doc();
  xmlNsPtr ns = xmlSearchNs(doc, e, BAD_CAST prefix.c_str());
  if (ns == nullptr || !SameText(ns->href, BAD_CAST state->UriUtf8(namespaceURI).c_str())) return false;
  // Made without a value, which SetAttributeValue fills in below. This is the first change to the
  // element, and each return of false comes before the attribute exists.
  xmlAttrPtr a = xmlNewNsProp(e, ns, BAD_CAST local, nullptr);
  if (a == nullptr) return false;
  std::string& v = state->TextScratch();
  v.clear();
  AppendUtf16AsUtf8(v, value);
  SetAttributeValue(doc, a, v);
  return true;
}

}  // namespace

HRESULT IXMLDOMNode::appendNewElement(std::u16string_view name, std::u16string_view namespaceURI,
                                      XmlRef<IXMLDOMElement>& element) {
  element.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  XmlDocState* state = State();
  // A declaration's raw node is its element, so the fast path would wrongly add the child there.
  if (!m_nsDecl) {
    if (xmlNodePtr fast = ChildInParentNs(state, n, name, namespaceURI))
      return WrapNode(OwnerFor(this), state, fast)->QueryInterface(element);
  }
  bool validQName = false;
  const std::string& q = state->QNameUtf8(name, validQName);
  if (!validQName) return XML_E_BAD_NAME;
  std::string prefix;
  const char* local = SplitQNamePrefix(q, prefix);
  HRESULT hr = S_OK;
  xmlNodePtr e = NewDetachedElement(state, q, prefix, local, state->UriUtf8(namespaceURI), hr);
  if (e == nullptr) return hr;
  // On a declaration the element is still made before the call is refused, so a bad name is
  // reported ahead of the wrong node type.
  hr = m_nsDecl ? XML_E_NODE_TYPE : AppendNewChildElement(state, n, e);
  if (FAILED(hr)) {
    // As a created element the call could not attach.
    state->AddOrphan(e);
    return hr;
  }
  return WrapNode(OwnerFor(this), state, e)->QueryInterface(element);
}

namespace {

// appendNewElement's work without the node object: the new element, attached
// as the parent's last child, or null with the answer in `hr`.
xmlNodePtr AppendElementOf(XmlDocState* state, xmlNodePtr parent, std::u16string_view name,
                           std::u16string_view namespaceURI, HRESULT& hr) {
  // hr is set on this path too, since the caller reads it after a null result and goes on testing
  // it after a good one.
  if (xmlNodePtr e = ChildInParentNs(state, parent, name, namespaceURI)) {
    hr = S_OK;
    return e;
  }
  bool validQName = false;
  const std::string& q = state->QNameUtf8(name, validQName);
  if (!validQName) {
    hr = XML_E_BAD_NAME;
    return nullptr;
  }
  std::string prefix;
  const char* local = SplitQNamePrefix(q, prefix);
  hr = S_OK;
  xmlNodePtr e = NewDetachedElement(state, q, prefix, local, state->UriUtf8(namespaceURI), hr);
  if (e == nullptr) return nullptr;
  hr = AppendNewChildElement(state, parent, e);
  if (FAILED(hr)) {
    // The element is linked nowhere at this point; as an orphan it remains known to the document
    // state.
    state->AddOrphan(e);
    return nullptr;
  }
  return e;
}

// setAttributeWithNamespace's work on a raw element.
HRESULT SetAttrWithNamespaceOf(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr e, std::u16string_view name,
                               std::u16string_view namespaceURI, std::u16string_view value) {
  bool validQName = false;
  const std::string& q = state->QNameUtf8(name, validQName);
  if (!validQName) return XML_E_BAD_NAME;
  std::string prefix;
  const char* local = SplitQNamePrefix(q, prefix);
  xmlAttrPtr a = NewDetachedAttr(state, q, prefix, local, state->UriUtf8(namespaceURI));
  if (a == nullptr) return E_OUTOFMEMORY;
  // Registered before the value is set and the link is tried, so that the attribute has an owner
  // if LinkAttrNode refuses it.
  state->AddOrphan(reinterpret_cast<xmlNodePtr>(a));
  std::string& v = state->TextScratch();
  v.clear();
  AppendUtf16AsUtf8(v, value);
  SetAttributeValue(state->Doc(), a, v);
  return LinkAttrNode(owner, state, e, a, nullptr);
}

}  // namespace

// Builds a small two-level structure in one call. With name "p:item", nameValue "Size", valueName
// "p:value", type attribute "t:kind" set to "int" and text "42" it appends <p:item
// name="Size"><p:value t:kind="int">42</p:value></p:item>. Both elements take namespaceURI, and
// the type attribute takes typeURI. The steps share hr, and a later one runs just when the earlier
// ones succeeded.
HRESULT IXMLDOMNode::appendNamedValueElement(std::u16string_view name, std::u16string_view namespaceURI,
                                             std::u16string_view nameValue, std::u16string_view valueName,
                                             std::u16string_view typeName, std::u16string_view typeURI,
                                             std::u16string_view typeValue, std::u16string_view text,
                                             XmlRef<IXMLDOMElement>* element) {
  if (element) element->reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  XmlDocState* state = State();
  HRESULT hr = S_OK;
  if (m_nsDecl) {
    // Refused as appendNewElement refuses it: the element made stays detached.
    xmlNodePtr made = nullptr;
    bool validQName = false;
    const std::string& q = state->QNameUtf8(name, validQName);
    if (!validQName) return XML_E_BAD_NAME;
    std::string prefix;
    const char* local = SplitQNamePrefix(q, prefix);
    made = NewDetachedElement(state, q, prefix, local, state->UriUtf8(namespaceURI), hr);
    if (made == nullptr) return hr;
    state->AddOrphan(made);
    return XML_E_NODE_TYPE;
  }
  xmlNodePtr outer = AppendElementOf(state, n, name, namespaceURI, hr);
  if (outer == nullptr) return hr;
  IXMLDOMDocument* owner = OwnerFor(this);
  {
    // What setAttribute("name", ...) does on an element just made: a valid
    // plain name, no declaration, no attribute of that name yet.
    std::string& utf8Value = state->TextScratch();
    // The scratch string is filled and used up before the inner element is made, because the type
    // value and the text reuse it further down.
    utf8Value.clear();
    AppendUtf16AsUtf8(utf8Value, nameValue);
    xmlAttrPtr a = xmlNewProp(outer, BAD_CAST "name", nullptr);
    if (a == nullptr)
      hr = E_OUTOFMEMORY;
    else
      SetAttributeValue(state->Doc(), a, utf8Value);
  }
  xmlNodePtr inner = nullptr;
  if (SUCCEEDED(hr)) {
    inner = AppendElementOf(state, outer, valueName, namespaceURI, hr);
  }
  // If the fast path succeeds hr keeps its S_OK; if it declines, nothing has been added and the
  // general path does the work. With no inner element both are skipped and the earlier error
  // stands.
  if (inner != nullptr && !SetAttrInScopeNs(state, inner, typeName, typeURI, typeValue))
    hr = SetAttrWithNamespaceOf(owner, state, inner, typeName, typeURI, typeValue);
  if (inner != nullptr && SUCCEEDED(hr) && !text.empty()) {
    // put_text on an element without children.
    std::string& v = state->TextScratch();
    v.clear();
    AppendUtf16AsUtf8(v, text);
    xmlNodePtr t = xmlNewDocTextLen(state->Doc(), BAD_CAST v.data(), static_cast<int>(v.size()));
    if (t == nullptr) {
      hr = E_OUTOFMEMORY;
    } else {
      // The inner element is new and has no children, so first and last child are the same node.
      // With empty text this step is skipped and the element stays empty.
      t->parent = inner;
      inner->children = t;
      inner->last = t;
    }
  }
  if (FAILED(hr)) {
    // The inner element hangs below the outer one, so detaching the outer one takes the whole
    // unfinished structure out of the tree.
    DetachNode(state, outer);
    return hr;
  }
  // A node object is made just when the caller asked for one; the elements themselves are built on
  // raw nodes.
  if (element) return WrapNode(owner, state, outer)->QueryInterface(*element);
  return S_OK;
}

HRESULT IXMLDOMNode::removeChild(IXMLDOMNode* child, XmlRef<IXMLDOMNode>* removed) {
  if (removed) removed->reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (child == nullptr || child->RawNode() == nullptr) return E_INVALIDARG;
  xmlNodePtr c = child->RawNode();
  // The parent test alone would let attributes through, as their parent pointer is the element as
  // well. A grandchild or a node of another document is also answered as not a child.
  if (m_nsDecl || child->RawNsDecl() || child->State() != State() || c->parent != n ||
      c->type == XML_ATTRIBUTE_NODE)
    return XML_E_NOT_CHILD;
  DetachNode(State(), c);
  if (removed) *removed = XmlRef<IXMLDOMNode>(child);
  return S_OK;
}

HRESULT IXMLDOMNode::replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild,
                                  XmlRef<IXMLDOMNode>* replaced) {
  if (replaced) replaced->reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  if (newChild == nullptr || oldChild == nullptr || newChild->RawNode() == nullptr ||
      oldChild->RawNode() == nullptr)
    return E_INVALIDARG;
  xmlNodePtr old = oldChild->RawNode();
  if (m_nsDecl || oldChild->RawNsDecl() || oldChild->State() != State() || old->parent != n ||
      old->type == XML_ATTRIBUTE_NODE)
    return XML_E_NOT_CHILD;
  if (newChild->RawNsDecl()) return XML_E_HIERARCHY;
  if (newChild->State() != State()) return XML_E_WRONG_DOCUMENT;
  xmlNodePtr fresh = newChild->RawNode();
  // Replacing a node with itself succeeds and changes nothing.
  if (fresh != old) {
    // The new node goes in before the old one leaves: old marks the position, and if the insertion
    // is refused it is still in its place. Replacing b by x in a, b, c passes through a, x, b, c
    // and ends as a, x, c.
    const HRESULT hr = InsertChild(State(), n, fresh, old, old);
    if (FAILED(hr)) return hr;
    DetachNode(State(), old);
  }
  if (replaced) *replaced = XmlRef<IXMLDOMNode>(oldChild);
  return S_OK;
}

HRESULT IXMLDOMNode::cloneNode(VARIANT_BOOL deep, XmlRef<IXMLDOMNode>& clone) {
  clone.reset();
  xmlNodePtr n = RawNode();
  if (n == nullptr) return E_POINTER;
  XmlDocState* state = State();
  xmlDocPtr doc = state->Doc();
  xmlNodePtr copy = nullptr;
  if (m_nsDecl) {
    const std::string name = DeclNameUtf8(m_nsDecl);
    // The copy of a declaration is an ordinary attribute node with the qualified name, such as
    // "xmlns:p", and the URI as its value.
    copy = reinterpret_cast<xmlNodePtr>(xmlNewDocProp(doc, BAD_CAST name.c_str(), m_nsDecl->href));
  } else if (IsDocumentNode(n)) {
    XmlRef<IXMLDOMDocument2> fresh;
    HRESULT hr = CreateDOMDocument(fresh);
    if (FAILED(hr)) return hr;
    VARIANT_BOOL preserve = VARIANT_FALSE;
    // White space is preserved while the serialized text is parsed, or text nodes made of blanks
    // could be lost in the copy. The source's own setting is put in place afterwards. A shallow
    // copy, or one of a document without visible children, is an empty document.
    fresh->put_preserveWhiteSpace(VARIANT_TRUE);
    if (deep && FirstVisibleChild(n) != nullptr) {
      const std::string bytes = SerializeDocument(reinterpret_cast<xmlDocPtr>(n));
      VARIANT_BOOL ok = VARIANT_FALSE;
      hr = fresh->loadXML(Utf8ToUtf16(bytes.data(), bytes.size()), ok);
      if (FAILED(hr)) return hr;
    }
    if (auto* self = dynamic_cast<IXMLDOMDocument*>(this)) self->get_preserveWhiteSpace(preserve);
    fresh->put_preserveWhiteSpace(preserve);
    clone = XmlRef<IXMLDOMNode>(fresh.get());
    return S_OK;
  } else if (n->type == XML_ATTRIBUTE_NODE) {
    auto* a = reinterpret_cast<xmlAttrPtr>(n);
    xmlAttrPtr c = xmlNewDocProp(doc, a->name, nullptr);
    if (c != nullptr) {
      // The value is copied whatever deep says.
      SetAttributeValue(doc, c, TextOf(doc, n));
      // A detached attribute has no element to declare its name space on, and the source's
      // declaration belongs to another element and may go away with it. The document state
      // therefore supplies one with the same URI and prefix.
      if (a->ns != nullptr) c->ns = state->FloatingNs(a->ns->href, a->ns->prefix);
    }
    copy = reinterpret_cast<xmlNodePtr>(c);
  } else if (n->type == XML_DTD_NODE) {
    return XML_E_NODE_TYPE;
  } else {
    int before = 0;
    // libxml2 adds declarations to the end of the copy's list when the source relies on ones from
    // its ancestors. Counting the source's own tells them apart: with before at 1 and three on the
    // copy, those at index 1 and 2 are marked as implicit.
    if (n->type == XML_ELEMENT_NODE)
      for (xmlNsPtr d = n->nsDef; d; d = d->next) ++before;
    // Mode 1 copies the whole subtree; mode 2 copies an element's attributes and declarations
    // without its children.
    copy = xmlDocCopyNode(n, doc, deep ? 1 : 2);
    if (copy != nullptr && copy->type == XML_ELEMENT_NODE) {
      int i = 0;
      for (xmlNsPtr d = copy->nsDef; d; d = d->next, ++i)
        if (i >= before) d->_private = &kImplicitNsMark;
    }
  }
  if (copy == nullptr) return E_OUTOFMEMORY;
  // The copy gets its owner before its name spaces are adjusted and before it is wrapped, as it
  // has no parent to hold it.
  state->AddOrphan(copy);
  if (copy->type == XML_ELEMENT_NODE) FixNamespaces(state, copy, false);
  clone = WrapNode(OwnerFor(this), state, copy);
  return S_OK;
}

HRESULT IXMLDOMNode::selectNodes(const std::u16string& query, XmlRef<IXMLDOMNodeList>& nodes) {
  nodes.reset();
  if (RawNode() == nullptr) return E_POINTER;
  std::vector<XmlRef<IXMLDOMNode>> found;
  const HRESULT hr = SelectNodes(this, query, false, found);
  if (FAILED(hr)) return hr;
  // The matches are moved into the list as a finished set. No match is still S_OK with an empty
  // list, unlike selectSingleNode, which answers S_FALSE.
  nodes = XmlRef<IXMLDOMNodeList>::Attach(new IXMLDOMNodeList(std::move(found)));
  return S_OK;
}

HRESULT IXMLDOMNode::selectSingleNode(const std::u16string& query, XmlRef<IXMLDOMNode>& node) {
  node.reset();
  if (RawNode() == nullptr) return E_POINTER;
  std::vector<XmlRef<IXMLDOMNode>> found;
  // The flag is the one difference from the call in selectNodes; of what comes back, the first
  // entry is used.
  const HRESULT hr = SelectNodes(this, query, true, found);
  if (FAILED(hr)) return hr;
  if (found.empty()) return S_FALSE;
  node = found.front();
  return S_OK;
}
