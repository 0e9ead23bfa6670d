#pragma once
// The rendering plug-in object the core PostScript driver drives: it takes
// the core driver's helpers, hands out the DDI hook table, creates one PDEV
// per device context (carried through ResetPDEV, ended by DisablePDEV) and
// inspects every block of output. Through its rendering base it binds the
// printer's workflow plug-in. Exceptions never leave a method.
#include <atomic>

#include "PrintOemPS.h"
#include "RenBase.h"

class ApplicationFeatureServices;
class MsFeatureManager;
class WorkflowBase;
class XOemPdevPs;

// The answers of GetInfo.
constexpr DWORD kdwRenPsSignature = 0x4F444E31;  // 'ODN1'
constexpr DWORD kdwRenPsVersion = 1;

class RenPs : public IPrintOemPS2, public RenBase {
 public:
  // One reference; counted in the module's live object count.
  RenPs();
  ~RenPs() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  // The final Release stops tracking the object and deletes it.
  ULONG Release() override;

  HRESULT GetInfo(DWORD dwMode, void* pBuffer, DWORD cbSize, DWORD* pcbNeeded) override;
  HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  HRESULT EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) override;
  HRESULT DisableDriver() override;
  HRESULT EnablePDEV(PDEVOBJ pdevobj, LPWSTR pPrinterName, ULONG cPatterns, HANDLE* phsurfPatterns, ULONG cjGdiInfo,
                     GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                     void** pDevOem) override;
  HRESULT DisablePDEV(PDEVOBJ pdevobj) override;
  HRESULT ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) override;
  HRESULT PublishDriverInterface(IUnknown* pIUnknown) override;
  HRESULT Command(PDEVOBJ pdevobj, DWORD dwIndex, void* pData, DWORD cbSize, DWORD* pdwResult) override;
  HRESULT WritePrinter(PDEVOBJ pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten) override;
  HRESULT GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwAdjustType, void* pBuf, DWORD cbBuffer,
                            BOOL* pbAdjustmentDone) override;

  // ---- rendering base ----
  void ProvideDataSources(DataSourceVector& rvDataSources) override;
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override;
  // Re-spools a finished booklet or advanced-layout spool file in place
  // (RenPsRedirection.cpp).
  HRESULT ProcessRedirectedSpoolFile(_DEVOBJ* pdevobj, XOemPdev* poPdev, const CXString& krcsSpoolFile) override;
  // The services over the printer's workflow product data and strings,
  // cached: the same object while the thread, DEVMODE and printer stay the
  // same; made anew for another.
  ApplicationFeatureServices* GetApplicationFeatureServices(HANDLE hPrinter, DEVMODEW* pPublicDevmode) override;
  // Whether a call with these would hand back the services it holds.
  bool HoldsApplicationFeatureServices(HANDLE hPrinter, const DEVMODEW* kpPublicDevmode) const;

  // The first-write bookkeeping of a job's output: the first non-empty block
  // of a main job (not a watermark side job) marks the job redirected (item
  // 5) when booklet post-processing (item 8) or eco N-up (item 32) asked for
  // it. Then the block goes to the rendering base's output handling.
  HRESULT HandleWritePrinterForPs(PDEVOBJ pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten,
                                  bool fEndOfJobByteWritten);

  IPrintOemDriverPS* GetOemDriverPS() const { return m_pOemDriverPS; }
  IPrintCoreHelper* GetCoreHelper() const { return m_pCoreHelper; }
  bool IsFirstWriteDone() const { return m_fFirstWriteDone; }
  // The rendering base starts each job with the flag clear.
  void ResetFirstWrite() { m_fFirstWriteDone = false; }

 private:
  // ---- the injection dispatcher ----
  // Through the core driver's DrvWriteSpoolBuf; nothing for no bytes.
  HRESULT WriteToSpool(PDEVOBJ pdevobj, const void* kpvBytes, DWORD cb);
  // A build of the job's insertion list, in the insertion code's order.
  // The prolog's start: the LAN fax cover sheet, then the fit-to-page
  // procset when the job needs it (item 18 marks it).
  HRESULT BeginProlog(PDEVOBJ pdevobj, XOemPdevPs* poPdev, XDevmode& roWorking);
  void BuildInsertionList(HANDLE hPrinter, XOemPdevPs* poPdev, XDevmode& roXDevmode, MsFeatureManager& roFeatures,
                          WorkflowBase* poWorkflow, ApplicationFeatureServices* poServices);
  // Every item due at the point and page, each page-level one after the
  // mixed-size N-up guard when its rule holds (none without features).
  void WriteDueItems(PDEVOBJ pdevobj, XOemPdevPs* poPdev, DWORD dwPoint, DWORD dwPage, MsFeatureManager* poFeatures,
                     DWORD& rdwResult);

  std::atomic<LONG> m_cRef;
  IPrintOemDriverPS* m_pOemDriverPS;
  ApplicationFeatureServices* m_poApplicationFeatureServices;
  HANDLE m_hServicesPrinter;
  DEVMODEW* m_pServicesDevmode;
  bool m_fFirstWriteDone;
  // The job the flag is for: its PDEV and job id (item 16).
  const void* m_pvFirstWritePdev = nullptr;
  LONG m_lFirstWriteJobId = 0;
  bool m_fJobTicketPath;
  // The job's document attributes as its model left them at the start of
  // the stream, re-applied to the DEVMODE of every later call; empty when
  // that model could not be built.
  ByteBuffer m_bbPersistentDocAttributes;
  // The last working DEVMODE those attributes were applied to, before and
  // after: the same DEVMODE on the next call takes the result as it is.
  ByteBuffer m_bbDocAttributesAppliedFrom;
  ByteBuffer m_bbDocAttributesAppliedTo;
  // A number of the process's own at every change of the result above.
  uint64_t m_ullDocAttributesAppliedToChange = 0;
};

// The live RenPs objects and the server locks of the module.
extern std::atomic<LONG> glRenPsObjectCount;
extern std::atomic<LONG> glRenPsServerLocks;
