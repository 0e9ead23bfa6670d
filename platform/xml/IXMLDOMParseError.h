#pragma once
// The error of a document's last load: errorCode 0 when it succeeded.
// line and linepos count from 1 (linepos in UTF-16 units); filepos is the
// number of UTF-16 units before the error; srcText is the text of the line.
#include <string>

#include "XmlDomTypes.h"
#include "XmlObject.h"

class PLATXML_API IXMLDOMParseError : public XmlObject {
 public:
  IXMLDOMParseError(HRESULT errorCode, std::u16string url, std::u16string reason, std::u16string srcText,
                    LONG line, LONG linepos, LONG filepos);

  HRESULT get_errorCode(LONG& errorCode);
  HRESULT get_url(std::u16string& url);
  HRESULT get_reason(std::u16string& reason);
  HRESULT get_srcText(std::u16string& srcText);
  HRESULT get_line(LONG& line);
  HRESULT get_linepos(LONG& linepos);
  HRESULT get_filepos(LONG& filepos);

 protected:
  ~IXMLDOMParseError() override;

 private:
  LONG m_errorCode;
  std::u16string m_url;
  std::u16string m_reason;
  std::u16string m_srcText;
  LONG m_line;
  LONG m_linepos;
  LONG m_filepos;
};
