#pragma once
// Diagnostic counters: driver events counted per printer, each count made
// visible to a registry-activity monitor by a query for a value named after
// the counter and its new count (the value never exists). Optional text
// messages travel the same way. The counts live in memory, per process.
//
// Counters are kept per printer name: two printers never share counters.
#include <atomic>
#include <memory>

#include "CXString.h"
#include "CriticalResource.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

namespace ProcmonDiagnosticCounterIds {
// The counters; the valid ones lie strictly between FIRSTITEM and LASTITEM.
enum _ProcmonDiagnosticCounterEnum : int32_t {
  FIRSTITEM = 0,
  PDC_IDMStart = 1,
  PDC_IDMEnd = 2,
  PDC_DCChg = 3,
  PDC_BIDIRcvd = 4,
  PDC_DCPChg = 5,
  PDC_PRCONFIGChg = 6,
  PDC_DMMrgSp = 7,
  PDC_DMMrgNorm = 8,
  PDC_DMMrgDevCap = 9,
  PDC_DMMrgIC = 10,
  PDC_DMC1H = 11,
  PDC_DMC1M = 12,
  PDC_DMC2H = 13,
  PDC_DMC2M = 14,
  PDC_PTPCCH = 15,
  PDC_PTPCCM = 16,
  PDC_STARTDOC = 17,
  PDC_ENDDOC = 18,
  PDC_STARTXPS = 19,
  PDC_DOCPROPUI = 20,
  PDC_PRPROPUI = 21,
  PDC_DEVICECAPS = 22,
  PDC_DEVCAPSDM = 23,
  PDC_PAGEDUMP = 24,
  PDC_DEVCAPSVAL = 25,
  PDC_DEVCAPSGETCACHE = 26,
  PDC_DC_PAPERS = 27,
  PDC_DC_PAPERNAMES = 28,
  PDC_DC_PAPERSIZE = 29,
  PDC_ODQ_DC_PAPERNAMES_MULTI_SZ = 30,
  PDC_ODQ_DC_PAPER_DATABASE = 31,
  PDC_DC_BINS = 32,
  PDC_DC_BINNAMES = 33,
  PDC_ODQ_DC_BINNAMES_MULTI_SZ = 34,
  PDC_ODQ_DC_BINVALUEENUMS = 35,
  PDC_ODQ_DC_BINVALUEENUMPAIRS = 36,
  PDC_DC_MEDIATYPES = 37,
  PDC_DC_MEDIATYPENAMES = 38,
  PDC_ODQ_DC_MEDIACOLORDATA = 39,
  PDC_ODQ_DC_MEDIAREADY_MULTI_SZ = 40,
  PDC_DC_MEDIAREADY = 41,
  PDC_DC_FILEDEPENDENCIES = 42,
  PDC_ODQ_DC_ENUMRESOLUTIONS = 43,
  PDC_DC_ENUMRESOLUTIONS = 44,
  PDC_DC_FIELDS = 45,
  PDC_DC_COLLATE = 46,
  PDC_DC_COLORDEVICE = 47,
  PDC_DC_COPIES = 48,
  PDC_DC_DUPLEX = 49,
  PDC_DC_MAXEXTENT = 50,
  PDC_DC_MINEXTENT = 51,
  PDC_DC_PRINTERMEM = 52,
  PDC_DC_PRINTRATE = 53,
  PDC_DC_PRINTRATEPPM = 54,
  PDC_DC_PRINTRATEUNIT = 55,
  PDC_ODQ_DC_DEVICECOLLATE = 56,
  PDC_ODQ_DC_COLORDEVICE = 57,
  PDC_ODQ_DC_BINS_MAPPING_STATUS = 58,
  PDC_DC_STAPLE = 59,
  PDC_TIMER = 60,
  PDC_UNSUPPORTED = 61,
  PDC_JtkfDMSTART = 62,
  PDC_JtkfDMEND = 63,
  PDC_DCCH = 64,
  PDC_DCCM = 65,
  PDC_PRCONFIGREAD = 66,
  PDC_JobRAW = 67,
  PDC_JobEMF = 68,
  PDC_FrcCSR = 69,
  PDC_GPErrSSR = 70,
  PDC_JobUnknown = 71,
  PDC_PTPC_PCStart = 72,
  PDC_PTPC_PCEnd = 73,
  PDC_PTPC_Dm2PTStart = 74,
  PDC_PTPC_Dm2PTEnd = 75,
  PDC_PTPC_PT2DmStart = 76,
  PDC_PTPC_PT2DmEnd = 77,
  LASTITEM = 78,
};
}  // namespace ProcmonDiagnosticCounterIds

class TOOLBASE_API ProcmonDiagnosticCounter {
 public:
  using _ProcmonDiagnosticCounterEnum = ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum;
  using enum ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum;
  static constexpr int kCounterCount = 78;  // index 0 is never used

  ProcmonDiagnosticCounter();
  ~ProcmonDiagnosticCounter();
  ProcmonDiagnosticCounter(const ProcmonDiagnosticCounter&) = delete;
  ProcmonDiagnosticCounter& operator=(const ProcmonDiagnosticCounter&) = delete;

  // The process's one object.
  static ProcmonDiagnosticCounter& GetGlobal();

  // Counts one event of the printer: the new count ((old + 1) mod limit, 1
  // for a printer's first event), 0 while counting is off.
  DWORD IncrementProcmonDiagnosticCounter(const CXString& krcsPrinterName,
                                          _ProcmonDiagnosticCounterEnum eCounter, DWORD dwLimit);
  DWORD IncrementProcmonDiagnosticCounter(HANDLE hPrinter, _ProcmonDiagnosticCounterEnum eCounter,
                                          DWORD dwLimit);
  // Counts the given counter, then the capability's own counter; returns the latter.
  DWORD IncrementDeviceCapabilitiesProcmonDiagnosticCounter(const CXString& krcsPrinterName,
                                                            _ProcmonDiagnosticCounterEnum eCounter,
                                                            USHORT usCapability, DWORD dwLimit);
  DWORD IncrementDeviceCapabilitiesProcmonDiagnosticCounter(HANDLE hPrinter,
                                                            _ProcmonDiagnosticCounterEnum eCounter,
                                                            USHORT usCapability, DWORD dwLimit);
  // Counts DEVCAPSDM, shown as "DEVCAPSDM_<capability name>".
  DWORD IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(const CXString& krcsPrinterName,
                                                                     USHORT usCapability, DWORD dwLimit);
  DWORD IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(HANDLE hPrinter, USHORT usCapability,
                                                                     DWORD dwLimit);
  // Writes a text message when messages are on; returns whether they are.
  bool ProcmonDiagnosticMessage(const CXString& krcsPrinterName, _ProcmonDiagnosticCounterEnum eCounter,
                                CXString& rcsMessage, bool fReset, DWORD dwLimit);
  bool ProcmonDiagnosticMessage(HANDLE hPrinter, _ProcmonDiagnosticCounterEnum eCounter, CXString& rcsMessage,
                                bool fReset, DWORD dwLimit);
  void ClearProcmonCounters(const CXString& krcsPrinterName);
  void ClearProcmonCounters(HANDLE hPrinter);

  bool ProcmonDiagnosticEnabled();
  bool ProcmonDiagnosticMessagesEnabled();

  // The counter's display name ("DEVICECAPS"); "INVALID" outside 1 to 77.
  static LPCWSTR ProcmonDiagnosticCounterEnumToString(_ProcmonDiagnosticCounterEnum eCounter);
  // The counter of a device capability; UNSUPPORTED for an unknown one.
  static _ProcmonDiagnosticCounterEnum ConvertCapability(USHORT usCapability);
  // The key below HKEY_LOCAL_MACHINE under which the counts are queried.
  static CXString GetOutputKeyPath();

 private:
  struct CounterMap;
  struct OutputKey;

  void GetFlags();
  CounterMap& GetGlobalCounterMapPtr();  // caller holds the lock
  DWORD IncrementRegistryDwordCounter(const CXString& krcsPrinterName, _ProcmonDiagnosticCounterEnum eCounter,
                                      bool fReset, DWORD dwLimit);
  void WriteCounterToProcmon(LPCWSTR pszText, DWORD dwCount);
  void LogStringMessage(_ProcmonDiagnosticCounterEnum eCounter, const CXString& krcsMessage, DWORD dwCount);
  static CXString GetPrinterNameFromHandle(HANDLE hPrinter);

  std::atomic<bool> m_fDiagnosticsEnabled;
  std::atomic<bool> m_fMessagesEnabled;
  std::atomic<bool> m_fSwitchesRead;
  std::unique_ptr<CounterMap> m_apoCounterMap;
  CriticalResource m_oLock;
  // The output key, kept open between counts; made on the first count, so
  // that loading the library allocates nothing for it.
  std::atomic<OutputKey*> m_poOutputKey;
  OutputKey& GetOutputKey();
};
