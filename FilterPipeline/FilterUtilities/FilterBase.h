#pragma once
// The bottom of the XPS filter family: the pipeline's filter interface except
// StartOperation. It keeps the communicator, property bag and manager
// control, reads the printer handle, job id and output destination from the
// bag once each, and tells the pipeline FilterFinished exactly once, whoever
// comes first: the end of StartOperation, ShutdownOperation (from any
// thread) or the destructor. The calls the pipeline makes let no exception
// out (E_FAIL instead).
#include <atomic>

#include "CUnknown.h"
#include "CXString.h"
#include "ComPtr.h"
#include "FiltkitExport.h"
#include "PrintTicketManager.h"
#include "XpsPipelineInterfaces.h"

class FILTKIT_API FilterBase : public CUnknown<IPrintPipelineFilter> {
 public:
  enum OuputDestinationEnum : LONG {
    OUTPUT_DEST_NOT_DETERMINED = -1,
    OUTPUT_DEST_UNKNOWN = 0,
    OUTPUT_DEST_DEVICE_PORT = 2,
    OUTPUT_DEST_NUL_PORT = 3,
    OUTPUT_DEST_FILE_PORT = 4,
    OUTPUT_DEST_PATH_PORT = 5,
    OUTPUT_DEST_OUTPUT_FILE = 6,
  };

  FilterBase();
  ~FilterBase() override;
  FilterBase(const FilterBase&) = delete;
  FilterBase& operator=(const FilterBase&) = delete;

  // E_POINTER when any argument is null: the manager control kept before
  // (if any) is asked to shut down, nothing is replaced.
  HRESULT InitializeFilter(IInterFilterCommunicator* pINegotiation, IPrintPipelinePropertyBag* pIPropertyBag,
                           IPrintPipelineManagerControl* pIPipelineControl) override;
  HRESULT ShutdownOperation() override;

  // The base has no writer: throws OrdanComException (E_NOTIMPL).
  virtual void CloseWriter();

  // Cached after the first successful read; never refreshed.
  HRESULT GetPrinterHandleFromPropertyBag(HANDLE* phPrinter);
  HRESULT GetJobIdFromPropertyBag(DWORD* pdwJobId);
  // Decides the output destination once; true for a file port, a path port
  // or an output file named by the pipeline.
  bool IsJobDefinitelyBeingPrintedToFile();
  OuputDestinationEnum GetOutputDestinationEnum() const { return m_eOutputDestination; }
  CXString GetOutputFilenameIfKnown() const { return m_strOutputFileName; }

 protected:
  // The operation's single-threaded apartment, left on every way out of it
  // (an escaping exception included), so the pipeline's thread is not left
  // initialised.
  class ApartmentScope {
   public:
    ApartmentScope();
    ~ApartmentScope();
    ApartmentScope(const ApartmentScope&) = delete;
    ApartmentScope& operator=(const ApartmentScope&) = delete;
    HRESULT Result() const { return m_hr; }

   private:
    HRESULT m_hr;
  };

  // Loads the per-user default ticket ("PerUserPrintTicket") into the
  // manager with "PrinterName" and "UserSecurityToken"; E_PENDING without a
  // bag, the first failed property read otherwise (name and token stay).
  HRESULT InitializePrintTicketManager();
  void FilterFinished();
  void RequestShutdown(HRESULT hr);
  // The result of an operation that ended: a failure asks the pipeline to
  // shut down, unless the filter already finished (shut down from another
  // thread), which ends quietly with S_OK.
  HRESULT SettleOperationResult(HRESULT hr);
  bool IsFilterFinished() const { return m_bFilterFinished.load() != 0; }

  // Destroyed after the manager, in the order bag, control, communicator.
  CComPtr<IInterFilterCommunicator> m_pFilterCommunicator;
  CComPtr<IPrintPipelineManagerControl> m_pPipelineControl;
  CComPtr<IPrintPipelinePropertyBag> m_pPropertyBag;
  PrintTicketManager m_printTicketManager;
  // Set by an atomic exchange: whichever thread turns it to 1 tells the pipeline.
  std::atomic<LONG> m_bFilterFinished{0};
  CXString m_strPrinterName;
  HANDLE m_hPrinter;
  HANDLE m_hUserToken = nullptr;
  DWORD m_dwJobId = 0xFFFFFFFFu;
  CXString m_strOutputFileName;
  OuputDestinationEnum m_eOutputDestination = OUTPUT_DEST_NOT_DETERMINED;
};
