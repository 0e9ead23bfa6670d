#pragma once
// The object through which other applications reach the driver's settings
// (IOrdanDriverSettingsHelper). This module's portion so far: the object and
// its reference counting; it answers IUnknown and the settings interface.
#include <atomic>

#include "ComBase.h"

class OrdanPrintDriverApiHandler : public IUnknown {
 public:
  // One reference; the last Release deletes it.
  OrdanPrintDriverApiHandler();
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

 protected:
  ~OrdanPrintDriverApiHandler() override = default;

 private:
  std::atomic<LONG> m_cRef;
};
