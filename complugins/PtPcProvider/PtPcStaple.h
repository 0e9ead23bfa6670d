#pragma once
// Stapling between "JobStapleAllDocuments" and the stapling item of the
// model's "finishings", with the device's own staple options. Where the
// product's staple positions rotate, a landscape ticket's corner or edge is
// named on the portrait sheet (and back for a landscape DEVMODE). The
// option table is built once from the device's list and kept.
#include <memory>

#include "PrintSchemaOptionMapping.h"
#include "PtPcFeature.h"

class PtPcStaple : public PtPcFeature {
 public:
  explicit PtPcStaple(OrdanPtProvider* poProvider);
  ~PtPcStaple() override;

  // None for the mobile driver or a device without staple options.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // Edits the provider's list, never the DEVMODE; the result is that of the
  // orientation look-up when one was made.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // Built on the first call, the same table afterwards.
  const PrintSchemaOptionMappingTable& GetStapleCapabilitiesAndPrintSchemaMappings();

 private:
  std::unique_ptr<PrintSchemaOptionMappingTable> m_apoMappings;
};
