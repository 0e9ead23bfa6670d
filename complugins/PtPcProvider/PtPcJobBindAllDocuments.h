#pragma once
// Binding and folding between "JobBindAllDocuments" and the bind/fold item
// of the model's "finishings", in the print connector service only. Fold
// values are not rotated for landscape tickets; the orientation is only
// looked up, and its result returned, where staple positions would rotate.
#include <memory>

#include "PrintSchemaOptionMapping.h"
#include "PtPcFeature.h"

class PtPcJobBindAllDocuments : public PtPcFeature {
 public:
  explicit PtPcJobBindAllDocuments(OrdanPtProvider* poProvider);
  ~PtPcJobBindAllDocuments() override;

  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // Built on the first call, the same table afterwards.
  const PrintSchemaOptionMappingTable& GetBindAllCapabilitiesAndPrintSchemaMappings();

 private:
  std::unique_ptr<PrintSchemaOptionMappingTable> m_apoMappings;
};
