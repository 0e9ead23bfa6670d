// Declares to the capabilities what the named-paper lists and the edit area
// may hold, as soon as the device handles media: these declarations are
// what a named paper is. Nothing is withdrawn when media support goes; it is
// declared again when it comes back.
#include <memory>
#include <vector>

#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "FeatureIdList.h"
#include "IntegerFeatureRef.h"
#include "NamedPaperItem.h"
#include "NamedPaperMediaValues.h"
#include "NamedPaperServices.h"
#include "NamedPaperVocabulary.h"
#include "RangeCapability.h"
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

void NamedPaperServices::UpdateNamedPaperCapabilities() {
  namespace DM = DataModelIds;
  namespace NPV = NamedPaperVocabulary;
  namespace NPM = NamedPaperMediaValues;
  CapabilitiesManager& roCaps = m_oFeatureRefComponents.GetCapabilitiesRef();
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();

  const bool fMediaSupported = roCaps.IsSupported(SettingIdentifier(NPV::kMedia), true, true);
  if (fMediaSupported == m_fMediaSupported) return;
  m_fMediaSupported = fMediaSupported;
  if (!fMediaSupported) return;

  // What the device's own top-level media collection holds.
  const auto InMediaCol = [&roCaps](DM::tagFeatureEnum eFeature) {
    return roCaps.IsSupported(SettingIdentifier(NPV::kMediaCol, eFeature), true, true);
  };
  const SettingIdentifier koRoot;
  const SettingIdentifier koPrinter(NPV::kMediaColDatabase);
  const SettingIdentifier koUser = NamedPaperItem::GetListFeatureIdWithContext(true);
  const SettingIdentifier koEdit(NPV::kNewEditNamedPaperCol);
  const SettingIdentifier kaoLists[] = {koPrinter, koUser, koEdit};
  const auto Supported = [&roCaps](const SettingIdentifier& kroParent, const FeatureIdList& kroFeatures) {
    roCaps.AddListOfFeaturesSupportedCapability(kroParent, kroFeatures, true);
  };
  const auto UserDefinable = [&roCaps](const SettingIdentifier& kroParent, const FeatureIdList& kroFeatures) {
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(kroParent, kroFeatures, true);
  };

  Supported(koRoot, FeatureIdList({NPV::kMediaColDatabase, NPV::kUserPaperCol, NPV::kActiveNamedPaperList,
                                   NPV::kNewEditNamedPaperCol}));
  Supported(koEdit, FeatureIdList({NPV::kMediaSizeCustomLength, NPV::kMediaSizeCustomWidth,
                                   NPV::kMediaSizeCustomUnits}));
  Supported(SettingIdentifier(NPV::kUserPaperCol), FeatureIdList(NPV::kMediaColDatabase));
  for (const SettingIdentifier& kro : kaoLists) Supported(kro, FeatureIdList({NPV::kMediaCol, NPV::kEffectiveCol}));
  if (InMediaCol(NPV::kMediaInfo)) roCaps.AddSupportedFeatureCapability(koEdit, FeatureId(NPV::kMediaInfoPriv), true);

  FeatureIdList oPaperMembers({NPV::kMediaKey, NPV::kMediaSizeOption, NPV::kMediaSize, NPV::kMediaSizeUnits,
                               NPV::kMediaColor, NPV::kMediaType, NPV::kMediaOrderCount});
  for (DM::tagFeatureEnum e : {NPV::kMediaPrePrinted, NPV::kMediaRecycled, NPV::kMediaDescription,
                               NPV::kMediaHoleCount, NPV::kMediaSidesCoated})
    if (InMediaCol(e)) oPaperMembers.AddFeature(e);
  if (InMediaCol(NPV::kMediaCoating)) {
    oPaperMembers.AddFeature(NPV::kMediaCoating);
    oPaperMembers.AddFeature(NPV::kMediaFrontCoating);
    oPaperMembers.AddFeature(NPV::kMediaBackCoating);
  }
  for (DM::tagFeatureEnum e : {NPV::kMediaTooth, NPV::kMediaGrain, NPV::kMediaInfo})
    if (InMediaCol(e)) oPaperMembers.AddFeature(e);
  if (InMediaCol(NPV::kMediaWeightMetric)) {
    oPaperMembers.AddFeature(NPV::kMediaWeightMetric);
    oPaperMembers.AddFeature(NPV::kMediaWeightOption);
  }
  for (const SettingIdentifier& kro : kaoLists) Supported(SettingIdentifier(kro, NPV::kMediaCol), oPaperMembers);
  for (const SettingIdentifier& kro : kaoLists)
    Supported(SettingIdentifier(kro, NPV::kMediaCol, NPV::kMediaSize),
              FeatureIdList({NPV::kXDimension, NPV::kYDimension}));
  Supported(koEdit, FeatureIdList({NPV::kMedia, NPV::kUseMediaByName}));

  for (const SettingIdentifier& kro : kaoLists)
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(kro, NPV::kEffectiveCol), FeatureId(NPV::kMediaCol), true);
  FeatureIdList oEffectiveMembers({NPV::kMediaSize, NPV::kMediaType, NPV::kMediaSizeOption, NPV::kMediaSizeUnits});
  for (DM::tagFeatureEnum e : {NPV::kMediaPrePrinted, NPV::kMediaRecycled})
    if (InMediaCol(e)) oEffectiveMembers.AddFeature(e);
  for (const SettingIdentifier& kro : kaoLists)
    Supported(SettingIdentifier(kro, NPV::kEffectiveCol, NPV::kMediaCol), oEffectiveMembers);
  for (const SettingIdentifier& kro : kaoLists)
    Supported(SettingIdentifier(kro, NPV::kEffectiveCol, NPV::kMediaCol, NPV::kMediaSize),
              FeatureIdList({NPV::kXDimension, NPV::kYDimension}));

  // Names and types the printer or the user invent.
  const bool fUserDefinedMediaTypes =
      roCaps.AreUserDefinedValuesSupported(SettingIdentifier(NPV::kMediaCol, NPV::kMediaType), true);
  for (const SettingIdentifier& kro : {koPrinter, koUser})
    UserDefinable(SettingIdentifier(kro, NPV::kEffectiveCol, NPV::kMediaCol),
                  FeatureIdList({NPV::kMediaType, NPV::kMediaSizeOption}));
  UserDefinable(SettingIdentifier(koEdit, NPV::kEffectiveCol, NPV::kMediaCol),
                fUserDefinedMediaTypes ? FeatureIdList({NPV::kMediaType, NPV::kMediaSizeOption})
                                       : FeatureIdList(NPV::kMediaSizeOption));
  FeatureIdList oInventedNames({NPV::kMediaType, NPV::kMediaSizeOption});
  if (InMediaCol(NPV::kMediaDescription)) oInventedNames.AddFeature(NPV::kMediaDescription);
  oInventedNames.AddFeature(NPV::kMediaKey);
  FeatureIdList oEditNames(oInventedNames);
  oInventedNames.AddFeature(NPV::kMediaColor);
  for (const SettingIdentifier& kro : {koPrinter, koUser})
    UserDefinable(SettingIdentifier(kro, NPV::kMediaCol), oInventedNames);
  UserDefinable(SettingIdentifier(koEdit, NPV::kMediaCol), fUserDefinedMediaTypes ? oInventedNames : oEditNames);
  for (const SettingIdentifier& kro : {koPrinter, koUser}) UserDefinable(kro, FeatureIdList(NPV::kMedia));
  UserDefinable(koEdit, FeatureIdList({NPV::kMedia, NPV::kMediaOrMediaKeyName}));

  roCaps.AddOptionsCapability(SettingIdentifier(NPV::kActiveNamedPaperList),
                              {ValueId(NPV::kNamedPaperPrinter), ValueId(NPV::kNamedPaperUser)}, true);
  roCaps.AddOptionsCapability(SettingIdentifier(koPrinter, NPV::kMediaCol, NPV::kMediaRecycled),
                              {ValueId(NPM::kRecycledStandard), ValueId(NPM::kRecycledNone)}, true);

  const SettingIdentifier koDeviceOrderCount(NPV::kMediaCol, NPV::kMediaOrderCount);
  if (roCaps.IsSupported(koDeviceOrderCount, true, true)) {
    const RangeOfInteger koRange =
        roFeatureServices.GetIntegerFeature(koDeviceOrderCount).GetRangeCapabilities()->GetLargestAndSmallestRangeValues();
    for (const SettingIdentifier& kro : {koUser, koEdit})
      roCaps.AddListOfRangesCapability(SettingIdentifier(kro, NPV::kMediaCol, NPV::kMediaOrderCount), {koRange}, true);
  }

  std::vector<ValueId> vEffectiveTypes;
  for (DM::tagValueEnum e : {NPM::kStationery, NPM::kTransparency, NPM::kPreCutTabs, NPM::kFullCutTabs,
                             NPM::kLabels, NPM::kEnvelope})
    vEffectiveTypes.emplace_back(e);
  // A device with a paper catalog orders its stock otherwise.
  if (!roFeatureServices.IsFeatureSupported(SettingIdentifier(NPV::kPaperCatalog), true))
    vEffectiveTypes.emplace_back(NPM::kOrderedStock);
  for (DM::tagValueEnum e : {NPM::kStationeryLetterhead, NPM::kPreCutTabsTextured, NPM::kFullCutTabsTextured,
                             NPM::kOrderedTextured, NPM::kSynthetic, NPM::kTextured})
    vEffectiveTypes.emplace_back(e);
  if (InMediaCol(NPV::kMediaPrePrinted)) vEffectiveTypes.emplace_back(NPM::kStationeryPrePrinted);
  if (InMediaCol(NPV::kMediaRecycled)) vEffectiveTypes.emplace_back(NPM::kStationeryRecycled);
  roCaps.AddOptionsCapability(SettingIdentifier(koUser, NPV::kEffectiveCol, NPV::kMediaCol, NPV::kMediaType),
                              vEffectiveTypes, true);
}
