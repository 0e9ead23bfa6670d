#include "XmlDocState.h"

#include <cstdint>

namespace {

bool IsXmlPrefixNs(const xmlNs* ns) { return ns->prefix != nullptr && xmlStrEqual(ns->prefix, BAD_CAST "xml"); }

// Whether any element or attribute of the tree declares or uses a name space
// other than the xml prefix's.
bool UsesNamespaces(xmlNodePtr n) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (n->nsDef != nullptr || (n->ns != nullptr && !IsXmlPrefixNs(n->ns))) return true;
    for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next)
      if (a->ns != nullptr && !IsXmlPrefixNs(a->ns)) return true;
    if (UsesNamespaces(n->children)) return true;
  }
  return false;
}

}  // namespace

XmlDocState::XmlDocState(xmlDocPtr doc) : m_doc(doc) {
  // With an encoding named, the serialiser writes text as it is rather than
  // as character references.
  if (m_doc && m_doc->encoding == nullptr) m_doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
  m_namespaces = m_doc != nullptr && UsesNamespaces(m_doc->children);
}

XmlDocState::~XmlDocState() {
  // Detached nodes use the document's dictionary: they go first.
  for (xmlNodePtr n : m_orphans) xmlFreeNode(n);
  if (m_doc) xmlFreeDoc(m_doc);
  for (xmlNsPtr ns : m_retiredNs) xmlFreeNs(ns);
}

size_t XmlDocState::FindOrphan(xmlNodePtr node) const {
  // A copied node may carry its original's mark: the slot must name it.
  const auto mark = reinterpret_cast<uintptr_t>(node->_private);
  if (mark == 0 || mark > m_orphans.size() || m_orphans[mark - 1] != node) return static_cast<size_t>(-1);
  return mark - 1;
}

void XmlDocState::AddOrphan(xmlNodePtr node) {
  if (node == nullptr || FindOrphan(node) != static_cast<size_t>(-1)) return;
  m_orphans.push_back(node);
  node->_private = reinterpret_cast<void*>(static_cast<uintptr_t>(m_orphans.size()));
}

void XmlDocState::DropOrphan(xmlNodePtr node) {
  if (node == nullptr) return;
  const size_t at = FindOrphan(node);
  if (at == static_cast<size_t>(-1)) return;
  xmlNodePtr last = m_orphans.back();
  m_orphans[at] = last;
  last->_private = reinterpret_cast<void*>(static_cast<uintptr_t>(at + 1));
  m_orphans.pop_back();
  node->_private = nullptr;
}

void XmlDocState::RetireNs(xmlNsPtr ns) {
  if (ns) {
    m_namespaces = true;
    ns->next = nullptr;
    m_retiredNs.push_back(ns);
  }
}

bool XmlDocState::IsValidQName(const std::string& name) {
  if (name.empty()) return false;
  for (const std::string& valid : m_validNames)
    if (valid == name) return true;
  if (xmlValidateQName(BAD_CAST name.c_str(), 0) != 0) return false;
  m_validNames[m_nextValidName++ % 4] = name;
  return true;
}
