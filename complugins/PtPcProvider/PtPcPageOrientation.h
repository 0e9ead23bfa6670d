#pragma once
// "PageOrientation" is the core driver's: this handler only keeps one such
// feature in capabilities and tickets, and, for a driver rendering through
// the XPS render module with the PostScript interface (base capability 4),
// copies the ticket's orientation into dmOrientation.
#include "PtPcFeature.h"

class PtPcPageOrientation : public PtPcFeature {
 public:
  explicit PtPcPageOrientation(OrdanPtProvider* poProvider);
  ~PtPcPageOrientation() override;

  // The result of removing a second "PageOrientation".
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // 0x80070490 when the ticket has no "PageOrientation"; only dmOrientation
  // is written. A null DEVMODE is E_INVALIDARG.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // 2 (landscape) for "Landscape" and "ReverseLandscape", else 1.
  static SHORT GetDevmodeOrientation(LPCWSTR pszOption);
};
