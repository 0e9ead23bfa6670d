/*
 * Feeds SAX handlers from two sources, a byte parse by libxml2 or a walk over a finished tree,
 * through one set of event methods. ParseBytes installs the Cb functions, which find the session
 * through the parser context and call methods such as StartElement; WalkTree calls the same
 * methods node by node. They convert UTF-8 to UTF-16 and call the reader's current handler. A
 * failing handler or a fatal error sets m_result, which stops the parser or ends the walk. The
 * session is also the locator and attribute list that handlers receive, so m_attrs must be filled
 * before StartElement runs.
 */
#include "XmlSaxSession.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parserInternals.h>

#include <cstring>

#include "ISAXContentHandler.h"
#include "ISAXDTDHandler.h"
#include "ISAXDeclHandler.h"
#include "ISAXErrorHandler.h"
#include "ISAXLexicalHandler.h"
#include "ISAXXMLReader.h"
#include "XmlParseSupport.h"
#include "XmlText.h"
#include "XmlTreeOps.h"

namespace platxml {

namespace {

std::u16string U(const xmlChar* s) { return Utf8ToUtf16(s); }
// For text that is not NUL-terminated, such as the parser's attribute values; null gives an empty
// string whatever len is.
std::u16string U(const xmlChar* s, int len) {
  return s ? Utf8ToUtf16(reinterpret_cast<const char*>(s), static_cast<size_t>(len)) : std::u16string();
}
int N(const std::u16string& s) { return static_cast<int>(s.size()); }

// Into a text kept for reuse, so that a walk does not allocate per name.
void Assign(std::u16string& out, const xmlChar* s) {
  // Cleared before the null test, so a missing name leaves an empty text and not the previous
  // element's.
  out.clear();
  if (s) AppendUtf8AsUtf16(out, reinterpret_cast<const char*>(s), std::strlen(reinterpret_cast<const char*>(s)));
}

// Prefix "p" and local "item" give "p:item"; a null prefix gives "item" with no colon. Assign
// empties the old text in both cases.
void AssignQName(std::u16string& out, const xmlChar* prefix, const xmlChar* local) {
  Assign(out, prefix);
  if (prefix) out.push_back(u':');
  if (local) AppendUtf8AsUtf16(out, reinterpret_cast<const char*>(local), std::strlen(reinterpret_cast<const char*>(local)));
}

std::u16string QName(const xmlChar* prefix, const xmlChar* local) {
  std::u16string q;
  if (prefix) {
    q = U(prefix);
    q.push_back(u':');
  }
  q += U(local);
  return q;
}

// The parser's callbacks. Events of the session's own context go to the
// handlers; events of the parser's inner contexts (it parses entity content
// once to check it) keep their default treatment.
XmlSaxSession* SessionOf(void* ctx) {
  // An inner context can carry the same _private pointer, so that alone does not identify the
  // session's own context; it must also equal the one ParseBytes stored.
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  auto* s = static_cast<XmlSaxSession*>(ctxt->_private);
  return (s != nullptr && s->Context() == ctxt) ? s : nullptr;
}

void CbStartDocument(void* ctx) {
  // The default runs first because it creates the document that later holds the DTD's entity
  // declarations.
  xmlSAX2StartDocument(ctx);
  if (XmlSaxSession* s = SessionOf(ctx)) s->StartDocument();
}

void CbEndDocument(void* ctx) {
  xmlSAX2EndDocument(ctx);
  if (XmlSaxSession* s = SessionOf(ctx)) s->EndDocument();
}

// Gathers the attributes into m_attrs and then raises the event. The session branch adds no node
// to the parser's tree, so the elements of a parse are not kept in memory.
void CbStartElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                      int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                      const xmlChar** attributes) {
  XmlSaxSession* s = SessionOf(ctx);
  if (s == nullptr) {
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                          attributes);
    return;
  }
  // The parser passes prefix and URI alternately, and a null prefix is the default namespace. The
  // pointers are borrowed and used only during this callback.
  std::vector<std::pair<const xmlChar*, const xmlChar*>> decls;
  for (int i = 0; i < nbNamespaces; ++i) decls.emplace_back(namespaces[2 * i], namespaces[2 * i + 1]);
  auto& attrs = s->Attributes();
  attrs.clear();
  // Each attribute takes five slots: local name, prefix, URI, start of value, end of value. The
  // third one (i = 2) starts at slot 10, and its length is slot 14 minus slot 13.
  for (int i = 0; i < nbAttributes; ++i) {
    const xmlChar* aLocal = attributes[5 * i];
    const xmlChar* aPrefix = attributes[5 * i + 1];
    const xmlChar* aUri = attributes[5 * i + 2];
    const xmlChar* value = attributes[5 * i + 3];
    const int len = static_cast<int>(attributes[5 * i + 4] - value);
    XmlSaxSession::Attr a;
    a.uri = U(aUri);
    a.local = U(aLocal);
    a.qname = QName(aPrefix, aLocal);
    // As entities are not substituted by the parser, a value can still hold references, and these
    // are decoded here. The decoded copy belongs to this code and must go back through xmlFree. A
    // value without '&' needs no such copy.
    if (std::memchr(value, '&', static_cast<size_t>(len)) != nullptr) {
      xmlChar* decoded = xmlStringLenDecodeEntities(s->Context(), value, len, XML_SUBSTITUTE_REF, 0, 0, 0);
      a.value = U(decoded);
      xmlFree(decoded);
    } else {
      a.value = U(value, len);
    }
    attrs.push_back(std::move(a));
  }
  s->StartElement(uri, prefix, localname, decls);
}

void CbEndElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  XmlSaxSession* s = SessionOf(ctx);
  if (s == nullptr) {
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    return;
  }
  s->EndElement(uri, prefix, localname);
}

void CbCharacters(void* ctx, const xmlChar* ch, int len) {
  XmlSaxSession* s = SessionOf(ctx);
  if (s == nullptr) {
    xmlSAX2Characters(ctx, ch, len);
    return;
  }
  s->Characters(ch, len);
}

void CbCdata(void* ctx, const xmlChar* value, int len) {
  XmlSaxSession* s = SessionOf(ctx);
  if (s == nullptr) {
    xmlSAX2CDataBlock(ctx, value, len);
    return;
  }
  s->Cdata(value, len);
}

// A comment inside the DOCTYPE takes the default path and does not reach the lexical handler. CbPi
// makes the same split for processing instructions.
void CbComment(void* ctx, const xmlChar* value) {
  XmlSaxSession* s = SessionOf(ctx);
  if (s == nullptr || s->InDtd()) {
    xmlSAX2Comment(ctx, value);
    return;
  }
  s->Comment(value);
}

void CbPi(void* ctx, const xmlChar* target, const xmlChar* data) {
  XmlSaxSession* s = SessionOf(ctx);
  if (s == nullptr || s->InDtd()) {
    xmlSAX2ProcessingInstruction(ctx, target, data);
    return;
  }
  s->ProcessingInstruction(target, data);
}

// Reached for entity references left unexpanded: the handlers get the name, not the replacement
// text.
void CbReference(void* ctx, const xmlChar* name) {
  XmlSaxSession* s = SessionOf(ctx);
  if (s == nullptr) {
    xmlSAX2Reference(ctx, name);
    return;
  }
  s->SkippedEntity(name);
}

void CbInternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  XmlSaxSession* s = SessionOf(ctx);
  // Must come before StartDtd's event: it creates the internal subset in the document, and the
  // entity declarations that follow are added to it.
  xmlSAX2InternalSubset(ctx, name, externalId, systemId);
  if (s != nullptr) s->StartDtd(name, externalId, systemId);
}

void CbExternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  // External subsets are never loaded; this marks the end of the DOCTYPE.
  if (XmlSaxSession* s = SessionOf(ctx)) s->EndDtd();
}

void CbEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                  xmlChar* content) {
  // Registers the entity with the document, so that later references to it can be looked up. The
  // handlers are told afterwards.
  xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
  if (XmlSaxSession* s = SessionOf(ctx)) s->EntityDecl(name, type, publicId, systemId, content);
}

void CbError(void* /*userData*/, xmlErrorPtr e);

// The session whose parse is running on this thread, or null. CbError takes it from here and not
// from its user data, so errors raised in an inner context reach the session too.
thread_local XmlSaxSession* t_errorSession = nullptr;

// Warnings are dropped, and so is whatever follows the first failure. Any other error ends the
// parse, even one that the library could recover from.
void CbError(void*, xmlErrorPtr e) {
  XmlSaxSession* s = t_errorSession;
  if (s == nullptr || e == nullptr || e->level < XML_ERR_ERROR || s->Stopped()) return;
  std::string m = e->message ? e->message : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  // The low 16 bits of the library's code go into the result: code 76 gives the base with 76 in
  // it. If those bits are zero, 1 is used, so the result still differs from the bare base.
  HRESULT hr = XML_E_PARSE_BASE | static_cast<HRESULT>((e->code & 0xFFFF) ? (e->code & 0xFFFF) : 1);
  // This test depends on the wording of the library's message; if that wording changes, deep
  // nesting is reported with the general parse code.
  if (m.find("Excessive depth") != std::string::npos) hr = XML_E_TOO_DEEP;
  s->Fatal(hr, m);
}

}  // namespace

XmlSaxSession::XmlSaxSession(ISAXXMLReader* reader) : m_reader(reader) {}

// Takes each handler's result. Only the first failure is kept, since it is what the caller gets
// back; success codes other than S_OK change nothing. During a tree walk there is no context to
// stop, and the loop ends through Stopped.
void XmlSaxSession::Check(HRESULT hr) {
  if (FAILED(hr) && SUCCEEDED(m_result)) {
    m_result = hr;
    if (m_ctxt) xmlStopParser(m_ctxt);
  }
}

// Reports to the error handler at most once per session, and not at all after a handler has
// failed.
void XmlSaxSession::Fatal(HRESULT hr, const std::string& message) {
  if (FAILED(m_result)) return;
  if (ISAXErrorHandler* h = m_reader->ErrorHandler()) {
    const std::u16string text = Utf8ToUtf16(message.data(), message.size());
    // Called while m_ctxt is still set, so during a parse the handler can ask the locator for the
    // position. Its return value is not used: the session fails with hr in any case.
    h->fatalError(this, text.c_str(), hr);
  }
  m_result = hr;
  if (m_ctxt) xmlStopParser(m_ctxt);
}

void XmlSaxSession::StartDocument() {
  if (ISAXContentHandler* h = m_reader->ContentHandler()) {
    // The locator comes before startDocument, so that the handler has it for each later event. If
    // it is refused, startDocument is not sent.
    Check(h->putDocumentLocator(this));
    if (!Stopped()) Check(h->startDocument());
  }
}

void XmlSaxSession::EndDocument() {
  if (Stopped()) return;
  if (ISAXContentHandler* h = m_reader->ContentHandler()) Check(h->endDocument());
}

// Order matters for the handler: the prefix mappings come first, then the element that uses them.
// The caller must have put the element's own attributes in m_attrs.
void XmlSaxSession::StartElement(const xmlChar* uri, const xmlChar* prefix, const xmlChar* local,
                                 const std::vector<std::pair<const xmlChar*, const xmlChar*>>& declarations) {
  if (Stopped()) return;
  ISAXContentHandler* h = m_reader->ContentHandler();
  std::vector<std::u16string> prefixes;
  std::vector<Attr> declAttrs;
  for (const auto& [p, u] : declarations) {
    const std::u16string ps = U(p);
    const std::u16string us = U(u);
    if (h) Check(h->startPrefixMapping(ps.data(), N(ps), us.data(), N(us)));
    prefixes.push_back(ps);
    // With this reader setting, declarations also appear as attributes. They have only a qname and
    // a value; uri and local stay empty.
    if (m_reader->NamespacePrefixes()) {
      Attr a;
      a.qname = p ? u"xmlns:" + ps : u"xmlns";
      a.value = us;
      declAttrs.push_back(std::move(a));
    }
  }
  // One entry per element, even with no declarations or no handler, because EndElement pops one
  // entry each time.
  m_prefixStack.push_back(std::move(prefixes));
  // Declarations go in front: for xmlns:a="u" id="1", index 0 is xmlns:a and index 1 is id.
  if (!declAttrs.empty()) m_attrs.insert(m_attrs.begin(), declAttrs.begin(), declAttrs.end());
  if (Stopped() || h == nullptr) return;
  Assign(m_uri, uri);
  Assign(m_local, local);
  AssignQName(m_qname, prefix, local);
  Check(h->startElement(m_uri.data(), N(m_uri), m_local.data(), N(m_local), m_qname.data(), N(m_qname), this));
}

void XmlSaxSession::EndElement(const xmlChar* uri, const xmlChar* prefix, const xmlChar* local) {
  std::vector<std::u16string> prefixes;
  // The stack can be empty here, since StartElement pushes nothing once the session has stopped.
  if (!m_prefixStack.empty()) {
    prefixes = std::move(m_prefixStack.back());
    m_prefixStack.pop_back();
  }
  if (Stopped()) return;
  ISAXContentHandler* h = m_reader->ContentHandler();
  if (h == nullptr) return;
  Assign(m_uri, uri);
  Assign(m_local, local);
  AssignQName(m_qname, prefix, local);
  Check(h->endElement(m_uri.data(), N(m_uri), m_local.data(), N(m_local), m_qname.data(), N(m_qname)));
  // Mappings end after the element and in reverse order: declared a, b, they end b, a. A failure
  // in between ends the loop.
  for (auto it = prefixes.rbegin(); it != prefixes.rend() && !Stopped(); ++it)
    Check(h->endPrefixMapping(it->data(), N(*it)));
}

// Uses m_text again for each run, so the handler's pointer holds only until the next text event.
// Empty or null text still gives a call, with length 0.
void XmlSaxSession::Characters(const xmlChar* text, int len) {
  if (Stopped()) return;
  if (ISAXContentHandler* h = m_reader->ContentHandler()) {
    m_text.clear();
    if (text && len > 0) AppendUtf8AsUtf16(m_text, reinterpret_cast<const char*>(text), static_cast<size_t>(len));
    Check(h->characters(m_text.data(), N(m_text)));
  }
}

// The content arrives as ordinary characters between the two lexical events. If startCDATA fails,
// Characters sees the stopped session and sends nothing; without a lexical handler only the
// characters are sent.
void XmlSaxSession::Cdata(const xmlChar* text, int len) {
  if (Stopped()) return;
  ISAXLexicalHandler* lex = m_reader->LexicalHandler();
  if (lex) Check(lex->startCDATA());
  Characters(text, len);
  if (lex && !Stopped()) Check(lex->endCDATA());
}

void XmlSaxSession::Comment(const xmlChar* text) {
  if (Stopped()) return;
  if (ISAXLexicalHandler* lex = m_reader->LexicalHandler()) {
    const std::u16string t = U(text);
    Check(lex->comment(t.data(), N(t)));
  }
}

void XmlSaxSession::ProcessingInstruction(const xmlChar* target, const xmlChar* data) {
  if (Stopped()) return;
  if (ISAXContentHandler* h = m_reader->ContentHandler()) {
    const std::u16string t = U(target);
    const std::u16string d = U(data);
    Check(h->processingInstruction(t.data(), N(t), d.data(), N(d)));
  }
}

void XmlSaxSession::SkippedEntity(const xmlChar* name) {
  if (Stopped()) return;
  if (ISAXContentHandler* h = m_reader->ContentHandler()) {
    const std::u16string n = U(name);
    Check(h->skippedEntity(n.data(), N(n)));
  }
}

void XmlSaxSession::StartDtd(const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId) {
  if (Stopped()) return;
  // Tested before m_inDtd is set, so a refused DTD has no startDTD and no endDTD. The rule holds
  // for a tree walk as well as a parse.
  if (m_reader->ProhibitDtd()) {
    Fatal(XML_E_DTD_PROHIBITED, "A DTD was found, but DTD processing is prohibited.");
    return;
  }
  m_inDtd = true;
  if (ISAXLexicalHandler* lex = m_reader->LexicalHandler()) {
    const std::u16string n = U(name), p = U(publicId), s = U(systemId);
    Check(lex->startDTD(n.data(), N(n), p.data(), N(p), s.data(), N(s)));
  }
}

void XmlSaxSession::EndDtd() {
  // Makes the call harmless to repeat: ParseBytes calls it once more after the parse, and only an
  // open DTD gives an event.
  if (!m_inDtd) return;
  m_inDtd = false;
  if (Stopped()) return;
  if (ISAXLexicalHandler* lex = m_reader->LexicalHandler()) Check(lex->endDTD());
}

void XmlSaxSession::EntityDecl(const xmlChar* name, int type, const xmlChar* publicId,
                               const xmlChar* systemId, const xmlChar* content) {
  if (Stopped()) return;
  const std::u16string n = U(name);
  if (type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY) {
    if (ISAXDTDHandler* dtd = m_reader->DtdHandler()) {
      const std::u16string p = U(publicId), s = U(systemId);
      Check(dtd->unparsedEntityDecl(n.data(), N(n), p.data(), N(p), s.data(), N(s), u"", 0));
    }
    return;
  }
  ISAXDeclHandler* decl = m_reader->DeclHandler();
  if (decl == nullptr) return;
  // Internal entities carry their replacement text in content; the remaining types are described
  // by their public and system identifiers, where a null one becomes empty text.
  if (type == XML_INTERNAL_GENERAL_ENTITY || type == XML_INTERNAL_PARAMETER_ENTITY) {
    const std::u16string v = U(content);
    Check(decl->internalEntityDecl(n.data(), N(n), v.data(), N(v)));
  } else {
    const std::u16string p = U(publicId), s = U(systemId);
    Check(decl->externalEntityDecl(n.data(), N(n), p.data(), N(p), s.data(), N(s)));
  }
}

// Runs one whole parse and returns the first failure, or S_OK. The result is not reset at the
// start, so each parse needs a new session.
HRESULT XmlSaxSession::ParseBytes(const unsigned char* data, size_t size) {
  if (!EnsureLibxmlReady()) return E_OUTOFMEMORY;
  // Checked before the size is narrowed to int for the library call below.
  if (size > kMaxInputBytes) {
    Fatal(XML_E_INPUT_TOO_LARGE, "The document is larger than the 64 MiB that a parse accepts.");
    return m_result;
  }
  if (data == nullptr || size == 0) {
    Fatal(XML_E_PARSE_BASE | XML_ERR_DOCUMENT_EMPTY, "Document is empty");
    return m_result;
  }
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof(sax));
  // Fills in the library's SAX2 defaults and marks the table as version 2, which the serror
  // callback requires. The assignments below must follow it, or they would be overwritten.
  xmlSAXVersion(&sax, 2);
  sax.startDocument = CbStartDocument;
  sax.endDocument = CbEndDocument;
  sax.startElementNs = CbStartElementNs;
  sax.endElementNs = CbEndElementNs;
  sax.characters = CbCharacters;
  // Whitespace that the parser classes as ignorable is still delivered as characters.
  sax.ignorableWhitespace = CbCharacters;
  sax.cdataBlock = CbCdata;
  sax.comment = CbComment;
  sax.processingInstruction = CbPi;
  sax.reference = CbReference;
  sax.internalSubset = CbInternalSubset;
  sax.externalSubset = CbExternalSubset;
  sax.entityDecl = CbEntityDecl;
  sax.serror = CbError;
  sax.error = nullptr;
  sax.warning = nullptr;
  sax.fatalError = nullptr;

  ErrorSink stray;
  ErrorSinkScope strayScope(stray);
  xmlParserCtxtPtr ctxt =
      xmlCreateMemoryParserCtxt(reinterpret_cast<const char*>(data), static_cast<int>(size));
  if (ctxt == nullptr) return E_OUTOFMEMORY;
  // The context's own handler is replaced by ours.
  std::memcpy(ctxt->sax, &sax, sizeof(sax));
  // SessionOf needs this pointer and m_ctxt below; both must be set before parsing starts.
  ctxt->_private = this;
  // The callbacks and the library's default functions cast their first argument to a parser
  // context, so the user data must be the context itself.
  ctxt->userData = ctxt;
  m_ctxt = ctxt;
  // Saved and put back afterwards, so that a handler may run another parse on the same thread
  // without the outer one losing its errors.
  XmlSaxSession* previous = t_errorSession;
  t_errorSession = this;
  {
    ExternalFolderScope noExternals{std::string()};
    // Entity substitution is not switched on, which is why references arrive at CbReference.
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_BIG_LINES);
    xmlParseDocument(ctxt);
  }
  const bool wellFormed = ctxt->wellFormed && ctxt->nsWellFormed;
  // A parse that ended inside the DOCTYPE has not passed CbExternalSubset, so the DTD is closed
  // here.
  EndDtd();
  // Freeing a parser context does not free its document, so this goes first, while the pointer is
  // still at hand.
  if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  // Cleared before the context is freed: from here on the locator gives 0, and Fatal below does
  // not touch the freed parser.
  m_ctxt = nullptr;
  xmlFreeParserCtxt(ctxt);
  t_errorSession = previous;
  // Covers a document marked as malformed for which no error reached CbError; without this it
  // would return success.
  if (SUCCEEDED(m_result) && !wellFormed)
    Fatal(XML_E_PARSE_BASE | XML_ERR_DOCUMENT_END,
          stray.has ? stray.message : "The document is not well-formed.");
  return m_result;
}

// Goes depth first with its own stack, so deep trees do not use up the call stack. The frame of an
// element is visited twice, first for its start and then for its end.
HRESULT XmlSaxSession::WalkTree(xmlDocPtr doc, xmlNodePtr start) {
  struct Frame {
    xmlNodePtr node;
    bool entered;
  };
  // A null start means all of doc. Any other node gives just its own subtree, still framed by
  // startDocument and endDocument.
  const bool wholeDocument = start == nullptr || start->type == XML_DOCUMENT_NODE;
  StartDocument();
  std::vector<Frame> stack;
  if (wholeDocument) {
    // Pushed last to first, because the top is taken first: for children a, b, c the stack gets c,
    // b, a and the walk meets a, b, c.
    for (xmlNodePtr c = doc->last; c; c = c->prev)
      if (IsVisibleChild(c)) stack.push_back({c, false});
  } else {
    stack.push_back({start, false});
  }
  while (!stack.empty() && !Stopped()) {
    Frame& f = stack.back();
    xmlNodePtr n = f.node;
    // Second visit: all descendants have been popped, so the element can end.
    if (f.entered) {
      stack.pop_back();
      EndElement(n->ns ? n->ns->href : nullptr, n->ns ? n->ns->prefix : nullptr, n->name);
      continue;
    }
    switch (n->type) {
      case XML_ELEMENT_NODE: {
        // Must be set before children are pushed, because a push can move the stack's storage and
        // leave f dangling.
        f.entered = true;
        std::vector<std::pair<const xmlChar*, const xmlChar*>> decls;
        for (xmlNsPtr d = n->nsDef; d; d = d->next) decls.emplace_back(d->prefix, d->href);
        // The attributes' texts are reused from element to element.
        size_t count = 0;
        for (xmlAttrPtr a = n->properties; a; a = a->next) ++count;
        // Also drops surplus entries from the previous element, including the xmlns ones that
        // StartElement put in front. Each remaining entry has all four texts overwritten below.
        m_attrs.resize(count);
        size_t i = 0;
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
          Attr& at = m_attrs[i++];
          Assign(at.uri, a->ns ? a->ns->href : nullptr);
          Assign(at.local, a->name);
          AssignQName(at.qname, a->ns ? a->ns->prefix : nullptr, a->name);
          const xmlNode* only = a->children;
          // No child means an empty value, and a single text node can be converted directly. A
          // value of several nodes, such as text around an entity reference, is first assembled by
          // TextOf.
          if (only == nullptr || (only->type == XML_TEXT_NODE && only->next == nullptr)) {
            Assign(at.value, only ? only->content : nullptr);
          } else {
            const std::string v = TextOf(doc, reinterpret_cast<xmlNodePtr>(a));
            at.value.clear();
            AppendUtf8AsUtf16(at.value, v.data(), v.size());
          }
        }
        StartElement(n->ns ? n->ns->href : nullptr, n->ns ? n->ns->prefix : nullptr, n->name, decls);
        for (xmlNodePtr c = n->last; c; c = c->prev)
          if (IsVisibleChild(c)) stack.push_back({c, false});
        // Skips the pop after the switch: the element's frame has to stay under its children until
        // they are done.
        continue;
      }
      case XML_TEXT_NODE:
        Characters(n->content, n->content ? xmlStrlen(n->content) : 0);
        break;
      case XML_CDATA_SECTION_NODE:
        Cdata(n->content, n->content ? xmlStrlen(n->content) : 0);
        break;
      case XML_COMMENT_NODE:
        Comment(n->content);
        break;
      case XML_PI_NODE:
        // The XML declaration is the writer's to make.
        if (!(n->parent && n->parent->type == XML_DOCUMENT_NODE && xmlStrEqual(n->name, BAD_CAST "xml")))
          ProcessingInstruction(n->name, n->content);
        break;
      case XML_ENTITY_REF_NODE:
        SkippedEntity(n->name);
        break;
      // The walk sends the start and end of the DTD back to back, with no declarations between
      // them.
      case XML_DTD_NODE: {
        auto* dtd = reinterpret_cast<xmlDtdPtr>(n);
        StartDtd(dtd->name, dtd->ExternalID, dtd->SystemID);
        EndDtd();
        break;
      }
      // Other node types give no event and are just popped.
      default:
        break;
    }
    stack.pop_back();
  }
  EndDocument();
  return m_result;
}

// The position is known only while ParseBytes has a live context; during a tree walk, line and
// column are both 0.
HRESULT XmlSaxSession::getColumnNumber(int* pnColumn) {
  if (pnColumn == nullptr) return E_POINTER;
  *pnColumn = (m_ctxt && m_ctxt->input) ? m_ctxt->input->col : 0;
  return S_OK;
}

HRESULT XmlSaxSession::getLineNumber(int* pnLine) {
  if (pnLine == nullptr) return E_POINTER;
  *pnLine = (m_ctxt && m_ctxt->input) ? m_ctxt->input->line : 0;
  return S_OK;
}

HRESULT XmlSaxSession::getPublicId(const WCHAR** ppwchPublicId) {
  if (ppwchPublicId == nullptr) return E_POINTER;
  *ppwchPublicId = u"";
  return S_OK;
}

HRESULT XmlSaxSession::getSystemId(const WCHAR** ppwchSystemId) {
  if (ppwchSystemId == nullptr) return E_POINTER;
  *ppwchSystemId = u"";
  return S_OK;
}

namespace {

// Lends a pointer into the session's own text, with its length in UTF-16 units: "book" gives 4.
// The caller must not free it, and an attribute's text holds only until m_attrs is next refilled.
HRESULT Give(const std::u16string& s, const WCHAR** pp, int* pc) {
  if (pp == nullptr || pc == nullptr) return E_POINTER;
  *pp = s.c_str();
  *pc = static_cast<int>(s.size());
  return S_OK;
}

}  // namespace

// Counts the xmlns entries too, if the reader asked for them.
HRESULT XmlSaxSession::getLength(int* pnLength) {
  if (pnLength == nullptr) return E_POINTER;
  *pnLength = static_cast<int>(m_attrs.size());
  return S_OK;
}

HRESULT XmlSaxSession::getURI(int i, const WCHAR** pp, int* pc) {
  if (i < 0 || static_cast<size_t>(i) >= m_attrs.size()) return E_INVALIDARG;
  return Give(m_attrs[i].uri, pp, pc);
}

HRESULT XmlSaxSession::getLocalName(int i, const WCHAR** pp, int* pc) {
  if (i < 0 || static_cast<size_t>(i) >= m_attrs.size()) return E_INVALIDARG;
  return Give(m_attrs[i].local, pp, pc);
}

HRESULT XmlSaxSession::getQName(int i, const WCHAR** pp, int* pc) {
  if (i < 0 || static_cast<size_t>(i) >= m_attrs.size()) return E_INVALIDARG;
  return Give(m_attrs[i].qname, pp, pc);
}

// All three pointer pairs are required. They are filled in order, so a null in a later pair fails
// after the earlier ones were written.
HRESULT XmlSaxSession::getName(int i, const WCHAR** ppUri, int* pcUri, const WCHAR** ppLocal, int* pcLocal,
                               const WCHAR** ppQName, int* pcQName) {
  if (i < 0 || static_cast<size_t>(i) >= m_attrs.size()) return E_INVALIDARG;
  HRESULT hr = Give(m_attrs[i].uri, ppUri, pcUri);
  if (SUCCEEDED(hr)) hr = Give(m_attrs[i].local, ppLocal, pcLocal);
  if (SUCCEEDED(hr)) hr = Give(m_attrs[i].qname, ppQName, pcQName);
  return hr;
}

// A null text is accepted with a length of zero, and a negative length counts as zero. Both parts
// must match exactly; a name not found sets the index to -1 and returns E_INVALIDARG.
HRESULT XmlSaxSession::getIndexFromName(const WCHAR* pwchUri, int cchUri, const WCHAR* pwchLocalName,
                                        int cchLocalName, int* pnIndex) {
  if (pnIndex == nullptr || (pwchLocalName == nullptr && cchLocalName > 0) ||
      (pwchUri == nullptr && cchUri > 0))
    return E_POINTER;
  const std::u16string_view uri(pwchUri ? pwchUri : u"", static_cast<size_t>(cchUri > 0 ? cchUri : 0));
  const std::u16string_view local(pwchLocalName ? pwchLocalName : u"",
                                  static_cast<size_t>(cchLocalName > 0 ? cchLocalName : 0));
  for (size_t i = 0; i < m_attrs.size(); ++i) {
    if (m_attrs[i].uri == uri && m_attrs[i].local == local) {
      *pnIndex = static_cast<int>(i);
      return S_OK;
    }
  }
  *pnIndex = -1;
  return E_INVALIDARG;
}

HRESULT XmlSaxSession::getIndexFromQName(const WCHAR* pwchQName, int cchQName, int* pnIndex) {
  if (pnIndex == nullptr || (pwchQName == nullptr && cchQName > 0)) return E_POINTER;
  const std::u16string_view q(pwchQName ? pwchQName : u"", static_cast<size_t>(cchQName > 0 ? cchQName : 0));
  for (size_t i = 0; i < m_attrs.size(); ++i) {
    if (m_attrs[i].qname == q) {
      *pnIndex = static_cast<int>(i);
      return S_OK;
    }
  }
  *pnIndex = -1;
  return E_INVALIDARG;
}

HRESULT XmlSaxSession::getType(int i, const WCHAR** pp, int* pc) {
  if (i < 0 || static_cast<size_t>(i) >= m_attrs.size()) return E_INVALIDARG;
  // Static, so the pointer that Give hands out stays valid after the session is gone.
  static const std::u16string kCdata = u"CDATA";
  return Give(kCdata, pp, pc);
}

HRESULT XmlSaxSession::getValue(int i, const WCHAR** pp, int* pc) {
  if (i < 0 || static_cast<size_t>(i) >= m_attrs.size()) return E_INVALIDARG;
  return Give(m_attrs[i].value, pp, pc);
}

// The name is looked up first, so an unknown one gives E_INVALIDARG before pp and pc are tested.
HRESULT XmlSaxSession::getValueFromName(const WCHAR* pwchUri, int cchUri, const WCHAR* pwchLocalName,
                                        int cchLocalName, const WCHAR** pp, int* pc) {
  int i = -1;
  const HRESULT hr = getIndexFromName(pwchUri, cchUri, pwchLocalName, cchLocalName, &i);
  return FAILED(hr) ? hr : getValue(i, pp, pc);
}

HRESULT XmlSaxSession::getValueFromQName(const WCHAR* pwchQName, int cchQName, const WCHAR** pp, int* pc) {
  int i = -1;
  const HRESULT hr = getIndexFromQName(pwchQName, cchQName, &i);
  return FAILED(hr) ? hr : getValue(i, pp, pc);
}

}  // namespace platxml
