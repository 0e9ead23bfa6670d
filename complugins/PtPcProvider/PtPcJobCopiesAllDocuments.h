#pragma once
// The "JobCopiesAllDocuments" parameter definition with the device's copy
// limit. A failed limit query (an answer below 1) publishes 32767, the
// largest count a DEVMODE holds, after a failed check.
#include "PtPcFeature.h"

class PtPcJobCopiesAllDocuments : public PtPcFeature {
 public:
  explicit PtPcJobCopiesAllDocuments(OrdanPtProvider* poProvider);
  ~PtPcJobCopiesAllDocuments() override;

  // A failed append is thrown as OrdanComException with its result.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
};
