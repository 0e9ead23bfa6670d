#pragma once
// The colour-management choices of a colour printer: "PageColorManagement"
// and "PageICMRenderingIntent" between print tickets, capabilities and the
// DEVMODE's dmICMMethod and dmICMIntent (the model is not involved). A
// monochrome printer offers neither, and in the print connector service it
// loses "PageOutputColor" too. Every slot answers S_OK.
#include "PtPcFeature.h"

class PtPcPageColorFeatures : public PtPcFeature {
 public:
  explicit PtPcPageColorFeatures(OrdanPtProvider* poProvider);
  ~PtPcPageColorFeatures() override;

  // "System" only for a driver that is neither XPS nor PDF and has the
  // colour system.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // dmICMMethod from "PageColorManagement" (4 when the ticket has none); the
  // rendering intent does not reach the DEVMODE. A null DEVMODE of a colour
  // printer is E_INVALIDARG.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // Both features, only for a colour driver of a colour printer.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // The ticket options of the DEVMODE values.
  static LPCWSTR GetColorManagementOptionName(DWORD dwICMMethod);
  static LPCWSTR GetRenderingIntentOptionName(DWORD dwICMIntent);
  // The dmICMMethod of a ticket option (keywords name space).
  static DWORD GetColorManagementMethod(LPCWSTR pszOption);
};
