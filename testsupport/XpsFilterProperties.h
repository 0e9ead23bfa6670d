#pragma once
// The properties a filter's print ticket manager reads from the pipeline's
// bag: the user's default ticket, the printer's name and the user's token.
#include <gtest/gtest.h>

#include "XpsPipelineObjects.h"
#include "XpsSamplePackage.h"

namespace ordantest {

inline void AddFilterTicketProperties(IPrintPipelinePropertyBag* pBag) {
  CComPtr<IPrintReadStreamFactory> pFactory;
  pFactory.Attach(CreatePrintReadStreamFactory(kTicket));
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = pFactory;
  ASSERT_EQ(S_OK, pBag->AddProperty(u"PerUserPrintTicket", &v));
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"XPS printer");
  ASSERT_EQ(S_OK, pBag->AddProperty(u"PrinterName", &v));
  VariantClear(&v);
  v.vt = VT_UI8;
  v.ullVal = 0;
  ASSERT_EQ(S_OK, pBag->AddProperty(u"UserSecurityToken", &v));
}

}  // namespace ordantest
