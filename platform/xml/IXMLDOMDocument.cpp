/*
 * Implements the DOM document over a libxml2 tree: it loads and saves, makes nodes, finds elements
 * and keeps the parser options. The tree lives in a counted XmlDocState, m_current, which a load
 * replaces as a whole; the load overloads gather bytes and meet in LoadFromBytes. New nodes belong
 * to the current state but stand outside the tree until the caller inserts them. Saving encodes
 * the whole tree into a string first and then writes that to a stream or file. Options are copied
 * at the start of a load, so they must be set before it.
 */
#include "IXMLDOMDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <new>
#include <vector>

#include "Automation.h"
#include "IStream.h"
#include "IXMLDOMAttribute.h"
#include "IXMLDOMCharacterData.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "IXMLDOMParseError.h"
#include "IXMLDOMProcessingInstruction.h"
#include "LastError.h"
#include "PlatformSecurity.h"
#include "XmlAttributes.h"
#include "XmlDocState.h"
#include "XmlParseSupport.h"
#include "XmlStream.h"
#include "XmlText.h"
#include "XmlTreeOps.h"

using namespace platxml;

namespace {

// Makes the tree of a document without content. Failures are thrown rather than returned because
// the constructor uses this too; CreateDOMDocument and LoadFromBytes turn them into E_OUTOFMEMORY.
XmlRef<XmlDocState> NewEmptyState() {
  if (!EnsureLibxmlReady()) throw std::bad_alloc();
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  if (doc == nullptr) throw std::bad_alloc();
  return XmlRef<XmlDocState>::Attach(new XmlDocState(doc));
}

// An S_OK error object stands for no error, so get_parseError has an object to give even before
// the first load.
XmlRef<IXMLDOMParseError> NoError() {
  return XmlRef<IXMLDOMParseError>::Attach(new IXMLDOMParseError(S_OK, u"", u"", u"", 0, 0, 0));
}

// Common end of most create calls: records the new node as an orphan, wraps it and hands it out as
// the type asked for. Callers pass the libxml2 constructor's result straight in, and a null one
// becomes E_OUTOFMEMORY here.
template <class T>
HRESULT HandAs(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr n, XmlRef<T>& out) {
  if (n == nullptr) return E_OUTOFMEMORY;
  state->AddOrphan(n);
  XmlRef<IXMLDOMNode> node = WrapNode(owner, state, n);
  // The new object's own reference passes on: no count change for each node made.
  T* p = dynamic_cast<T*>(node.get());
  if (p == nullptr) return E_NOINTERFACE;
  // Detached only after the cast succeeded: on the failing path above, node still holds the
  // reference and releases it.
  node.Detach();
  out = XmlRef<T>::Attach(p);
  return S_OK;
}

// Short text of blanks, tabs and line ends only.
bool IsLayoutBlank(const std::string& s) {
  // The limit of 64 bytes keeps long runs of blanks out of the dictionary, and empty text takes
  // the ordinary way too.
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// xmlValidateQName returns 0 for a valid name; its second argument of 0 allows no blanks around
// the name.
bool ValidQName(const std::string& s) { return !s.empty() && xmlValidateQName(BAD_CAST s.c_str(), 0) == 0; }

// The folder part without its final slash: "/data/a.xml" gives "/data", "/a.xml" gives "/", and
// "a.xml" gives an empty string.
std::string FolderOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

// Accepts only the spellings listed, -1 among them because that is VARIANT_TRUE as a number. Other
// text gives false and leaves out unchanged.
bool ParseBool(const std::u16string& v, bool& out) {
  if (v == u"true" || v == u"-1" || v == u"1" || v == u"True" || v == u"TRUE") {
    out = true;
    return true;
  }
  if (v == u"false" || v == u"0" || v == u"False" || v == u"FALSE") {
    out = false;
    return true;
  }
  return false;
}

// "xmlns:p='uri' xmlns:q=\"uri\"": the bindings, or false when malformed.
bool ParseSelectionNamespaces(const std::string& text,
                              std::vector<std::pair<std::string, std::string>>& out) {
  out.clear();
  size_t p = 0;
  const size_t n = text.size();
  // False at the end of the text, so the skipping loops stop there. The cast is needed because
  // isspace is undefined for negative char values.
  auto space = [&](size_t i) { return i < n && std::isspace(static_cast<unsigned char>(text[i])); };
  while (true) {
    while (space(p)) ++p;
    // The only successful way out, reached when nothing but blanks remains; empty text therefore
    // gives an empty list and true.
    if (p >= n) return true;
    if (text.compare(p, 5, "xmlns") != 0) return false;
    p += 5;
    std::string prefix;
    // For "xmlns:p='u'", p stands at 5 here, the prefix is the character at 6, the quote is at 8,
    // and the URI is the character at 9. Afterwards p is 11, the length of the text, and the loop
    // ends.
    if (p < n && text[p] == ':') {
      ++p;
      const size_t start = p;
      while (p < n && text[p] != '=' && !space(p)) ++p;
      prefix = text.substr(start, p - start);
      if (prefix.empty() || xmlValidateNCName(BAD_CAST prefix.c_str(), 0) != 0) return false;
    }
    while (space(p)) ++p;
    if (p >= n || text[p] != '=') return false;
    ++p;
    while (space(p)) ++p;
    if (p >= n || (text[p] != '\'' && text[p] != '"')) return false;
    // The closing quote must be the same character, so a URI in single quotes may contain double
    // ones and the reverse.
    const char quote = text[p++];
    const size_t end = text.find(quote, p);
    if (end == std::string::npos) return false;
    const std::string uri = text.substr(p, end - p);
    p = end + 1;
    // A default declaration, xmlns='uri', is checked for form but not stored: XPath 1.0 gives
    // names without a prefix no namespace, so a selection could not use it.
    if (!prefix.empty()) out.emplace_back(prefix, uri);
    // Declarations must be separated by space: "xmlns:a='1'xmlns:b='2'" is malformed.
    if (p < n && !space(p)) return false;
  }
}

}  // namespace

// The base gets null pointers because the document's node and state come from m_current, through
// RawNode and State below.
IXMLDOMDocument::IXMLDOMDocument()
    : IXMLDOMNode(nullptr, nullptr, nullptr), m_current(NewEmptyState()), m_parseError(NoError()) {}

IXMLDOMDocument::~IXMLDOMDocument() = default;

// libxml2 lays out xmlDoc with the same leading fields as xmlNode (type, children, siblings and so
// on), so code for nodes can take the document if it keeps to those fields. Read from m_current at
// each call, it follows a load that swapped the state.
_xmlNode* IXMLDOMDocument::RawNode() const { return reinterpret_cast<xmlNodePtr>(m_current->Doc()); }
XmlDocState* IXMLDOMDocument::State() const { return m_current.get(); }

HRESULT IXMLDOMDocument::get_documentElement(XmlRef<IXMLDOMElement>& element) {
  element.reset();
  xmlNodePtr root = xmlDocGetRootElement(m_current->Doc());
  // An empty document is no failure: S_FALSE passes SUCCEEDED, so callers must test the element
  // itself.
  if (root == nullptr) return S_FALSE;
  return WrapNode(this, m_current.get(), root)->QueryInterface(element);
}

HRESULT IXMLDOMDocument::putref_documentElement(IXMLDOMElement* element) {
  if (element == nullptr) return E_INVALIDARG;
  XmlRef<IXMLDOMElement> root;
  // The result is not needed, since root stays null when there is no element, and that alone
  // chooses between replacing and appending.
  get_documentElement(root);
  if (root) return replaceChild(element, root.get());
  return appendChild(element);
}

// The two made most often: the UTF-8 form passes through the document's
// scratch string (the tree takes its own copy), and the node object is made
// as what it is.
HRESULT IXMLDOMDocument::createElement(std::u16string_view tagName, XmlRef<IXMLDOMElement>& element) {
  element.reset();
  XmlDocState* state = m_current.get();
  // A shared buffer, cleared before use; its content holds only until the next user of the scratch
  // string, so no reference to it may be kept.
  std::string& name = state->NameScratch();
  name.clear();
  AppendUtf16AsUtf8(name, tagName);
  if (!state->IsValidQName(name)) return XML_E_BAD_NAME;
  // The name goes in whole and without a namespace: "p:item" becomes an element of that literal
  // name, with no URI bound to p. createNode is the call that takes a URI.
  xmlNodePtr n = xmlNewDocNode(state->Doc(), nullptr, BAD_CAST name.c_str(), nullptr);
  if (n == nullptr) return E_OUTOFMEMORY;
  state->AddOrphan(n);
  element = XmlRef<IXMLDOMElement>::Attach(new IXMLDOMElement(this, state, n));
  return S_OK;
}

HRESULT IXMLDOMDocument::createTextNode(std::u16string_view data, XmlRef<IXMLDOMText>& text) {
  text.reset();
  XmlDocState* state = m_current.get();
  std::string& value = state->TextScratch();
  value.clear();
  AppendUtf16AsUtf8(value, data);
  xmlDocPtr doc = state->Doc();
  // Layout text repeats: the document's dictionary keeps one copy.
  xmlNodePtr n = doc->dict != nullptr && IsLayoutBlank(value)
                     ? NewSharedText(doc, value)
                     : xmlNewDocTextLen(doc, BAD_CAST value.data(), static_cast<int>(value.size()));
  if (n == nullptr) return E_OUTOFMEMORY;
  state->AddOrphan(n);
  text = XmlRef<IXMLDOMText>::Attach(new IXMLDOMText(this, state, n));
  return S_OK;
}

HRESULT IXMLDOMDocument::createComment(const std::u16string& data, XmlRef<IXMLDOMComment>& comment) {
  comment.reset();
  const std::string v = Utf16ToUtf8(data);
  return HandAs(this, m_current.get(), xmlNewDocComment(m_current->Doc(), BAD_CAST v.c_str()), comment);
}

HRESULT IXMLDOMDocument::createCDATASection(const std::u16string& data, XmlRef<IXMLDOMText>& cdata) {
  cdata.reset();
  const std::string v = Utf16ToUtf8(data);
  // The size is passed explicitly, so libxml2 does not look for a terminator.
  return HandAs(this, m_current.get(),
                xmlNewCDataBlock(m_current->Doc(), BAD_CAST v.data(), static_cast<int>(v.size())), cdata);
}

HRESULT IXMLDOMDocument::createProcessingInstruction(const std::u16string& target, const std::u16string& data,
                                                     XmlRef<IXMLDOMProcessingInstruction>& pi) {
  pi.reset();
  const std::string t = Utf16ToUtf8(target);
  // A target needs only to be an XML Name; the stricter QName check for elements and attributes is
  // not applied.
  if (t.empty() || xmlValidateName(BAD_CAST t.c_str(), 0) != 0) return XML_E_BAD_NAME;
  const std::string v = Utf16ToUtf8(data);
  return HandAs(this, m_current.get(), xmlNewDocPI(m_current->Doc(), BAD_CAST t.c_str(), BAD_CAST v.c_str()),
                pi);
}

HRESULT IXMLDOMDocument::createAttribute(const std::u16string& name, XmlRef<IXMLDOMAttribute>& attribute) {
  attribute.reset();
  const std::string q = Utf16ToUtf8(name);
  if (!ValidQName(q)) return XML_E_BAD_NAME;
  // No text yet reads, saves and compares as the empty text; setting a
  // value gives the attribute its text node.
  xmlAttrPtr a = xmlNewDocProp(m_current->Doc(), BAD_CAST q.c_str(), nullptr);
  return HandAs(this, m_current.get(), reinterpret_cast<xmlNodePtr>(a), attribute);
}

HRESULT IXMLDOMDocument::createDocumentFragment(XmlRef<IXMLDOMNode>& fragment) {
  fragment.reset();
  return HandAs(this, m_current.get(), xmlNewDocFragment(m_current->Doc()), fragment);
}

// Makes a node from its type number. Name and URI count only for elements and attributes, and the
// name also for processing instructions; the other types start empty and ignore both. A type
// outside the cases, such as a document, gives E_INVALIDARG.
HRESULT IXMLDOMDocument::createNode(DOMNodeType type, std::u16string_view name, std::u16string_view namespaceURI,
                                    XmlRef<IXMLDOMNode>& node) {
  node.reset();
  xmlDocPtr doc = m_current->Doc();
  XmlDocState* state = m_current.get();
  // Builders make many nodes of few names and URIs: their UTF-8 forms are
  // the document's remembered ones.
  bool validQName = false;
  const std::string& q = state->QNameUtf8(name, validQName);
  // The local part is the name's tail; only the prefix needs its own text.
  std::string prefix;
  // local points into q instead of owning a copy, so q must stay unchanged while local is in use.
  // For "p:item" the prefix is "p" and local begins at "item".
  const char* local = SplitQNamePrefix(q, prefix);
  switch (type) {
    case NODE_ELEMENT: {
      if (!validQName) return XML_E_BAD_NAME;
      HRESULT hr = S_OK;
      // This helper can fail in more than one way, so its own code is passed on through hr instead
      // of a fixed one.
      xmlNodePtr e = NewDetachedElement(state, q, prefix, local, state->UriUtf8(namespaceURI), hr);
      if (e == nullptr) return hr;
      return HandAs(this, state, e, node);
    }
    case NODE_ATTRIBUTE: {
      if (!validQName) return XML_E_BAD_NAME;
      xmlAttrPtr a = NewDetachedAttr(state, q, prefix, local, state->UriUtf8(namespaceURI));
      if (a == nullptr) return E_OUTOFMEMORY;
      return HandAs(this, state, reinterpret_cast<xmlNodePtr>(a), node);
    }
    case NODE_TEXT:
      return HandAs(this, state, xmlNewDocText(doc, BAD_CAST ""), node);
    case NODE_CDATA_SECTION:
      return HandAs(this, state, xmlNewCDataBlock(doc, BAD_CAST "", 0), node);
    case NODE_COMMENT:
      return HandAs(this, state, xmlNewDocComment(doc, BAD_CAST ""), node);
    case NODE_PROCESSING_INSTRUCTION:
      if (q.empty() || xmlValidateName(BAD_CAST q.c_str(), 0) != 0) return XML_E_BAD_NAME;
      return HandAs(this, state, xmlNewDocPI(doc, BAD_CAST q.c_str(), nullptr), node);
    case NODE_DOCUMENT_FRAGMENT:
      return HandAs(this, state, xmlNewDocFragment(doc), node);
    default:
      return E_INVALIDARG;
  }
}

// Collects the matching elements of the whole tree in document order; "*" matches every element.
// The list is a snapshot: nodes added later do not appear in it.
HRESULT IXMLDOMDocument::getElementsByTagName(std::u16string_view tagName,
                                              XmlRef<IXMLDOMNodeList>& elements) {
  elements.reset();
  const std::string q = Utf16ToUtf8(tagName);
  const bool all = q == "*";
  std::vector<XmlRef<IXMLDOMNode>> found;
  std::vector<xmlNodePtr> stack;
  xmlDocPtr doc = m_current->Doc();
  // Siblings are pushed from last to first, so the first is popped first and its descendants come
  // before the next sibling. An explicit stack also keeps deep trees from using up the call stack.
  for (xmlNodePtr c = doc->last; c; c = c->prev)
    if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    // The comparison is with the qualified name as written, prefix included, and not with a
    // namespace URI.
    if (all || QualifiedNameIs(n, q)) found.push_back(WrapNode(this, m_current.get(), n));
    for (xmlNodePtr c = n->last; c; c = c->prev)
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
  }
  elements = XmlRef<IXMLDOMNodeList>::Attach(new IXMLDOMNodeList(std::move(found)));
  return S_OK;
}

// The common end of the loads: parses the bytes with the current options and replaces both the
// tree and the error object. A document that cannot be parsed gives S_FALSE with isSuccessful
// false and leaves an empty tree, so the former content is gone from this object. Callers must
// look at isSuccessful, because S_FALSE passes SUCCEEDED.
HRESULT IXMLDOMDocument::LoadFromBytes(const void* data, size_t size, const std::u16string& url,
                                       const std::string& hostPath, bool ignoreEncoding,
                                       VARIANT_BOOL& isSuccessful) {
  isSuccessful = VARIANT_FALSE;
  ParseOptions options;
  options.preserveWhiteSpace = m_preserveWhiteSpace;
  options.validate = m_validateOnParse;
  options.resolveExternals = m_resolveExternals;
  options.prohibitDtd = m_prohibitDtd;
  options.ignoreEncoding = ignoreEncoding;
  options.url = url;
  // A file's own folder takes precedence for external references; the folder set by
  // put_externalReferenceFolder serves loads without a path, such as strings and streams.
  if (!hostPath.empty()) {
    options.baseUri = hostPath;
    options.externalFolder = FolderOf(hostPath);
  } else if (!m_externalFolder.empty()) {
    options.externalFolder = m_externalFolder;
    // The final slash marks the base as a folder. In URI resolution the part after the last slash
    // is dropped, so "/data/dtd" would resolve "a.dtd" to "/data/a.dtd".
    options.baseUri = m_externalFolder + "/";
  }
  ParseErrorInfo err;
  xmlDocPtr doc = ParseDocument(static_cast<const unsigned char*>(data), size, options, err);
  try {
    if (doc == nullptr) {
      m_current = NewEmptyState();
      m_parseError = XmlRef<IXMLDOMParseError>::Attach(new IXMLDOMParseError(
          err.errorCode, err.url, err.reason, err.srcText, err.line, err.linepos, err.filepos));
      return err.errorCode == E_OUTOFMEMORY ? E_OUTOFMEMORY : S_FALSE;
    }
    m_current = XmlRef<XmlDocState>::Attach(new XmlDocState(doc));
    m_parseError = NoError();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  isSuccessful = VARIANT_TRUE;
  return S_OK;
}

HRESULT IXMLDOMDocument::load(const std::u16string& path, VARIANT_BOOL& isSuccessful) {
  isSuccessful = VARIANT_FALSE;
  const std::string host = XmlHostPath(path);
  std::string bytes;
  bool tooLarge = false, denied = false;
  if (!ReadWholeFile(host, bytes, tooLarge, denied)) {
    // A file that cannot be read empties the document, just as a failed parse does, and the reason
    // is left in the error object.
    m_current = NewEmptyState();
    // Size is tested first, then denied access; what remains counts as a general file error.
    const HRESULT code = tooLarge ? XML_E_INPUT_TOO_LARGE : denied ? E_ACCESSDENIED : XML_E_FILE;
    const std::u16string reason = tooLarge ? u"The document is larger than the 64 MiB that a parse accepts."
                                  : host.empty() ? u"Only local files can be loaded; the path names none."
                                  : denied       ? u"Access is denied to the file."
                                                 : u"The system cannot open the file.";
    m_parseError = XmlRef<IXMLDOMParseError>::Attach(new IXMLDOMParseError(code, path, reason, u"", 0, 0, 0));
    return S_FALSE;
  }
  return LoadFromBytes(bytes.data(), bytes.size(), path, host, false, isSuccessful);
}

HRESULT IXMLDOMDocument::load(const VARIANT& source, VARIANT_BOOL& isSuccessful) {
  isSuccessful = VARIANT_FALSE;
  if (source.vt == VT_BSTR) {
    if (source.bstrVal == nullptr) return E_INVALIDARG;
    // The length comes from the BSTR itself and not from a terminator, so the path is taken in
    // full. The text is a path here; XML text goes to loadXML.
    return load(std::u16string(source.bstrVal, SysStringLen(source.bstrVal)), isSuccessful);
  }
  if (source.vt != VT_UNKNOWN || source.punkVal == nullptr) return E_INVALIDARG;
  // Any stream will do, not only ours: read it through its interface. A full
  // stream is asked for first, as the platform's parser does (some answer
  // only that one).
  ISequentialStream* stream = nullptr;
  void* pv = nullptr;
  // The void pointer must be cast back to exactly the interface asked for: a stream with several
  // bases may answer each identifier with a different address.
  if (SUCCEEDED(source.punkVal->QueryInterface(IID_IStream, &pv)) && pv != nullptr) {
    stream = static_cast<IStream*>(pv);
  } else if (pv = nullptr; SUCCEEDED(source.punkVal->QueryInterface(IID_ISequentialStream, &pv)) && pv != nullptr) {
    stream = static_cast<ISequentialStream*>(pv);
  } else {
    return E_INVALIDARG;
  }
  // Dresses the foreign stream as an XmlStream so that the stream overload can read it. It takes
  // no reference; the one gained from QueryInterface keeps the source alive until the Release
  // after the load.
  struct SequentialSource : XmlStream {
    ISequentialStream* source;
    explicit SequentialSource(ISequentialStream* s) : source(s) {}
    HRESULT Read(void* p, ULONG cb, ULONG* pcbRead) override { return source->Read(p, cb, pcbRead); }
    HRESULT Write(const void* p, ULONG cb, ULONG* pcbWritten) override { return source->Write(p, cb, pcbWritten); }
  } adapter(stream);
  const HRESULT hr = load(&adapter, isSuccessful);
  stream->Release();
  return hr;
}

// Answers a request for a stream with a new one that holds the document as saved at this moment.
// Later changes to the document do not show in it, and each query encodes again. Identifiers other
// than the two stream ones, IID_IUnknown included, give E_NOINTERFACE.
HRESULT IXMLDOMDocument::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IStream) && !IsEqualGUID(riid, IID_ISequentialStream)) return E_NOINTERFACE;
  std::string bytes;
  const HRESULT hr = saveToBytes(bytes);
  if (FAILED(hr)) return hr;
  // Detach hands the stream's reference to the caller, who must Release it.
  IStream* stream = CreateMemoryIStream(std::move(bytes)).Detach();
  *ppv = IsEqualGUID(riid, IID_IStream) ? static_cast<void*>(stream)
                                        : static_cast<void*>(static_cast<ISequentialStream*>(stream));
  return S_OK;
}

HRESULT IXMLDOMDocument::load(XmlStream* stream, VARIANT_BOOL& isSuccessful) {
  isSuccessful = VARIANT_FALSE;
  if (stream == nullptr) return E_INVALIDARG;
  std::string bytes;
  char chunk[65536];
  while (true) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(chunk, sizeof(chunk), &got);
    if (FAILED(hr)) return hr;
    // Only an empty read ends the input, so streams that deliver small pieces are read to their
    // end.
    if (got == 0) break;
    bytes.append(chunk, got);
    if (bytes.size() > kMaxInputBytes) break;  // the parse reports the limit
  }
  return LoadFromBytes(bytes.data(), bytes.size(), u"", std::string(), false, isSuccessful);
}

HRESULT IXMLDOMDocument::loadBytes(const void* data, size_t size, VARIANT_BOOL& isSuccessful) {
  return LoadFromBytes(data, size, u"", std::string(), false, isSuccessful);
}

HRESULT IXMLDOMDocument::loadXML(const std::u16string& xml, VARIANT_BOOL& isSuccessful) {
  const std::string bytes = Utf16ToUtf8(xml);
  // The text has just been converted to UTF-8, so an encoding named in its XML declaration no
  // longer describes the bytes. The true argument makes the parser ignore it; a string that
  // declares UTF-16 would otherwise be misread.
  return LoadFromBytes(bytes.data(), bytes.size(), u"", std::string(), true, isSuccessful);
}

HRESULT IXMLDOMDocument::saveToBytes(std::string& bytes) {
  bytes.clear();
  if (!EnsureLibxmlReady()) return E_OUTOFMEMORY;
  ErrorSink sink;
  ErrorSinkScope scope(sink);
  return EncodeDocument(m_current->Doc(), bytes) ? S_OK : E_FAIL;
}

HRESULT IXMLDOMDocument::save(XmlStream* stream) {
  if (stream == nullptr) return E_INVALIDARG;
  std::string bytes;
  const HRESULT hr = saveToBytes(bytes);
  if (FAILED(hr)) return hr;
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    // Write takes a 32-bit count, so larger output goes out in pieces of at most 1 GiB.
    const ULONG n = static_cast<ULONG>(left > 0x40000000u ? 0x40000000u : left);
    ULONG written = 0;
    const HRESULT w = stream->Write(bytes.data() + done, n, &written);
    if (FAILED(w)) return w;
    // Success without progress would repeat this loop for ever, so it counts as a failure.
    if (written == 0) return E_FAIL;
    done += written;
  }
  return S_OK;
}

HRESULT IXMLDOMDocument::save(const std::u16string& path) {
  const std::string host = XmlHostPath(path);
  if (host.empty()) return E_INVALIDARG;
  std::string bytes;
  // Encoded before the file is opened: opening truncates it, and a document that cannot be encoded
  // must not cost the old content.
  HRESULT hr = saveToBytes(bytes);
  if (FAILED(hr)) return hr;
  // Written with the caller's rights, as the file stand-in writes; a new
  // file takes what its folder passes on.
  const int fd =
      plat::PlatformSecurity::OpenChecked(host, GENERIC_WRITE, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0644);
  if (fd < 0) return GetLastError() == ERROR_ACCESS_DENIED ? E_ACCESSDENIED : XML_E_FILE;
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, so the loop continues from what was accepted.
    const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) {
      close(fd);
      return XML_E_FILE;
    }
    done += static_cast<size_t>(w);
  }
  // The result of close counts too, since some file systems report a failed write only then.
  return close(fd) == 0 ? S_OK : XML_E_FILE;
}

HRESULT IXMLDOMDocument::get_parseError(XmlRef<IXMLDOMParseError>& error) {
  error = m_parseError;
  return S_OK;
}

// These switches turn a flag into VARIANT_TRUE (-1) or VARIANT_FALSE (0); the setters take each
// nonzero value as true.
HRESULT IXMLDOMDocument::get_async(VARIANT_BOOL& value) {
  value = m_async ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT IXMLDOMDocument::put_async(VARIANT_BOOL value) {
  m_async = value != VARIANT_FALSE;
  return S_OK;
}
HRESULT IXMLDOMDocument::get_validateOnParse(VARIANT_BOOL& value) {
  value = m_validateOnParse ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT IXMLDOMDocument::put_validateOnParse(VARIANT_BOOL value) {
  m_validateOnParse = value != VARIANT_FALSE;
  return S_OK;
}
HRESULT IXMLDOMDocument::get_resolveExternals(VARIANT_BOOL& value) {
  value = m_resolveExternals ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT IXMLDOMDocument::put_resolveExternals(VARIANT_BOOL value) {
  m_resolveExternals = value != VARIANT_FALSE;
  return S_OK;
}
HRESULT IXMLDOMDocument::get_preserveWhiteSpace(VARIANT_BOOL& value) {
  value = m_preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
// Affects the next load only: blanks that an earlier parse dropped do not come back.
HRESULT IXMLDOMDocument::put_preserveWhiteSpace(VARIANT_BOOL value) {
  m_preserveWhiteSpace = value != VARIANT_FALSE;
  return S_OK;
}

// Sets the folder for external references of loads without a file path; an empty string clears it.
HRESULT IXMLDOMDocument::put_externalReferenceFolder(const std::u16string& folder) {
  if (folder.empty()) {
    m_externalFolder.clear();
    return S_OK;
  }
  std::string host = XmlHostPath(folder);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  if (host.empty()) return E_INVALIDARG;
  m_externalFolder = host;
  return S_OK;
}

IXMLDOMDocument2::~IXMLDOMDocument2() = default;

// Sets a property by its exact, case-sensitive name. Values are checked before they are stored, so
// a refused one leaves the former setting in force.
HRESULT IXMLDOMDocument2::setProperty(const std::u16string& name, const std::u16string& value) {
  if (name == u"SelectionLanguage") {
    if (value != u"XPath" && value != u"XSLPattern") return E_FAIL;
    m_selectionLanguage = value;
    return S_OK;
  }
  if (name == u"SelectionNamespaces") {
    std::vector<std::pair<std::string, std::string>> parsed;
    if (!ParseSelectionNamespaces(Utf16ToUtf8(value), parsed)) return E_FAIL;
    // Both forms are kept: the parsed pairs, and the caller's text, which getProperty returns
    // unchanged. They must change together.
    m_selectionNs = std::move(parsed);
    m_selectionNsText = value;
    return S_OK;
  }
  if (name == u"ProhibitDTD") {
    bool b = false;
    if (!ParseBool(value, b)) return E_INVALIDARG;
    m_prohibitDtd = b;
    return S_OK;
  }
  if (name == u"NewParser" || name == u"MultipleErrorMessages" || name == u"ForcedResync" ||
      name == u"AllowDocumentFunction" || name == u"AllowXsltScript") {
    // These names are stored without a check of the value; setting one again overwrites its entry,
    // so a name occurs once in the list.
    for (auto& p : m_otherProperties) {
      if (p.first == name) {
        p.second = value;
        return S_OK;
      }
    }
    m_otherProperties.emplace_back(name, value);
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT IXMLDOMDocument2::getProperty(const std::u16string& name, std::u16string& value) {
  value.clear();
  if (name == u"SelectionLanguage") {
    value = m_selectionLanguage;
    return S_OK;
  }
  if (name == u"SelectionNamespaces") {
    value = m_selectionNsText;
    return S_OK;
  }
  if (name == u"ProhibitDTD") {
    value = m_prohibitDtd ? u"true" : u"false";
    return S_OK;
  }
  for (const auto& p : m_otherProperties) {
    if (p.first == name) {
      value = p.second;
      return S_OK;
    }
  }
  // A known property that was not set yet reads as empty text with S_OK, which sets it apart from
  // an unknown name.
  if (name == u"NewParser" || name == u"MultipleErrorMessages" || name == u"ForcedResync" ||
      name == u"AllowDocumentFunction" || name == u"AllowXsltScript")
    return S_OK;
  return E_INVALIDARG;
}

// Creates an empty document that can be filled at once. The constructor allocates the first tree
// and reports failure by throwing, which becomes E_OUTOFMEMORY here, with document left null.
HRESULT CreateDOMDocument(XmlRef<IXMLDOMDocument2>& document) {
  document.reset();
  try {
    document = XmlRef<IXMLDOMDocument2>::Attach(new IXMLDOMDocument2());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
