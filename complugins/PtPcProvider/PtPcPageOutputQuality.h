#pragma once
// The printer's print-quality levels ("print-quality-level") as
// "PageOutputQuality": four levels take the standard options, every other
// level its own model keyword in the maker's private name space. The option
// list is built on first use and kept; for the maker's mobile driver it is
// rebuilt on every use.
#include <memory>

#include "PrintSchemaOptionMapping.h"
#include "PtPcFeature.h"

class PtPcPageOutputQuality : public PtPcFeature {
 public:
  explicit PtPcPageOutputQuality(OrdanPtProvider* poProvider);
  ~PtPcPageOutputQuality() override;

  // An empty list only removes the feature.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // A level the list lacks writes the list's first level.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // A model level the list lacks leaves the ticket without the feature.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // The kept list (callers copy it).
  const PrintSchemaOptionMappingTable& GetPrintQualityCapabilitiesAndPrintSchemaMappings();
  // The option name and name space of a level.
  static void NameQualityLevel(DataModelIds::tagValueEnum eValue, CXString& rcsName, bool& rfKeyword);

 private:
  std::unique_ptr<PrintSchemaOptionMappingTable> m_apvPrintQualityData;
};
