/*
 * Keeps the handlers and switches of a SAX parse and starts one from bytes, a stream, a file or a
 * DOM tree. Streams and files are first read whole into memory and then take the path of the byte
 * overload. Each parse makes an XmlSaxSession over this reader, which either parses the bytes or
 * walks the tree. Handlers and features are therefore set before parse is called.
 */
#include "ISAXXMLReader.h"

#include <new>

#include "IXMLDOMNode.h"
#include "XmlDocState.h"
#include "XmlParseSupport.h"
#include "XmlSaxSession.h"
#include "XmlStream.h"

using namespace platxml;

namespace {

const char16_t kLexicalHandler[] = u"http://xml.org/sax/properties/lexical-handler";
const char16_t kDeclHandler[] = u"http://xml.org/sax/properties/declaration-handler";
const char16_t kNamespaces[] = u"http://xml.org/sax/features/namespaces";
const char16_t kNamespacePrefixes[] = u"http://xml.org/sax/features/namespace-prefixes";
const char16_t kProhibitDtd[] = u"prohibit-dtd";

}  // namespace

const IID IID_ISAXContentHandler = {0x1545cdfa, 0x9e4e, 0x4497, {0xa8, 0xa4, 0x2b, 0xf7, 0xd0, 0x11, 0x2c, 0x44}};

ISAXXMLReader::ISAXXMLReader() = default;
ISAXXMLReader::~ISAXXMLReader() = default;

HRESULT ISAXXMLReader::putContentHandler(ISAXContentHandler* handler) {
  m_content = handler;
  return S_OK;
}
// The stored pointer is handed back without AddRef, so the caller gains no reference of its own.
// It is null when no handler was set, still with S_OK.
HRESULT ISAXXMLReader::getContentHandler(ISAXContentHandler** handler) {
  if (handler == nullptr) return E_POINTER;
  *handler = m_content;
  return S_OK;
}
HRESULT ISAXXMLReader::putErrorHandler(ISAXErrorHandler* handler) {
  m_error = handler;
  return S_OK;
}
HRESULT ISAXXMLReader::getErrorHandler(ISAXErrorHandler** handler) {
  if (handler == nullptr) return E_POINTER;
  *handler = m_error;
  return S_OK;
}
HRESULT ISAXXMLReader::putDTDHandler(ISAXDTDHandler* handler) {
  m_dtd = handler;
  return S_OK;
}
HRESULT ISAXXMLReader::getDTDHandler(ISAXDTDHandler** handler) {
  if (handler == nullptr) return E_POINTER;
  *handler = m_dtd;
  return S_OK;
}

// The handler's type picks the overload and the name must agree with it: the declaration-handler
// name together with a lexical handler gives E_INVALIDARG and leaves m_lexical as it was.
HRESULT ISAXXMLReader::putProperty(const std::u16string& name, ISAXLexicalHandler* handler) {
  if (name != kLexicalHandler) return E_INVALIDARG;
  m_lexical = handler;
  return S_OK;
}

HRESULT ISAXXMLReader::putProperty(const std::u16string& name, ISAXDeclHandler* handler) {
  if (name != kDeclHandler) return E_INVALIDARG;
  m_decl = handler;
  return S_OK;
}

HRESULT ISAXXMLReader::putFeature(const std::u16string& name, VARIANT_BOOL value) {
  // Namespace processing cannot be turned off: a true value is accepted as already so, a false one
  // gives E_NOTIMPL.
  if (name == kNamespaces) return value ? S_OK : E_NOTIMPL;
  if (name == kNamespacePrefixes) {
    m_namespacePrefixes = value != VARIANT_FALSE;
    return S_OK;
  }
  if (name == kProhibitDtd) {
    m_prohibitDtd = value != VARIANT_FALSE;
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT ISAXXMLReader::getFeature(const std::u16string& name, VARIANT_BOOL& value) {
  if (name == kNamespaces) {
    value = VARIANT_TRUE;
    return S_OK;
  }
  if (name == kNamespacePrefixes) {
    value = m_namespacePrefixes ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (name == kProhibitDtd) {
    value = m_prohibitDtd ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // For an unknown name the caller's value is left untouched.
  return E_INVALIDARG;
}

// The session lives for this one call, so parse state does not carry over to the next. An
// allocation failure inside it becomes a result code here.
HRESULT ISAXXMLReader::parse(const void* data, size_t size) {
  try {
    XmlSaxSession session(this);
    return session.ParseBytes(static_cast<const unsigned char*>(data), size);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ISAXXMLReader::parse(XmlStream* stream) {
  if (stream == nullptr) return E_INVALIDARG;
  std::string bytes;
  char chunk[65536];
  while (true) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(chunk, sizeof(chunk), &got);
    if (FAILED(hr)) return hr;
    // A successful read of zero bytes is the end of the stream; a short read is not, and the loop
    // goes on.
    if (got == 0) break;
    bytes.append(chunk, got);
    // Stops once the limit is passed, so an endless stream cannot fill memory. The surplus is
    // kept, which lets the parse see that the input is too large.
    if (bytes.size() > kMaxInputBytes) break;
  }
  return parse(bytes.data(), bytes.size());
}

HRESULT ISAXXMLReader::parse(IXMLDOMNode* document) {
  if (document == nullptr || document->RawNode() == nullptr || document->State() == nullptr)
    return E_INVALIDARG;
  // A namespace declaration seen as an attribute has no subtree to walk, so it is refused.
  if (document->RawNsDecl() != nullptr) return E_INVALIDARG;
  try {
    XmlSaxSession session(this);
    return session.WalkTree(document->State()->Doc(), document->RawNode());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ISAXXMLReader::parseURL(const std::u16string& path) {
  std::string bytes;
  bool tooLarge = false, denied = false;
  if (!ReadWholeFile(XmlHostPath(path), bytes, tooLarge, denied))
    return tooLarge ? XML_E_INPUT_TOO_LARGE : denied ? E_ACCESSDENIED : XML_E_FILE;
  return parse(bytes.data(), bytes.size());
}

HRESULT CreateSAXXMLReader(XmlRef<ISAXXMLReader>& reader) {
  reader.reset();
  try {
    reader = XmlRef<ISAXXMLReader>::Attach(new ISAXXMLReader());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
