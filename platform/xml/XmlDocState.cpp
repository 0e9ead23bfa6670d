#include "XmlDocState.h"

XmlDocState::XmlDocState(xmlDocPtr doc) : m_doc(doc) {
  // With an encoding named, the serialiser writes text as it is rather than
  // as character references.
  if (m_doc && m_doc->encoding == nullptr) m_doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

XmlDocState::~XmlDocState() {
  // Detached nodes use the document's dictionary: they go first.
  for (xmlNodePtr n : m_orphans) xmlFreeNode(n);
  if (m_doc) xmlFreeDoc(m_doc);
  for (xmlNsPtr ns : m_retiredNs) xmlFreeNs(ns);
}

void XmlDocState::AddOrphan(xmlNodePtr node) {
  if (node) m_orphans.insert(node);
}

void XmlDocState::DropOrphan(xmlNodePtr node) { m_orphans.erase(node); }

void XmlDocState::RetireNs(xmlNsPtr ns) {
  if (ns) {
    ns->next = nullptr;
    m_retiredNs.push_back(ns);
  }
}
