#include "XmlDocState.h"

#include <cstdint>
#include <cstring>

#include "XmlText.h"
#include "XmlTreeOps.h"
#include "XmlXPath.h"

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
  platxml::FreeXPathSession(m_xpath.exchange(nullptr));
  // Detached nodes use the document's dictionary: they go first.
  for (xmlNodePtr n : m_orphans) xmlFreeNode(n);
  if (m_doc) xmlFreeDoc(m_doc);
  for (xmlNsPtr ns : m_retiredNs) xmlFreeNs(ns);
  for (xmlNsPtr ns : m_floatingNs) xmlFreeNs(ns);
  for (xmlNsPtr ns : m_spareNs) xmlFreeNs(ns);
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

void XmlDocState::GiveBackXPath(platxml::XPathSession* session) {
  if (session == nullptr) return;
  platxml::XPathSession* expected = nullptr;
  if (!m_xpath.compare_exchange_strong(expected, session)) platxml::FreeXPathSession(session);
}

void XmlDocState::RecycleNs(xmlNsPtr ns) {
  if (ns == nullptr) return;
  ns->next = nullptr;
  m_spareNs.push_back(ns);
}

xmlNsPtr XmlDocState::ReuseNs(const xmlChar* href, const xmlChar* prefix) {
  // The last few given back are the likely ones; a miss costs a new one.
  const size_t n = m_spareNs.size();
  const size_t from = n > 8 ? n - 8 : 0;
  for (size_t i = n; i-- > from;) {
    xmlNsPtr ns = m_spareNs[i];
    if (platxml::SameText(ns->prefix, prefix) && platxml::SameText(ns->href, href)) {
      m_spareNs[i] = m_spareNs.back();
      m_spareNs.pop_back();
      return ns;
    }
  }
  return nullptr;
}

bool XmlDocState::IsValidQName(const std::string& name) {
  if (name.empty()) return false;
  for (const std::string& valid : m_validNames)
    if (valid == name) return true;
  if (xmlValidateQName(BAD_CAST name.c_str(), 0) != 0) return false;
  m_validNames[m_nextValidName++ % 8] = name;
  return true;
}

XmlDocState::Utf8Form& XmlDocState::Remembered(Utf8Form* slots, size_t count, unsigned& next, unsigned& last,
                                               std::u16string_view text, bool& fresh) {
  auto same = [&](const std::u16string& known) {
    // An empty view may have no characters at all to point at.
    return known.size() == text.size() &&
           (text.empty() || std::memcmp(known.data(), text.data(), text.size() * sizeof(char16_t)) == 0);
  };
  fresh = false;
  // The one asked for last comes again most often.
  if (same(slots[last].text)) return slots[last];
  for (size_t i = 0; i < count; ++i) {
    if (same(slots[i].text)) {
      last = static_cast<unsigned>(i);
      return slots[i];
    }
  }
  last = next++ % count;
  Utf8Form& slot = slots[last];
  slot.text.assign(text);
  slot.utf8.clear();
  platxml::AppendUtf16AsUtf8(slot.utf8, text);
  fresh = true;
  return slot;
}

const std::string& XmlDocState::QNameUtf8(std::u16string_view name, bool& valid) {
  bool fresh = false;
  Utf8Form& form = Remembered(m_names, sizeof(m_names) / sizeof(m_names[0]), m_nextName, m_lastName, name, fresh);
  if (fresh)
    form.validQName = !form.utf8.empty() && xmlValidateQName(BAD_CAST form.utf8.c_str(), 0) == 0;
  valid = form.validQName;
  return form.utf8;
}

const std::string& XmlDocState::UriUtf8(std::u16string_view uri) {
  bool fresh = false;
  return Remembered(m_uris, sizeof(m_uris) / sizeof(m_uris[0]), m_nextUri, m_lastUri, uri, fresh).utf8;
}

xmlNsPtr XmlDocState::FloatingNs(const xmlChar* href, const xmlChar* prefix) {
  // Only the last few are looked at: a document of many URIs makes a few
  // more, never a search of all.
  const size_t from = m_floatingNs.size() > 8 ? m_floatingNs.size() - 8 : 0;
  for (size_t i = m_floatingNs.size(); i-- > from;) {
    xmlNsPtr ns = m_floatingNs[i];
    if (platxml::SameText(ns->prefix, prefix) && platxml::SameText(ns->href, href)) return ns;
  }
  xmlNsPtr ns = xmlNewNs(nullptr, href, prefix);
  if (ns == nullptr) return nullptr;
  ns->_private = &platxml::kFloatingNsMark;
  m_namespaces = true;
  try {
    m_floatingNs.push_back(ns);
  } catch (...) {
    xmlFreeNs(ns);
    throw;
  }
  return ns;
}
