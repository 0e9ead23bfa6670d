#pragma once
// Pages per side of a sheet between "JobNUpAllDocumentsContiguously" and the
// model's "kvnd-page-layout". The options carry no name, only the scored
// property "PagesPerSheet"; a count outside 1, 2, 4, 6, 9 and 16 becomes one
// page per side after a failed check. A layout at printer default stays so
// when a ticket asks for one page per side.
#include "PtPcFeature.h"

class PtPcJobNUpAllDocumentsContiguously : public PtPcFeature {
 public:
  explicit PtPcJobNUpAllDocumentsContiguously(OrdanPtProvider* poProvider);
  ~PtPcJobNUpAllDocumentsContiguously() override;

  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // Writes the provider's list only; the DEVMODE is not touched.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // Always writes the feature; an absent layout gives 1.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;
};
