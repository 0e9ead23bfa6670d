// Declares to the capabilities what the named-paper lists and the edit area
// may hold, as soon as the device handles media: these declarations are
// what a named paper is. Nothing is withdrawn when media support goes; it is
// declared again when it comes back.
#include <memory>
#include <vector>

#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "FeatureIdList.h"
#include "IntegerFeatureRef.h"
#include "NamedPaperItem.h"
#include "NamedPaperMediaValues.h"
#include "NamedPaperServices.h"
#include "RangeCapability.h"
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

// Acts only when media support changes. Going from unsupported to supported runs all the
// declarations; a further call in the same state returns at once; losing support only records the
// new state, so that a later return counts as a change again. The optional members follow what the
// device's own media collection holds at that moment.
void NamedPaperServices::UpdateNamedPaperCapabilities() {
  namespace DM = DataModelIds;
  namespace NPM = NamedPaperMediaValues;
  CapabilitiesManager& roCaps = m_oFeatureRefComponents.GetCapabilitiesRef();
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();

  const bool fMediaSupported = roCaps.IsSupported(SettingIdentifier(DM::FEAT_MEDIA), true, true);
  if (fMediaSupported == m_fMediaSupported) return;
  // Stored before the declarations are made, so a call arriving while they run finds the state
  // already up to date and returns instead of declaring everything a second time.
  m_fMediaSupported = fMediaSupported;
  if (!fMediaSupported) return;

  // What the device's own top-level media collection holds.
  const auto InMediaCol = [&roCaps](DM::tagFeatureEnum eFeature) {
    // Every optional paper member is decided by this test on the device's collection, not on the
    // lists being built. The answers are taken once per run: a member that the device gains while
    // media stays supported is not added until media support goes and comes back.
    return roCaps.IsSupported(SettingIdentifier(DM::FEAT_MEDIA_COL, eFeature), true, true);
  };
  const SettingIdentifier koRoot;
  const SettingIdentifier koPrinter(DM::FEAT_MEDIA_COL_DATABASE);
  const SettingIdentifier koUser = NamedPaperItem::GetListFeatureIdWithContext(true);
  const SettingIdentifier koEdit(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
  // The printer's list, the user's list and the edit area share most of their structure, so the
  // loops below go over all three. Where they differ, the code names koPrinter, koUser or koEdit
  // directly.
  const SettingIdentifier kaoLists[] = {koPrinter, koUser, koEdit};
  const auto Supported = [&roCaps](const SettingIdentifier& kroParent, const FeatureIdList& kroFeatures) {
    roCaps.AddListOfFeaturesSupportedCapability(kroParent, kroFeatures, true);
  };
  const auto UserDefinable = [&roCaps](const SettingIdentifier& kroParent, const FeatureIdList& kroFeatures) {
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(kroParent, kroFeatures, true);
  };

  Supported(koRoot,
            FeatureIdList({DM::FEAT_MEDIA_COL_DATABASE, DM::FEAT_USER_PAPER_COL,
                           DM::FEAT_ACTIVE_NAMED_PAPER_LIST, DM::FEAT_NEW_EDIT_NAMED_PAPER_COL}));
  // Custom length, width and units belong to the edit area alone. Its members are declared over
  // several calls, here and further down, so the code counts on these lists adding up.
  Supported(koEdit,
            FeatureIdList({DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH,
                           DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS}));
  // The user's collection holds the same database feature that the root holds for the printer's
  // list; the parent in the path is what keeps the two lists apart.
  Supported(SettingIdentifier(DM::FEAT_USER_PAPER_COL), FeatureIdList(DM::FEAT_MEDIA_COL_DATABASE));
  for (const SettingIdentifier& kro : kaoLists)
    Supported(kro, FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL}));
  if (InMediaCol(DM::FEAT_MEDIA_INFO))
    roCaps.AddSupportedFeatureCapability(koEdit, FeatureId(DM::FEAT_MEDIA_INFO_PRIV), true);

  // These seven members are declared for any device that handles media. The tests that follow only
  // add to them, and the finished list then goes to all three lists alike.
  FeatureIdList oPaperMembers({DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE,
                               DM::FEAT_MEDIA_SIZE_UNITS, DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_TYPE,
                               DM::FEAT_MEDIA_ORDER_COUNT});
  for (DM::tagFeatureEnum e :
       {DM::FEAT_MEDIA_PRE_PRINTED, DM::FEAT_MEDIA_RECYCLED, DM::FEAT_MEDIA_DESCRIPTION,
        DM::FEAT_MEDIA_HOLE_COUNT, DM::FEAT_MEDIA_SIDES_COATED})
    if (InMediaCol(e)) oPaperMembers.AddFeature(e);
  // One test brings in three members: the front and back coatings follow from the combined coating
  // and are not looked up on the device. The weight below works the same way, with the metric
  // weight bringing in the weight option.
  if (InMediaCol(DM::FEAT_MEDIA_COATING)) {
    oPaperMembers.AddFeature(DM::FEAT_MEDIA_COATING);
    oPaperMembers.AddFeature(DM::FEAT_MEDIA_FRONT_COATING);
    oPaperMembers.AddFeature(DM::FEAT_MEDIA_BACK_COATING);
  }
  for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_TOOTH, DM::FEAT_MEDIA_GRAIN, DM::FEAT_MEDIA_INFO})
    if (InMediaCol(e)) oPaperMembers.AddFeature(e);
  if (InMediaCol(DM::FEAT_MEDIA_WEIGHT_METRIC)) {
    oPaperMembers.AddFeature(DM::FEAT_MEDIA_WEIGHT_METRIC);
    oPaperMembers.AddFeature(DM::FEAT_MEDIA_WEIGHT_OPTION);
  }
  for (const SettingIdentifier& kro : kaoLists)
    Supported(SettingIdentifier(kro, DM::FEAT_MEDIA_COL), oPaperMembers);
  for (const SettingIdentifier& kro : kaoLists)
    Supported(SettingIdentifier(kro, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
              FeatureIdList({DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}));
  Supported(koEdit, FeatureIdList({DM::FEAT_MEDIA, DM::FEAT_USE_MEDIA_BY_NAME}));

  for (const SettingIdentifier& kro : kaoLists)
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL),
                                         FeatureId(DM::FEAT_MEDIA_COL), true);
  // The effective collection describes a paper with fewer members: four fixed ones, plus
  // pre-printed and recycled when the device has them. Key, colour, order count, coating and
  // weight stay in the plain media collection.
  FeatureIdList oEffectiveMembers({DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION,
                                   DM::FEAT_MEDIA_SIZE_UNITS});
  for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_PRE_PRINTED, DM::FEAT_MEDIA_RECYCLED})
    if (InMediaCol(e)) oEffectiveMembers.AddFeature(e);
  for (const SettingIdentifier& kro : kaoLists)
    Supported(SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL), oEffectiveMembers);
  for (const SettingIdentifier& kro : kaoLists)
    Supported(SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
              FeatureIdList({DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}));

  // Names and types the printer or the user invent.
  const bool fUserDefinedMediaTypes =
      roCaps.AreUserDefinedValuesSupported(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), true);
  for (const SettingIdentifier& kro : {koPrinter, koUser})
    UserDefinable(SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                  FeatureIdList({DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION}));
  // The printer's and user's lists accept invented media types in any case. The edit area does so
  // here only if the device's own media type takes user-defined values; otherwise just the size
  // name may be invented.
  UserDefinable(SettingIdentifier(koEdit, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                fUserDefinedMediaTypes ? FeatureIdList({DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION})
                                       : FeatureIdList(DM::FEAT_MEDIA_SIZE_OPTION));
  FeatureIdList oInventedNames({DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION});
  if (InMediaCol(DM::FEAT_MEDIA_DESCRIPTION)) oInventedNames.AddFeature(DM::FEAT_MEDIA_DESCRIPTION);
  oInventedNames.AddFeature(DM::FEAT_MEDIA_KEY);
  // The copy must be taken at this point, after the key and before the colour. The two lists then
  // differ only in FEAT_MEDIA_COLOR: without user-defined media types on the device, the edit
  // area's media collection still takes invented types, sizes and keys, but no invented colours.
  FeatureIdList oEditNames(oInventedNames);
  oInventedNames.AddFeature(DM::FEAT_MEDIA_COLOR);
  for (const SettingIdentifier& kro : {koPrinter, koUser})
    UserDefinable(SettingIdentifier(kro, DM::FEAT_MEDIA_COL), oInventedNames);
  UserDefinable(SettingIdentifier(koEdit, DM::FEAT_MEDIA_COL),
                fUserDefinedMediaTypes ? oInventedNames : oEditNames);
  for (const SettingIdentifier& kro : {koPrinter, koUser}) UserDefinable(kro, FeatureIdList(DM::FEAT_MEDIA));
  UserDefinable(koEdit, FeatureIdList({DM::FEAT_MEDIA, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}));

  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST),
                              {ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER)},
                              true);
  roCaps.AddOptionsCapability(SettingIdentifier(koPrinter, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_RECYCLED),
                              {ValueId(DM::VAL_MEDIA_RECYCLED_STANDARD), ValueId(DM::VAL_MEDIA_RECYCLED_NONE)}, true);

  const SettingIdentifier koDeviceOrderCount(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT);
  // The support test guards the lookup, since the range is read through the feature's capability
  // without a further check. The device's ranges are reduced to a single one, which the user's
  // list and the edit area receive; the printer's list gets no range here.
  if (roCaps.IsSupported(koDeviceOrderCount, true, true)) {
    const RangeOfInteger koRange =
        roFeatureServices.GetIntegerFeature(koDeviceOrderCount).GetRangeCapabilities()->GetLargestAndSmallestRangeValues();
    for (const SettingIdentifier& kro : {koUser, koEdit})
      roCaps.AddListOfRangesCapability(SettingIdentifier(kro, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT),
                                       {koRange}, true);
  }

  // The list grows in a fixed order to between 12 and 15 types. Twelve are unconditional; a device
  // without a paper catalog that has both pre-printed and recycled media ends up with 15, while
  // one with a catalog and neither of those stays at 12.
  std::vector<ValueId> vEffectiveTypes;
  for (DM::tagValueEnum e : {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_PRE_CUT_TABS,
                             DM::VAL_MEDIA_TYPE_FULL_CUT_TABS, DM::VAL_MEDIA_TYPE_LABELS, DM::VAL_MEDIA_TYPE_ENVELOPE})
    vEffectiveTypes.emplace_back(e);
  // A device with a paper catalog orders its stock otherwise.
  if (!roFeatureServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true))
    vEffectiveTypes.emplace_back(DM::VAL_MEDIA_TYPE_ORDERED_STOCK);
  for (DM::tagValueEnum e : {DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED,
                             DM::VAL_MEDIA_TYPE_FULL_CUT_TABS_TEXTURED, DM::VAL_MEDIA_TYPE_ORDERED_TEXTURED,
                             DM::VAL_MEDIA_TYPE_SYNTHETIC, DM::VAL_MEDIA_TYPE_TEXTURED})
    vEffectiveTypes.emplace_back(e);
  if (InMediaCol(DM::FEAT_MEDIA_PRE_PRINTED))
    vEffectiveTypes.emplace_back(DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED);
  if (InMediaCol(DM::FEAT_MEDIA_RECYCLED)) vEffectiveTypes.emplace_back(DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED);
  // Only the user's list gets this set of effective types; no such options are declared here for
  // the printer's list or the edit area.
  roCaps.AddOptionsCapability(
      SettingIdentifier(koUser, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
      vEffectiveTypes, true);
}
