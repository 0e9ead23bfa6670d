/*
 * Keeps the white-output settings of the data model and their interface counterparts in step, in
 * both directions. A capability change adds the interface features beside the model's layer list;
 * later changes of current settings are routed by leaf, model leaves to showModelInUI and
 * interface leaves to writeUIToModel. The two sides differ in shape: the model holds a list of
 * layers, each with a scope and a level, while the interface holds one scope and one level, so a
 * scope that leaves one kind of object out becomes two layers. Both directions share the tables
 * below. They also rely on the null checks made in ProcessNotification.
 */
#include "UIWhiteCoatHandler.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DefaultSettings.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Takes a plain int so that ids from int loops and initializer lists can be passed without a cast
// at each call.
SettingIdentifier WcIn(const SettingIdentifier& kroContext, int i) {
  return SettingIdentifier(kroContext, static_cast<DM::tagFeatureEnum>(i));
}
// An unsupported feature reads as VAL_UNSPECIFIED, so callers can compare the result directly but
// cannot tell "not supported" from "supported and not set".
int WcValue(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
// The length is checked before the item is addressed: a set of four colorants gives
// VAL_UNSPECIFIED, which matches no colorant name the callers test for.
int WcFifthColorant(DataModelFeatureServices& ro, const SettingIdentifier& kroSet) {
  const SettingIdentifier koList = WcIn(kroSet, DM::FEAT_COLORANT_COL);
  if (!ro.IsFeatureSupported(koList, true) || ro.GetListOfValues(koList).GetNumItems() < 5)
    return DM::VAL_UNSPECIFIED;
  // Items count from zero, so index 4 is the fifth one and needs the minimum of 5 checked above.
  return WcValue(ro, WcIn(SettingIdentifier(kroSet, DM::FEAT_COLORANT_COL, 4u), DM::FEAT_COLORANT_NAME));
}
// A white scope or level inside a layer belongs to the context that holds
// the list of layers.
SettingIdentifier WcUiContext(const SettingIdentifier& kroId) {
  // For context / FEAT_OUTPUT_WHITE_COL / FEAT_OUTPUT_WHITE_SCOPE the first copy drops the scope
  // and the second drops the list, leaving the context. FEAT_PRINT_MULTIPASS sits directly in the
  // context, so only the first step applies to it.
  SettingIdentifier o = kroId.GetContextCopy();
  if (static_cast<int>(o.GetLeafFeatureEnum()) == DM::FEAT_OUTPUT_WHITE_COL) o = o.GetContextCopy();
  return o;
}
// Model level and interface level.
constexpr UIValueRow kaWcLevels[] = {{DM::VAL_OUTPUT_WHITE_LEVEL_MAXIMUM_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM},
                                     {DM::VAL_OUTPUT_WHITE_LEVEL_HIGH_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_HIGH},
                                     {DM::VAL_OUTPUT_WHITE_LEVEL_MEDIUM_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MEDIUM},
                                     {DM::VAL_OUTPUT_WHITE_LEVEL_MINIMUM_WHITE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MINIMUM}};
// One layer's model scope and the interface scope.
constexpr UIValueRow kaWcScopes[] = {{DM::VAL_OUTPUT_WHITE_SCOPE_FULL_PAGE_FLOOD, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_CLEAR},
                                     {DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_IMAGES},
                                     {DM::VAL_OUTPUT_WHITE_SCOPE_TEXT, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_TEXT},
                                     {DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_GRAPHICS},
                                     {DM::VAL_OUTPUT_WHITE_SCOPE_ALL_OBJECTS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ALL_OBJECTS}};
// The interface scopes that leave one kind out: two layers.
constexpr UILayerPairRow kaWcLayerPairs[] = {
    {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES, {DM::VAL_OUTPUT_WHITE_SCOPE_TEXT, DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS}},
    {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT, {DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS, DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES}},
    {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, {DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES, DM::VAL_OUTPUT_WHITE_SCOPE_TEXT}}};

// Both sides of each pair are listed, because a change can start on either. The model's scope
// alone has the SYNC_HIGH priority. A leaf added here also needs a case in ProcessNotification,
// whose switch ignores unknown leaves.
constexpr UIObservedFeature kaWcObserved[] = {{DM::FEAT_OUTPUT_WHITE_LEVEL, DM::OBSERVER_PRIORITY_FEATURE_SYNC}, {DM::FEAT_UI_OUTPUT_WHITE_LEVEL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_OUTPUT_WHITE_SCOPE, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH}, {DM::FEAT_UI_OUTPUT_WHITE_SCOPE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_PRINT_MULTIPASS, DM::OBSERVER_PRIORITY_FEATURE_SYNC}, {DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_OUTPUT_WHITE, DM::OBSERVER_PRIORITY_FEATURE_SYNC}};

}  // namespace

// The table has static storage duration, so it outlives every handler built on it.
UIWhiteCoatHandler::UIWhiteCoatHandler() : UIObservedTableHandler(kaWcObserved) {}

UIWhiteCoatHandler::~UIWhiteCoatHandler() = default;

// The layer list is registered here because its support change is what makes ProcessNotification
// add the interface features.
void UIWhiteCoatHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (DM::tagFeatureEnum e : {DM::FEAT_OUTPUT_WHITE_LEVEL, DM::FEAT_OUTPUT_WHITE_COL}) registerForSupportChanges(ro, e);
}

// Handles each feature change of a bundle on its own; a notification of another kind is dropped,
// and an item that is not a feature change is skipped. The helpers get the identifier by value, so
// they work on their own copy while settings are being written.
void UIWhiteCoatHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  // May be null, and that is tested only on the path for current settings; the capability path
  // does not use it. showModelInUI and writeUIToModel repeat this cast without a test, so they
  // must be called only after the check below.
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (kiLeaf == DM::FEAT_OUTPUT_WHITE_COL && keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      // The assertion reports a missing integrator, and the test after it still keeps the pointer
      // from being used where assertions do not stop the program. Support is queried anew because
      // the change id only says that support changed; when the list is not supported, nothing is
      // added and nothing is removed here.
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces != nullptr &&
          m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
        addWhiteUIFeatures(kroId);
      continue;
    }
    // Current settings are read only once both interfaces are stored.
    if (keInstance != DM::SETTINGS_CURRENT || po == nullptr || m_pSourceDataIntegratorInterfaces == nullptr ||
        !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
      continue;
    // The leaf alone decides the direction. A model leaf never leads to a model write here, and an
    // interface leaf never leads to showModelInUI.
    switch (kiLeaf) {
      case DM::FEAT_OUTPUT_WHITE_LEVEL: case DM::FEAT_OUTPUT_WHITE_SCOPE: case DM::FEAT_PRINT_MULTIPASS: showModelInUI(kroId); break;
      // Off and the use of embedded commands are values of the white switch in the model but
      // entries of the scope list in the interface, so they are translated here.
      // VAL_OUTPUT_WHITE_ON writes nothing: which scope to show then follows from the layers,
      // through showModelInUI. The switch sits beside the layer list, not in it, so one context
      // step is enough.
      case DM::FEAT_OUTPUT_WHITE: {
        const int ki = WcValue(*po, kroId);
        const SettingIdentifier koScope = WcIn(kroId.GetContextCopy(), DM::FEAT_UI_OUTPUT_WHITE_SCOPE);
        if (ki == DM::VAL_OUTPUT_WHITE_OFF) SetOption(*po, koScope, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR);
        else if (ki == DM::VAL_OUTPUT_WHITE_USE_PDL_WHITE_COMMANDS) SetOption(*po, koScope, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_USE_EMBEDDED_CLEAR);
        break;
      }
      case DM::FEAT_UI_OUTPUT_WHITE_LEVEL: case DM::FEAT_UI_OUTPUT_WHITE_SCOPE: case DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS: writeUIToModel(kroId); break;
      default: break;
    }
  }
}

// Expects the identifier of the layer list; the features go into the context that holds it, so a
// list inside a page exception gets its own set there.
void UIWhiteCoatHandler::addWhiteUIFeatures(SettingIdentifier oId) {
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koContext = oId.GetContextCopy();
  // The list is shared by all fnAppend calls and never cleared, so each call passes the earlier
  // members again along with the new ones. With multi-pass supported, the second call passes the
  // level and the multi-pass feature.
  FeatureIdList oMembers;
  auto fnAppend = [&](std::initializer_list<int> il) {
    for (int i : il) oMembers.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
    roCaps.AddListOfFeaturesSupportedCapability(koContext, oMembers, true);
  };
  fnAppend({DM::FEAT_UI_OUTPUT_WHITE_LEVEL});
  roCaps.AddOptionsCapability(WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_LEVEL), ValuesOf({DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_HIGH, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MEDIUM, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MINIMUM}), true);
  // The interface choice is offered only where the model has a multi-pass setting to receive it.
  if (roCaps.IsSupported(WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), true, true)) {
    fnAppend({DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS});
    roCaps.AddOptionsCapability(WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS), ValuesOf({DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_AUTO, DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_MANUAL}), true);
  }
  // Asked without koContext, so the answer does not depend on which context the white list is in.
  if (roCaps.IsSupported(SettingIdentifier(DM::FEAT_COLORANT_COL, DM::FEAT_COLORANT_PRINT_PASS_RANGE), true,
                         true)) {
    fnAppend({DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE, DM::FEAT_UI_WHITE_LOWER_RANGE, DM::FEAT_UI_WHITE_UPPER_RANGE, DM::FEAT_PRIV_UI_COLORANT_TEXT_DATA});
    ListOfFeaturesRef oSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
    // The four range features get the bounds 1 and 3 and a default of 1, the lower bound.
    // FEAT_PRIV_UI_COLORANT_TEXT_DATA was added with them but is left out of this loop, as it gets
    // neither range nor default here.
    for (int i : {DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE, DM::FEAT_UI_WHITE_LOWER_RANGE, DM::FEAT_UI_WHITE_UPPER_RANGE}) {
      roCaps.AddIntegerRangeCapability(WcIn(koContext, i), 1, 3);
      oSupplemental.GetIntegerFeatureFromContext(WcIn(koContext, i)).SetValue(1);
    }
  }
  fnAppend({DM::FEAT_UI_OUTPUT_WHITE_SCOPE});
  // The ten options come from three sources: five map to one layer through kaWcScopes, three to
  // two layers through kaWcLayerPairs, and the last two to values of FEAT_OUTPUT_WHITE. An option
  // added here needs a mapping in both directions.
  roCaps.AddOptionsCapability(WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_SCOPE),
                              ValuesOf({DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_CLEAR, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_IMAGES, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_TEXT, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_USE_EMBEDDED_CLEAR, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ALL_OBJECTS}), true);
}

// Runs at most one of the three blocks, chosen by the leaf that changed. An unspecified model
// value, or one with no counterpart, leaves the interface's option as it is.
void UIWhiteCoatHandler::showModelInUI(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = WcUiContext(oId);
  const bool kfSpecified = IsSpecified(*po, oId);
  // The fifth colorant is looked up in the general set and in the page-exception set, and white in
  // either is enough for the multi-pass block, whichever context the change came from.
  const int kiN1 = WcFifthColorant(*po, SettingIdentifier(DM::FEAT_COLORANT_SET_COL));
  const int kiN2 =
      WcFifthColorant(*po, SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_COLORANT_SET_COL));
  if (kiLeaf == DM::FEAT_PRINT_MULTIPASS && kfSpecified && po->IsFeatureSupported(WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), true) && (kiN1 == DM::VAL_COLORANT_NAME_WHITE || kiN2 == DM::VAL_COLORANT_NAME_WHITE)) {
    const int ki = WcValue(*po, oId);
    if (ki == DM::VAL_PRINT_MULTIPASS_AUTO) SetOption(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS), DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_AUTO);
    else if (ki == DM::VAL_PRINT_MULTIPASS_MANUAL) SetOption(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS), DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_MANUAL);
    // Outside the two branches above, so it is set for any specified multi-pass value that reaches
    // this block.
    po->GetBooleanFeature(WcIn(koContext, DM::FEAT_PRIV_UI_OK_BUTTON)).SetValue(true);
  }
  if (kiLeaf == DM::FEAT_OUTPUT_WHITE_SCOPE && kfSpecified) {
    const SettingIdentifier koList = WcIn(koContext, DM::FEAT_OUTPUT_WHITE_COL);
    // The number of layers selects the reading: one layer maps directly, two or more are read as a
    // pair, and an empty list leaves iScope at 0.
    const unsigned int kuiLayers = po->GetListOfValues(koList).GetNumItems();
    int iScope = 0;
    if (kuiLayers == 1) {
      iScope = UiValueOf(kaWcScopes, WcValue(*po, oId), 0);
    } else if (kuiLayers >= 2) {
      // Reads layers 0 and 1 rather than the one named by oId, so a change in either gives the
      // same result. Layers beyond the second are not considered.
      const int kiA = WcValue(*po, WcIn(SettingIdentifier(koContext, DM::FEAT_OUTPUT_WHITE_COL, 0u),
                                        DM::FEAT_OUTPUT_WHITE_SCOPE));
      const int kiB = WcValue(*po, WcIn(SettingIdentifier(koContext, DM::FEAT_OUTPUT_WHITE_COL, 1u),
                                        DM::FEAT_OUTPUT_WHITE_SCOPE));
      // The order of the layers does not matter. With GRAPHICS and TEXT the first test fails on
      // GRAPHICS, the second accepts both, and the interface shows NO_IMAGES, the kind that is
      // missing.
      const auto fnBothIn = [&](int i1, int i2) { return (kiA == i1 || kiA == i2) && (kiB == i1 || kiB == i2); };
      if (fnBothIn(DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES, DM::VAL_OUTPUT_WHITE_SCOPE_TEXT)) iScope = DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS;
      else if (fnBothIn(DM::VAL_OUTPUT_WHITE_SCOPE_TEXT, DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS)) iScope = DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES;
      else if (fnBothIn(DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES, DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS)) iScope = DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT;
    }
    // Zero stands for "no match", so a combination the interface cannot express does not overwrite
    // its scope.
    if (iScope != 0) SetOption(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_SCOPE), iScope);
  }
  if (kiLeaf == DM::FEAT_OUTPUT_WHITE_LEVEL && kfSpecified) {
    const int kiUi = UiValueOf(kaWcLevels, WcValue(*po, oId), 0);
    if (kiUi != 0) SetOption(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_LEVEL), kiUi);
  }
}

// Rebuilds the model from the interface. The layer list is not edited in place but emptied and
// filled again from scope and level together, even when only one of them changed.
void UIWhiteCoatHandler::writeUIToModel(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // A named local, so it lasts until the function returns and spans every write, including the
  // path with the early return.
  const ObserversOff koOff(*this);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = oId.GetContextCopy();
  const int kiScope = WcValue(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_SCOPE));
  const int kiLevel = WcValue(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_LEVEL));
  // Falls back to VAL_UNSPECIFIED when the interface has no level, so that new layers can still be
  // created without one.
  const int kiWhite = ModelValueOf(kaWcLevels, kiLevel, DM::VAL_UNSPECIFIED);
  // Here white is judged by the colorant name chosen in the interface, general or for the page
  // exception being edited, and not by the fifth colorant of the model as in showModelInUI.
  if (kiLeaf == DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS &&
      po->IsFeatureSupported(WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), true) &&
      (WcValue(*po, SettingIdentifier(DM::FEAT_UI_COLORANT_NAME)) ==
           DM::VAL_UI_COLORANT_NAME_WHITE ||
       WcValue(*po,
               SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_UI_COLORANT_NAME)) ==
           DM::VAL_UI_COLORANT_NAME_WHITE)) {
    const int ki = WcValue(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_PRINT_MULTI_PASS));
    // An unspecified choice is passed on as well and clears the model's value, unlike in
    // showModelInUI, where unspecified values are ignored.
    if (ki == DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_AUTO) SetOption(*po, WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), DM::VAL_PRINT_MULTIPASS_AUTO);
    else if (ki == DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_MANUAL) SetOption(*po, WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), DM::VAL_PRINT_MULTIPASS_MANUAL);
    else if (ki == DM::VAL_UNSPECIFIED)
      SetOption(*po, WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), DM::VAL_UNSPECIFIED);
  }
  // A multi-pass change ends here; going on would empty and rebuild the layers for a setting that
  // is not part of them.
  if (kiLeaf != DM::FEAT_UI_OUTPUT_WHITE_SCOPE && kiLeaf != DM::FEAT_UI_OUTPUT_WHITE_LEVEL) return;
  const SettingIdentifier koList = WcIn(koContext, DM::FEAT_OUTPUT_WHITE_COL), koOutput = WcIn(koContext, DM::FEAT_OUTPUT_WHITE);
  const SettingIdentifier koScope = WcIn(koList, DM::FEAT_OUTPUT_WHITE_SCOPE), koLevel = WcIn(koList, DM::FEAT_OUTPUT_WHITE_LEVEL);
  // Must come before the new writes. Going from NO_TEXT to ONLY_TEXT would otherwise leave the
  // second of the two old layers behind.
  po->GetListOfValues(koList).DeleteAllItems();
  // Provisional: an unspecified scope, suppress and embedded each replace this value further down,
  // so those writes have to stay after it.
  SetOption(*po, koOutput, DM::VAL_OUTPUT_WHITE_ON);
  ListOfValuesRef oList = po->GetListOfValues(koList);
  const UILayerPairRow* kpPair = LayerPairOf(kaWcLayerPairs, kiScope);
  if (kiScope == DM::VAL_UNSPECIFIED) {
    SetOption(*po, koScope, DM::VAL_UNSPECIFIED);
    SetOption(*po, koOutput, DM::VAL_UNSPECIFIED);
  } else if (kpPair != nullptr) {
    // NO_IMAGES creates a TEXT layer and then a GRAPHICS layer, both with the same level, since
    // the interface has only one to give. showModelInUI turns this pair back into NO_IMAGES.
    for (DM::tagValueEnum eLayer : kpPair->aeLayers) {
      ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
      oItem.GetOptionFeature(FeatureId(DM::FEAT_OUTPUT_WHITE_SCOPE))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(eLayer)), true, false);
      oItem.GetOptionFeature(FeatureId(DM::FEAT_OUTPUT_WHITE_LEVEL))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(kiWhite)), true, false);
    }
  } else if (const int kiModel = ModelValueOf(kaWcScopes, kiScope, 0); kiModel != 0) {
    // A scope that is neither in this table nor in the pair table, such as suppress, gives 0 and
    // writes no scope here.
    SetOption(*po, koScope, kiModel);
  }
  if (IsSpecified(*po, WcIn(koContext, DM::FEAT_UI_OUTPUT_WHITE_LEVEL))) SetOption(*po, koLevel, kiWhite);
  // The reverse of the FEAT_OUTPUT_WHITE case in ProcessNotification. It comes last because the
  // level may just have been written and the switch set to on; both must give way, as these two
  // choices are stored in the switch alone, with no layers.
  if (kiScope == DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR || kiScope == DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_USE_EMBEDDED_CLEAR) {
    SetOption(*po, koScope, DM::VAL_UNSPECIFIED);
    SetOption(*po, koLevel, DM::VAL_UNSPECIFIED);
    SetOption(*po, koOutput, kiScope == DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR ? DM::VAL_OUTPUT_WHITE_OFF : DM::VAL_OUTPUT_WHITE_USE_PDL_WHITE_COMMANDS);
    // No scope and level means no layer: the unspecified writes above would
    // otherwise leave an empty layer in the emptied list.
    ListOfValuesRef oLeft = po->GetListOfValues(koList);
    if (oLeft.GetNumItems() > 0) oLeft.DeleteAllItems();
  }
}
