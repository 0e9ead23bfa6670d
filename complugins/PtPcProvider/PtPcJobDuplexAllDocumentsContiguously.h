#pragma once
// The sides of a job between "JobDuplexAllDocumentsContiguously" and the
// DEVMODE's dmDuplex, the one public field a handler writes itself. A model
// whose "sides" is at printer default leaves the choice to the device: the
// ticket's request is not applied, and a ticket made from such a DEVMODE
// carries the private option "printer-default". An envelope is never
// printed on both sides.
#include "PtPcFeature.h"

class PtPcJobDuplexAllDocumentsContiguously : public PtPcFeature {
 public:
  explicit PtPcJobDuplexAllDocumentsContiguously(OrdanPtProvider* poProvider);
  ~PtPcJobDuplexAllDocumentsContiguously() override;

  // "printer-default" is offered on the kvnd-quillon controller family only.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // Only dmDuplex changes, never dmFields.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // A dmDuplex outside 1-3 is reported and leaves the ticket as it was.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;
};
