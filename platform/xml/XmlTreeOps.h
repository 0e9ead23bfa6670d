#pragma once
// The tree work behind the DOM objects: wrapping parser nodes in the right
// node class, the platform's names and types, insertion with the platform's
// rules (no merging of text, no cycles, one root element), detaching into the
// document's keeping, name-space repair after moves, and serialising.
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "XmlDomTypes.h"
#include "XmlObject.h"

class IXMLDOMDocument;
class IXMLDOMNode;
class IXMLDOMAttribute;
class XmlDocState;

namespace platxml {

// Whether two texts of the tree are the same, either or both null (the C
// library's comparison: name-space URIs are long and compared often).
inline bool SameText(const xmlChar* a, const xmlChar* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || a[0] != b[0]) return false;
  return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0;
}

// Marks declarations that the library made itself, which may go again when
// the node lands where the same declaration is in scope.
extern char kImplicitNsMark;
// Marks the declaration a new element was made with while nothing but its
// elements and their attributes has seen it: when it goes, the document
// keeps it for the next element of the same name space. A node object for
// it, or a detached attribute using it, makes it an implicit one.
extern char kFreshNsMark;
inline bool IsImplicitNs(const xmlNs* ns) {
  return ns->_private == &kImplicitNsMark || ns->_private == &kFreshNsMark;
}
// Marks a declaration taken off its element by a repair, and one made for
// detached attributes (on no element).
extern char kGoneNsMark;
extern char kFloatingNsMark;

XmlRef<IXMLDOMNode> WrapNode(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr node);
// The document a node belongs to; a document is its own.
IXMLDOMDocument* OwnerFor(IXMLDOMNode* node);
XmlRef<IXMLDOMAttribute> WrapNsDecl(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element,
                                    xmlNsPtr ns);

DOMNodeType NodeTypeOf(const xmlNode* node, const xmlNs* decl);
// Nodes shown as children (elements, text, CDATA, comments, processing
// instructions, entity references, the document type).
bool IsVisibleChild(const xmlNode* node);
// Children are shown for elements, documents and fragments only.
bool ShowsChildren(const xmlNode* node);
xmlNodePtr FirstVisibleChild(const xmlNode* node);
xmlNodePtr NextVisible(const xmlNode* node);
xmlNodePtr PrevVisible(const xmlNode* node);

std::string QualifiedNameUtf8(const xmlNode* node);  // elements and attributes
std::string DeclNameUtf8(const xmlNs* ns);           // "xmlns" or "xmlns:p"
bool QualifiedNameIs(const xmlNode* node, const std::string& qname);
void SplitQName(const std::string& qname, std::string& prefix, std::string& local);
// The same split without copying the local part: sets `prefix` (empty
// without one) and returns the local part, which points into `qname`.
const char* SplitQNamePrefix(const std::string& qname, std::string& prefix);

// A detached element as createNode makes it, not yet in the document's
// keeping: in a name space it carries a fresh declaration of its own (which
// goes again unseen when the element comes in where the same is in scope).
// `local` is the name itself when it has no prefix; `uri` is UTF-8. Null on a
// failure, with `hr` set.
xmlNodePtr NewDetachedElement(XmlDocState* state, const std::string& qname, const std::string& prefix,
                              const char* local, const std::string& uri, HRESULT& hr);

// Inserts `child` (a detached node, or one attached elsewhere, or a
// fragment whose children move) under `parent` before `ref` (null: at the
// end). Checks the platform's rules first; changes nothing on a refusal.
// `replacing` is a child about to be removed (it does not count as the
// document's element).
HRESULT InsertChild(XmlDocState* state, xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref,
                    xmlNodePtr replacing = nullptr);
// InsertChild at the end for an element NewDetachedElement has just made
// (no children, no attributes, not in the document's keeping): the same
// checks and the same outcome, the repair cut to the one element.
HRESULT AppendNewChildElement(XmlDocState* state, xmlNodePtr parent, xmlNodePtr element);
// Unlinks a child and hands it to the document's keeping, declaring on it
// the name spaces it used from above.
void DetachNode(XmlDocState* state, xmlNodePtr node);

// Makes every name space used in the subtree of `root` declared in scope;
// with `dropRedundant`, declarations the library made that are now also
// made above are dropped. `wasDetached`: the subtree has just come from the
// document's keeping (or a fragment), where every name it uses is declared
// inside it.
void FixNamespaces(XmlDocState* state, xmlNodePtr root, bool dropRedundant, bool wasDetached = false);
// The declaration it made on the element for the attribute, or null.
xmlNsPtr FixAttributeNamespace(XmlDocState* state, xmlNodePtr element, xmlAttrPtr attribute);
// Whether a declaration just added to the element may hide another that the
// element, its other attributes or the elements below it resolved their
// prefix to: one on or of an element above.
bool ShadowsNames(xmlNodePtr element, const xmlNs* made);
// After such a declaration: the names it now binds in the mark-up read it.
void RebindShadowedNames(xmlNodePtr element, xmlNsPtr made);

// Mark-up of one node (UTF-8, the platform's escaping); attributes as
// name="value".
std::string SerializeNode(xmlDocPtr doc, xmlNodePtr node);
// The document's top-level nodes, each followed by CR LF.
std::string SerializeDocument(xmlDocPtr doc);
// The encoding named by the document's XML declaration, or "UTF-8".
std::string DeclaredEncoding(xmlDocPtr doc);
// The document's bytes in its declared encoding; false when the encoding is
// unknown or lacks a character where no reference may stand.
bool EncodeDocument(xmlDocPtr doc, std::string& out);

// Text of a node as the platform's text property reads it.
std::string TextOf(xmlDocPtr doc, xmlNodePtr node);

// Replaces an attribute's value by literal text (no entity references).
void SetAttributeValue(xmlDocPtr doc, xmlAttrPtr attribute, const std::string& value);

// Texts up to this size that repeat (short attribute values, layout text)
// are kept once in the document's dictionary; the library frees a node's
// text only when the dictionary does not own it.
constexpr size_t kSharedTextBytes = 16;
// A text node whose content is the copy in the document's dictionary (the
// document must have one); null when out of memory.
xmlNodePtr NewSharedText(xmlDocPtr doc, const std::string& text);

}  // namespace platxml
