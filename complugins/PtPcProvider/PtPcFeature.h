#pragma once
// The base of the provider's feature handlers: each handler maps one Print
// Schema feature (or a small family) between print tickets, print
// capabilities and the DEVMODE. A handler overrides only the operations its
// feature needs; the others keep the behaviour below. It reaches the
// printer, the workflow object and the call's data-model list through its
// provider, and keeps no pointer into the provider's per-call state from
// one call to the next.
#include "PlatformTypes.h"

class OrdanPtProvider;
class PrintCapabilitiesXmlDocument;
class PrintTicketXmlDocument;
class XDevmode;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

class PtPcFeature {
 public:
  // The provider is not owned; it outlives its handlers.
  explicit PtPcFeature(OrdanPtProvider* poProvider);
  virtual ~PtPcFeature();
  PtPcFeature(const PtPcFeature&) = delete;
  PtPcFeature& operator=(const PtPcFeature&) = delete;

  // S_OK.
  virtual HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                          PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode);
  // S_OK; the caller's DEVMODE is written in place.
  virtual HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode);
  // S_OK; the ticket is written from the workflow object's XDevmode.
  virtual HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode);
  // S_PT_NO_CONFLICT.
  virtual HRESULT ValidatePrintTicket(PrintTicketXmlDocument& roPrintTicket);

 protected:
  OrdanPtProvider* GetProvider() const { return m_poProvider; }

 private:
  OrdanPtProvider* m_poProvider;
};
