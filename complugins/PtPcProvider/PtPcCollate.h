#pragma once
// The "DocumentCollate" feature the core driver wrote, relabelled with the
// product's strings. The feature is not created here: a capabilities
// document without it is reported and answers E_FAIL, and the handlers
// after this one still run.
#include "PtPcFeature.h"

class PtPcCollate : public PtPcFeature {
 public:
  explicit PtPcCollate(OrdanPtProvider* poProvider);
  ~PtPcCollate() override;

  // The result of the last option relabelled, S_OK when none was.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
};
