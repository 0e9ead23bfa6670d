#pragma once
// The XML parser over the platform's DOM and SAX parser. It initialises COM
// for the constructing thread and owns one platform document; documents
// handed out share it. Parse failures leave as JtkfParseException code 1
// (an exception while parsing) or 2 (the document was rejected: the message
// holds the platform's parse-error text); generation failures as code 3.
//
// A validating parse validates against the document's DTD and resolves
// external references, but reads them only from the folder of the system
// identifier given to the constructor; the process's current folder is
// never read or changed for it, and nothing is ever fetched from a network.
// The parser and its documents belong to the thread that made the parser.
#include "MicrosoftComLibrary.h"
#include "MicrosoftDomDocument.h"
#include "OrdanXmlParser.h"

class _com_error;
class XmlMemoryStream;

class TOOLBASE_API MicrosoftXmlParser : public OrdanXmlParser {
 public:
  MicrosoftXmlParser(const CXString& krcsSystemId, bool fValidateOnParse);
  ~MicrosoftXmlParser() override;

  bool parse(const CXString& krcsFileName) override;
  // A null pointer or a count of 0 parses nothing and leaves the document.
  void parse(const BYTE* klpbXml, DWORD dwLength) override;
  // The document's XML as the platform saves it (indented when the sink
  // expects enhanced legibility), without one final line end.
  void convertToXmlStream(XmlOutputCallback& roOutput) override;
  std::unique_ptr<XmlDomDocument> getDocument() override;
  // Writes what convertToXmlStream would deliver into the file; false (and
  // no file) when there is no XML.
  virtual bool SaveXmlToFile(const CXString& krcsFileName);

  // Indented XML, one element per line, with the declaration
  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>.
  void convertToFormattedXmlStream(XmlOutputCallback& roOutput);

  static CXString formatCOMExceptionDisplayString(_com_error& roError);

 private:
  // Forgets the external-reference folder a validating parse set; failures
  // are failed checks on the normal path and debug messages otherwise.
  void ParseCleanup(CXString& rcsExternalFolder, bool fReportAsFailedChecks) const;
  void ConvertToXmlCleanup(std::unique_ptr<XmlMemoryStream>& rpoStream, bool fNormalPath) const;

  MicrosoftComLibrary m_oComLibrary;     // before the document: COM first
  MicrosoftDomDocument m_oDomDocument;
};
