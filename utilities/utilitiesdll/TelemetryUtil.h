#pragma once
// The driver suite's telemetry client: one usage event (a run, a page view
// of the property sheets, a print job) becomes one event of the telemetry
// kit with the common properties of machine, user, system and calling
// application, sent at once on the calling thread. Identities leave the
// machine only as hashes unless "xTelemetryMode" asks for a development or
// test key. The ingestion host is the machine setting "IngestionHost" under
// "Software\Ordan\PrinterDriver\V5.0\Telemetry"; without it nothing leaves
// the machine (the dump modes still write the data file).
#include <map>
#include <memory>

#include "CXString.h"
#include "TextResourceLoader.h"
#include "ToolbaseExport.h"

namespace ApplicationInsights::core {
class TelemetryClient;
class TelemetryContext;
}  // namespace ApplicationInsights::core

enum RunEventType : int { V3 = 0, AutoRun = 1, Trackwell = 2, DefaultEvent = 3 };
enum TelemetryEventType : int { TELEMETRY_RUN_EVENT = 0, TELEMETRY_PRINT_EVENT = 1, TELEMETRY_PAGEVIEW_EVENT = 2 };

class TOOLBASE_API TelemetryUtil {
 public:
  using Properties = std::map<CXString, CXString, CXStringCodeUnitLess>;
  using Measurements = std::map<CXString, double, CXStringCodeUnitLess>;

  // Never throws; a client that cannot be made sends nothing.
  TelemetryUtil();
  ~TelemetryUtil();
  TelemetryUtil(const TelemetryUtil&) = delete;
  TelemetryUtil& operator=(const TelemetryUtil&) = delete;

  // The map is completed in place ("APP_PID" removed, common properties
  // added where absent). False when the kit threw while tracking or sending.
  bool TrackRunEvent(Properties& rmapProperties, RunEventType eRunType);
  bool TrackPageviewEvent(Properties& rmapProperties, RunEventType eUnused);
  bool TrackPrintEvent(Properties& rmapProperties, Measurements& rmapMeasurements);

  // The pseudonymous printer identifier ("NUM:", "NAME:" or "ADDR:" and 22
  // Base64 characters) and its readable form (empty in production). An
  // empty address leaves both as they were.
  void GetPrinterId(const CXString& krcsAddress, const CXString& krcsSerialNumber, const CXString& krcsDnsName,
                    CXString& rcsId, CXString& rcsReadable) const;

  const CXString& GetInstrumentationKey() const { return m_csInstrumentationKey; }
  bool IsAnonymous() const { return m_fAnonymous; }
  bool GetDataFileFlag() const { return m_fDataFile; }
  // A tag of the context (empty without one).
  CXString GetContextTag(const char* pszTag) const;

  // The production, development and test keys.
  static const char16_t kszProductionKey[];
  static const char16_t kszDevelopmentKey[];
  static const char16_t kszTestKey[];

 private:
  bool Track(const char16_t* pszName, Properties& rmapProperties, const Measurements& krmapMeasurements,
             bool fNewSession, RunEventType eRunType, TelemetryEventType eEventType);
  bool FlushOut();
  void SetCommonProperties(Properties& rmapProperties, RunEventType eRunType, TelemetryEventType eEventType);
  void SetInstrumentationKey();

  std::unique_ptr<ApplicationInsights::core::TelemetryClient> m_upoClient;
  ApplicationInsights::core::TelemetryContext* m_pContext;
  bool m_fAnonymous;
  CXString m_csInstrumentationKey;
  bool m_fDataFile;
};
