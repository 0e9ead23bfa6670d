#pragma once
// Hole punching between "JobHolePunch" and the hole-punch item of the
// model's "finishings", in the print connector service only. An edge option
// of the device takes the largest hole count listed before it (its value
// and name), so two options may share a name. On the kvnd-fennick and
// kvnd-quillon families a changed list also gets the edge of the ticket's
// option; an option that names no edge adds nothing.
#include <memory>

#include "PrintSchemaOptionMapping.h"
#include "PtPcFeature.h"

class PtPcJobHolePunch : public PtPcFeature {
 public:
  explicit PtPcJobHolePunch(OrdanPtProvider* poProvider);
  ~PtPcJobHolePunch() override;

  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // Built on the first call, the same table afterwards.
  const PrintSchemaOptionMappingTable& GetHolePunchCapabilitiesAndPrintSchemaMappings();
  // The rows of a device list, in its order.
  static PrintSchemaOptionMappingTable BuildHolePunchTable(const std::vector<_tag_OptionValueName>& kvEntries,
                                                           const CXString& krcsNoneDisplayName);
  // The edge item ("93"-"96") a ticket option names; 0 for none.
  static LONG EdgeOfOption(const CXString& krcsOption);

 private:
  std::unique_ptr<PrintSchemaOptionMappingTable> m_apoMappings;
};
