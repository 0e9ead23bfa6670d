#pragma once
// The XPS imageable-area adjustment object (IPrintOemUIMXDC) of the UI
// plug-in. This module's portion so far: the object with its empty
// embedded workflow object and its reference counting; it answers IUnknown
// and the adjustment interface.
#include <atomic>

#include "ComBase.h"
#include "WorkflowObjectWithReusableDataModel.h"

class XpsPdevAdjustmentInterface : public IUnknown {
 public:
  // One reference; the last Release deletes it.
  XpsPdevAdjustmentInterface();
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  WorkflowObjectWithReusableDataModel m_oWorkflowWrapper;

 protected:
  ~XpsPdevAdjustmentInterface() override = default;

 private:
  std::atomic<LONG> m_cRef;
};
