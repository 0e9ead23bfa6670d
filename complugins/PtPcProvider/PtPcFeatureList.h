#pragma once
// The provider's ordered feature handlers and the one way every provider
// method runs them: front to back, each handler whatever the one before it
// answered; an exception of a handler leaves the loop to the calling
// method. How the results combine differs by method (below). Handlers are
// shared pointers, destroyed with their last holder.
#include <cstddef>
#include <vector>

#include "OdqSharedPtr.h"
#include "PlatformTypes.h"

class PrintCapabilitiesXmlDocument;
class PrintTicketXmlDocument;
class PtPcFeature;
class XDevmode;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

class PtPcFeatureList {
 public:
  PtPcFeatureList();
  ~PtPcFeatureList();
  PtPcFeatureList(const PtPcFeatureList&) = delete;
  PtPcFeatureList& operator=(const PtPcFeatureList&) = delete;

  void Append(const OdqSharedPtr<PtPcFeature>& krshpoHandler);
  void Clear();
  size_t GetSize() const { return m_vshpoHandlers.size(); }
  PtPcFeature* GetAt(size_t nIndex) const;

  // Results are not looked at.
  void UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities, PrintTicketXmlDocument& roPrintTicket,
                               DEVMODEW* pDevmode) const;
  // False when a handler failed with anything but ERROR_NOT_FOUND
  // (0x80070490, a feature absent from the ticket); reported as the failed
  // check "fOK", for the caller still to answer S_OK.
  bool ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) const;
  // False, reported as above, when any handler failed.
  bool ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) const;
  // S_PT_NO_CONFLICT unless a handler answers otherwise than S_OK or
  // S_PT_NO_CONFLICT: until a failure the latest such answer, then the
  // first failure.
  HRESULT ValidatePrintTicket(PrintTicketXmlDocument& roPrintTicket) const;

 private:
  std::vector<OdqSharedPtr<PtPcFeature>> m_vshpoHandlers;
};
