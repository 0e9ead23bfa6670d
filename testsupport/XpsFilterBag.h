#pragma once
// The properties a filter's print ticket manager reads from the pipeline's
// bag: the user's default ticket, the printer's name and the user's token.
#include "XpsPipelineObjects.h"
#include "XpsSamplePackage.h"

namespace ordantest {

// S_OK once the bag holds all three, else the first failure.
inline HRESULT AddFilterTicketPropertiesTo(IPrintPipelinePropertyBag* pBag, const char* pszDefaultTicket = kTicket) {
  CComPtr<IPrintReadStreamFactory> pFactory;
  pFactory.Attach(CreatePrintReadStreamFactory(pszDefaultTicket));
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = pFactory;
  HRESULT hr = pBag->AddProperty(u"PerUserPrintTicket", &v);
  if (hr != S_OK) return hr;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"XPS printer");
  hr = pBag->AddProperty(u"PrinterName", &v);
  VariantClear(&v);
  if (hr != S_OK) return hr;
  v.vt = VT_UI8;
  v.ullVal = 0;
  return pBag->AddProperty(u"UserSecurityToken", &v);
}

}  // namespace ordantest
