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

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "XmlObject.h"

namespace platxml {
struct XPathSession;
}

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
  // A declaration that a new element was made with and that went again
  // unseen (no node object and no detached attribute refers to it): the next
  // new element of the same prefix and URI takes it back, null when none.
  void RecycleNs(xmlNsPtr ns);
  xmlNsPtr ReuseNs(const xmlChar* href, const xmlChar* prefix);

  // False while no element or attribute of the content has had a name space
  // other than the xml prefix's and no declaration was made: every name-space
  // repair is then a no-op. Whoever declares one says so first.
  bool MayUseNamespaces() const { return m_namespaces; }
  void NoteNamespaces() { m_namespaces = true; }
  // True once a declaration was added to an element above other elements
  // outside a repair (one they may have resolved their prefix past): from
  // then on every repair looks every name up.
  bool MayShadow() const { return m_shadowed; }
  void NoteShadowing() { m_shadowed = true; }

  // Strings for UTF-8 forms of names and values on their way into the tree
  // (they keep their room; the tree takes its own copy).
  std::string& NameScratch() { return m_nameScratch; }
  std::string& TextScratch() { return m_textScratch; }

  // Whether the text is a qualified name; the names last found valid are
  // remembered, since elements and attributes repeat their names.
  bool IsValidQName(const std::string& name);

  // UTF-8 forms of the names and of the name-space URIs last asked for:
  // documents are built of few names and fewer URIs, each asked for again
  // and again. The reference is good until the next call of the same kind.
  // The name's form, with whether it is a qualified name.
  const std::string& QNameUtf8(std::u16string_view name, bool& valid);
  const std::string& UriUtf8(std::u16string_view uri);

  // The selections' session, taken for one run (null when another run has
  // it or none was made yet) and given back after.
  platxml::XPathSession* TakeXPath() { return m_xpath.exchange(nullptr); }
  void GiveBackXPath(platxml::XPathSession* session);

  // A declaration of `prefix` (null: none) for `href` that detached
  // attributes made with that name space share; it is on no element and
  // goes with the document. Null when out of memory.
  xmlNsPtr FloatingNs(const xmlChar* href, const xmlChar* prefix);

 protected:
  ~XmlDocState() override;

 private:
  xmlDocPtr m_doc;
  // The node's place in m_orphans, or npos.
  size_t FindOrphan(xmlNodePtr node) const;

  std::vector<xmlNodePtr> m_orphans;
  std::vector<xmlNsPtr> m_retiredNs;
  bool m_namespaces = false;
  bool m_shadowed = false;
  std::string m_nameScratch;
  std::string m_textScratch;
  std::string m_validNames[8];
  unsigned m_nextValidName = 0;

  struct Utf8Form {
    std::u16string text;
    std::string utf8;
    bool validQName = false;
  };
  static Utf8Form& Remembered(Utf8Form* slots, size_t count, unsigned& next, unsigned& last, std::u16string_view text,
                              bool& fresh);
  Utf8Form m_names[16];
  unsigned m_nextName = 0;
  unsigned m_lastName = 0;
  Utf8Form m_uris[4];
  unsigned m_nextUri = 0;
  unsigned m_lastUri = 0;
  std::vector<xmlNsPtr> m_floatingNs;
  std::vector<xmlNsPtr> m_spareNs;
  std::atomic<platxml::XPathSession*> m_xpath{nullptr};
};
