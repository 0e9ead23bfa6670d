/*
 * Turns SAX events into XML text. Handlers append UTF-16 text to m_pending, and FlushPending moves
 * it on, encoded to the stream or unchanged to m_kept; this happens on flush, on get_output, on a
 * change of output, at the end of the document and when an element ends with much text waiting. A
 * start tag stays without its closing bracket until the next event shows whether the element is
 * empty. The stack m_open, with the names in m_names, supplies end tags and indentation depth, so
 * start and end events must arrive properly nested.
 */
#include "IMXWriter.h"

#include <new>

#include "ISAXAttributes.h"
#include "XmlStream.h"
#include "XmlText.h"

using platxml::AppendUtf16AsUtf8;

namespace {

// Handler arguments are pointer and length pairs without a terminator; null or a length of 0 or
// less becomes an empty string.
std::u16string S(const WCHAR* p, int n) {
  return (p != nullptr && n > 0) ? std::u16string(p, static_cast<size_t>(n)) : std::u16string();
}

// Changes ASCII letters alone, which is enough for comparing encoding names.
std::u16string Upper(std::u16string s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return s;
}

}  // namespace

IMXWriter::IMXWriter() = default;
IMXWriter::~IMXWriter() = default;

bool IMXWriter::Utf16() const { return Upper(m_encoding) == u"UTF-16"; }

HRESULT IMXWriter::put_output(XmlStream* stream) {
  // Text still waiting belongs to the previous output and must go there before the switch. A
  // previous stream therefore has to be alive during this call if anything is pending.
  FlushPending();
  m_stream = stream;
  m_kept.clear();
  m_bomWritten = false;
  return S_OK;
}

HRESULT IMXWriter::get_output(std::u16string& text) {
  if (m_stream != nullptr) {
    text.clear();
    return E_FAIL;  // the output went to the stream
  }
  FlushPending();
  // A copy: m_kept stays, so a later call returns the same text plus whatever was written since.
  // put_output empties it.
  text = m_kept;
  return S_OK;
}

HRESULT IMXWriter::put_encoding(const std::u16string& encoding) {
  const std::u16string u = Upper(encoding);
  if (u != u"UTF-8" && u != u"UTF-16") return E_INVALIDARG;
  // Kept in the caller's spelling, since startDocument copies it into the declaration: "utf-8" is
  // accepted and appears as "utf-8". A refused name leaves the earlier encoding in force.
  m_encoding = encoding;
  return S_OK;
}
HRESULT IMXWriter::get_encoding(std::u16string& encoding) {
  encoding = m_encoding;
  return S_OK;
}
HRESULT IMXWriter::put_byteOrderMark(VARIANT_BOOL value) {
  // Any value other than VARIANT_FALSE counts as true, and the getter answers with VARIANT_TRUE: 1
  // put in comes back as -1. The other switches work alike.
  m_bom = value != VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::get_byteOrderMark(VARIANT_BOOL& value) {
  value = m_bom ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::put_indent(VARIANT_BOOL value) {
  m_indent = value != VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::get_indent(VARIANT_BOOL& value) {
  value = m_indent ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::put_standalone(VARIANT_BOOL value) {
  m_standalone = value != VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::get_standalone(VARIANT_BOOL& value) {
  value = m_standalone ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::put_omitXMLDeclaration(VARIANT_BOOL value) {
  m_omitDeclaration = value != VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::get_omitXMLDeclaration(VARIANT_BOOL& value) {
  value = m_omitDeclaration ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT IMXWriter::put_version(const std::u16string& version) {
  if (version.empty()) return E_INVALIDARG;
  m_version = version;
  return S_OK;
}
HRESULT IMXWriter::get_version(std::u16string& version) {
  version = m_version;
  return S_OK;
}

HRESULT IMXWriter::flush() { return FlushPending(); }

HRESULT IMXWriter::FlushPending() {
  if (m_pending.empty()) return S_OK;
  if (m_stream == nullptr) {
    m_kept += m_pending;
    m_pending.clear();
    return S_OK;
  }
  // A member rather than a local, so that its capacity serves the next flush again.
  std::string& bytes = m_bytes;
  bytes.clear();
  if (Utf16()) {
    // Little-endian mark, matching the loop below that stores the low byte first: u'A' becomes 41
    // 00.
    if (m_bom && !m_bomWritten) bytes.append("\xFF\xFE", 2);
    const size_t at = bytes.size();
    bytes.resize(at + m_pending.size() * 2);
    char* o = bytes.data() + at;
    for (char16_t c : m_pending) {
      *o++ = static_cast<char>(c & 0xFF);
      *o++ = static_cast<char>(c >> 8);
    }
  } else {
    AppendUtf16AsUtf8(bytes, m_pending);
  }
  // Set by the first flush to a stream whether or not a mark was written, so that switching the
  // mark on later cannot put one in the middle of the output.
  m_bomWritten = true;
  m_pending.clear();
  size_t done = 0;
  // The stream may take fewer bytes than offered; the rest is offered again. Success with 0 bytes
  // written counts as failure, as the loop would otherwise not end.
  while (done < bytes.size()) {
    ULONG written = 0;
    const HRESULT hr =
        m_stream->Write(bytes.data() + done, static_cast<ULONG>(bytes.size() - done), &written);
    if (FAILED(hr)) return hr;
    if (written == 0) return E_FAIL;
    done += written;
  }
  return S_OK;
}

namespace {

// Characters that WriteEscaped replaces: in text &, <, > and CR; in an
// attribute also the quote, LF and tab.
bool NeedsEscape(char16_t c, bool attribute) {
  // u'>' has the highest code of the characters below, so letters and most other text leave after
  // one comparison.
  if (c > u'>') return false;
  switch (c) {
    case u'&':
    case u'<':
    case u'>':
    case u'\r':
      return true;
    case u'"':
    case u'\n':
    case u'\t':
      return attribute;
    default:
      return false;
  }
}

}  // namespace

// Alternates between plain runs and single replacements: for a<b it appends "a", then "&lt;", then
// "b". CR, and in attributes LF and tab, become character references because an XML parser would
// otherwise normalise them and the reader would not get the same value back.
void IMXWriter::WriteEscaped(const WCHAR* p, int n, bool attribute) {
  int i = 0;
  while (i < n) {
    // The run up to the next character to replace goes in one piece.
    int j = i;
    while (j < n && !NeedsEscape(p[j], attribute)) ++j;
    if (j > i) m_pending.append(p + i, static_cast<size_t>(j - i));
    if (j == n) break;
    switch (p[j]) {
      case u'&':
        m_pending += u"&amp;";
        break;
      case u'<':
        m_pending += u"&lt;";
        break;
      case u'>':
        m_pending += u"&gt;";
        break;
      case u'"':
        m_pending += u"&quot;";
        break;
      case u'\r':
        m_pending += u"&#13;";
        break;
      case u'\n':
        m_pending += u"&#10;";
        break;
      // The switch sees just what NeedsEscape accepted, so tab is all that remains here.
      default:  // tab
        m_pending += u"&#9;";
        break;
    }
    i = j + 1;
  }
}

void IMXWriter::CloseStartTag() {
  if (m_startTagOpen) {
    m_pending.push_back(u'>');
    m_startTagOpen = false;
  }
}

// Has to run before a child's own markup, since it first completes the parent's start tag. Line
// breaks go in front of a node, not after it; m_topLevelWritten keeps one from opening the output.
// The tab count is the number of open elements, so a child of the root gets one tab.
void IMXWriter::BeginChildMarkup() {
  CloseStartTag();
  if (m_open.empty()) {
    if (m_indent && m_topLevelWritten) Write(u"\r\n");
    m_topLevelWritten = true;
    return;
  }
  Open& parent = m_open.back();
  parent.hasChildren = true;
  // Once the parent holds text, added white space would become part of its content, so indentation
  // stops for its remaining children.
  if (m_indent && !parent.hasText) {
    Write(u"\r\n");
    m_pending.append(m_open.size(), u'\t');
  }
}

// Both accepted identifiers yield the same pointer. IUnknown is reached through several bases, and
// the cast settles on the ISAXContentHandler one. On refusal the caller's pointer is null and the
// count unchanged.
HRESULT IMXWriter::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_ISAXContentHandler)) return E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<ISAXContentHandler*>(this);
  return S_OK;
}

HRESULT IMXWriter::putDocumentLocator(ISAXLocator*) { return S_OK; }

HRESULT IMXWriter::startDocument() {
  // Drops what an abandoned document may have left behind, so one writer can serve several
  // documents. Settings and pending text stay.
  m_open.clear();
  m_names.clear();
  m_pendingDecls.clear();
  m_startTagOpen = m_inCdata = m_inDtd = m_dtdSubset = false;
  m_topLevelWritten = false;
  if (!m_omitDeclaration) {
    Write(u"<?xml version=\"" + m_version + u"\" encoding=\"" + m_encoding + u"\"");
    if (m_standalone) Write(u" standalone=\"yes\"");
    Write(u"?>");
    // With indentation on, BeginChildMarkup supplies this line break, because the declaration
    // counts as top-level output.
    if (!m_indent) Write(u"\r\n");
    m_topLevelWritten = true;
  }
  return S_OK;
}

HRESULT IMXWriter::endDocument() {
  CloseStartTag();
  if (m_indent && m_topLevelWritten) Write(u"\r\n");
  return FlushPending();
}

HRESULT IMXWriter::startPrefixMapping(const WCHAR* pwchPrefix, int cchPrefix, const WCHAR* pwchUri,
                                      int cchUri) {
  // Mappings arrive ahead of the element they belong to and wait here until startElement writes
  // them as xmlns attributes.
  m_pendingDecls.emplace_back(S(pwchPrefix, cchPrefix), S(pwchUri, cchUri));
  return S_OK;
}

HRESULT IMXWriter::endPrefixMapping(const WCHAR*, int) { return S_OK; }

HRESULT IMXWriter::startElement(const WCHAR*, int, const WCHAR* pwchLocalName, int cchLocalName,
                                const WCHAR* pwchQName, int cchQName, ISAXAttributes* pAttributes) {
  const WCHAR* name = pwchQName;
  int nameLength = cchQName;
  if (name == nullptr || nameLength <= 0) {
    name = pwchLocalName;
    nameLength = cchLocalName;
  }
  // Checked before anything is appended, so a nameless element leaves output and stack as they
  // were.
  if (name == nullptr || nameLength <= 0) return E_INVALIDARG;
  BeginChildMarkup();
  m_pending.push_back(u'<');
  Write(name, nameLength);
  int count = 0;
  if (pAttributes != nullptr) pAttributes->getLength(&count);
  for (const auto& [prefix, uri] : m_pendingDecls) {
    // An empty prefix is the default namespace: "xmlns", whereas prefix a gives "xmlns:a".
    const std::u16string declName = prefix.empty() ? u"xmlns" : u"xmlns:" + prefix;
    int index = -1;
    if (pAttributes != nullptr &&
        SUCCEEDED(pAttributes->getIndexFromQName(declName.data(), static_cast<int>(declName.size()), &index)))
      continue;  // the attributes carry the declaration themselves
    m_pending.push_back(u' ');
    Write(declName);
    Write(u"=\"");
    WriteEscaped(uri.data(), static_cast<int>(uri.size()), true);
    m_pending.push_back(u'"');
  }
  // The mappings belong to this element alone; left in place they would be repeated on the next
  // one.
  m_pendingDecls.clear();
  for (int i = 0; i < count; ++i) {
    const WCHAR* q = nullptr;
    int qn = 0;
    const WCHAR* v = nullptr;
    int vn = 0;
    // An attribute whose name or value cannot be fetched is left out whole, before its leading
    // space is written.
    if (FAILED(pAttributes->getQName(i, &q, &qn)) || FAILED(pAttributes->getValue(i, &v, &vn))) continue;
    m_pending.push_back(u' ');
    Write(q, qn);
    Write(u"=\"");
    WriteEscaped(v, vn, true);
    m_pending.push_back(u'"');
  }
  // The closing bracket is held back so that endElement can still write "/>" if nothing comes in
  // between.
  m_startTagOpen = true;
  Open o;
  // Names lie end to end: with a and bc open, m_names is "abc" and bc has offset 1, length 2.
  // endElement cuts back to the offset, which works because the last element opened is the first
  // closed.
  o.nameAt = m_names.size();
  o.nameLength = static_cast<size_t>(nameLength);
  m_names.append(name, o.nameLength);
  m_open.push_back(o);
  return S_OK;
}

// Ignores the names passed in and repeats the one saved by startElement, so both tags agree.
HRESULT IMXWriter::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int) {
  if (m_open.empty()) return E_UNEXPECTED;
  const Open o = m_open.back();
  m_open.pop_back();
  if (m_startTagOpen) {
    Write(u"/>");
    m_startTagOpen = false;
  } else {
    // The element is already off the stack, so the tab count is its own depth and the end tag
    // lines up with its start tag.
    if (m_indent && o.hasChildren && !o.hasText) {
      Write(u"\r\n");
      m_pending.append(m_open.size(), u'\t');
    }
    Write(u"</");
    m_pending.append(m_names, o.nameAt, o.nameLength);
    m_pending.push_back(u'>');
  }
  m_names.resize(o.nameAt);
  // Bounds the waiting text to about 65536 UTF-16 units between element ends; a stream error thus
  // can surface here.
  if (m_pending.size() > 65536) return FlushPending();
  return S_OK;
}

HRESULT IMXWriter::characters(const WCHAR* pwchChars, int cchChars) {
  if (cchChars <= 0 || pwchChars == nullptr) return S_OK;
  if (m_open.empty()) return S_OK;  // no text outside the root element
  CloseStartTag();
  m_open.back().hasText = true;
  if (m_inCdata) {
    const std::u16string t = S(pwchChars, cchChars);
    size_t from = 0;
    // "]]>" would end the section early, so it is split over two sections: a]]>b becomes
    // a]]]]><![CDATA[>b inside the surrounding markers. The search resumes at the ">", two
    // characters on.
    for (size_t at = t.find(u"]]>"); at != std::u16string::npos; at = t.find(u"]]>", from)) {
      Write(t.substr(from, at + 2 - from) + u"]]><![CDATA[");
      from = at + 2;
    }
    Write(t.substr(from));
    return S_OK;
  }
  WriteEscaped(pwchChars, cchChars, false);
  return S_OK;
}

HRESULT IMXWriter::ignorableWhitespace(const WCHAR* pwchChars, int cchChars) {
  // Indented output makes its own white space; passing this on would also mark the parent as
  // holding text and switch its indentation off.
  if (m_indent) return S_OK;
  return characters(pwchChars, cchChars);
}

HRESULT IMXWriter::processingInstruction(const WCHAR* pwchTarget, int cchTarget, const WCHAR* pwchData,
                                         int cchData) {
  BeginChildMarkup();
  Write(u"<?" + S(pwchTarget, cchTarget));
  if (cchData > 0) Write(u" " + S(pwchData, cchData));
  Write(u"?>");
  return S_OK;
}

HRESULT IMXWriter::skippedEntity(const WCHAR* pwchName, int cchName) {
  if (m_open.empty()) return S_OK;
  CloseStartTag();
  // The reference stands for content, so it counts as text and stops indentation around it.
  m_open.back().hasText = true;
  Write(u"&" + S(pwchName, cchName) + u";");
  return S_OK;
}

HRESULT IMXWriter::startDTD(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId, int cchPublicId,
                            const WCHAR* pwchSystemId, int cchSystemId) {
  BeginChildMarkup();
  Write(u"<!DOCTYPE " + S(pwchName, cchName));
  // A public identifier is written together with the system one; with neither, the name stands
  // alone. The tag stays open, as declarations may follow before endDTD.
  if (cchPublicId > 0)
    Write(u" PUBLIC \"" + S(pwchPublicId, cchPublicId) + u"\" \"" + S(pwchSystemId, cchSystemId) + u"\"");
  else if (cchSystemId > 0)
    Write(u" SYSTEM \"" + S(pwchSystemId, cchSystemId) + u"\"");
  m_inDtd = true;
  m_dtdSubset = false;
  return S_OK;
}

HRESULT IMXWriter::endDTD() {
  if (!m_inDtd) return S_OK;
  if (m_dtdSubset) Write(u"]");
  Write(u">");
  m_inDtd = false;
  return S_OK;
}

HRESULT IMXWriter::startEntity(const WCHAR*, int) { return S_OK; }
HRESULT IMXWriter::endEntity(const WCHAR*, int) { return S_OK; }

HRESULT IMXWriter::startCDATA() {
  // Outside an element m_inCdata stays false, so the matching endCDATA writes nothing either.
  if (m_open.empty()) return S_OK;
  CloseStartTag();
  m_open.back().hasText = true;
  Write(u"<![CDATA[");
  m_inCdata = true;
  return S_OK;
}

HRESULT IMXWriter::endCDATA() {
  if (!m_inCdata) return S_OK;
  Write(u"]]>");
  m_inCdata = false;
  return S_OK;
}

HRESULT IMXWriter::comment(const WCHAR* pwchChars, int cchChars) {
  if (m_inDtd) return S_OK;
  BeginChildMarkup();
  Write(u"<!--" + S(pwchChars, cchChars) + u"-->");
  return S_OK;
}

namespace {

// Picks the quote mark the value does not force out: one containing a double quote is put in
// single quotes.
std::u16string Quoted(const std::u16string& v) {
  return v.find(u'"') == std::u16string::npos ? u"\"" + v + u"\"" : u"'" + v + u"'";
}

}  // namespace

HRESULT IMXWriter::elementDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchModel, int cchModel) {
  if (!m_inDtd) return S_OK;
  // The first declaration opens the internal subset, and m_dtdSubset tells endDTD to close it:
  // <!DOCTYPE r [<!ELEMENT r ANY>]>. Without declarations no brackets appear. The other
  // declaration handlers do the same.
  if (!m_dtdSubset) Write(u" [");
  m_dtdSubset = true;
  Write(u"<!ELEMENT " + S(pwchName, cchName) + u" " + S(pwchModel, cchModel) + u">");
  return S_OK;
}

HRESULT IMXWriter::attributeDecl(const WCHAR* pwchElementName, int cchElementName,
                                 const WCHAR* pwchAttributeName, int cchAttributeName, const WCHAR* pwchType,
                                 int cchType, const WCHAR* pwchValueDefault, int cchValueDefault,
                                 const WCHAR* pwchValue, int cchValue) {
  if (!m_inDtd) return S_OK;
  if (!m_dtdSubset) Write(u" [");
  m_dtdSubset = true;
  Write(u"<!ATTLIST " + S(pwchElementName, cchElementName) + u" " + S(pwchAttributeName, cchAttributeName) +
        u" " + S(pwchType, cchType));
  if (cchValueDefault > 0) Write(u" " + S(pwchValueDefault, cchValueDefault));
  // A default value is written after #FIXED or when no keyword is given; with #REQUIRED or
  // #IMPLIED it is left out, since the syntax allows none there.
  if (pwchValue != nullptr && cchValue >= 0 &&
      !(cchValueDefault > 0 && S(pwchValueDefault, cchValueDefault) != u"#FIXED"))
    Write(u" " + Quoted(S(pwchValue, cchValue)));
  Write(u">");
  return S_OK;
}

HRESULT IMXWriter::internalEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchValue,
                                      int cchValue) {
  if (!m_inDtd) return S_OK;
  if (!m_dtdSubset) Write(u" [");
  m_dtdSubset = true;
  Write(u"<!ENTITY " + S(pwchName, cchName) + u" " + Quoted(S(pwchValue, cchValue)) + u">");
  return S_OK;
}

HRESULT IMXWriter::externalEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId,
                                      int cchPublicId, const WCHAR* pwchSystemId, int cchSystemId) {
  if (!m_inDtd) return S_OK;
  if (!m_dtdSubset) Write(u" [");
  m_dtdSubset = true;
  Write(u"<!ENTITY " + S(pwchName, cchName));
  if (cchPublicId > 0)
    Write(u" PUBLIC " + Quoted(S(pwchPublicId, cchPublicId)) + u" " + Quoted(S(pwchSystemId, cchSystemId)));
  else
    Write(u" SYSTEM " + Quoted(S(pwchSystemId, cchSystemId)));
  Write(u">");
  return S_OK;
}

HRESULT IMXWriter::notationDecl(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int) { return S_OK; }
HRESULT IMXWriter::unparsedEntityDecl(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int, const WCHAR*,
                                      int) {
  return S_OK;
}

HRESULT IMXWriter::error(ISAXLocator*, const WCHAR*, HRESULT) { return S_OK; }
HRESULT IMXWriter::fatalError(ISAXLocator*, const WCHAR*, HRESULT) { return S_OK; }
HRESULT IMXWriter::ignorableWarning(ISAXLocator*, const WCHAR*, HRESULT) { return S_OK; }

HRESULT CreateMXXMLWriter(XmlRef<IMXWriter>& writer) {
  // Emptied first, so the caller holds no earlier writer when creation fails; the exception is
  // turned into a result code.
  writer.reset();
  try {
    writer = XmlRef<IMXWriter>::Attach(new IMXWriter());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
