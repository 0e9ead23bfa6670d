#include "XmlParseSupport.h"

#include <fcntl.h>
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "LastError.h"
#include "PlatformPath.h"
#include "PlatformSecurity.h"
#include "XmlText.h"

namespace platxml {

namespace {

thread_local const std::string* t_externalFolder = nullptr;

bool IsXmlSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every external reference of every parse in the process comes here. Only a
// regular file whose real path lies inside the folder of the calling
// thread's ExternalFolderScope is opened; URLs of any other kind never are.
xmlParserInputPtr RestrictedEntityLoader(const char* url, const char* /*id*/, xmlParserCtxtPtr ctxt) {
  const std::string* folder = t_externalFolder;
  if (url == nullptr || folder == nullptr || folder->empty()) return nullptr;
  std::string path(url);
  if (path.compare(0, 7, "file://") == 0) {
    path.erase(0, 7);
    if (path.compare(0, 9, "localhost") == 0) path.erase(0, 9);
    char* unescaped = xmlURIUnescapeString(path.c_str(), 0, nullptr);
    if (unescaped == nullptr) return nullptr;
    path = unescaped;
    xmlFree(unescaped);
  }
  if (path.empty() || path[0] != '/') return nullptr;  // relative leftovers and every other scheme
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) return nullptr;
  const std::string resolved(real);
  if (resolved.size() <= folder->size() || resolved.compare(0, folder->size(), *folder) != 0 ||
      resolved[folder->size()] != '/')
    return nullptr;
  struct stat st;
  if (stat(real, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > kMaxInputBytes)
    return nullptr;
  return xmlNewInputFromFile(ctxt, real);
}

struct Capture {
  bool prohibitDtd = false;
  bool dtdSeen = false;
  ErrorSink first;     // first error of the well-formedness kind
  ErrorSink validity;  // first error of the validation
};

thread_local Capture* t_capture = nullptr;

void OnParseError(void* /*userData*/, xmlErrorPtr e) {
  Capture* cap = t_capture;
  if (cap == nullptr || e == nullptr || e->level < XML_ERR_ERROR) return;
  if (e->domain == XML_FROM_VALID || e->domain == XML_FROM_DTD)
    cap->validity.Take(e);
  else
    cap->first.Take(e);
}

void OnInternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  Capture* cap = t_capture;
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  if (cap != nullptr) cap->dtdSeen = true;
  if (cap != nullptr && cap->prohibitDtd) {
    if (!cap->first.has) {
      cap->first.has = true;
      cap->first.code = -1;
      cap->first.message = "A DTD was found, but DTD processing is prohibited.";
      cap->first.line = ctxt->input ? ctxt->input->line : 0;
      cap->first.column = ctxt->input ? ctxt->input->col : 0;
    }
    xmlStopParser(ctxt);
    return;
  }
  xmlSAX2InternalSubset(ctx, name, externalId, systemId);
}

std::string TrimMessage(const char* m) {
  std::string s = m ? m : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Links `n` in front of `ref` (same parent) without merging text.
void LinkBefore(xmlNodePtr ref, xmlNodePtr n) {
  n->parent = ref->parent;
  n->prev = ref->prev;
  n->next = ref;
  if (ref->prev)
    ref->prev->next = n;
  else if (ref->parent)
    ref->parent->children = n;
  ref->prev = n;
}

size_t CountUnits(xmlNodePtr list) {
  size_t units = 0;
  std::vector<xmlNodePtr> stack;
  for (xmlNodePtr n = list; n; n = n->next) stack.push_back(n);
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    ++units;
    if (n->content) units += xmlStrlen(n->content);
    if (n->type == XML_ELEMENT_NODE)
      for (xmlNodePtr c = n->children; c; c = c->next) stack.push_back(c);
  }
  return units;
}

// Replaces references to internal entities by copies of their content, in
// content and in attribute values; references that could not be resolved
// (external entities, which are never loaded here) stay references.
void MergeAdjacentText(xmlDocPtr doc) {
  std::vector<xmlNodePtr> stack;
  for (xmlNodePtr n = doc->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) stack.push_back(n);
  while (!stack.empty()) {
    xmlNodePtr el = stack.back();
    stack.pop_back();
    for (xmlNodePtr c = el->children; c;) {
      if (c->type == XML_TEXT_NODE && c->next && c->next->type == XML_TEXT_NODE) {
        // The run is joined once: appending node by node would copy the
        // growing text again for every reference.
        std::string run(c->content ? reinterpret_cast<const char*>(c->content) : "");
        xmlNodePtr next = c->next;
        while (next && next->type == XML_TEXT_NODE) {
          if (next->content) run += reinterpret_cast<const char*>(next->content);
          xmlNodePtr after = next->next;
          xmlUnlinkNode(next);
          xmlFreeNode(next);
          next = after;
        }
        xmlNodeSetContent(c, BAD_CAST run.c_str());
        c = next;
        continue;
      }
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
      c = c->next;
    }
  }
}

// Appends the text of an attribute's children with every entity reference
// replaced by its content, charging each unit and each reference to
// `budget` as it goes: a value that would outgrow the budget is given up
// before it is built. False when the budget runs out.
bool AppendExpandedValue(xmlDocPtr doc, xmlNodePtr list, size_t& budget, std::string& out) {
  std::vector<xmlNodePtr> resume;  // where to go on after an entity's content
  xmlNodePtr n = list;
  for (;;) {
    if (n == nullptr) {
      if (resume.empty()) return true;
      n = resume.back();
      resume.pop_back();
      continue;
    }
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      const size_t len = n->content ? static_cast<size_t>(xmlStrlen(n->content)) : 0;
      if (len > budget) return false;
      budget -= len;
      if (len != 0) out.append(reinterpret_cast<const char*>(n->content), len);
    } else if (n->type == XML_ENTITY_REF_NODE) {
      if (budget == 0) return false;
      --budget;
      xmlEntityPtr ent = xmlGetDocEntity(doc, n->name);
      if (ent != nullptr && ent->children != nullptr) {
        resume.push_back(n->next);
        n = ent->children;
        continue;
      }
      if (ent == nullptr && n->content != nullptr) {
        const size_t len = static_cast<size_t>(xmlStrlen(n->content));
        if (len > budget) return false;
        budget -= len;
        out.append(reinterpret_cast<const char*>(n->content), len);
      }
    }
    n = n->next;
  }
}

bool ExpandEntities(xmlDocPtr doc, ParseErrorInfo& err) {
  size_t budget = kMaxEntityExpansionUnits;
  bool expanded = false;
  std::vector<xmlNodePtr> stack;
  for (xmlNodePtr n = doc->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) stack.push_back(n);
  while (!stack.empty()) {
    xmlNodePtr el = stack.back();
    stack.pop_back();
    for (xmlAttrPtr a = el->properties; a; a = a->next) {
      bool plain = true;
      for (xmlNodePtr c = a->children; c; c = c->next)
        if (c->type != XML_TEXT_NODE) plain = false;
      if (plain) continue;
      std::string value;
      if (!AppendExpandedValue(doc, a->children, budget, value)) {
        err.errorCode = XML_E_ENTITY_EXPANSION;
        err.reason = u"Entity references expand to more text than the limit allows.";
        return false;
      }
      xmlSetNsProp(el, a->ns, a->name, BAD_CAST value.c_str());
    }
    xmlNodePtr c = el->children;
    while (c) {
      xmlNodePtr next = c->next;
      if (c->type == XML_ENTITY_REF_NODE) {
        xmlEntityPtr ent = xmlGetDocEntity(doc, c->name);
        if (ent != nullptr &&
            (ent->etype == XML_INTERNAL_GENERAL_ENTITY ||
             (ent->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY && ent->children != nullptr))) {
          xmlNodePtr copy = ent->children ? xmlDocCopyNodeList(doc, ent->children) : nullptr;
          const size_t units = CountUnits(copy);
          if (units > budget) {
            xmlFreeNodeList(copy);
            err.errorCode = XML_E_ENTITY_EXPANSION;
            err.reason = u"Entity references expand to more text than the limit allows.";
            return false;
          }
          budget -= units;
          xmlNodePtr first = copy;
          while (copy) {
            xmlNodePtr following = copy->next;
            LinkBefore(c, copy);
            copy = following;
          }
          xmlUnlinkNode(c);
          xmlFreeNode(c);
          expanded = true;
          // The copies may hold references of their own: look at them next.
          if (first) next = first;
        }
      } else if (c->type == XML_ELEMENT_NODE) {
        stack.push_back(c);
      }
      c = next;
    }
  }
  // Text from entities lands beside other text: one run is one node, as a
  // parse of the saved document gives it.
  if (expanded) MergeAdjacentText(doc);
  return true;
}

bool IsBlank(const xmlChar* s) {
  if (s == nullptr) return true;
  for (; *s; ++s)
    if (!IsXmlSpace(*s)) return false;
  return true;
}

// The platform's default: text made only of white space is dropped, except
// where xml:space="preserve" is in force.
void StripBlankText(xmlDocPtr doc) {
  // Only a DTD that declares attributes can give xml:space a default: the
  // library's look-up then, else the attribute read in place.
  const auto declaresAttributes = [](const xmlDtd* dtd) { return dtd != nullptr && dtd->attributes != nullptr; };
  const bool dtdDefaults = declaresAttributes(doc->intSubset) || declaresAttributes(doc->extSubset);
  const auto apply = [](const xmlChar* space, bool& preserve) {
    if (xmlStrEqual(space, BAD_CAST "preserve")) preserve = true;
    if (xmlStrEqual(space, BAD_CAST "default")) preserve = false;
  };
  std::vector<std::pair<xmlNodePtr, bool>> stack;
  for (xmlNodePtr n = doc->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) stack.emplace_back(n, false);
  while (!stack.empty()) {
    auto [el, preserve] = stack.back();
    stack.pop_back();
    if (dtdDefaults) {
      xmlChar* space = el->properties ? xmlGetNsProp(el, BAD_CAST "space", XML_XML_NAMESPACE) : nullptr;
      if (space) apply(space, preserve);
      xmlFree(space);
    } else {
      for (xmlAttrPtr a = el->properties; a != nullptr; a = a->next) {
        if (a->ns == nullptr || !xmlStrEqual(a->name, BAD_CAST "space") ||
            !xmlStrEqual(a->ns->href, XML_XML_NAMESPACE))
          continue;
        const xmlNode* v = a->children;
        if (v != nullptr && v->next == nullptr && v->type == XML_TEXT_NODE) {
          apply(v->content, preserve);
        } else {
          xmlChar* space = xmlNodeListGetString(el->doc, a->children, 1);
          if (space) apply(space, preserve);
          xmlFree(space);
        }
        break;
      }
    }
    xmlNodePtr c = el->children;
    while (c) {
      xmlNodePtr next = c->next;
      if (c->type == XML_TEXT_NODE && !preserve && IsBlank(c->content)) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
      } else if (c->type == XML_ELEMENT_NODE) {
        stack.emplace_back(c, preserve);
      }
      c = next;
    }
  }
}

void FillFromSink(const ErrorSink& s, const unsigned char* data, size_t size, ParseErrorInfo& err) {
  if (s.code == XML_ERR_NO_MEMORY) {
    // The library ran out, not the document: no position is looked for.
    err.errorCode = E_OUTOFMEMORY;
    err.reason = u"Out of memory.";
    return;
  }
  if (s.code == -1)
    err.errorCode = XML_E_DTD_PROHIBITED;
  else if (s.message.find("Excessive depth") != std::string::npos)
    err.errorCode = XML_E_TOO_DEEP;
  else
    err.errorCode = XML_E_PARSE_BASE | static_cast<HRESULT>((s.code & 0xFFFF) ? (s.code & 0xFFFF) : 1);
  err.reason = Utf8ToUtf16(s.message.data(), s.message.size());
  FillErrorPosition(data, size, s.line, s.column, err);
}

}  // namespace

ExternalFolderScope::ExternalFolderScope(const std::string& hostFolder) : m_previous(t_externalFolder) {
  if (!hostFolder.empty()) {
    char real[PATH_MAX];
    if (realpath(hostFolder.c_str(), real) != nullptr) m_folder = real;
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
    if (m_folder == "/") m_folder.clear();  // the whole file system is no folder of a document
  }
  t_externalFolder = &m_folder;
}

ExternalFolderScope::~ExternalFolderScope() { t_externalFolder = m_previous; }

void ErrorSink::Take(const xmlError* e) {
  if (has || e == nullptr) return;
  has = true;
  code = e->code;
  line = e->line;
  column = e->int2;
  message = TrimMessage(e->message);
}

namespace {

// Scopes route context-free errors through one pair of handlers that stays
// installed on the thread: switching the library's handlers on every call
// costs more than many a parse step. Outside any scope the pair hands an
// error on to the handlers the thread's program set before, and drops it
// where there were only the library's own, which print to stderr (a
// process short of memory would print a line for every failed step).
struct ThreadHandlers {
  ErrorSink* sink = nullptr;  // the innermost scope's
  bool installed = false;     // the pair was set on this thread once
  xmlStructuredErrorFunc prevStructured = nullptr;
  void* prevStructuredCtx = nullptr;
  xmlGenericErrorFunc prevGeneric = nullptr;
  void* prevGenericCtx = nullptr;
};
thread_local ThreadHandlers t_handlers;

void OnThreadStructuredError(void* /*userData*/, xmlErrorPtr e) {
  ThreadHandlers& h = t_handlers;
  if (h.sink != nullptr) {
    if (e != nullptr && e->level >= XML_ERR_ERROR) h.sink->Take(e);
  } else if (h.prevStructured != nullptr) {
    h.prevStructured(h.prevStructuredCtx, e);
  } else if (h.prevGeneric != nullptr && e != nullptr && e->message != nullptr) {
    h.prevGeneric(h.prevGenericCtx, "%s", e->message);
  }
}

void OnThreadGenericError(void* /*userData*/, const char* format, ...) {
  ThreadHandlers& h = t_handlers;
  if (h.sink != nullptr || h.prevGeneric == nullptr) return;
  char text[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  h.prevGeneric(h.prevGenericCtx, "%s", text);
}

// The library's own generic handler (it prints to stderr): never handed on to.
xmlGenericErrorFunc g_libraryGeneric = nullptr;

// Puts the pair on the calling thread, keeping what someone else set there
// since to hand on to.
void InstallOnThread(ThreadHandlers& h) {
  if (xmlStructuredError != OnThreadStructuredError || xmlGenericError != OnThreadGenericError) {
    if (xmlStructuredError != OnThreadStructuredError) {
      h.prevStructured = xmlStructuredError;
      h.prevStructuredCtx = xmlStructuredErrorContext;
    }
    if (xmlGenericError != OnThreadGenericError) {
      h.prevGeneric = xmlGenericError == g_libraryGeneric ? nullptr : xmlGenericError;
      h.prevGenericCtx = xmlGenericErrorContext;
    }
    xmlSetStructuredErrorFunc(nullptr, OnThreadStructuredError);
    xmlSetGenericErrorFunc(nullptr, OnThreadGenericError);
  }
  h.installed = true;
}

}  // namespace

// The library makes a thread's own state (its handlers among it) at the
// thread's first use of it, and when it finds no memory for it, it reports
// that through the state it could not make, again and again, until the
// stack runs out. The memory is asked for first: freed at once, the block
// is the one the thread's next request of its size gets.
bool ThreadStateCanBeMade() {
  void* const kpvTried = malloc(sizeof(xmlGlobalState));
  if (kpvTried == nullptr) return false;
  free(kpvTried);
  return true;
}

bool EnsureLibxmlReady() {
  ThreadHandlers& h = t_handlers;
  if (h.installed) return true;
  if (!ThreadStateCanBeMade()) return false;
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RestrictedEntityLoader);
    const xmlGenericErrorFunc kpfnGeneric = xmlGenericError;
    void* const kpvGeneric = xmlGenericErrorContext;
    xmlSetGenericErrorFunc(nullptr, nullptr);  // the library's own, to know it by
    g_libraryGeneric = xmlGenericError;
    xmlSetGenericErrorFunc(kpvGeneric, kpfnGeneric);
    // Threads whose library state is made from now on start with the pair;
    // this one gets it now.
    xmlThrDefSetStructuredErrorFunc(nullptr, OnThreadStructuredError);
    xmlThrDefSetGenericErrorFunc(nullptr, OnThreadGenericError);
  });
  InstallOnThread(h);
  return true;
}

ErrorSinkScope::ErrorSinkScope(ErrorSink& sink, bool checkHandlers) : m_previousSink(t_handlers.sink) {
  ThreadHandlers& h = t_handlers;
  if (!checkHandlers && h.installed) {
    h.sink = &sink;
    return;
  }
  // A thread that could not be set up has no state of the library's to check.
  if (EnsureLibxmlReady()) InstallOnThread(h);
  h.sink = &sink;
}

ErrorSinkScope::~ErrorSinkScope() { t_handlers.sink = m_previousSink; }

std::u16string DecodeForDiagnostics(const unsigned char* data, size_t size, size_t maxUnits) {
  std::u16string out;
  if (data == nullptr || size == 0) return out;
  int utf16 = 0;  // 1 little-endian, 2 big-endian
  size_t start = 0;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    utf16 = 1, start = 2;
  } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
    utf16 = 2, start = 2;
  } else if (size >= 2 && data[0] == '<' && data[1] == 0) {
    utf16 = 1;
  } else if (size >= 2 && data[0] == 0 && data[1] == '<') {
    utf16 = 2;
  } else if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    start = 3;
  }
  if (utf16) {
    for (size_t i = start; i + 1 < size && out.size() < maxUnits; i += 2)
      out.push_back(static_cast<char16_t>(utf16 == 1 ? (data[i] | (data[i + 1] << 8))
                                                     : ((data[i] << 8) | data[i + 1])));
    return out;
  }
  size_t n = size - start;
  if (n > maxUnits * 4) n = maxUnits * 4;
  AppendUtf8AsUtf16(out, reinterpret_cast<const char*>(data + start), n);
  if (out.size() > maxUnits) out.resize(maxUnits);
  return out;
}

std::string FindXmlDeclaration(const unsigned char* data, size_t size) {
  // The declaration sits in the first 1024 units; a short head settles the
  // usual one, the whole head only one whose end lies beyond.
  std::u16string head = DecodeForDiagnostics(data, size, 128);
  size_t p = 0;
  if (!head.empty() && head[0] == u'\xFEFF') p = 1;
  if (head.compare(p, 5, u"<?xml") != 0 || p + 5 >= head.size() || head[p + 5] > 0x7F ||
      !IsXmlSpace(static_cast<unsigned char>(head[p + 5])))
    return std::string();
  size_t end = head.find(u"?>", p + 5);
  if (end == std::u16string::npos && head.size() == 128) {
    head = DecodeForDiagnostics(data, size, 1024);
    end = head.find(u"?>", p + 5);
  }
  if (end == std::u16string::npos) return std::string();
  size_t b = p + 5;
  size_t e = end;
  while (b < e && head[b] < 0x80 && IsXmlSpace(static_cast<unsigned char>(head[b]))) ++b;
  while (e > b && head[e - 1] < 0x80 && IsXmlSpace(static_cast<unsigned char>(head[e - 1]))) --e;
  return Utf16ToUtf8(std::u16string_view(head).substr(b, e - b));
}

void FillErrorPosition(const unsigned char* data, size_t size, int line, int column, ParseErrorInfo& err) {
  err.line = line > 0 ? line : 0;
  err.linepos = 0;
  err.filepos = 0;
  err.srcText.clear();
  if (line <= 0) return;
  const std::u16string s = DecodeForDiagnostics(data, size, size);
  size_t pos = 0;
  if (!s.empty() && s[0] == u'\xFEFF') pos = 1;
  const size_t n = s.size();
  for (int l = 1; l < line && pos < n;) {
    if (s[pos] == u'\r') {
      ++pos;
      if (pos < n && s[pos] == u'\n') ++pos;
      ++l;
    } else if (s[pos] == u'\n') {
      ++pos;
      ++l;
    } else {
      ++pos;
    }
  }
  const size_t lineStart = pos;
  size_t lineEnd = lineStart;
  while (lineEnd < n && s[lineEnd] != u'\r' && s[lineEnd] != u'\n') ++lineEnd;
  size_t at = lineStart;
  for (int c = 1; c < column && at < lineEnd; ++c) {
    if (s[at] >= 0xD800 && s[at] <= 0xDBFF && at + 1 < lineEnd) ++at;
    ++at;
  }
  err.linepos = static_cast<LONG>(at - lineStart + 1);
  err.filepos = static_cast<LONG>(at);
  err.srcText = s.substr(lineStart, std::min<size_t>(lineEnd - lineStart, 4096));
}

std::string XmlHostPath(const std::u16string& path) {
  if (path.empty()) return std::string();
  std::u16string p = path;
  if (p.compare(0, 7, u"file://") == 0) {
    p.erase(0, 7);
    if (p.compare(0, 9, u"localhost") == 0) p.erase(0, 9);
    if (p.size() >= 3 && p[0] == u'/' && p[2] == u':') p.erase(0, 1);  // file:///C:/...
  } else if (p.find(u"://") != std::u16string::npos) {
    return std::string();  // network resources are never read
  }
  if (!p.empty() && p[0] == u'/' && (p.size() < 2 || p[1] != u'/')) return Utf16ToUtf8(p);
  return plat::ToHostPath(p.c_str());
}

bool ReadWholeFile(const std::string& hostPath, std::string& out, bool& tooLarge, bool& denied) {
  tooLarge = false;
  denied = false;
  out.clear();
  if (hostPath.empty()) return false;
  // Opened with the caller's rights, as the file stand-in opens files.
  const int fd =
      plat::PlatformSecurity::OpenChecked(hostPath, GENERIC_READ, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) {
    denied = GetLastError() == ERROR_ACCESS_DENIED;
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  if (static_cast<size_t>(st.st_size) > kMaxInputBytes) {
    tooLarge = true;
    close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t r = read(fd, &out[got], out.size() - got);
    if (r < 0) {
      close(fd);
      return false;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  out.resize(got);
  close(fd);
  return true;
}

xmlDoc* ParseDocument(const unsigned char* data, size_t size, const ParseOptions& options,
                      ParseErrorInfo& err) {
  err = ParseErrorInfo();
  if (!EnsureLibxmlReady()) {
    err.errorCode = E_OUTOFMEMORY;
    try {
      err.reason = u"Out of memory.";
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
  }
  err.url = options.url;
  if (size > kMaxInputBytes) {
    err.errorCode = XML_E_INPUT_TOO_LARGE;
    err.reason = u"The document is larger than the 64 MiB that a parse accepts.";
    return nullptr;
  }
  if (data == nullptr || size == 0) {
    err.errorCode = XML_E_PARSE_BASE | XML_ERR_DOCUMENT_EMPTY;
    err.reason = u"Document is empty";
    return nullptr;
  }
  ErrorSink stray;
  ErrorSinkScope strayScope(stray);  // anything raised without our context stays with this call
  xmlParserCtxtPtr ctxt =
      xmlCreateMemoryParserCtxt(reinterpret_cast<const char*>(data), static_cast<int>(size));
  if (ctxt == nullptr) {
    err.errorCode = E_OUTOFMEMORY;
    err.reason = u"Out of memory.";
    return nullptr;
  }
  Capture cap;
  cap.prohibitDtd = options.prohibitDtd;
  Capture* previousCapture = t_capture;
  t_capture = &cap;
  ExternalFolderScope external(options.resolveExternals ? options.externalFolder : std::string());

  ctxt->sax->serror = OnParseError;
  ctxt->sax->internalSubset = OnInternalSubset;
  int flags = XML_PARSE_NONET | XML_PARSE_BIG_LINES;
  if (options.validate) flags |= XML_PARSE_DTDVALID;
  if (options.resolveExternals) flags |= XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR;
  if (options.ignoreEncoding) flags |= XML_PARSE_IGNORE_ENC;
  xmlCtxtUseOptions(ctxt, flags);
  if (!options.baseUri.empty() && ctxt->input != nullptr && ctxt->input->filename == nullptr)
    ctxt->input->filename = reinterpret_cast<char*>(xmlStrdup(BAD_CAST options.baseUri.c_str()));
  if (options.ignoreEncoding) xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);

  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  const bool wellFormed = ctxt->wellFormed && ctxt->nsWellFormed && !cap.first.has;
  const bool valid = ctxt->valid;
  xmlFreeParserCtxt(ctxt);
  t_capture = previousCapture;

  bool ok = wellFormed && doc != nullptr;
  const bool hasDtd = doc != nullptr && (doc->intSubset != nullptr || doc->extSubset != nullptr);
  if (ok && options.validate && hasDtd && !valid) {
    ok = false;
    if (cap.validity.has) {
      FillFromSink(cap.validity, data, size, err);
    } else {
      err.errorCode = XML_E_PARSE_BASE | XML_ERR_INTERNAL_ERROR;
      err.reason = u"The document is not valid according to its DTD.";
    }
  } else if (!ok) {
    if (cap.first.has) {
      FillFromSink(cap.first, data, size, err);
    } else if (stray.has) {
      FillFromSink(stray, data, size, err);
    } else {
      err.errorCode = XML_E_PARSE_BASE | XML_ERR_DOCUMENT_END;
      err.reason = u"The document is not well-formed.";
    }
  }
  if (!ok) {
    if (doc) xmlFreeDoc(doc);
    return nullptr;
  }
  if (!ExpandEntities(doc, err)) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  if (!options.preserveWhiteSpace) StripBlankText(doc);
  const std::string decl = FindXmlDeclaration(data, size);
  if (!decl.empty()) {
    xmlNodePtr pi = xmlNewDocPI(doc, BAD_CAST "xml", BAD_CAST decl.c_str());
    if (pi != nullptr) {
      if (doc->children)
        LinkBefore(doc->children, pi);
      else
        xmlAddChild(reinterpret_cast<xmlNodePtr>(doc), pi);
    }
  }
  return doc;
}

}  // namespace platxml
