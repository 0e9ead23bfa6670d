#pragma once
// The XML parser as its users hold it: parse a file or a buffer into the
// parser's document, hand the document out, write it back into a sink.
// Keeps the document's system identifier (its path and file name, whose
// folder bounds the external references a validating parse may read) and
// whether a parse validates.
#include <memory>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class XmlDomDocument;
class XmlOutputCallback;

class TOOLBASE_API OrdanXmlParser {
 public:
  OrdanXmlParser(const CXString& krcsSystemId, bool fValidateOnParse);
  virtual ~OrdanXmlParser();

  // False when the file does not exist; otherwise parses its content.
  virtual bool parse(const CXString& krcsFileName) = 0;
  virtual void parse(const BYTE* klpbXml, DWORD dwLength) = 0;
  virtual void convertToXmlStream(XmlOutputCallback& roOutput) = 0;
  // A new wrapper of the parser's document, owned by the caller.
  virtual std::unique_ptr<XmlDomDocument> getDocument() = 0;

  OrdanXmlParser(const OrdanXmlParser&) = delete;
  OrdanXmlParser& operator=(const OrdanXmlParser&) = delete;

 protected:
  CXString getSystemId() const;
  bool doValidationOnParse() const;

 private:
  CXString m_csSystemId;
  bool m_fValidateOnParse;
};
