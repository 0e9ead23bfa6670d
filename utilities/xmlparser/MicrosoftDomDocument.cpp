/*
 * Wraps one platform DOM document and turns its result codes into wrapper objects or _com_error
 * exceptions. Calls on the platform document go through Document(), which refuses an empty
 * wrapper, and the references obtained are moved into the returned wrappers. Text goes in through
 * MicrosoftDomValue::View and comes back through MicrosoftDomValue::FromPlatform.
 */
#include "MicrosoftDomDocument.h"

#include <utility>

#include "CXString.h"
#include "IXMLDOMCharacterData.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMParseError.h"
#include "MicrosoftDomElement.h"
#include "MicrosoftDomText.h"
#include "MicrosoftDomValue.h"
#include "OrdanUtilities.h"
#include "_com_error.h"

MicrosoftDomDocument::MicrosoftDomDocument() = default;

MicrosoftDomDocument::MicrosoftDomDocument(const XmlRef<IXMLDOMDocument2>& kroDocument) : m_pDocument(kroDocument) {}

MicrosoftDomDocument::MicrosoftDomDocument(XmlRef<IXMLDOMDocument2>&& roDocument) : m_pDocument(std::move(roDocument)) {}

MicrosoftDomDocument::~MicrosoftDomDocument() = default;

// The returned pointer is borrowed: no count is added, so it must not outlive the reference held
// in m_pDocument.
IXMLDOMDocument2* MicrosoftDomDocument::Document() const {
  if (!m_pDocument) throw _com_error(E_POINTER);
  return m_pDocument.get();
}

// If the call succeeds but leaves pRoot empty, the caller still gets a non-null wrapper, whose
// isValid() returns false. Test that, not the pointer.
std::unique_ptr<XmlDomElement> MicrosoftDomDocument::getDocumentElement() {
  XmlRef<IXMLDOMElement> pRoot;
  ThrowComErrorIfFailed(Document()->get_documentElement(pRoot));
  return std::make_unique<MicrosoftDomElement>(std::move(pRoot));
}

// The new element has no parent yet; it joins the tree only when it is passed to appendChild of
// another element.
std::unique_ptr<XmlDomElement> MicrosoftDomDocument::createElement(const CXString& krcsName) {
  IXMLDOMDocument2* pDocument = Document();
  XmlRef<IXMLDOMElement> pElement;
  ThrowComErrorIfFailed(pDocument->createElement(MicrosoftDomValue::View(krcsName), pElement));
  return std::make_unique<MicrosoftDomElement>(std::move(pElement));
}

std::unique_ptr<XmlDomText> MicrosoftDomDocument::createTextNode(const CXString& krcsText) {
  IXMLDOMDocument2* pDocument = Document();
  XmlRef<IXMLDOMText> pText;
  ThrowComErrorIfFailed(pDocument->createTextNode(MicrosoftDomValue::View(krcsText), pText));
  return std::make_unique<MicrosoftDomText>(std::move(pText));
}

XmlRef<IXMLDOMParseError> MicrosoftDomDocument::getParseError() {
  XmlRef<IXMLDOMParseError> pError;
  ThrowComErrorIfFailed(Document()->get_parseError(pError));
  return pError;
}

CXString MicrosoftDomDocument::formatParseErrorDisplayString(IXMLDOMParseError* pParseError) {
  if (pParseError == nullptr) throw _com_error(E_POINTER);
  LONG lErrorCode = 0;
  ThrowComErrorIfFailed(pParseError->get_errorCode(lErrorCode));
  // Code 0 returns before the position, reason and source text are asked for.
  if (lErrorCode == 0) return CXString(u"No MSXML Parse Error reported (error code = 0)");
  std::u16string sUrl, sReason, sSourceText;
  LONG lFilePos = 0, lLine = 0, lLinePos = 0;
  ThrowComErrorIfFailed(pParseError->get_url(sUrl));
  ThrowComErrorIfFailed(pParseError->get_filepos(lFilePos));
  ThrowComErrorIfFailed(pParseError->get_line(lLine));
  ThrowComErrorIfFailed(pParseError->get_linepos(lLinePos));
  ThrowComErrorIfFailed(pParseError->get_reason(sReason));
  ThrowComErrorIfFailed(pParseError->get_srcText(sSourceText));
  // These named copies keep the characters alive while formatString reads them through raw
  // pointers.
  const CXString csUrl = MicrosoftDomValue::FromPlatform(sUrl);
  const CXString csReason = MicrosoftDomValue::FromPlatform(sReason);
  const CXString csSourceText = MicrosoftDomValue::FromPlatform(sSourceText);
  // The arguments follow the format, not the order of the reads above: line, column, then offset
  // in the file. The error code appears twice, signed and as unsigned hex, so -1 would print as
  // "-1/0xffffffff".
  return OrdanUtilities::formatString(
      u"MSXML Parse Error in '%s' on line %ld and column %ld (%ld from start of file)\r\n\t%s\r\nError Code "
      u"%ld/0x%lx: Reason=%s",
      csUrl.GetLpcwstr(), lLine, lLinePos, lFilePos, csSourceText.GetLpcwstr(), lErrorCode,
      static_cast<ULONG>(lErrorCode), csReason.GetLpcwstr());
}

// Unlike Document(), this doesn't raise for an empty wrapper. The result refers to the member
// itself, so copy it if it must outlast this object.
const XmlRef<IXMLDOMDocument2>& MicrosoftDomDocument::GetPlatformDocument() const { return m_pDocument; }
