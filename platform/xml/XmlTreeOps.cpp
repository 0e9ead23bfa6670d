#include "XmlTreeOps.h"

#include <libxml/encoding.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlsave.h>

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "IXMLDOMAttribute.h"
#include "IXMLDOMCharacterData.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMProcessingInstruction.h"
#include "XmlDocState.h"
#include "XmlText.h"

namespace platxml {

char kImplicitNsMark;
char kFreshNsMark;
char kGoneNsMark;
char kFloatingNsMark;

namespace {

// The library's look-up order: the element's declarations, then for each
// ancestor its declarations and its own name space; a match has a URI.
bool DeclaresPrefix(const xmlNs* ns, const xmlChar* prefix) {
  if (ns->href == nullptr) return false;
  return prefix == nullptr ? ns->prefix == nullptr : ns->prefix != nullptr && SameText(ns->prefix, prefix);
}

// xmlSearchNs, answered without the walk up in the usual case: the element
// or its parent declares the prefix, or it is the parent's own.
xmlNsPtr SearchNs(xmlDocPtr doc, xmlNodePtr node, const xmlChar* prefix) {
  if (node == nullptr || node->type != XML_ELEMENT_NODE || (prefix != nullptr && SameText(prefix, BAD_CAST "xml")))
    return xmlSearchNs(doc, node, prefix);
  for (xmlNsPtr d = node->nsDef; d != nullptr; d = d->next)
    if (DeclaresPrefix(d, prefix)) return d;
  xmlNodePtr up = node->parent;
  if (up != nullptr && up->type == XML_ELEMENT_NODE) {
    for (xmlNsPtr d = up->nsDef; d != nullptr; d = d->next)
      if (DeclaresPrefix(d, prefix)) return d;
    if (up->ns != nullptr && DeclaresPrefix(up->ns, prefix)) return up->ns;
  }
  return xmlSearchNs(doc, node, prefix);
}

xmlNsPtr DeclareOn(xmlDocPtr doc, xmlNodePtr element, const xmlChar* href, const xmlChar* prefix) {
  xmlNsPtr made = nullptr;
  if (prefix == nullptr || !xmlStrEqual(prefix, BAD_CAST "xml")) made = xmlNewNs(element, href, prefix);
  for (int i = 0; made == nullptr && i < 100000; ++i) {
    const std::string fresh = "ns" + std::to_string(i);
    if (xmlSearchNs(doc, element, BAD_CAST fresh.c_str()) == nullptr)
      made = xmlNewNs(element, href, BAD_CAST fresh.c_str());
  }
  if (made) made->_private = &kImplicitNsMark;
  return made;
}

// True when it declared a name space on the element.
bool FixElementNamespace(xmlDocPtr doc, xmlNodePtr e) {
  xmlNsPtr ns = e->ns;
  if (ns != nullptr) {
    xmlNsPtr found = SearchNs(doc, e, ns->prefix);
    if (found == ns) return false;
    if (found != nullptr && SameText(found->href, ns->href)) {
      e->ns = found;
      return false;
    }
    xmlNsPtr made = DeclareOn(doc, e, ns->href, ns->prefix);
    if (made) e->ns = made;
    return made != nullptr;
  }
  // An element in no name space under a default one keeps its place with xmlns="".
  xmlNsPtr def = SearchNs(doc, e, nullptr);
  if (def != nullptr && def->href != nullptr && def->href[0] != 0) {
    xmlNsPtr made = xmlNewNs(e, BAD_CAST "", nullptr);
    if (made) made->_private = &kImplicitNsMark;
    return made != nullptr;
  }
  return false;
}

}  // namespace

IXMLDOMDocument* OwnerFor(IXMLDOMNode* node) {
  return node->Owner() ? node->Owner() : dynamic_cast<IXMLDOMDocument*>(node);
}

xmlNodePtr NewDetachedElement(XmlDocState* state, const std::string& q, const std::string& prefix,
                              const char* local, const std::string& uri, HRESULT& hr) {
  xmlNodePtr e = xmlNewDocNode(state->Doc(), nullptr, BAD_CAST(uri.empty() ? q.c_str() : local), nullptr);
  if (e == nullptr) {
    hr = E_OUTOFMEMORY;
    return nullptr;
  }
  if (!uri.empty()) {
    state->NoteNamespaces();
    const xmlChar* nsPrefix = prefix.empty() ? nullptr : BAD_CAST prefix.c_str();
    xmlNsPtr ns = state->ReuseNs(BAD_CAST uri.c_str(), nsPrefix);
    if (ns != nullptr)
      e->nsDef = ns;
    else
      ns = xmlNewNs(e, BAD_CAST uri.c_str(), nsPrefix);
    if (ns == nullptr) {
      xmlFreeNode(e);
      hr = XML_E_BAD_NAME;
      return nullptr;
    }
    ns->_private = &kFreshNsMark;
    e->ns = ns;
  }
  hr = S_OK;
  return e;
}

XmlRef<IXMLDOMNode> WrapNode(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr node) {
  if (node == nullptr) return XmlRef<IXMLDOMNode>();
  IXMLDOMNode* p = nullptr;
  switch (node->type) {
    case XML_ELEMENT_NODE:
      p = new IXMLDOMElement(owner, state, node);
      break;
    case XML_ATTRIBUTE_NODE:
      p = new IXMLDOMAttribute(owner, state, node);
      break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      p = new IXMLDOMText(owner, state, node);
      break;
    case XML_COMMENT_NODE:
      p = new IXMLDOMComment(owner, state, node);
      break;
    case XML_PI_NODE:
      p = new IXMLDOMProcessingInstruction(owner, state, node);
      break;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
      if (owner != nullptr && owner->State() == state) return XmlRef<IXMLDOMNode>(owner);
      p = new IXMLDOMNode(owner, state, node);
      break;
    default:
      p = new IXMLDOMNode(owner, state, node);
      break;
  }
  return XmlRef<IXMLDOMNode>::Attach(p);
}

XmlRef<IXMLDOMAttribute> WrapNsDecl(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element,
                                    xmlNsPtr ns) {
  if (ns != nullptr && ns->_private == &kFreshNsMark) ns->_private = &kImplicitNsMark;
  return XmlRef<IXMLDOMAttribute>::Attach(new IXMLDOMAttribute(owner, state, element, ns));
}

DOMNodeType NodeTypeOf(const xmlNode* node, const xmlNs* decl) {
  if (decl != nullptr) return NODE_ATTRIBUTE;
  if (node == nullptr) return NODE_INVALID;
  switch (node->type) {
    case XML_ELEMENT_NODE:
      return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE:
      return NODE_ATTRIBUTE;
    case XML_TEXT_NODE:
      return NODE_TEXT;
    case XML_CDATA_SECTION_NODE:
      return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE:
      return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
      return NODE_ENTITY;
    case XML_PI_NODE:
      return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE:
      return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
      return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
      return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE:
      return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE:
      return NODE_NOTATION;
    default:
      return NODE_INVALID;
  }
}

bool IsVisibleChild(const xmlNode* node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
    case XML_DTD_NODE:
      return true;
    default:
      return false;
  }
}

bool ShowsChildren(const xmlNode* node) {
  return node != nullptr && (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE ||
                             node->type == XML_DOCUMENT_FRAG_NODE);
}

xmlNodePtr FirstVisibleChild(const xmlNode* node) {
  if (!ShowsChildren(node)) return nullptr;
  xmlNodePtr c = node->children;
  while (c && !IsVisibleChild(c)) c = c->next;
  return c;
}

xmlNodePtr NextVisible(const xmlNode* node) {
  if (node == nullptr || node->type == XML_ATTRIBUTE_NODE || node->parent == nullptr) return nullptr;
  xmlNodePtr c = node->next;
  while (c && !IsVisibleChild(c)) c = c->next;
  return c;
}

xmlNodePtr PrevVisible(const xmlNode* node) {
  if (node == nullptr || node->type == XML_ATTRIBUTE_NODE || node->parent == nullptr) return nullptr;
  xmlNodePtr c = node->prev;
  while (c && !IsVisibleChild(c)) c = c->prev;
  return c;
}

std::string QualifiedNameUtf8(const xmlNode* node) {
  std::string s;
  if (node->name == nullptr) return s;
  if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns && node->ns->prefix) {
    s = reinterpret_cast<const char*>(node->ns->prefix);
    s.push_back(':');
  }
  s += reinterpret_cast<const char*>(node->name);
  return s;
}

std::string DeclNameUtf8(const xmlNs* ns) {
  std::string s = "xmlns";
  if (ns->prefix) {
    s.push_back(':');
    s += reinterpret_cast<const char*>(ns->prefix);
  }
  return s;
}

bool QualifiedNameIs(const xmlNode* node, const std::string& qname) {
  if (node->name == nullptr) return false;
  const char* name = reinterpret_cast<const char*>(node->name);
  const char* prefix =
      (node->ns && node->ns->prefix) ? reinterpret_cast<const char*>(node->ns->prefix) : nullptr;
  if (prefix == nullptr) return qname == name;
  const size_t pl = std::strlen(prefix);
  return qname.size() == pl + 1 + std::strlen(name) && qname.compare(0, pl, prefix) == 0 &&
         qname[pl] == ':' && qname.compare(pl + 1, std::string::npos, name) == 0;
}

void SplitQName(const std::string& qname, std::string& prefix, std::string& local) {
  const size_t colon = qname.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == qname.size()) {
    prefix.clear();
    local = qname;
  } else {
    prefix = qname.substr(0, colon);
    local = qname.substr(colon + 1);
  }
}

const char* SplitQNamePrefix(const std::string& qname, std::string& prefix) {
  const size_t colon = qname.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == qname.size()) {
    prefix.clear();
    return qname.c_str();
  }
  prefix.assign(qname, 0, colon);
  return qname.c_str() + colon + 1;
}

namespace {

bool IsDeclarationPi(const xmlNode* n) {
  return n != nullptr && n->type == XML_PI_NODE && xmlStrEqual(n->name, BAD_CAST "xml");
}

// `ref`: the node the child goes in front of (null: at the end); `ignoreElement`:
// a child about to be replaced.
HRESULT CheckOne(xmlDocPtr doc, xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref,
                 xmlNodePtr ignoreElement) {
  switch (child->type) {
    case XML_ELEMENT_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
      break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
      if (parent->type == XML_DOCUMENT_NODE) return XML_E_HIERARCHY;
      break;
    case XML_DTD_NODE:
      if (parent->type != XML_DOCUMENT_NODE) return XML_E_HIERARCHY;
      break;
    default:
      return XML_E_HIERARCHY;
  }
  if (child->doc != doc) return XML_E_WRONG_DOCUMENT;
  for (xmlNodePtr up = parent; up != nullptr; up = up->parent)
    if (up == child) return XML_E_HIERARCHY;
  if (parent->type == XML_DOCUMENT_NODE && child->type == XML_ELEMENT_NODE) {
    for (xmlNodePtr c = parent->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && c != child && c != ignoreElement) return XML_E_HIERARCHY;
  }
  // The XML declaration can only be the document's first node, and only one.
  if (IsDeclarationPi(child)) {
    if (parent->type != XML_DOCUMENT_NODE) return XML_E_HIERARCHY;
    xmlNodePtr first = parent->children;
    if (first == child) first = child->next;
    if (!(ref == first || (ref == nullptr && first == nullptr))) return XML_E_HIERARCHY;
    if (IsDeclarationPi(first) && first != ignoreElement) return XML_E_HIERARCHY;
  } else if (ref != nullptr && IsDeclarationPi(ref) && ref != ignoreElement && parent->children == ref) {
    return XML_E_HIERARCHY;
  }
  return S_OK;
}

void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref) {
  child->parent = parent;
  if (ref != nullptr) {
    child->next = ref;
    child->prev = ref->prev;
    if (ref->prev)
      ref->prev->next = child;
    else
      parent->children = child;
    ref->prev = child;
  } else {
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
      parent->last->next = child;
    else
      parent->children = child;
    parent->last = child;
  }
  if (child->type == XML_DTD_NODE && parent->type == XML_DOCUMENT_NODE) {
    auto* doc = reinterpret_cast<xmlDocPtr>(parent);
    if (doc->intSubset == nullptr) doc->intSubset = reinterpret_cast<xmlDtdPtr>(child);
  }
}

// A declaration its scope makes redundant: the same binding in scope
// above, or an empty default one with nothing above.
bool IsRedundantNs(const xmlNs* d, const xmlNs* above) {
  return above ? SameText(above->href, d->href) : (d->prefix == nullptr && (d->href == nullptr || d->href[0] == 0));
}

// Unlinks the redundant declaration at `link` from `e`, whose name moves to
// the one above; a fresh declaration is recycled, one a wrapper may hold is
// retired.
void DropRedundantNs(XmlDocState* state, xmlNodePtr e, xmlNsPtr* link, xmlNsPtr above) {
  xmlNsPtr d = *link;
  *link = d->next;
  if (e->ns == d) e->ns = above;
  const bool fresh = d->_private == &kFreshNsMark;
  d->_private = &kGoneNsMark;
  if (fresh)
    state->RecycleNs(d);
  else
    state->RetireNs(d);
}

}  // namespace

HRESULT InsertChild(XmlDocState* state, xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref,
                    xmlNodePtr replacing) {
  if (parent == nullptr || child == nullptr) return E_INVALIDARG;
  if (!ShowsChildren(parent)) return XML_E_NODE_TYPE;
  if (ref != nullptr && ref->parent != parent) return XML_E_NOT_CHILD;
  if (ref != nullptr && ref->type == XML_ATTRIBUTE_NODE) return XML_E_NOT_CHILD;
  xmlDocPtr doc = state->Doc();
  if (child->type == XML_DOCUMENT_FRAG_NODE) {
    if (child->doc != doc) return XML_E_WRONG_DOCUMENT;
    if (child == parent) return XML_E_HIERARCHY;
    int elements = 0;
    for (xmlNodePtr c = child->children; c; c = c->next) {
      const HRESULT hr = CheckOne(doc, parent, c, ref, replacing);
      if (FAILED(hr)) return hr;
      if (c->type == XML_ELEMENT_NODE) ++elements;
    }
    if (parent->type == XML_DOCUMENT_NODE && elements > 1) return XML_E_HIERARCHY;
    while (child->children) {
      xmlNodePtr c = child->children;
      xmlUnlinkNode(c);
      LinkChild(parent, c, ref);
      if (c->type == XML_ELEMENT_NODE) FixNamespaces(state, c, true, true);
    }
    return S_OK;
  }
  const HRESULT hr = CheckOne(doc, parent, child, ref, replacing);
  if (FAILED(hr)) return hr;
  if (child == ref) return S_OK;
  // A node moved from its place may use declarations of its old ancestors.
  const bool wasDetached = child->parent == nullptr;
  if (!wasDetached)
    xmlUnlinkNode(child);
  else
    state->DropOrphan(child);
  LinkChild(parent, child, ref);
  if (child->type == XML_ELEMENT_NODE) FixNamespaces(state, child, true, wasDetached);
  return S_OK;
}

HRESULT AppendNewChildElement(XmlDocState* state, xmlNodePtr parent, xmlNodePtr e) {
  if (parent == nullptr || e == nullptr) return E_INVALIDARG;
  if (e->children != nullptr || e->properties != nullptr) return InsertChild(state, parent, e, nullptr);
  if (!ShowsChildren(parent)) return XML_E_NODE_TYPE;
  xmlDocPtr doc = state->Doc();
  const HRESULT hr = CheckOne(doc, parent, e, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  state->DropOrphan(e);
  LinkChild(parent, e, nullptr);
  if (!state->MayUseNamespaces()) return S_OK;
  // FixNamespaces(state, e, true, true) for an element without children or
  // attributes: its own declarations that scope makes redundant go, then
  // its name is looked up as the repair looks up its root's.
  xmlNodePtr up = parent->type == XML_ELEMENT_NODE ? parent : nullptr;
  for (xmlNsPtr* link = &e->nsDef; *link != nullptr;) {
    xmlNsPtr d = *link;
    if (IsImplicitNs(d)) {
      xmlNsPtr above = up == nullptr ? nullptr : SearchNs(doc, up, d->prefix);
      if (IsRedundantNs(d, above)) {
        DropRedundantNs(state, e, link, above);
        continue;
      }
    }
    link = &d->next;
  }
  FixElementNamespace(doc, e);
  return S_OK;
}

void DetachNode(XmlDocState* state, xmlNodePtr node) {
  if (node == nullptr) return;
  // A detached attribute keeps its element's declaration: it is seen now.
  if (node->type == XML_ATTRIBUTE_NODE && node->ns != nullptr && node->ns->_private == &kFreshNsMark)
    node->ns->_private = &kImplicitNsMark;
  if (node->parent != nullptr) xmlUnlinkNode(node);
  state->AddOrphan(node);
  if (node->type == XML_ELEMENT_NODE) FixNamespaces(state, node, false);
}

namespace {

xmlNodePtr FirstElementFrom(xmlNodePtr n) {
  while (n != nullptr && n->type != XML_ELEMENT_NODE) n = n->next;
  return n;
}

// The element after `e` in document order inside `root`'s subtree.
xmlNodePtr NextElementWithin(xmlNodePtr root, xmlNodePtr e) {
  if (xmlNodePtr c = FirstElementFrom(e->children)) return c;
  for (; e != root; e = e->parent) {
    if (xmlNodePtr s = FirstElementFrom(e->next)) return s;
  }
  return nullptr;
}

}  // namespace

namespace {

// Whether the element itself declares the prefix.
bool DeclaresOn(const xmlNode* e, const xmlChar* prefix) {
  for (const xmlNs* d = e->nsDef; d != nullptr; d = d->next)
    if (DeclaresPrefix(d, prefix)) return true;
  return false;
}

// The library's look-up of a prefix (xmlSearchNs) over the elements from
// `node` up to before `stop`: their declarations, and the own name space of
// each but the one the look-up starts from (`fromNode`). False when
// something there stops the library's look-up (an entity).
bool SearchNsBefore(xmlNodePtr node, xmlNodePtr stop, bool fromNode, const xmlChar* prefix, xmlNsPtr& found) {
  found = nullptr;
  for (xmlNodePtr x = node; x != nullptr && x != stop; x = x->parent) {
    if (x->type != XML_ELEMENT_NODE) {
      if (x->type == XML_DOCUMENT_NODE || x->type == XML_HTML_DOCUMENT_NODE || x->type == XML_DOCUMENT_FRAG_NODE)
        continue;
      return false;
    }
    for (xmlNsPtr d = x->nsDef; d != nullptr; d = d->next) {
      if (DeclaresPrefix(d, prefix)) {
        found = d;
        return true;
      }
    }
    if ((x != node || !fromNode) && x->ns != nullptr && DeclaresPrefix(x->ns, prefix)) {
      found = x->ns;
      return true;
    }
  }
  return true;
}

// What names inside a subtree that came in under `parent` find for a
// prefix above the subtree: the parent's scope, looked up once per prefix.
class ScopeAbove {
 public:
  ScopeAbove(xmlDocPtr doc, xmlNodePtr parent) : m_doc(doc), m_parent(parent) {}
  // The look-up from `node` (an element inside the subtree) as the library
  // makes it.
  xmlNsPtr Search(xmlNodePtr node, const xmlChar* prefix) {
    xmlNsPtr found = nullptr;
    if (m_parent == nullptr || (prefix != nullptr && SameText(prefix, BAD_CAST "xml")) ||
        !SearchNsBefore(node, m_parent, true, prefix, found))
      return xmlSearchNs(m_doc, node, prefix);
    if (found != nullptr) return found;
    for (const Known& k : m_known)
      if (k.used && SameText(k.prefix, prefix)) return k.found;
    xmlNsPtr above = nullptr;
    if (!SearchNsBefore(m_parent, nullptr, false, prefix, above)) return xmlSearchNs(m_doc, node, prefix);
    Known& slot = m_known[m_next++ % 4];
    slot = {true, prefix, above};
    return above;
  }

 private:
  struct Known {
    bool used = false;
    const xmlChar* prefix = nullptr;
    xmlNsPtr found = nullptr;
  };
  xmlDocPtr m_doc;
  xmlNodePtr m_parent;
  Known m_known[4];
  unsigned m_next = 0;
};

// The declarations a repair took off their elements, each with the one in
// scope above that made it redundant. Most repairs take off one or two.
class Replacements {
 public:
  void Add(xmlNsPtr gone, xmlNsPtr by) {
    if (m_count < kInline) {
      m_inline[m_count] = {gone, by};
    } else {
      m_more.emplace_back(gone, by);
    }
    ++m_count;
  }
  // Names that used a declaration come together, and the subtree's own
  // (taken first) is the common one; a miss looks at the first and the
  // last few only (the caller then looks the prefix up).
  xmlNsPtr For(const xmlNs* gone) {
    if (m_last < m_count && At(m_last).first == gone) return At(m_last).second;
    const size_t n = m_count;
    for (size_t i = 0; i < n && i < 4; ++i)
      if (At(i).first == gone) return Hit(i);
    for (size_t i = n; i-- > (n > 8 ? n - 8 : 0);)
      if (At(i).first == gone) return Hit(i);
    return nullptr;
  }

 private:
  static constexpr size_t kInline = 8;
  std::pair<xmlNsPtr, xmlNsPtr>& At(size_t i) { return i < kInline ? m_inline[i] : m_more[i - kInline]; }
  xmlNsPtr Hit(size_t i) {
    m_last = i;
    return At(i).second;
  }
  std::pair<xmlNsPtr, xmlNsPtr> m_inline[kInline];
  std::vector<std::pair<xmlNsPtr, xmlNsPtr>> m_more;
  size_t m_count = 0;
  size_t m_last = 0;
};

}  // namespace

void FixNamespaces(XmlDocState* state, xmlNodePtr root, bool dropRedundant, bool wasDetached) {
  if (root == nullptr || root->type != XML_ELEMENT_NODE) return;
  // Without any name space in the content every step below is a no-op.
  if (!state->MayUseNamespaces()) return;
  xmlDocPtr doc = state->Doc();
  // A detached subtree that comes in has every name it uses declared inside
  // it, and the scope above only adds declarations behind its own. What
  // changes is what the steps below change: declarations that go, which the
  // names that used them give up for the one above that made them
  // redundant (in scope for them, as nothing between declares the prefix),
  // elements in no name space, and whatever a new declaration hides. So
  // until a step declares something, names whose declaration stays need no
  // look-up. A document where a declaration was added above names that may
  // have used its prefix gets the full repair.
  bool full = !dropRedundant || !wasDetached || state->MayShadow();
  Replacements replacements;
  ScopeAbove scope(doc, root->parent);
  // Every element of the subtree in document order, walked by its links.
  for (xmlNodePtr e = root; e != nullptr; e = NextElementWithin(root, e)) {
    if (dropRedundant) {
      for (xmlNsPtr* link = &e->nsDef; *link != nullptr;) {
        xmlNsPtr d = *link;
        if (IsImplicitNs(d)) {
          xmlNodePtr up = e->parent && e->parent->type == XML_ELEMENT_NODE ? e->parent : nullptr;
          xmlNsPtr above = up == nullptr ? nullptr : e == root ? SearchNs(doc, up, d->prefix) : scope.Search(up, d->prefix);
          if (IsRedundantNs(d, above)) {
            DropRedundantNs(state, e, link, above);
            if (above != nullptr && !full) replacements.Add(d, above);
            continue;
          }
        }
        link = &d->next;
      }
    }
    if (full || e == root) {
      full = FixElementNamespace(doc, e) || full;
      for (xmlAttrPtr a = e->properties; a; a = a->next) full = FixAttributeNamespace(state, e, a) != nullptr || full;
      continue;
    }
    if (xmlNsPtr ns = e->ns; ns == nullptr || ns->_private == &kGoneNsMark) {
      xmlNsPtr by = ns != nullptr ? replacements.For(ns) : nullptr;
      if (by != nullptr && !DeclaresOn(e, ns->prefix))
        e->ns = by;
      else
        full = FixElementNamespace(doc, e) || full;
    }
    for (xmlAttrPtr a = e->properties; a; a = a->next) {
      xmlNsPtr ans = a->ns;
      if (ans == nullptr) continue;
      if (ans->prefix != nullptr && ans->_private == &kGoneNsMark) {
        xmlNsPtr by = replacements.For(ans);
        if (by != nullptr && !DeclaresOn(e, ans->prefix)) {
          a->ns = by;
          continue;
        }
      } else if (ans->prefix != nullptr && ans->_private != &kFloatingNsMark) {
        continue;
      }
      full = FixAttributeNamespace(state, e, a) != nullptr || full;
    }
  }
}

xmlNsPtr FixAttributeNamespace(XmlDocState* state, xmlNodePtr element, xmlAttrPtr a) {
  xmlNsPtr ns = a->ns;
  if (ns == nullptr) return nullptr;
  xmlDocPtr doc = state->Doc();
  if (ns->prefix == nullptr) {
    // An attribute takes a name space only through a prefix.
    if (ns->href == nullptr || ns->href[0] == 0) {
      a->ns = nullptr;
      return nullptr;
    }
    xmlNsPtr byHref = xmlSearchNsByHref(doc, element, ns->href);
    if (byHref != nullptr && byHref->prefix != nullptr) {
      a->ns = byHref;
      return nullptr;
    }
    state->NoteNamespaces();
    xmlNsPtr made = nullptr;
    for (int i = 0; made == nullptr && i < 100000; ++i) {
      const std::string fresh = "ns" + std::to_string(i);
      if (xmlSearchNs(doc, element, BAD_CAST fresh.c_str()) == nullptr)
        made = xmlNewNs(element, ns->href, BAD_CAST fresh.c_str());
    }
    if (made) {
      made->_private = &kImplicitNsMark;
      a->ns = made;
    }
    return made;
  }
  xmlNsPtr found = SearchNs(doc, element, ns->prefix);
  if (found == ns) return nullptr;
  if (found != nullptr && SameText(found->href, ns->href)) {
    a->ns = found;
    return nullptr;
  }
  state->NoteNamespaces();
  xmlNsPtr made = DeclareOn(doc, element, ns->href, ns->prefix);
  if (made) a->ns = made;
  return made;
}

bool ShadowsNames(xmlNodePtr element, const xmlNs* made) {
  // Names at or below the element that use the prefix resolved it inside
  // the element's subtree unless an element above declares it or is in it.
  for (xmlNodePtr up = element->parent; up != nullptr && up->type == XML_ELEMENT_NODE; up = up->parent) {
    for (xmlNsPtr d = up->nsDef; d != nullptr; d = d->next)
      if (DeclaresPrefix(d, made->prefix)) return true;
    if (up->ns != nullptr && DeclaresPrefix(up->ns, made->prefix)) return true;
  }
  return false;
}

void RebindShadowedNames(xmlNodePtr element, xmlNsPtr made) {
  // The mark-up binds the prefix to the new declaration at and below the
  // element, down to where another element declares it again: every name of
  // that prefix there now reads it. Unprefixed elements take a default one,
  // also those that were in no name space; attributes never do.
  const xmlChar* prefix = made->prefix;
  auto rebind = [&](xmlNodePtr e) {
    if (e->ns != made && (prefix == nullptr ? e->ns == nullptr || e->ns->prefix == nullptr
                                            : e->ns != nullptr && SameText(e->ns->prefix, prefix)))
      e->ns = made;
    if (prefix == nullptr) return;
    for (xmlAttrPtr a = e->properties; a != nullptr; a = a->next)
      if (a->ns != nullptr && a->ns != made && SameText(a->ns->prefix, prefix)) a->ns = made;
  };
  auto redeclares = [&](xmlNodePtr e) {
    for (xmlNsPtr d = e->nsDef; d != nullptr; d = d->next)
      if (prefix == nullptr ? d->prefix == nullptr : d->prefix != nullptr && SameText(d->prefix, prefix))
        return true;
    return false;
  };
  rebind(element);
  for (xmlNodePtr n = element->children; n != nullptr && n != element;) {
    const bool enter = n->type == XML_ELEMENT_NODE && !redeclares(n);
    if (enter) rebind(n);
    if (enter && n->children != nullptr) {
      n = n->children;
      continue;
    }
    while (n != element && n->next == nullptr) n = n->parent;
    if (n != element) n = n->next;
  }
}

namespace {

// Layout text (only blanks, tabs and line ends, outside xml:space="preserve")
// is saved as it stands, line ends included, as the platform's DOM saves it;
// other text keeps a CR as a character reference, so that it reads back.

// The element's own xml:space, as parsed or as set: 1 preserve, 0 another
// value, -1 none.
int SpaceRule(xmlNodePtr e) {
  for (xmlAttrPtr a = e->properties; a != nullptr; a = a->next) {
    const bool space = (xmlStrEqual(a->name, BAD_CAST "space") && a->ns != nullptr &&
                        xmlStrEqual(a->ns->prefix, BAD_CAST "xml")) ||
                       xmlStrEqual(a->name, BAD_CAST "xml:space");
    if (!space) continue;
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    const bool preserve = v != nullptr && xmlStrEqual(v, BAD_CAST "preserve");
    xmlFree(v);
    return preserve ? 1 : 0;
  }
  return -1;
}

bool PreservesSpace(xmlNodePtr e, bool inherited) {
  const int rule = SpaceRule(e);
  return rule < 0 ? inherited : rule == 1;
}

// xml:space of the nearest element at or above `e` that says it.
bool InPreservedSpace(xmlNodePtr e) {
  for (; e != nullptr && e->type == XML_ELEMENT_NODE; e = e->parent) {
    const int rule = SpaceRule(e);
    if (rule >= 0) return rule == 1;
  }
  return false;
}

bool IsLayoutText(xmlNodePtr n) {
  if (n->type != XML_TEXT_NODE || n->content == nullptr || n->name != xmlStringText) return false;
  bool cr = false;
  for (const xmlChar* p = n->content; *p; ++p) {
    if (*p == '\r') cr = true;
    else if (*p != ' ' && *p != '\t' && *p != '\n') return false;
  }
  return cr;
}

// The walk carries the space rule down, so no text looks up its ancestors.
void MarkLayoutText(xmlNodePtr n, bool preserve, std::vector<xmlNodePtr>& marked) {
  for (; n != nullptr; n = n->next) {
    if (!preserve && IsLayoutText(n)) {
      n->name = xmlStringTextNoenc;
      marked.push_back(n);
    }
    if (n->type == XML_ELEMENT_NODE) MarkLayoutText(n->children, PreservesSpace(n, preserve), marked);
  }
}

}  // namespace

std::string SerializeNode(xmlDocPtr doc, xmlNodePtr node) {
  std::string s;
  if (node == nullptr) return s;
  if (node->type == XML_DOCUMENT_NODE) return SerializeDocument(reinterpret_cast<xmlDocPtr>(node));
  xmlBufferPtr buf = xmlBufferCreate();
  if (buf == nullptr) return s;
  std::vector<xmlNodePtr> marked;
  if (node->type == XML_ELEMENT_NODE) MarkLayoutText(node->children, InPreservedSpace(node), marked);
  xmlOutputBufferPtr out = xmlOutputBufferCreateBuffer(buf, nullptr);
  if (out != nullptr) {
    xmlNodeDumpOutput(out, doc, node, 0, 0, "UTF-8");
    xmlOutputBufferFlush(out);
    s.assign(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlOutputBufferClose(out);
  }
  for (xmlNodePtr n : marked) n->name = xmlStringText;
  xmlBufferFree(buf);
  if (node->type == XML_ATTRIBUTE_NODE && !s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

std::string SerializeDocument(xmlDocPtr doc) {
  std::string s;
  for (xmlNodePtr n = doc->children; n; n = n->next) {
    if (!IsVisibleChild(n)) continue;
    s += SerializeNode(doc, n);
    s += "\r\n";
  }
  return s;
}

std::string DeclaredEncoding(xmlDocPtr doc) {
  xmlNodePtr first = doc->children;
  if (first == nullptr || first->type != XML_PI_NODE || !xmlStrEqual(first->name, BAD_CAST "xml") ||
      first->content == nullptr)
    return "UTF-8";
  const std::string data(reinterpret_cast<const char*>(first->content));
  const size_t at = data.find("encoding");
  if (at == std::string::npos) return "UTF-8";
  size_t p = data.find('=', at);
  if (p == std::string::npos) return "UTF-8";
  ++p;
  while (p < data.size() && std::isspace(static_cast<unsigned char>(data[p]))) ++p;
  if (p >= data.size() || (data[p] != '"' && data[p] != '\'')) return "UTF-8";
  const size_t end = data.find(data[p], p + 1);
  if (end == std::string::npos || end == p + 1) return "UTF-8";
  return data.substr(p + 1, end - p - 1);
}

namespace {

// One stateless encoding, a character at a time: a character counts as
// written only when its bytes read back as that character.
class CharacterEncoder {
 public:
  explicit CharacterEncoder(xmlCharEncodingHandlerPtr handler) : m_handler(handler) {}
  CharacterEncoder(const CharacterEncoder&) = delete;
  CharacterEncoder& operator=(const CharacterEncoder&) = delete;

  bool AsciiPassesUnchanged() {
    std::string ascii = "\t\n\r";
    for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
    std::string bytes;
    return Convert(ascii, bytes) && bytes == ascii;
  }

  // The bytes of one UTF-8 character; false when the encoding lacks it.
  bool Encode(const std::string& utf8, std::string& bytes) {
    auto known = m_known.find(utf8);
    if (known == m_known.end()) {
      std::string made;
      if (!Convert(utf8, made)) made.clear();
      known = m_known.emplace(utf8, made).first;
    }
    bytes = known->second;
    return !bytes.empty();
  }

 private:
  bool Convert(const std::string& utf8, std::string& bytes) {
    xmlBufferPtr in = xmlBufferCreate();
    xmlBufferPtr enc = xmlBufferCreate();
    xmlBufferPtr dec = xmlBufferCreate();
    bool ok = in != nullptr && enc != nullptr && dec != nullptr &&
              xmlBufferAdd(in, BAD_CAST utf8.data(), static_cast<int>(utf8.size())) == 0 &&
              xmlCharEncOutFunc(m_handler, enc, in) >= 0 && xmlBufferLength(enc) > 0;
    if (ok) {
      bytes.assign(reinterpret_cast<const char*>(xmlBufferContent(enc)), static_cast<size_t>(xmlBufferLength(enc)));
      // A converter that cannot write a character may put a reference or a
      // look-alike in its place: only a faithful round trip counts.
      ok = xmlCharEncInFunc(m_handler, dec, enc) >= 0 &&
           static_cast<size_t>(xmlBufferLength(dec)) == utf8.size() &&
           std::memcmp(xmlBufferContent(dec), utf8.data(), utf8.size()) == 0;
    }
    if (in) xmlBufferFree(in);
    if (enc) xmlBufferFree(enc);
    if (dec) xmlBufferFree(dec);
    return ok;
  }

  xmlCharEncodingHandlerPtr m_handler;
  std::unordered_map<std::string, std::string> m_known;
};

bool StartsAt(const std::string& s, size_t at, const char* with) {
  return s.compare(at, std::strlen(with), with) == 0;
}

// UTF-8 mark-up as the serialiser writes it, in the encoder's bytes. A
// character the encoding lacks becomes a reference in text and attribute
// values; anywhere else (names, comments, processing instructions, CDATA,
// the document type) the save fails.
bool EncodeMarkup(const std::string& markup, CharacterEncoder& encoder, std::string& out) {
  enum class Where { Text, Tag, Value, Reference, Until, Doctype };
  Where where = Where::Text;
  Where back = Where::Text;   // where a reference returns to
  Where after = Where::Text;  // where a comment, instruction or CDATA returns to
  const char* until = nullptr;
  char quote = 0;
  int depth = 0;
  out.clear();
  out.reserve(markup.size());
  std::string bytes;
  for (size_t i = 0; i < markup.size();) {
    const unsigned char c = static_cast<unsigned char>(markup[i]);
    if (c >= 0x80) {
      size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      if (i + n > markup.size()) return false;
      const std::string one = markup.substr(i, n);
      if (encoder.Encode(one, bytes)) {
        out += bytes;
      } else if (where == Where::Text || where == Where::Value) {
        int len = static_cast<int>(n);
        const int code = xmlGetUTF8Char(BAD_CAST one.data(), &len);
        if (code <= 0) return false;
        out += "&#" + std::to_string(code) + ";";
      } else {
        return false;
      }
      i += n;
      continue;
    }
    switch (where) {
      case Where::Text:
        if (c == '&') {
          back = Where::Text;
          where = Where::Reference;
        } else if (c == '<') {
          after = Where::Text;
          if (StartsAt(markup, i, "<!--")) {
            where = Where::Until, until = "-->";
          } else if (StartsAt(markup, i, "<![CDATA[")) {
            where = Where::Until, until = "]]>";
          } else if (StartsAt(markup, i, "<?")) {
            where = Where::Until, until = "?>";
          } else if (StartsAt(markup, i, "<!")) {
            where = Where::Doctype, quote = 0, depth = 0;
          } else {
            where = Where::Tag;
          }
        }
        break;
      case Where::Tag:
        if (c == '"' || c == '\'') {
          where = Where::Value, quote = static_cast<char>(c);
        } else if (c == '>') {
          where = Where::Text;
        }
        break;
      case Where::Value:
        if (c == static_cast<unsigned char>(quote)) {
          where = Where::Tag;
        } else if (c == '&') {
          back = Where::Value;
          where = Where::Reference;
        }
        break;
      case Where::Reference:
        if (c == ';') where = back;
        break;
      case Where::Until:
        if (StartsAt(markup, i, until)) {
          out.append(until);
          i += std::strlen(until);
          where = after;
          continue;
        }
        break;
      case Where::Doctype:
        if (quote != 0) {
          if (c == static_cast<unsigned char>(quote)) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = static_cast<char>(c);
        } else if (c == '[') {
          ++depth;
        } else if (c == ']') {
          --depth;
        } else if (c == '>' && depth <= 0) {
          where = Where::Text;
        } else if (StartsAt(markup, i, "<!--")) {
          // Comments and instructions of the internal subset may hold
          // quotes and brackets of their own.
          where = Where::Until, until = "-->", after = Where::Doctype;
        } else if (StartsAt(markup, i, "<?")) {
          where = Where::Until, until = "?>", after = Where::Doctype;
        }
        break;
    }
    out.push_back(static_cast<char>(c));
    ++i;
  }
  return true;
}

}  // namespace

bool EncodeDocument(xmlDocPtr doc, std::string& out) {
  const std::string encoding = DeclaredEncoding(doc);
  std::string upper;
  for (char c : encoding) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (upper == "UTF-8" || upper == "UTF8") {
    out = SerializeDocument(doc);
    return true;
  }
  if (upper == "UTF-16" || upper == "UNICODE" || upper == "UTF-16LE" || upper == "UTF-16BE" ||
      upper == "UCS-2") {
    const std::u16string text = [&] {
      const std::string utf8 = SerializeDocument(doc);
      return Utf8ToUtf16(utf8.data(), utf8.size());
    }();
    const bool big = upper == "UTF-16BE";
    out.clear();
    out.reserve(text.size() * 2 + 2);
    if (upper != "UTF-16LE" && upper != "UTF-16BE") out.append("\xFF\xFE", 2);
    for (char16_t c : text) {
      const char lo = static_cast<char>(c & 0xFF);
      const char hi = static_cast<char>(c >> 8);
      out.push_back(big ? hi : lo);
      out.push_back(big ? lo : hi);
    }
    return true;
  }
  // Other encodings are written only when ASCII passes them unchanged and
  // they keep no shift state, so that the declaration can be read back and
  // the line ends between the top-level nodes stay line ends.
  for (const char* stateful : {"2022", "UTF-7", "UTF7", "HZ"})
    if (upper.find(stateful) != std::string::npos) return false;
  xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
  if (handler == nullptr) return false;
  // The library's own encoder is not used: on a character it cannot write,
  // some converters drop it and write another as a reference. The mark-up
  // is made as for UTF-8 and each character is converted here, one that
  // does not come back as itself written as a reference where mark-up
  // allows one.
  CharacterEncoder encoder(handler);
  bool ok = encoder.AsciiPassesUnchanged() && EncodeMarkup(SerializeDocument(doc), encoder, out);
  xmlCharEncCloseFunc(handler);
  if (ok) {
    // Mark-up this walk misread would not parse: such a save fails rather
    // than report success.
    xmlDocPtr check = xmlReadMemory(out.data(), static_cast<int>(out.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ok = check != nullptr;
    if (check) xmlFreeDoc(check);
  }
  if (!ok) out.clear();
  return ok;
}

xmlNodePtr NewSharedText(xmlDocPtr doc, const std::string& text) {
  const xmlChar* shared = xmlDictLookup(doc->dict, BAD_CAST text.data(), static_cast<int>(text.size()));
  if (shared == nullptr) return nullptr;
  xmlNodePtr t = xmlNewDocTextLen(doc, nullptr, 0);
  if (t != nullptr) t->content = const_cast<xmlChar*>(shared);
  return t;
}

void SetAttributeValue(xmlDocPtr doc, xmlAttrPtr a, const std::string& value) {
  const bool shared = doc->dict != nullptr && value.size() <= kSharedTextBytes;
  // An attribute's text is never handed out as a node: its one text node
  // (an attribute is made with one) takes the new text in place.
  xmlNodePtr only = a->children;
  if (only != nullptr && only == a->last && only->type == XML_TEXT_NODE && only->name == xmlStringText) {
    const xmlChar* text = shared ? xmlDictLookup(doc->dict, BAD_CAST value.data(), static_cast<int>(value.size()))
                                 : xmlStrndup(BAD_CAST value.data(), static_cast<int>(value.size()));
    if (text != nullptr) {
      xmlChar* old = only->content;
      const bool owned = old != nullptr && old != reinterpret_cast<xmlChar*>(&only->properties) &&
                         !(doc->dict != nullptr && xmlDictOwns(doc->dict, old));
      only->content = const_cast<xmlChar*>(text);
      only->properties = nullptr;
      if (owned) xmlFree(old);
      return;
    }
  }
  if (a->children) xmlFreeNodeList(a->children);
  a->children = nullptr;
  a->last = nullptr;
  xmlNodePtr t = shared ? NewSharedText(doc, value)
                        : xmlNewDocTextLen(doc, BAD_CAST value.data(), static_cast<int>(value.size()));
  if (t) {
    t->parent = reinterpret_cast<xmlNodePtr>(a);
    a->children = t;
    a->last = t;
  }
}

std::string TextOf(xmlDocPtr doc, xmlNodePtr node) {
  std::string s;
  if (node == nullptr) return s;
  switch (node->type) {
    case XML_ATTRIBUTE_NODE: {
      xmlChar* v = xmlNodeListGetString(doc, node->children, 1);
      if (v) {
        s = reinterpret_cast<const char*>(v);
        xmlFree(v);
      }
      return s;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      if (node->content) s = reinterpret_cast<const char*>(node->content);
      return s;
    case XML_DTD_NODE:
      return s;
    default: {
      xmlChar* v = xmlNodeGetContent(node);
      if (v) {
        s = reinterpret_cast<const char*>(v);
        xmlFree(v);
      }
      return s;
    }
  }
}

}  // namespace platxml
