#pragma once
// The paper size between the Print Schema feature "PageMediaSize", the
// platform DEVMODE and the device's paper list. Tickets and DEVMODEs are
// matched against the ticket paper list: the device list filtered as a
// ticket may name it. The capabilities side publishes that list with the
// custom-size parameters. Stateless beyond the provider it works for, so
// that other handlers can make one on the stack to resolve a ticket's paper.
#include <memory>
#include <vector>

#include "FormsInfoRec.h"
#include "PtPcFeature.h"

class MsCachedDeviceCapabilities;

class PtPcPageMediaSize : public PtPcFeature {
 public:
  explicit PtPcPageMediaSize(OrdanPtProvider* poProvider);
  ~PtPcPageMediaSize() override;

  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // A ticket without a usable size leaves the DEVMODE as it is.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // Writes nothing when the DEVMODE's paper matches no listed size and the
  // list has no user-defined entry to carry it.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // True when the record comes from the ticket, false when the default size
  // was taken. *pfRecordOut tells whether a record was written at all: the
  // default size may be missing from the list, and then the record is empty.
  bool GetPrintTicketPaperSize(PrintTicketXmlDocument& roPrintTicket, MsCachedDeviceCapabilities& roCached,
                               _tag_FormsInfoRec* pFormsInfoRecOut, bool* pfRecordOut = nullptr);
  // The DEVMODE's paper (a normalised copy; the DEVMODE is not changed) as a
  // listed record, else the user-defined entry with its size; the result is
  // the negation of the normaliser's.
  bool GetDevmodePaperSize(const DEVMODEW* kpDevmode, MsCachedDeviceCapabilities& roCached,
                           _tag_FormsInfoRec* pFormsInfoRecOut, bool* pfRecordOut = nullptr);
  // The device paper list filtered for tickets.
  std::vector<_tag_FormsInfoRec> GetPrintTicketPaperList(MsCachedDeviceCapabilities& roCached);
  // The same list without a copy: the one the provider keeps for the call
  // (read by the call's first handler that asks), else read into rvRead.
  const std::vector<_tag_FormsInfoRec>& PrintTicketPaperList(MsCachedDeviceCapabilities& roCached,
                                                             std::vector<_tag_FormsInfoRec>& rvRead);
  // A view over the provider's device-capabilities object, or over one of
  // its own for the call when the provider has none.
  static std::unique_ptr<MsCachedDeviceCapabilities> MakeCallDeviceCapabilitiesView(
      OrdanPtProvider& roProvider);
  // "na-letter" where inch sizes are the custom, else "iso-a4".
  static DataModelIds::tagValueEnum GetDefaultPaperSizeValue();
};
