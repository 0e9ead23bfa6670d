#pragma once
// The printer's media types as "PageMediaType", the user's custom types for
// the printer included: published, a ticket's type written into the model's
// media collections, and the model's type written back. The media-type list
// is built afresh for every call (device types in the device's order, then
// the custom types read from the user's registry), so a type the user adds
// is seen by the next call.
#include <vector>

#include "PtPcFeature.h"

class MediaTypeDataEntry;
class CXString;

class PtPcPageMediaType : public PtPcFeature {
 public:
  explicit PtPcPageMediaType(OrdanPtProvider* poProvider);
  ~PtPcPageMediaType() override;

  // E_FAIL, capabilities untouched, with an empty list.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // A type the list lacks writes plain paper, whatever the list's first
  // entry; the maker's envelope sizes make a known ordinary type "envelope"
  // (not on family 11322).
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // E_FAIL with an empty list; a model type the list lacks gives the list's
  // first entry.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  void GetMediaTypeCapabilitiesAndPrintSchemaMappings(std::vector<MediaTypeDataEntry>& rvMediaTypeData);
  // The user's custom type names of the printer, in index order, empty ones
  // left out ("<printer key>\CustomMediaType": "count", "Custom1"...).
  std::vector<CXString> GetCustomMediaTypeNames();

  // The largest "count" read; a larger one is taken as this many.
  static constexpr LONG klMaxCustomMediaTypes = 1000;
};
