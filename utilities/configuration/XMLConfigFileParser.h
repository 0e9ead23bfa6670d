#pragma once
// Evaluates the administrator's configuration file for one printer (its
// model and queue name): for every <Feature> the one <Setting> that applies,
// by the precedence queue, queue wildcard, model, model wildcard. The result
// is written as a small cache document of <Feature Name><Setting Name
// Behavior/></Feature> elements, which the same class reads back into
// ConfigDataStruct records. The UIDs of the applied rules are kept for
// telemetry, process-wide, as the text of the last parse.
#include <vector>

#include "ConfigDataStruct.h"
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class OrdanXmlParser;
class XmlDomNode;

class TOOLBASE_API XMLConfigFileParser {
 public:
  // Both names must outlive the parser (it keeps references).
  XMLConfigFileParser(const CXString& krcsModel, const CXString& krcsQueue);
  XMLConfigFileParser(const XMLConfigFileParser& kroOther);
  XMLConfigFileParser(XMLConfigFileParser&& roOther) noexcept;
  XMLConfigFileParser& operator=(const XMLConfigFileParser&) = delete;
  virtual ~XMLConfigFileParser();

  // Evaluates the file below `roRoot` (its document element) and appends the
  // cache document to `rbufOutput` (nothing when no feature applies). Throws
  // ExceptionXMLConfigurationFileParseFailed on a grammar error, before
  // anything is appended.
  void Parse(XmlDomNode& roRoot, ByteBuffer& rbufOutput);

  // Appends one record per <Feature> of a cache document; records with an
  // empty setting only when fKeepEmptySettings. Records read before an
  // error stay appended.
  static void ParseCachedData(XmlDomNode& roRoot, std::vector<ConfigDataStruct>& rvRecords, bool fKeepEmptySettings);

  // The cache document of the records, in order, appended to rbufOutput
  // (the bare root element for no records).
  static void SerializeCacheDocument(const std::vector<ConfigDataStruct>& kvRecords, ByteBuffer& rbufOutput);

  // Parses configuration bytes from outside (a share, a print server, the
  // user's cache) into the parser. A document type declaration, in whatever
  // encoding the bytes declare, is refused where the parser meets it: such
  // bytes throw ExceptionXMLConfigurationFileParseFailed before any entity
  // is declared. Other faults leave as the parser's JtkfParseException.
  // Empty bytes parse nothing.
  static void LoadUntrustedXml(OrdanXmlParser& roParser, const BYTE* kpbXml, DWORD dwLength);

  const std::vector<ConfigDataStruct>& GetRecords() const { return m_records; }
  const std::vector<CXString>& GetUids() const { return m_uids; }

  // Telemetry text of the applied rules' UIDs of the last Parse in the
  // process: a JSON object, escaped for embedding in a JSON string.
  static CXString m_modelUIDName;

 protected:
  void ParseFeatureData(XmlDomNode& roFeature, const CXString& krcsFeatureName);
  static void ExtractSettingAndBehavior(XmlDomNode& roElement, CXString& rcsSetting, CXString& rcsBehavior);
  // Pattern match of a model or queue name: '*' stands for any run of
  // characters; without a '*' the two must be equal.
  bool Match(const CXString& krcsName, const CXString& krcsPattern, bool fIgnoreCase) const;
  void SetConfigXMLUidForTelemetry();
  void WriteOutput(ByteBuffer& rbufOutput);

 private:
  const CXString& m_model;
  const CXString& m_queue;
  std::vector<ConfigDataStruct> m_records;
  std::vector<CXString> m_uids;
};
