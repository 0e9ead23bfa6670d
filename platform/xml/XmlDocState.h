#pragma once
// The content of one loaded (or new) document: the parser's tree plus what
// the document owns outside it: nodes created or removed and not attached
// (freed with the document, never earlier, so that every node object stays
// valid) and retired namespace declarations. Node objects hold one of these.
// A detached node's `_private` holds its place in the orphan list (plus one),
// so that attaching and detaching cost no look-up and no allocation.
// It also knows whether the content may use name spaces (beyond the xml
// prefix), so that a document without any needs no name-space repair.
#include <libxml/tree.h>

#include <cstddef>
#include <string>
#include <vector>

#include "XmlObject.h"

class XmlDocState : public XmlObject {
 public:
  explicit XmlDocState(xmlDocPtr doc);

  xmlDocPtr Doc() const { return m_doc; }

  // A node (or attribute) that has no parent now belongs here until it is
  // attached again.
  void AddOrphan(xmlNodePtr node);
  void DropOrphan(xmlNodePtr node);
  // A declaration no longer on any element, or one made for a detached
  // attribute; freed with the document.
  void RetireNs(xmlNsPtr ns);

  // False while no element or attribute of the content has had a name space
  // other than the xml prefix's and no declaration was made: every name-space
  // repair is then a no-op. Whoever declares one says so first.
  bool MayUseNamespaces() const { return m_namespaces; }
  void NoteNamespaces() { m_namespaces = true; }

  // Strings for UTF-8 forms of names and values on their way into the tree
  // (they keep their room; the tree takes its own copy).
  std::string& NameScratch() { return m_nameScratch; }
  std::string& TextScratch() { return m_textScratch; }

  // Whether the text is a qualified name; the names last found valid are
  // remembered, since elements and attributes repeat their names.
  bool IsValidQName(const std::string& name);

 protected:
  ~XmlDocState() override;

 private:
  xmlDocPtr m_doc;
  // The node's place in m_orphans, or npos.
  size_t FindOrphan(xmlNodePtr node) const;

  std::vector<xmlNodePtr> m_orphans;
  std::vector<xmlNsPtr> m_retiredNs;
  bool m_namespaces = false;
  std::string m_nameScratch;
  std::string m_textScratch;
  std::string m_validNames[4];
  unsigned m_nextValidName = 0;
};
