#pragma once
// The XPS imageable-area adjustment object (IPrintOemUIMXDC) of the UI
// plug-in: for a job on the standard margins the imageable area shrinks by
// the model's PostScript margins for its paper; compression and resolution
// are left to the converter. Its workflow object binds the printer's
// workflow on the first request and goes with the object.
#include <atomic>

#include "ComBase.h"
#include "PrintOemUI.h"
#include "WorkflowObjectWithReusableDataModel.h"

class XpsPdevAdjustmentInterface : public IPrintOemUIMXDC {
 public:
  // One reference; the last Release deletes it.
  XpsPdevAdjustmentInterface();
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // E_FAIL without a DEVMODE or when anything throws (shown, the rectangle
  // then maybe unchanged); the sizes and the separate part are not used.
  HRESULT AdjustImageableArea(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM,
                              const void* pOEMDM, struct _RECTL* prclImageableArea) override;
  HRESULT AdjustImageCompression(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM,
                                 const void* pOEMDM, INT* pCompressionMode) override;
  HRESULT AdjustDPI(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM, const void* pOEMDM,
                    LONG* pDPI) override;

  WorkflowObjectWithReusableDataModel m_oWorkflowWrapper;

 protected:
  virtual ~XpsPdevAdjustmentInterface() = default;

 private:
  std::atomic<LONG> m_cRef;
};
