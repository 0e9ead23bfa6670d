#pragma once
// The network address of a printer on a WSD port, found through Function
// Discovery: the PnP function instance whose PnP-X global identity is the
// device identifier, its PnP-X IP address, else the host of its PnP-X
// XAddrs. The object initialises COM for its thread (single-threaded) and
// undoes that when it goes. Not exported.
#include <atomic>

#include "CXString.h"
#include "FunctionDiscovery.h"

class CFunctionDiscoveryNotificationWrapper : public IFunctionDiscoveryNotification {};

class CWSDFunctionDiscovery : public CFunctionDiscoveryNotificationWrapper {
 public:
  CWSDFunctionDiscovery();
  ~CWSDFunctionDiscovery() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  // At 0 the object frees itself.
  ULONG Release() override;
  // Notifications arriving after a query are ignored.
  HRESULT OnUpdate(int, ULONGLONG, IFunctionInstance*) override { return S_OK; }
  HRESULT OnError(ULONGLONG, HRESULT, LPCWSTR) override { return S_OK; }
  HRESULT OnEvent(DWORD, ULONGLONG, LPCWSTR) override { return S_OK; }

  // 0 when the Function Discovery object was made.
  HRESULT Initialize();
  // True when a non-blank address was placed in rcsAddress.
  bool GetIPFromUUID(CXString csDeviceId, CXString& rcsAddress);

  // The host of a URL: between "//" (or two backslashes) and the next "/"
  // (or backslash); an IPv6 literal without its brackets, else without the
  // port. Empty when the URL has neither form.
  static CXString GetHostFromUrl(const CXString& krcsUrl);

 private:
  std::atomic<LONG> m_cRef;
  IFunctionDiscovery* m_pFunctionDiscovery;
  bool m_fComInitialized;
};
