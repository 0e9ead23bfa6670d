/*
 * Moves a job's fold choice between the print schema documents and the model's finishing list. The
 * device's bind and fold options become one mapping table, built once per object, and all three
 * conversions work from a copy of it. Reading a ticket turns its option into a model value through
 * that table and edits the list; writing a ticket goes the other way. The list handling itself is
 * left to PtPcFinishings.
 */
#include "PtPcJobBindAllDocuments.h"

#include "MSDeviceCapabilities.h"
#include "OrdanPtProvider.h"
#include "PtPcFinishings.h"

namespace DM = DataModelIds;

namespace {

constexpr LPCWSTR kpszBindFeature = u"JobBindAllDocuments";
constexpr UINT kuNoneDisplayName = 3501;

const PtPcSchema::ValueNamePair kaBindNames[] = {
    {DM::VAL_FIN_ZFOLD_HALFSHEET_LB, u"FoldEngineeringZ"},
    {DM::VAL_FIN_CFOLD, u"FoldLetter"},
    {DM::VAL_FIN_ZFOLD, u"FoldZ"},
    {DM::VAL_FIN_BIFOLD_PI, u"FoldHalf"},
};

}  // namespace

PtPcJobBindAllDocuments::PtPcJobBindAllDocuments(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcJobBindAllDocuments::~PtPcJobBindAllDocuments() = default;

const PrintSchemaOptionMappingTable& PtPcJobBindAllDocuments::GetBindAllCapabilitiesAndPrintSchemaMappings() {
  // The device is asked only while the pointer is null, so options that change later are not seen
  // by this object. The returned reference stays valid as long as the handler lives.
  if (m_apoMappings == nullptr) {
    OrdanPtProvider& roProvider = *GetProvider();
    std::vector<_tag_OptionValueName> vEntries;
    roProvider.GetMSDeviceCapabilities()->GetBindFoldOptionsCachedDeviceCapabilitiesVector(
        roProvider.GetPrinterHandle(), vEntries);
    m_apoMappings = std::make_unique<PrintSchemaOptionMappingTable>(PtPcSchema::BuildFinishingOptionTable(
        vEntries, kaBindNames, std::size(kaBindNames), PtPcSchema::LoadProductString(roProvider, kuNoneDisplayName),
        u"Fold/Bind option with ValueEnum of 0 is not expected. 0 is not a valid ValueEnum."));
  }
  return *m_apoMappings;
}

HRESULT PtPcJobBindAllDocuments::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                         PrintTicketXmlDocument&, DEVMODEW*) {
  const PrintSchemaOptionMappingTable kvTable = GetBindAllCapabilitiesAndPrintSchemaMappings();
  return PtPcFinishings::PublishFeature(*GetProvider(), roCapabilities, kpszBindFeature, CXString(u"Document Binding"),
                                        kvTable);
}

HRESULT PtPcJobBindAllDocuments::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  // Tested before the table is fetched, so the mobile driver causes no device query here.
  if (PtPcFinishings::IsMobileDriver(roProvider)) return S_OK;
  const PrintSchemaOptionMappingTable kvTable = GetBindAllCapabilitiesAndPrintSchemaMappings();
  CXString csOption;
  bool fValueTaken = false;
  LONG lValue = 0;
  const HRESULT hrOption = PtPcFinishings::ReadTicketEdit(roPrintTicket, kpszBindFeature, kvTable, u"Fold",
                                                          u"BindFold", csOption, fValueTaken, lValue);
  // 0x80070490 is the "element not found" code: a ticket without the feature is no error and
  // leaves the list as it is. Any other code ends the call before the edit.
  if (hrOption != S_OK) return hrOption == static_cast<HRESULT>(0x80070490) ? S_OK : hrOption;
  HRESULT hr = S_OK;
  // The orientation never alters lValue. Its look-up code only becomes the return value, and the
  // edit below is made even when that look-up fails.
  if (fValueTaken && PtPcFinishings::HasRotationCapability(roProvider, kvTable)) {
    CXString csOrientation;
    hr = PtPcFinishings::ReadTicketOrientation(roPrintTicket, u"PtPcJobBindAllDocuments::ConvertPrintTicketToDevmode",
                                               csOrientation);
  }
  PtPcFinishings::EditProviderFinishings(roProvider, PtPcFinishings::Kind::BindFold, fValueTaken, lValue);
  return hr;
}

HRESULT PtPcJobBindAllDocuments::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                             XDevmode& roXDevmode) {
  OrdanPtProvider& roProvider = *GetProvider();
  const PrintSchemaOptionMappingTable kvTable = PtPcFinishings::IsMobileDriver(roProvider)
                                                    ? PrintSchemaOptionMappingTable()
                                                    : GetBindAllCapabilitiesAndPrintSchemaMappings();
  // The false argument turns landscape renaming off, since that applies to staple rows.
  PtPcFinishings::WriteFeatureFromFinishings(
      roProvider, roPrintTicket, roXDevmode, kpszBindFeature, PtPcFinishings::Kind::BindFold, kvTable, false,
      u"PtPcJobBindAllDocuments::ConvertDevmodeToPrintTicket(): Warning: BindFold is selected in the DataModel, but "
      u"this model does not support BindFold. BindFold will be removed from the MS PrintTicket.");
  return S_OK;
}
