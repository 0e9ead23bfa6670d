#pragma once
// The content of one loaded (or new) document: the parser's tree plus what
// the document owns outside it: nodes created or removed and not attached
// (freed with the document, never earlier, so that every node object stays
// valid) and retired namespace declarations. Node objects hold one of these.
// A detached node's `_private` holds its place in the orphan list (plus one),
// so that attaching and detaching cost no look-up and no allocation.
#include <libxml/tree.h>

#include <cstddef>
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

 protected:
  ~XmlDocState() override;

 private:
  xmlDocPtr m_doc;
  // The node's place in m_orphans, or npos.
  size_t FindOrphan(xmlNodePtr node) const;

  std::vector<xmlNodePtr> m_orphans;
  std::vector<xmlNsPtr> m_retiredNs;
};
