/*
 * Builds the table of staple options from the device's list and uses it in both directions,
 * leaving the reading, editing and writing of the finishings to the helpers in PtPcFinishings. A
 * ticket's option is resolved to a model value, exchanged for its landscape counterpart where that
 * applies, and then put into the provider's finishings. The way back hands the table and a
 * rotation flag to one helper. Exceptions are not caught here and reach the caller.
 */
#include "PtPcStaple.h"

#include "MSDeviceCapabilities.h"
#include "OrdanPtProvider.h"
#include "PtPcFinishings.h"

namespace DM = DataModelIds;

namespace {

constexpr LPCWSTR kpszStapleFeature = u"JobStapleAllDocuments";
constexpr UINT kuStapleDisplayName = 367;
constexpr UINT kuNoneDisplayName = 2240;

const PtPcSchema::ValueNamePair kaStapleNames[] = {
    {DM::VAL_FIN_1_STAPLE_TL, u"StapleTopLeft"},     {DM::VAL_FIN_1_STAPLE_BL, u"StapleBottomLeft"},
    {DM::VAL_FIN_1_STAPLE_TR, u"StapleTopRight"},    {DM::VAL_FIN_1_STAPLE_BR, u"StapleBottomRight"},
    {DM::VAL_FIN_2_STAPLE_L, u"StapleDualLeft"},    {DM::VAL_FIN_2_STAPLE_T, u"StapleDualTop"},
    {DM::VAL_FIN_2_STAPLE_R, u"StapleDualRight"},   {DM::VAL_FIN_2_STAPLE_B, u"StapleDualBottom"},
};

}  // namespace

PtPcStaple::PtPcStaple(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcStaple::~PtPcStaple() = default;

const PrintSchemaOptionMappingTable& PtPcStaple::GetStapleCapabilitiesAndPrintSchemaMappings() {
  // The pointer is set only after the table is complete, so an exception during the build leaves
  // it null and the next call tries again.
  if (m_apoMappings == nullptr) {
    OrdanPtProvider& roProvider = *GetProvider();
    std::vector<_tag_OptionValueName> vEntries;
    // A failed request leaves the list empty.
    roProvider.GetMSDeviceCapabilities()->GetStaplingOptionsCachedDeviceCapabilitiesVector(
        roProvider.GetPrinterHandle(), vEntries);
    m_apoMappings = std::make_unique<PrintSchemaOptionMappingTable>(PtPcSchema::BuildFinishingOptionTable(
        vEntries, kaStapleNames, std::size(kaStapleNames), PtPcSchema::LoadProductString(roProvider, kuNoneDisplayName),
        u"Stapling option with ValueEnum of 0 is not expected. 0 is not a valid ValueEnum."));
  }
  return *m_apoMappings;
}

HRESULT PtPcStaple::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities, PrintTicketXmlDocument&,
                                            DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  const PrintSchemaOptionMappingTable kvTable = GetStapleCapabilitiesAndPrintSchemaMappings();
  return PtPcFinishings::PublishFeature(roProvider, roCapabilities, kpszStapleFeature,
                                        PtPcSchema::LoadProductString(roProvider, kuStapleDisplayName), kvTable);
}

HRESULT PtPcStaple::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  if (PtPcFinishings::IsMobileDriver(roProvider)) return S_OK;
  const PrintSchemaOptionMappingTable kvTable = GetStapleCapabilitiesAndPrintSchemaMappings();
  CXString csOption;
  bool fValueTaken = false;
  LONG lValue = 0;
  const HRESULT hrOption = PtPcFinishings::ReadTicketEdit(
      roPrintTicket, kpszStapleFeature, kvTable, u"Staple", u"Stapling", csOption, fValueTaken, lValue);
  // A ticket without the staple feature is no error and leaves the finishings untouched; another
  // result than S_OK goes back to the caller unchanged.
  if (hrOption != S_OK) return hrOption == static_cast<HRESULT>(0x80070490) ? S_OK : hrOption;
  HRESULT hr = S_OK;
  // Rotation concerns only an option that was taken; otherwise the orientation is not looked up
  // and hr stays S_OK.
  if (fValueTaken && PtPcFinishings::HasRotationCapability(roProvider, kvTable)) {
    CXString csOrientation;
    hr = PtPcFinishings::ReadTicketOrientation(roPrintTicket, u"PtPcStaple::ConvertPrintTicketToDevmode",
                                               csOrientation);
    const LONG klLandscape = PtPcFinishings::LandscapeStapleValue(csOption);
    // All three have to hold. A 0 from LandscapeStapleValue means there is nothing to exchange,
    // and the value found in the table is kept.
    if (hr == S_OK && PtPcFinishings::IsLandscapeOption(csOrientation) && klLandscape != 0) lValue = klLandscape;
  }
  // Runs even when the orientation look-up failed: the unrotated value is stored and the failure
  // is still returned.
  PtPcFinishings::EditProviderFinishings(roProvider, PtPcFinishings::Kind::Stapling, fValueTaken, lValue);
  return hr;
}

HRESULT PtPcStaple::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) {
  OrdanPtProvider& roProvider = *GetProvider();
  const bool kfMobile = PtPcFinishings::IsMobileDriver(roProvider);
  // For the mobile driver the staple list is not requested, yet the helper below still runs, with
  // an empty table. The order of tests in kfRotation keeps HasRotationCapability from being asked
  // about an empty table.
  const PrintSchemaOptionMappingTable kvTable =
      kfMobile ? PrintSchemaOptionMappingTable() : GetStapleCapabilitiesAndPrintSchemaMappings();
  const bool kfRotation = !kfMobile && !kvTable.empty() && PtPcFinishings::HasRotationCapability(roProvider, kvTable);
  PtPcFinishings::WriteFeatureFromFinishings(
      roProvider, roPrintTicket, roXDevmode, kpszStapleFeature, PtPcFinishings::Kind::Stapling, kvTable, kfRotation,
      u"PtPcStaple::ConvertDevmodeToPrintTicket(): Warning: Stapling is selected in the DataModel, but this model does "
      u"not support stapling. Stapling will be removed from the MS PrintTicket.");
  return S_OK;
}
