/*
 * Builds one table of the device's quality levels, each row pairing a model value with its option
 * name, and lets three conversions work from it. Capabilities are published from the table, a
 * ticket's option is looked up in it and stored in the provider's attribute list, and the value in
 * that list is turned back into a ticket option. The DEVMODE arguments are not used. Each
 * conversion copies the table first, since a later request may discard the kept one.
 */
#include "PtPcPageOutputQuality.h"

#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "MSDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintTicketXmlDocument.h"
#include "Printer.h"
#include "PrivateOptionName.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr HRESULT khrQualityNotFound = static_cast<HRESULT>(0x80070490);

// Searched by model value in NameQualityLevel. A level without a row here is still published,
// under a private name, so adding a row changes the option name that tickets carry for that level.
const PtPcSchema::ValueNamePair kaQualityNames[] = {{DM::VAL_PRINT_QUALITY_LEVEL_STANDARD, u"Normal"},
                                                    {DM::VAL_PRINT_QUALITY_LEVEL_PHOTOGRAPHIC, u"Photographic"},
                                                    {DM::VAL_PRINT_QUALITY_LEVEL_FAST_DRAFT, u"Draft"},
                                                    {DM::VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY, u"High"}};

}  // namespace

PtPcPageOutputQuality::PtPcPageOutputQuality(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcPageOutputQuality::~PtPcPageOutputQuality() = default;

// Both outputs are set on either path. The fast-draft level gives "Draft" with rfKeyword true,
// while a level outside the table takes its name from the model's own string and gives false.
void PtPcPageOutputQuality::NameQualityLevel(DM::tagValueEnum eValue, CXString& rcsName, bool& rfKeyword) {
  for (const PtPcSchema::ValueNamePair& krName : kaQualityNames) {
    if (krName.first != eValue) continue;
    rcsName = krName.second;
    rfKeyword = true;
    return;
  }
  rcsName = MakePrivateOptionName(ValueId(eValue).GetAsQtsyString());
  rfKeyword = false;
}

const PrintSchemaOptionMappingTable&
PtPcPageOutputQuality::GetPrintQualityCapabilitiesAndPrintSchemaMappings() {
  OrdanPtProvider& roProvider = *GetProvider();
  const HANDLE hPrinter = roProvider.GetPrinterHandle();
  // Dropping the table forces a fresh query below and ends the life of the object behind a
  // reference returned earlier, which is why callers hold copies.
  if (Printer::IsValidHandle(hPrinter) && Printer(hPrinter).IsOrdanRoamlineDriver())
    m_apvPrintQualityData.reset();
  if (m_apvPrintQualityData != nullptr) return *m_apvPrintQualityData;
  // Kept from here on even if it stays empty, so a driver outside the case above that has no
  // capabilities object or no levels is not queried again.
  m_apvPrintQualityData = std::make_unique<PrintSchemaOptionMappingTable>();
  std::vector<_tag_OptionValueName> vLevels;
  if (MSDeviceCapabilities* poCaps = roProvider.GetMSDeviceCapabilities())
    poCaps->GetPrintQualityLevelCachedDeviceCapabilitiesVector(hPrinter, vLevels);
  for (const _tag_OptionValueName& kroLevel : vLevels) {
    // A level this model never defined has no name to publish.
    if (!ValueId::DoesValueIdExist(static_cast<DM::tagValueEnum>(kroLevel.dwValue))) {
      X_UNREACHABLE(u"The device capabilities list the quality level %ld, which the model does not define; it is "
                    u"left out.",
                    static_cast<long>(kroLevel.dwValue));
      continue;
    }
    PrintSchemaOptionMapping oRow;
    oRow.csDisplayName = kroLevel.csName;
    oRow.eModelValue = static_cast<DM::tagValueEnum>(kroLevel.dwValue);
    NameQualityLevel(oRow.eModelValue, oRow.csPrintSchemaName, oRow.fKeyword);
    m_apvPrintQualityData->push_back(oRow);
  }
  return *m_apvPrintQualityData;
}

HRESULT PtPcPageOutputQuality::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                       PrintTicketXmlDocument& /*roPrintTicket*/,
                                                       DEVMODEW* /*pDevmode*/) {
  try {
    // Fetched before the old feature is deleted, so an exception while the table is built leaves
    // the capabilities as they were.
    const PrintSchemaOptionMappingTable vTable = GetPrintQualityCapabilitiesAndPrintSchemaMappings();
    roCapabilities.DeleteFeatureNodeIfExists(roCapabilities.GetKeywordsNsPrefix(), u"PageOutputQuality");
    if (!vTable.empty())
      PtPcSchema::PublishPickOneFeature(roCapabilities, u"PageOutputQuality",
                                        PtPcSchema::LoadProductString(*GetProvider(), 1720), vTable);
    return S_OK;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}

HRESULT PtPcPageOutputQuality::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                           DEVMODEW* /*pDevmode*/) {
  try {
    const PrintSchemaOptionMappingTable vTable = GetPrintQualityCapabilitiesAndPrintSchemaMappings();
    if (vTable.empty()) return S_OK;
    const PrintSchemaOptionMapping* kpRow = nullptr;
    // Three outcomes are told apart: an absent feature leaves the model's level alone, another
    // failure is thrown, and success with a null row means the ticket names an option the table
    // lacks. A row that is found points into vTable, so the local copy has to outlive its use.
    const HRESULT hr = PtPcSchema::FindTicketOption(roPrintTicket, u"PageOutputQuality", vTable, &kpRow);
    if (hr == khrQualityNotFound) return S_OK;
    if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
    if (kpRow == nullptr) {
      // The option is read again only to name it in the message; the result is not checked, and an
      // absent part is shown as empty text.
      CComBSTR bstrFeature = PtPcSchema::AllocateString(u"PageOutputQuality");
      CComBSTR bstrOption, bstrPrefix;
      roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix);
      X_DEBUG_MSG(
          DebugMessageCategories::ptpcdll,
          u"PageOutputQuality value, %s%s, from the PrintTicket does not match any value known to the "
          u"PrintTicketProvider. The default value will be written to devmode.",
          bstrPrefix.Length() != 0 ? static_cast<LPCWSTR>(bstrPrefix) : u"",
          bstrOption.Length() != 0 ? static_cast<LPCWSTR>(bstrOption) : u"");
      // An empty table has already returned above, so there is a first row to take.
      kpRow = &vTable.front();
    }
    if (AttributeBytesIndexedList* poList = GetProvider()->GetAttributeBytesIndexedListPtr())
      poList->SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_PRINT_QUALITY_LEVEL),
                                AttributeBytesOptionValue(AttributeBytesValueId(kpRow->eModelValue)));
    return S_OK;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}

HRESULT PtPcPageOutputQuality::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                           XDevmode& /*roXDevmode*/) {
  try {
    // Deleted first, so the early exits below, and a value with no matching row, leave no stale
    // quality in the ticket.
    roPrintTicket.DeleteFeatureNodeIfExists(roPrintTicket.GetKeywordsNsPrefix(), u"PageOutputQuality");
    const PrintSchemaOptionMappingTable vTable = GetPrintQualityCapabilitiesAndPrintSchemaMappings();
    if (vTable.empty()) return S_OK;
    AttributeBytesIndexedList* poList = GetProvider()->GetAttributeBytesIndexedListPtr();
    if (poList == nullptr) return S_OK;
    const LONG klValue = poList->GetOptionValue(AttributeBytesFeatureId(DM::FEAT_PRINT_QUALITY_LEVEL));
    for (const PrintSchemaOptionMapping& kroRow : vTable) {
      if (kroRow.eModelValue != klValue) continue;
      PtPcSchema::WriteTicketOption(roPrintTicket, u"PageOutputQuality", kroRow);
      break;
    }
    return S_OK;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}
