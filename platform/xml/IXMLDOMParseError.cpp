/*
 * Holds the outcome of one load as values fixed at construction; the getters copy them out and
 * return S_OK.
 */
#include "IXMLDOMParseError.h"

// The strings come by value and are moved into the members, so temporaries are not copied a second
// time.
IXMLDOMParseError::IXMLDOMParseError(HRESULT errorCode, std::u16string url, std::u16string reason,
                                     std::u16string srcText, LONG line, LONG linepos, LONG filepos)
    : m_errorCode(errorCode),
      m_url(std::move(url)),
      m_reason(std::move(reason)),
      m_srcText(std::move(srcText)),
      m_line(line),
      m_linepos(linepos),
      m_filepos(filepos) {}

IXMLDOMParseError::~IXMLDOMParseError() = default;

// The HRESULT is kept as a LONG, so a failure code reads as a negative number.
HRESULT IXMLDOMParseError::get_errorCode(LONG& errorCode) {
  errorCode = m_errorCode;
  return S_OK;
}
HRESULT IXMLDOMParseError::get_url(std::u16string& url) {
  url = m_url;
  return S_OK;
}
HRESULT IXMLDOMParseError::get_reason(std::u16string& reason) {
  reason = m_reason;
  return S_OK;
}
HRESULT IXMLDOMParseError::get_srcText(std::u16string& srcText) {
  srcText = m_srcText;
  return S_OK;
}
HRESULT IXMLDOMParseError::get_line(LONG& line) {
  line = m_line;
  return S_OK;
}
HRESULT IXMLDOMParseError::get_linepos(LONG& linepos) {
  linepos = m_linepos;
  return S_OK;
}
HRESULT IXMLDOMParseError::get_filepos(LONG& filepos) {
  filepos = m_filepos;
  return S_OK;
}
