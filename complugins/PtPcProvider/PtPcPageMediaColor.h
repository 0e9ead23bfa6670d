#pragma once
// The printer's paper colours as "PageMediaColor", with the colours the
// user last named for the printer: published, a ticket's colour written into
// the model's job-level media collection, and the model's colour written
// back. The media-colour list is built afresh for every call (device
// colours in the device's order, then the user's named colours), so a
// colour the user adds is offered by the next call.
#include <vector>

#include "PtPcFeature.h"

class CXString;
class MediaColorDataEntry;

class PtPcPageMediaColor : public PtPcFeature {
 public:
  explicit PtPcPageMediaColor(OrdanPtProvider* poProvider);
  ~PtPcPageMediaColor() override;

  // E_FAIL, capabilities untouched, with an empty list.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // A colour the list lacks writes "white", whatever the list's first entry.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // E_FAIL with an empty list; a model colour the list lacks gives the
  // list's first entry.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  void GetMediaColorCapabilitiesAndPrintSchemaMappings(std::vector<MediaColorDataEntry>& rvMediaColorData);
  // The user's named colours of the printer in index order, empty ones left
  // out (the most-recently-used list "<printer key>\MediaColor", "MRU0" to
  // "MRU9").
  std::vector<CXString> GetCustomMediaColorNames();
};
