#pragma once
// The private parameter "JobOrdanJtkfJobTicket" through which a ticket of
// the XPS print path carries the whole job ticket. XPS drivers only: the
// definition is published first under the capabilities' root, and a ticket
// made from a DEVMODE never carries a stale copy. The value itself is
// neither read nor filled here.
#include "PtPcFeature.h"

class PtPcJobOrdanJtkfJobTicket : public PtPcFeature {
 public:
  explicit PtPcJobOrdanJtkfJobTicket(OrdanPtProvider* poProvider);
  ~PtPcJobOrdanJtkfJobTicket() override;

  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

 private:
  bool IsXpsDriver() const;
};
