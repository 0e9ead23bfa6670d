/*
 * Wraps libxml2's text reader as a pull reader with UTF-16 texts and HRESULT answers. Input is
 * first copied whole into m_input, then Read steps the parser and maps its node types, while the
 * Move calls shift between an element and its attributes. libxml2 does not report the XML
 * declaration as a node, so it is found separately and played back from m_declarationAttrs before
 * the parser's first step. Each step only marks the texts as stale; Text converts one when a
 * getter asks for it. Parser errors arrive through a callback, wait in m_pendingError and become
 * the lasting m_error in Read.
 */
#include "IXmlReader.h"

#include <libxml/xmlreader.h>

#include <cstring>
#include <new>

#include "XmlParseSupport.h"
#include "XmlStream.h"
#include "XmlText.h"

using namespace platxml;

namespace {

// The callback cannot stop the caller, so it records a code for Read to pick up. Warnings are
// dropped and the first error wins, since later ones are often its consequences. The low 16 bits
// of libxml2's code are merged into XML_E_PARSE_BASE: a mismatched end tag, code 76, gives
// XML_E_PARSE_BASE | 76. If those bits are zero, 1 is used.
void OnReaderError(void* arg, xmlErrorPtr e) {
  auto* self = static_cast<IXmlReader*>(arg);
  if (e == nullptr || e->level < XML_ERR_ERROR || FAILED(self->m_pendingError)) return;
  const std::string m = e->message ? e->message : "";
  self->m_pendingError =
      m.find("Excessive depth") != std::string::npos
          ? XML_E_TOO_DEEP
          : XML_E_PARSE_BASE | static_cast<HRESULT>((e->code & 0xFFFF) ? (e->code & 0xFFFF) : 1);
}

// Lends the string's own buffer, so the pointer lasts only as long as that text is unchanged. The
// length excludes the terminator and may be left out by passing null for pc.
HRESULT Give(const std::u16string& s, LPCWSTR* pp, UINT* pc) {
  if (pp == nullptr) return E_INVALIDARG;
  *pp = s.c_str();
  if (pc) *pc = static_cast<UINT>(s.size());
  return S_OK;
}

// version="1.0" encoding='x' -> pairs.
std::vector<std::pair<std::u16string, std::u16string>> PseudoAttributes(const std::string& text) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n')) ++p;
    const size_t nameStart = p;
    while (p < text.size() && text[p] != '=' && text[p] != ' ') ++p;
    // In the example above the first name ends at offset 7, its value runs from 9 up to the quote
    // at 12, and the next round starts at 13.
    const std::string name = text.substr(nameStart, p - nameStart);
    while (p < text.size() && (text[p] == ' ' || text[p] == '=')) ++p;
    if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) break;
    const char q = text[p++];
    const size_t end = text.find(q, p);
    // Malformed text ends the scan; the pairs found before it are kept.
    if (end == std::string::npos || name.empty()) break;
    const std::string value = text.substr(p, end - p);
    out.emplace_back(Utf8ToUtf16(name.data(), name.size()), Utf8ToUtf16(value.data(), value.size()));
    p = end + 1;
  }
  return out;
}

}  // namespace

IXmlReader::IXmlReader() = default;

IXmlReader::~IXmlReader() { Close(); }

// Brings the reader back to its state without input. m_dtd and m_maxDepth are left alone, so
// properties set before SetInput hold for it and for later documents.
void IXmlReader::Close() {
  // The parser goes before m_input is cleared, because it may still point into those bytes.
  if (m_reader) xmlFreeTextReader(m_reader);
  m_reader = nullptr;
  m_input.clear();
  m_state = XmlReadState_Closed;
  m_error = S_OK;
  m_pendingError = S_OK;
  m_type = XmlNodeType_None;
  m_declarationPending = m_onDeclaration = false;
  m_declarationAttr = -1;
  m_declarationAttrs.clear();
  m_local.clear(), m_prefix.clear(), m_uri.clear(), m_qname.clear(), m_value.clear();
  // These may point into m_names, so they must not outlive its entries.
  for (const std::u16string*& given : m_given) given = nullptr;
  m_names.clear();
  // With all bits set, Text returns the cleared strings and does not turn to a parser.
  m_have = kHaveAll;
}

// The old document is closed before the arguments are checked, so after a failure the reader has
// no input and Read answers XML_E_READER_STATE. The bytes are copied, and the caller may release
// its own as soon as this returns.
HRESULT IXmlReader::SetInputBytes(const void* data, size_t size) {
  Close();
  if (data == nullptr && size != 0) return E_INVALIDARG;
  if (size > kMaxInputBytes) return XML_E_INPUT_TOO_LARGE;
  if (!EnsureLibxmlReady()) return E_OUTOFMEMORY;
  try {
    m_input.assign(static_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // A reader needs at least one byte; an empty input fails at the first Read.
  if (m_input.empty()) m_input.push_back(' ');
  ErrorSink stray;
  ErrorSinkScope scope(stray);  // the reader may decode its first bytes here
  m_reader = xmlReaderForMemory(m_input.data(), static_cast<int>(m_input.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_BIG_LINES);
  if (m_reader == nullptr) return E_OUTOFMEMORY;
  xmlTextReaderSetStructuredErrorHandler(m_reader, OnReaderError, this);
  const std::string decl =
      FindXmlDeclaration(reinterpret_cast<const unsigned char*>(m_input.data()), m_input.size());
  // Makes the first Read deliver the declaration without moving the parser.
  m_declarationPending = !decl.empty();
  m_declarationAttrs = PseudoAttributes(decl);
  m_state = XmlReadState_Initial;
  return S_OK;
}

// A stream that fails or grows too large returns before SetInputBytes is reached, so the previous
// document stays open. The size is tested after each append, so at most one chunk of 65536 bytes
// is held beyond the limit.
HRESULT IXmlReader::SetInput(XmlStream* input) {
  if (input == nullptr) {
    Close();
    return S_OK;
  }
  std::string bytes;
  char chunk[65536];
  while (true) {
    ULONG got = 0;
    const HRESULT hr = input->Read(chunk, sizeof(chunk), &got);
    if (FAILED(hr)) return hr;
    if (got == 0) break;
    bytes.append(chunk, got);
    if (bytes.size() > kMaxInputBytes) return XML_E_INPUT_TOO_LARGE;
  }
  return SetInputBytes(bytes.data(), bytes.size());
}

HRESULT IXmlReader::GetProperty(UINT nProperty, LONG_PTR* ppValue) {
  if (ppValue == nullptr) return E_INVALIDARG;
  switch (nProperty) {
    case XmlReaderProperty_DtdProcessing:
      *ppValue = m_dtd;
      return S_OK;
    case XmlReaderProperty_MaxElementDepth:
      *ppValue = m_maxDepth;
      return S_OK;
    case XmlReaderProperty_ReadState:
      *ppValue = m_state;
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}

// Read consults both settings at each node, so a change made in the middle of a document counts
// from the next Read. The read state can be queried but not set.
HRESULT IXmlReader::SetProperty(UINT nProperty, LONG_PTR pValue) {
  switch (nProperty) {
    case XmlReaderProperty_DtdProcessing:
      if (pValue != DtdProcessing_Prohibit && pValue != DtdProcessing_Parse) return E_INVALIDARG;
      m_dtd = static_cast<DtdProcessing>(pValue);
      return S_OK;
    case XmlReaderProperty_MaxElementDepth:
      if (pValue < 0 || pValue > kMaxElementDepth) return E_INVALIDARG;
      m_maxDepth = pValue == 0 ? kMaxElementDepth : pValue;
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}

// Ends the document: m_error makes later Read and Move calls repeat this code until Close clears
// it. With the type at None, Text yields empty strings.
HRESULT IXmlReader::Fail(HRESULT hr) {
  m_error = hr;
  m_state = XmlReadState_Error;
  m_type = XmlNodeType_None;
  m_have = 0;
  return hr;
}

// Fills all five texts at once from the stored pairs, since the parser knows nothing of this node.
// Index -1 is the declaration itself, named "xml" with an empty value; 0 and up are its
// pseudo-attributes. Dropping m_given and setting every bit keeps Text on these members.
void IXmlReader::RefreshDeclaration() {
  m_prefix.clear();
  m_uri.clear();
  if (m_declarationAttr < 0) {
    m_type = XmlNodeType_XmlDeclaration;
    m_local = m_qname = u"xml";
    m_value.clear();
  } else {
    m_type = XmlNodeType_Attribute;
    m_local = m_qname = m_declarationAttrs[static_cast<size_t>(m_declarationAttr)].first;
    m_value = m_declarationAttrs[static_cast<size_t>(m_declarationAttr)].second;
  }
  for (const std::u16string*& given : m_given) given = nullptr;
  m_have = kHaveAll;
}

// The texts of the node are converted when first asked for: most readers
// look at a few of them only.
void IXmlReader::Refresh(bool onAttribute) {
  // With false the type stays as the caller set it, so it must be set before the texts are asked
  // for.
  if (onAttribute) m_type = XmlNodeType_Attribute;
  m_have = 0;
}

// Takes exactly one kHave bit and returns that text, either from the reader's own buffer or from
// the name cache through m_given. The bit is set before the conversion, so a text that does not
// exist is also looked up only once per node.
const std::u16string& IXmlReader::Text(unsigned bit) {
  const int index = bit == kHaveLocal ? 0 : bit == kHavePrefix ? 1 : bit == kHaveUri ? 2 : bit == kHaveQName ? 3 : 4;
  std::u16string* const owned[] = {&m_local, &m_prefix, &m_uri, &m_qname, &m_value};
  if (m_have & bit) return m_given[index] ? *m_given[index] : *owned[index];
  m_have |= bit;
  m_given[index] = nullptr;
  std::u16string& text = *owned[index];
  text.clear();
  if (m_reader == nullptr || m_type == XmlNodeType_None) return text;
  // Elements, end tags and attributes have all four names; processing instructions and document
  // types have one name, used as both local and qualified name. Other kinds get empty names.
  const bool named = m_type == XmlNodeType_Attribute || m_type == XmlNodeType_Element || m_type == XmlNodeType_EndElement;
  const bool nameOnly = m_type == XmlNodeType_ProcessingInstruction || m_type == XmlNodeType_DocumentType;
  const xmlChar* p = nullptr;
  switch (bit) {
    case kHaveLocal:
      p = named ? xmlTextReaderConstLocalName(m_reader) : nameOnly ? xmlTextReaderConstName(m_reader) : nullptr;
      break;
    case kHavePrefix:
      p = named ? xmlTextReaderConstPrefix(m_reader) : nullptr;
      break;
    case kHaveUri:
      p = named ? xmlTextReaderConstNamespaceUri(m_reader) : nullptr;
      break;
    case kHaveQName:
      p = named || nameOnly ? xmlTextReaderConstName(m_reader) : nullptr;
      break;
    default:
      // Elements, end tags and document types have no value of their own and give an empty string.
      if (m_type != XmlNodeType_Element && m_type != XmlNodeType_EndElement && m_type != XmlNodeType_DocumentType)
        p = xmlTextReaderConstValue(m_reader);
      break;
  }
  if (p == nullptr) return text;
  const char* const utf8 = reinterpret_cast<const char*>(p);
  if (bit != kHaveValue) {
    // Names live in the document's dictionary until the document goes: each
    // is converted once. Only dictionary strings enter the cache, so a hit
    // can never be a freed text whose address came round again.
    const auto it = m_names.find(p);
    // The key is the address, not the characters, so a hit costs neither a comparison nor a
    // conversion.
    if (it != m_names.end()) return *(m_given[index] = &it->second);
    xmlNodePtr node = xmlTextReaderCurrentNode(m_reader);
    // A namespace declaration stands as an xmlNs, which has no document field.
    if (node != nullptr && node->type != XML_NAMESPACE_DECL && node->doc != nullptr && node->doc->dict != nullptr && xmlDictOwns(node->doc->dict, p) == 1 &&
        m_names.size() < kMaxCachedNames) {
      // References to the elements of an unordered_map survive rehashing, so m_given can keep this
      // address while more names come in. Once the cache holds 4096 names, further ones are
      // converted into the reader's own buffer.
      std::u16string& cached = m_names[p];
      AppendUtf8AsUtf16(cached, utf8, std::strlen(utf8));
      return *(m_given[index] = &cached);
    }
  }
  // Appended into the text's own buffer, which keeps its room from node to node.
  AppendUtf8AsUtf16(text, utf8, std::strlen(utf8));
  return text;
}

// The order of the checks matters: a missing input, an earlier failure and a reached end are
// answered without touching the parser. The out type is None unless S_OK is returned.
HRESULT IXmlReader::Read(XmlNodeType* pNodeType) {
  if (pNodeType) *pNodeType = XmlNodeType_None;
  if (m_reader == nullptr) return XML_E_READER_STATE;
  if (FAILED(m_error)) return m_error;
  if (m_state == XmlReadState_EndOfFile) return S_FALSE;
  m_state = XmlReadState_Interactive;
  if (m_declarationPending) {
    m_declarationPending = false;
    m_onDeclaration = true;
    m_declarationAttr = -1;
    RefreshDeclaration();
    if (pNodeType) *pNodeType = m_type;
    return S_OK;
  }
  m_onDeclaration = false;
  ErrorSink stray;
  ErrorSinkScope scope(stray, false);  // SetInputBytes set the handlers up for the document
  ExternalFolderScope noExternals{std::string()};
  while (true) {
    const int r = xmlTextReaderRead(m_reader);
    // Tested before r, so the caller gets the specific recorded code and not the general one
    // below.
    if (FAILED(m_pendingError)) return Fail(m_pendingError);
    if (r == 0) {
      m_state = XmlReadState_EndOfFile;
      m_type = XmlNodeType_None;
      return S_FALSE;
    }
    if (r < 0) return Fail(XML_E_PARSE_BASE | XML_ERR_INTERNAL_ERROR);
    switch (xmlTextReaderNodeType(m_reader)) {
      case XML_READER_TYPE_ELEMENT:
        m_type = XmlNodeType_Element;
        break;
      case XML_READER_TYPE_TEXT:
        m_type = XmlNodeType_Text;
        break;
      case XML_READER_TYPE_CDATA:
        m_type = XmlNodeType_CDATA;
        break;
      case XML_READER_TYPE_PROCESSING_INSTRUCTION:
        m_type = XmlNodeType_ProcessingInstruction;
        break;
      case XML_READER_TYPE_COMMENT:
        m_type = XmlNodeType_Comment;
        break;
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        m_type = XmlNodeType_Whitespace;
        break;
      case XML_READER_TYPE_END_ELEMENT:
        m_type = XmlNodeType_EndElement;
        break;
      case XML_READER_TYPE_DOCUMENT_TYPE:
        if (m_dtd == DtdProcessing_Prohibit) return Fail(XML_E_DTD_PROHIBITED);
        m_type = XmlNodeType_DocumentType;
        break;
      case XML_READER_TYPE_ENTITY_REFERENCE:
        return Fail(XML_E_ENTITY_EXPANSION);
      default:
        // Node kinds without a counterpart here are skipped, and the loop reads on.
        continue;
    }
    break;
  }
  // Depth starts at 0 for the root and counts every kind of node. With a limit of 1 the root
  // element passes, but text inside it, at depth 1, fails; with 256, depths 0 to 255 pass.
  if (xmlTextReaderDepth(m_reader) >= m_maxDepth) return Fail(XML_E_TOO_DEEP);
  // Remembered now because libxml2 answers 0 to this question once the reader stands on an
  // attribute.
  m_empty = m_type == XmlNodeType_Element && xmlTextReaderIsEmptyElement(m_reader) == 1;
  Refresh(false);
  if (pNodeType) *pNodeType = m_type;
  return S_OK;
}

HRESULT IXmlReader::GetNodeType(XmlNodeType* pNodeType) {
  if (pNodeType == nullptr) return E_INVALIDARG;
  *pNodeType = m_type;
  return S_OK;
}

// Also works from an attribute, going back to the first one. S_FALSE leaves the position and the
// texts as they were.
HRESULT IXmlReader::MoveToFirstAttribute() {
  if (m_reader == nullptr || FAILED(m_error)) return FAILED(m_error) ? m_error : XML_E_READER_STATE;
  if (m_onDeclaration) {
    if (m_declarationAttrs.empty()) return S_FALSE;
    m_declarationAttr = 0;
    RefreshDeclaration();
    return S_OK;
  }
  if (m_type != XmlNodeType_Element && m_type != XmlNodeType_Attribute) return S_FALSE;
  const int r = xmlTextReaderMoveToFirstAttribute(m_reader);
  if (r < 0) return Fail(XML_E_PARSE_BASE | XML_ERR_INTERNAL_ERROR);
  if (r == 0) return S_FALSE;
  Refresh(true);
  return S_OK;
}

HRESULT IXmlReader::MoveToNextAttribute() {
  if (m_reader == nullptr || FAILED(m_error)) return FAILED(m_error) ? m_error : XML_E_READER_STATE;
  if (m_onDeclaration) {
    // From the declaration itself the index is -1, so the first call goes to 0. With two
    // pseudo-attributes it then goes to 1, and the next call finds 2 >= 2 and stays on the last.
    if (static_cast<size_t>(m_declarationAttr + 1) >= m_declarationAttrs.size()) return S_FALSE;
    ++m_declarationAttr;
    RefreshDeclaration();
    return S_OK;
  }
  // From the element the next attribute is the first one, so a loop needs no separate opening
  // call.
  if (m_type == XmlNodeType_Element) return MoveToFirstAttribute();
  if (m_type != XmlNodeType_Attribute) return S_FALSE;
  const int r = xmlTextReaderMoveToNextAttribute(m_reader);
  if (r < 0) return Fail(XML_E_PARSE_BASE | XML_ERR_INTERNAL_ERROR);
  if (r == 0) return S_FALSE;
  Refresh(true);
  return S_OK;
}

// A null namespace counts as an empty one. When nothing matches, the type and the texts stay those
// of the current node.
HRESULT IXmlReader::MoveToAttributeByName(LPCWSTR pwszLocalName, LPCWSTR pwszNamespaceUri) {
  if (pwszLocalName == nullptr) return E_INVALIDARG;
  if (m_reader == nullptr || FAILED(m_error)) return FAILED(m_error) ? m_error : XML_E_READER_STATE;
  const std::u16string local(pwszLocalName);
  const std::u16string uri(pwszNamespaceUri ? pwszNamespaceUri : u"");
  if (m_onDeclaration) {
    for (size_t i = 0; i < m_declarationAttrs.size(); ++i) {
      // Pseudo-attributes have no namespace, so any URI given rules them out.
      if (m_declarationAttrs[i].first == local && uri.empty()) {
        m_declarationAttr = static_cast<int>(i);
        RefreshDeclaration();
        return S_OK;
      }
    }
    return S_FALSE;
  }
  if (m_type != XmlNodeType_Element && m_type != XmlNodeType_Attribute) return S_FALSE;
  const std::string l = Utf16ToUtf8(local);
  const std::string u = Utf16ToUtf8(uri);
  const int r =
      xmlTextReaderMoveToAttributeNs(m_reader, BAD_CAST l.c_str(), u.empty() ? nullptr : BAD_CAST u.c_str());
  if (r <= 0) return S_FALSE;
  Refresh(true);
  return S_OK;
}

HRESULT IXmlReader::MoveToElement() {
  if (m_reader == nullptr || FAILED(m_error)) return FAILED(m_error) ? m_error : XML_E_READER_STATE;
  if (m_onDeclaration) {
    if (m_declarationAttr < 0) return S_FALSE;
    m_declarationAttr = -1;
    RefreshDeclaration();
    return S_OK;
  }
  if (m_type != XmlNodeType_Attribute) return S_FALSE;
  if (xmlTextReaderMoveToElement(m_reader) != 1) return S_FALSE;
  // Must be set by hand, since Refresh(false) does not touch the type. Attributes are entered from
  // elements only, so Element is right.
  m_type = XmlNodeType_Element;
  Refresh(false);
  return S_OK;
}

// The five getters share one pattern: a text the node does not have comes back as an empty string
// of length 0 with S_OK, not as a null pointer.
HRESULT IXmlReader::GetQualifiedName(LPCWSTR* pp, UINT* pc) { return Give(Text(kHaveQName), pp, pc); }
HRESULT IXmlReader::GetNamespaceUri(LPCWSTR* pp, UINT* pc) { return Give(Text(kHaveUri), pp, pc); }
HRESULT IXmlReader::GetLocalName(LPCWSTR* pp, UINT* pc) { return Give(Text(kHaveLocal), pp, pc); }
HRESULT IXmlReader::GetPrefix(LPCWSTR* pp, UINT* pc) { return Give(Text(kHavePrefix), pp, pc); }
HRESULT IXmlReader::GetValue(LPCWSTR* pp, UINT* pc) { return Give(Text(kHaveValue), pp, pc); }

HRESULT IXmlReader::GetLineNumber(UINT* pnLineNumber) {
  if (pnLineNumber == nullptr) return E_INVALIDARG;
  *pnLineNumber = 0;
  if (m_reader == nullptr) return S_OK;
  if (m_onDeclaration) {
    *pnLineNumber = 1;
    return S_OK;
  }
  xmlNodePtr n = xmlTextReaderCurrentNode(m_reader);
  long line = n ? xmlGetLineNo(n) : -1;
  // When there is no node, or it carries no line, the parser's current line stands in; it may lie
  // past the node.
  if (line <= 0) line = xmlTextReaderGetParserLineNumber(m_reader);
  *pnLineNumber = static_cast<UINT>(line > 0 ? line : 0);
  return S_OK;
}

HRESULT IXmlReader::GetLinePosition(UINT* pnLinePosition) {
  if (pnLinePosition == nullptr) return E_INVALIDARG;
  *pnLinePosition = 0;
  if (m_reader == nullptr) return S_OK;
  if (m_onDeclaration) {
    *pnLinePosition = 3;
    return S_OK;
  }
  const int col = xmlTextReaderGetParserColumnNumber(m_reader);
  *pnLinePosition = static_cast<UINT>(col > 0 ? col : 0);
  return S_OK;
}

HRESULT IXmlReader::GetAttributeCount(UINT* pnAttributeCount) {
  if (pnAttributeCount == nullptr) return E_INVALIDARG;
  *pnAttributeCount = 0;
  if (m_onDeclaration) {
    *pnAttributeCount = static_cast<UINT>(m_declarationAttrs.size());
  } else if (m_reader && (m_type == XmlNodeType_Element || m_type == XmlNodeType_Attribute)) {
    // libxml2 counts namespace declarations too: an element with xmlns:p and one plain attribute
    // gives 2.
    const int n = xmlTextReaderAttributeCount(m_reader);
    *pnAttributeCount = static_cast<UINT>(n > 0 ? n : 0);
  }
  return S_OK;
}

// Gives 0 on the declaration and outside the interactive state. On an attribute libxml2 answers
// one more than for its element.
HRESULT IXmlReader::GetDepth(UINT* pnDepth) {
  if (pnDepth == nullptr) return E_INVALIDARG;
  *pnDepth = 0;
  if (m_reader && !m_onDeclaration && m_state == XmlReadState_Interactive) {
    const int d = xmlTextReaderDepth(m_reader);
    *pnDepth = static_cast<UINT>(d > 0 ? d : 0);
  }
  return S_OK;
}

BOOL IXmlReader::IsDefault() {
  if (m_reader == nullptr || m_onDeclaration || m_type != XmlNodeType_Attribute) return FALSE;
  return xmlTextReaderIsDefault(m_reader) == 1 ? TRUE : FALSE;
}

// m_empty is set only when Read lands on a node, so it can be left over from earlier. The type
// check covers the end and failures; the declaration check is needed because its pseudo-attributes
// also have the type Attribute.
BOOL IXmlReader::IsEmptyElement() {
  return (m_type == XmlNodeType_Element || m_type == XmlNodeType_Attribute) && !m_onDeclaration && m_empty
             ? TRUE
             : FALSE;
}

// Turns TRUE only after a Read has returned S_FALSE, not while standing on the last node.
BOOL IXmlReader::IsEOF() { return m_state == XmlReadState_EndOfFile ? TRUE : FALSE; }

// The reference is emptied first, so a failure does not leave an old reader in it. The new reader
// has no input, and Read is refused until SetInput or SetInputBytes succeeds.
HRESULT CreateXmlReader(XmlRef<IXmlReader>& reader) {
  reader.reset();
  try {
    reader = XmlRef<IXmlReader>::Attach(new IXmlReader());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
