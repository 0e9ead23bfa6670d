/*
 * Translates between the model's output gloss settings and the interface features for clear dry
 * ink. When the gloss collection becomes supported, the interface features are declared beside it
 * with their options and defaults. From then on ProcessNotification routes value changes by leaf:
 * a model leaf updates the interface features, an interface leaf writes the model. The level and
 * scope tables serve both directions, and an interface scope that leaves one kind of object out
 * becomes two items in the model's gloss list. Values are translated only after the feature
 * services and the integrator interface have both been stored.
 */
#include "UIClearDryInkSubHandler.h"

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

SettingIdentifier CdAt(DM::tagFeatureEnum e) { return SettingIdentifier(e); }
// The int parameter lets callers pass enumerators taken from int lists, as the loop over the pass
// ranges does.
SettingIdentifier CdIn(const SettingIdentifier& kroContext, int i) {
  return SettingIdentifier(kroContext, static_cast<DM::tagFeatureEnum>(i));
}
// Returned as int so that results compare directly with switch labels and table values.
int CdValue(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
// The name of the fifth colorant of a colorant set, unspecified when the
// list is shorter.
int CdFifthColorant(DataModelFeatureServices& ro, const SettingIdentifier& kroSet) {
  // The fifth colorant has index 4, so the list needs at least five items before that index may be
  // read; a list of four gives VAL_UNSPECIFIED.
  const SettingIdentifier koList = CdIn(kroSet, DM::FEAT_COLORANT_COL);
  if (!ro.IsFeatureSupported(koList, true) || ro.GetListOfValues(koList).GetNumItems() < 5)
    return DM::VAL_UNSPECIFIED;
  return CdValue(ro, CdIn(SettingIdentifier(kroSet, DM::FEAT_COLORANT_COL, 4u), DM::FEAT_COLORANT_NAME));
}
// The user-interface context of a setting: a gloss scope or level inside a
// list item belongs to the context that holds the list.
SettingIdentifier CdUiContext(const SettingIdentifier& kroId) {
  // A scope in item 0 of the gloss list has the list as its parent, so a second step up reaches
  // the context that also holds the interface features. A layer count is not inside the list and
  // needs one step.
  SettingIdentifier o = kroId.GetContextCopy();
  if (static_cast<int>(o.GetLeafFeatureEnum()) == DM::FEAT_OUTPUT_GLOSS_COL) o = o.GetContextCopy();
  return o;
}

// Model gloss level and interface level.
constexpr UIValueRow kaCdLevels[] = {{DM::VAL_OUTPUT_GLOSS_LEVEL_NONE, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_NONE},
                                     {DM::VAL_OUTPUT_GLOSS_LEVEL_STANDARD, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_STANDARD},
                                     {DM::VAL_OUTPUT_GLOSS_LEVEL_MAXIMUM_GLOSS, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM},
                                     {DM::VAL_OUTPUT_GLOSS_LEVEL_HIGH_GLOSS, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_HIGH},
                                     {DM::VAL_OUTPUT_GLOSS_LEVEL_MEDIUM_GLOSS, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MEDIUM},
                                     {DM::VAL_OUTPUT_GLOSS_LEVEL_MINIMUM_GLOSS, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MINIMUM}};
// One layer's model gloss scope and the interface scope.
constexpr UIValueRow kaCdScopes[] = {{DM::VAL_OUTPUT_GLOSS_SCOPE_FULL_PAGE_FLOOD, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_CLEAR},
                                     {DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_IMAGES},
                                     {DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_TEXT},
                                     {DM::VAL_OUTPUT_GLOSS_SCOPE_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_GRAPHICS},
                                     {DM::VAL_OUTPUT_GLOSS_SCOPE_ALL_OBJECTS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ALL_OBJECTS}};
// The interface scopes that leave one kind out: two layers.
constexpr UILayerPairRow kaCdLayerPairs[] = {
    {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, {DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES, DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT}},
    {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES, {DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT, DM::VAL_OUTPUT_GLOSS_SCOPE_GRAPHICS}},
    {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT, {DM::VAL_OUTPUT_GLOSS_SCOPE_GRAPHICS, DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES}}};

// Apart from the multi-pass setting, the model features have the high sync priority and the
// interface features the normal one. Each leaf listed here has a case in ProcessNotification; a
// new row needs one too, or its changes end in the default branch.
constexpr UIObservedFeature kaCdObserved[] = {{DM::FEAT_OUTPUT_GLOSS_LEVEL, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH}, {DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_OUTPUT_GLOSS, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},  {DM::FEAT_UI_CDR_OUTPUT_GLOSS, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_OUTPUT_GLOSS_SCOPE, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},  {DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_OUTPUT_LAYERCOUNT, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH}, {DM::FEAT_UI_NUMBER_OF_PASSES, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_PRINT_MULTIPASS, DM::OBSERVER_PRIORITY_FEATURE_SYNC},      {DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS, DM::OBSERVER_PRIORITY_FEATURE_SYNC}};

}  // namespace

// The table has static storage, so it outlives the handler.
UIClearDryInkSubHandler::UIClearDryInkSubHandler() : UIObservedTableHandler(kaCdObserved) {}

UIClearDryInkSubHandler::~UIClearDryInkSubHandler() = default;

// The support change of the gloss collection is what triggers addSupportedClearDryInkFeatures.
void UIClearDryInkSubHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  registerForSupportChanges(ro, DM::FEAT_OUTPUT_GLOSS_COL);
}

// Handles bundles and ignores other notifications. The capabilities branch comes first because it
// has to work before any current settings exist.
void UIClearDryInkSubHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  // Null when no feature services are stored or they are of another type. The loop still runs
  // then, since capability changes do not need them.
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    // The instance and the kind of change are checked as well as the leaf, so that a value change
    // of the collection does not declare the features again.
    if (kiLeaf == DM::FEAT_OUTPUT_GLOSS_COL && keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      // Where the assertion does not stop the program, the entry is skipped and the rest of the
      // bundle is still handled.
      if (m_pSourceDataIntegratorInterfaces == nullptr) continue;
      // The notification reports a change of support in either direction, so the present state is
      // asked for before anything is declared.
      if (m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
        addSupportedClearDryInkFeatures(kroId);
      continue;
    }
    // Current settings are read only once both interfaces are stored.
    if (keInstance != DM::SETTINGS_CURRENT || po == nullptr || m_pSourceDataIntegratorInterfaces == nullptr ||
        !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
      continue;
    // For a scope or level inside a list item this parent is the gloss list itself. That is why
    // the update methods receive the full identifier and work out their own context.
    const SettingIdentifier koContext = kroId.GetContextCopy();
    switch (kiLeaf) {
      // Model features whose change is carried over to the interface.
      case DM::FEAT_OUTPUT_GLOSS_SCOPE: case DM::FEAT_OUTPUT_GLOSS_LEVEL: case DM::FEAT_OUTPUT_LAYERCOUNT: case DM::FEAT_PRINT_MULTIPASS: updateUIFeaturesFromOutputGloss(kroId); break;
      case DM::FEAT_OUTPUT_GLOSS: {
        // Has to run first, because the next statement reads the interface gloss that this call
        // may have written.
        updateUIOutputGlossFromOutputGloss(kroId);
        const int kiGloss = CdValue(*po, CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS));
        // Suppressing clear and using embedded clear are gloss modes in the model, but the
        // interface offers them as scopes too, so the scope is brought into line with the mode.
        if (kiGloss == DM::VAL_UI_CDR_OUTPUT_GLOSS_CLEARCOAT_SUPPRES_CLEAR) SetOption(*po, CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE), DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR);
        else if (kiGloss == DM::VAL_UI_CDR_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS) SetOption(*po, CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE), DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_USE_EMBEDDED_CLEAR);
        break;
      }
      // Interface features whose change is written back to the model.
      case DM::FEAT_UI_CDR_OUTPUT_GLOSS: case DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL: case DM::FEAT_UI_NUMBER_OF_PASSES: case DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS: updateOutputGlossFromUIFeatures(kroId); break;
      case DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE: {
        const int kiScope = CdValue(*po, kroId);
        // The reverse of the mapping above: these two scopes set the model's gloss mode directly
        // and have no row in the scope tables.
        if (kiScope == DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR) SetOption(*po, CdIn(koContext, DM::FEAT_OUTPUT_GLOSS), DM::VAL_OUTPUT_GLOSS_OFF);
        else if (kiScope == DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_USE_EMBEDDED_CLEAR) SetOption(*po, CdIn(koContext, DM::FEAT_OUTPUT_GLOSS), DM::VAL_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS);
        else if (kiScope == DM::VAL_UNSPECIFIED)
          po->GetBooleanFeature(CdAt(DM::FEAT_PRIV_UI_DEFAULT_OUTPUT_GLOSS)).SetValue(false);
        // Comes after the gloss mode is written. For the two mode scopes this call neither
        // switches the gloss on nor rebuilds the layer list, so the mode just set stays.
        updateOutputGlossFromUIFeatures(kroId);
        break;
      }
      default: break;
    }
  }
}

// Declares the interface features in the context that holds the gloss list. Needs the integrator
// interface, which ProcessNotification has tested. A feature is declared before its options, range
// or default are added.
void UIClearDryInkSubHandler::addSupportedClearDryInkFeatures(SettingIdentifier oId) {
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koContext = oId.GetContextCopy();
  FeatureIdList oMembers;
  // The member list keeps growing: each call passes on the features of the earlier calls together
  // with the new ones, so the last call carries the complete set.
  auto fnAppend = [&](std::initializer_list<int> il) {
    for (int i : il) oMembers.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
    roCaps.AddListOfFeaturesSupportedCapability(koContext, oMembers, true);
  };
  fnAppend({DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL});
  roCaps.AddOptionsCapability(CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL), ValuesOf({DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_HIGH, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MEDIUM, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MINIMUM, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_STANDARD, DM::VAL_UI_CDR_OUTPUT_GLOSS_LEVEL_CLEARCOAT_NONE}), true);
  // The interface's multi-pass choice is offered just where the model's multi-pass setting exists
  // in the same context.
  if (roCaps.IsSupported(CdIn(koContext, DM::FEAT_PRINT_MULTIPASS), true, true)) {
    fnAppend({DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS});
    roCaps.AddOptionsCapability(CdIn(koContext, DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS), ValuesOf({DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_AUTO, DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_MANUAL}), true);
  }
  if (roCaps.IsSupported(CdAt(DM::FEAT_OUTPUT_LAYERCOUNT), true, true)) {
    fnAppend({DM::FEAT_UI_NUMBER_OF_PASSES});
    roCaps.AddOptionsCapability(CdIn(koContext, DM::FEAT_UI_NUMBER_OF_PASSES), ValuesOf({DM::VAL_UI_NUMBER_OF_PASSES_1, DM::VAL_UI_NUMBER_OF_PASSES_2}), true);
    // The default is two passes, the higher of the two options offered.
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_UI_NUMBER_OF_PASSES))
        .SetValue(ValueId(DM::VAL_UI_NUMBER_OF_PASSES_2), true, false);
  }
  if (roCaps.IsSupported(SettingIdentifier(DM::FEAT_COLORANT_COL, DM::FEAT_COLORANT_PRINT_PASS_RANGE), true,
                         true)) {
    // These features depend on the colorants' print pass range. The text data feature is declared
    // as a member but gets no range or default here.
    fnAppend({DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE, DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE, DM::FEAT_UI_CLEAR_LOWER_RANGE, DM::FEAT_UI_CLEAR_UPPER_RANGE, DM::FEAT_PRIV_UI_COLORANT_TEXT_DATA});
    ListOfFeaturesRef oSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
    // The four limits accept pass 1 or 2 and start at 1 in the supplemental defaults.
    for (int i : {DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE, DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE, DM::FEAT_UI_CLEAR_LOWER_RANGE, DM::FEAT_UI_CLEAR_UPPER_RANGE}) {
      roCaps.AddIntegerRangeCapability(CdIn(koContext, i), 1, 2);
      oSupplemental.GetIntegerFeatureFromContext(CdIn(koContext, i)).SetValue(1);
    }
  }
  fnAppend({DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE});
  // The ten options fall into three groups: five that map to one layer through kaCdScopes, three
  // that map to two layers through kaCdLayerPairs, and two that stand for a gloss mode.
  roCaps.AddOptionsCapability(CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE),
                              ValuesOf({DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_CLEAR, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_IMAGES, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_TEXT, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_USE_EMBEDDED_CLEAR, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ALL_OBJECTS}), true);
  fnAppend({DM::FEAT_UI_CDR_OUTPUT_GLOSS});
  // Offers two modes. The model's plain "on" value has no counterpart here; it is expressed
  // through the scope and level features.
  roCaps.AddOptionsCapability(CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS), ValuesOf({DM::VAL_UI_CDR_OUTPUT_GLOSS_CLEARCOAT_SUPPRES_CLEAR, DM::VAL_UI_CDR_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS}), true);
}

// Carries the model's gloss mode to the interface. The feature services are used without a test,
// so a caller must have checked them, as ProcessNotification does.
void UIClearDryInkSubHandler::updateUIOutputGlossFromOutputGloss(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const SettingIdentifier koGloss = CdIn(oId.GetContextCopy(), DM::FEAT_UI_CDR_OUTPUT_GLOSS);
  // An unspecified model value is passed on as unspecified before the value itself is looked at.
  if (!IsSpecified(*po, oId)) {
    SetOption(*po, koGloss, DM::VAL_UNSPECIFIED);
    return;
  }
  const int ki = CdValue(*po, oId);
  // Any other value, such as "on", leaves the interface feature as it is.
  if (ki == DM::VAL_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS) SetOption(*po, koGloss, DM::VAL_UI_CDR_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS);
  else if (ki == DM::VAL_OUTPUT_GLOSS_OFF) SetOption(*po, koGloss, DM::VAL_UI_CDR_OUTPUT_GLOSS_CLEARCOAT_SUPPRES_CLEAR);
}

// Model to interface, one leaf per call. Needs feature services of the type tested by
// ProcessNotification. Except for the layer count, an unspecified model value leaves the interface
// unchanged.
void UIClearDryInkSubHandler::updateUIFeaturesFromOutputGloss(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = CdUiContext(oId);
  const bool kfSpecified = IsSpecified(*po, oId);
  // The fifth colorant is looked up in the job's set and in the page exception's; clear ink in
  // either one is enough for the multi-pass branch below.
  const int kiN1 = CdFifthColorant(*po, SettingIdentifier(DM::FEAT_COLORANT_SET_COL));
  const int kiN2 =
      CdFifthColorant(*po, SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_COLORANT_SET_COL));
  // The multi-pass setting is carried over here only if the fifth colorant is clear.
  if (po->IsFeatureSupported(CdIn(koContext, DM::FEAT_PRINT_MULTIPASS), true) && kiLeaf == DM::FEAT_PRINT_MULTIPASS && kfSpecified && (kiN1 == DM::VAL_COLORANT_NAME_CLEAR || kiN2 == DM::VAL_COLORANT_NAME_CLEAR)) {
    const int ki = CdValue(*po, oId);
    if (ki == DM::VAL_PRINT_MULTIPASS_AUTO) SetOption(*po, CdIn(koContext, DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS), DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_AUTO);
    else if (ki == DM::VAL_PRINT_MULTIPASS_MANUAL) SetOption(*po, CdIn(koContext, DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS), DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_MANUAL);
    // Set for any specified multi-pass value, including one that matches neither auto nor manual.
    po->GetBooleanFeature(CdIn(koContext, DM::FEAT_PRIV_UI_OK_BUTTON)).SetValue(true);
  }
  if (kiLeaf == DM::FEAT_OUTPUT_GLOSS_SCOPE && kfSpecified) {
    // The number of items decides how a scope is read: one layer translates directly, two or more
    // need the first two scopes taken together. With an empty list the interface scope stays as it
    // is.
    const ListOfValuesRef koList = po->GetListOfValues(CdIn(koContext, DM::FEAT_OUTPUT_GLOSS_COL));
    const SettingIdentifier koScope = CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE);
    if (koList.GetNumItems() == 1) {
      // The 0 marks a scope without a table row, and nothing is written for it.
      if (const int kiUi = UiValueOf(kaCdScopes, CdValue(*po, oId), 0); kiUi != 0) SetOption(*po, koScope, kiUi);
    } else if (koList.GetNumItems() >= 2) {
      const auto fnScope = [&](unsigned int ui) {
        const int ki = CdValue(*po, CdIn(SettingIdentifier(koContext, DM::FEAT_OUTPUT_GLOSS_COL, ui),
                                         DM::FEAT_OUTPUT_GLOSS_SCOPE));
        // Turns a scope into a table index from 0 to 2. This relies on the enumerators for images,
        // text and graphics being consecutive and in that order; full-page flood and all objects
        // give -1.
        return ki >= DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES && ki <= DM::VAL_OUTPUT_GLOSS_SCOPE_GRAPHICS ? ki - DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES : -1;  // images, text, graphics
      };
      const int kiS0 = fnScope(0), kiS1 = fnScope(1);
      // Rows are the first layer and columns the second. Images with text, indices 0 and 1, gives
      // "no graphics"; text with graphics, 1 and 2, gives "no images". The table is symmetric, so
      // the order of the two layers does not matter.
      static const int kaaTable[3][3] = {{DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT}, {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES}, {DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES, DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES}};
      // A layer without an index stops the update, which also keeps -1 from being used as a
      // subscript.
      if (kiS0 >= 0 && kiS1 >= 0) SetOption(*po, koScope, kaaTable[kiS0][kiS1]);
    }
  } else if (kiLeaf == DM::FEAT_OUTPUT_GLOSS_LEVEL && kfSpecified) {
    // The interface has one level for all layers, so the level of whichever layer changed is taken
    // over.
    const SettingIdentifier koLevel = CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL);
    if (const int kiUi = UiValueOf(kaCdLevels, CdValue(*po, oId), 0); kiUi != 0) SetOption(*po, koLevel, kiUi);
  } else if (kiLeaf == DM::FEAT_OUTPUT_LAYERCOUNT && po->IsFeatureSupported(CdIn(koContext, DM::FEAT_OUTPUT_LAYERCOUNT), true)) {
    const SettingIdentifier koPasses = CdIn(koContext, DM::FEAT_UI_NUMBER_OF_PASSES);
    // Unlike the other features, an unspecified layer count is passed on to the interface.
    if (!kfSpecified) {
      SetOption(*po, koPasses, DM::VAL_UNSPECIFIED);
      return;
    }
    int i = 0;
    // A count that cannot be read or is below 1 leaves the interface value alone.
    if (!po->GetIntegerFeature(oId).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED) || i < 1) return;
    // Counts of 1 and 2 have their own options; 3 or more is shown as unspecified.
    SetOption(*po, koPasses, i == 1 ? DM::VAL_UI_NUMBER_OF_PASSES_1 : i == 2 ? DM::VAL_UI_NUMBER_OF_PASSES_2 : DM::VAL_UNSPECIFIED);
  }
}

// Interface to model. The scope and level are read together whichever of them changed, because the
// layer list is rebuilt from both. Feature services must be present, as ProcessNotification
// ensures.
void UIClearDryInkSubHandler::updateOutputGlossFromUIFeatures(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // Lives until the method returns and so spans the model writes below. It must be created before
  // the first of them.
  const ObserversOff koOff(*this);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  // One step up is enough, as the interface features sit beside the gloss list and not in its
  // items.
  const SettingIdentifier koContext = oId.GetContextCopy();
  // These values are read before anything is written, so the branches below work from the state
  // that the notification reported.
  const int kiScope = CdValue(*po, CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE));
  const int kiLevel = CdValue(*po, CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL));
  const int kiGloss = CdValue(*po, CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS));
  const SettingIdentifier koList = CdIn(koContext, DM::FEAT_OUTPUT_GLOSS_COL);
  const SettingIdentifier koScope = CdIn(koList, DM::FEAT_OUTPUT_GLOSS_SCOPE), koLevel = CdIn(koList, DM::FEAT_OUTPUT_GLOSS_LEVEL), koOutput = CdIn(koContext, DM::FEAT_OUTPUT_GLOSS);
  if (po->IsFeatureSupported(CdIn(koContext, DM::FEAT_PRINT_MULTIPASS), true) && kiLeaf == DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS) {
    // Support is tested first, so the colorant name is not read where the feature is absent.
    const auto fnClearChosen = [&](const SettingIdentifier& kro) {
      return po->IsFeatureSupported(kro, true) && CdValue(*po, kro) == DM::VAL_UI_COLORANT_NAME_CLEAR;
    };
    // The colour chosen for the job or the one being edited for a page exception may be clear;
    // either lets the multi-pass choice through.
    if (fnClearChosen(SettingIdentifier(DM::FEAT_UI_COLORANT_NAME)) ||
        fnClearChosen(
            SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_UI_COLORANT_NAME))) {
      const int ki = CdValue(*po, CdIn(koContext, DM::FEAT_UI_OUTPUT_GLOSS_PRINT_MULTI_PASS));
      // A choice other than auto or manual is written as unspecified.
      SetOption(*po, CdIn(koContext, DM::FEAT_PRINT_MULTIPASS),
                ki == DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_AUTO     ? DM::VAL_PRINT_MULTIPASS_AUTO
                : ki == DM::VAL_UI_OUTPUT_WHITE_PRINT_MULTI_PASS_MULTI_LAYER_MANUAL ? DM::VAL_PRINT_MULTIPASS_MANUAL
                                                           : DM::VAL_UNSPECIFIED);
    }
  }
  // An interface level without a table row becomes unspecified, and that value then goes into the
  // layers as well.
  const int kiDeviceLevel = ModelValueOf(kaCdLevels, kiLevel, DM::VAL_UNSPECIFIED);
  // Rebuilds the layer list for scopes that describe layers. The two mode scopes are kept out,
  // since switching the gloss on here would overwrite the mode they stand for.
  if ((kiLeaf == DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL || kiLeaf == DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE) && kiScope != DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_SUPPRESS_CLEAR && kiScope != DM::VAL_UI_CDR_OUTPUT_GLOSS_SCOPE_CLEARCOAT_USE_EMBEDDED_CLEAR) {
    po->GetBooleanFeature(CdIn(koContext, DM::FEAT_PRIV_UI_DEFAULT_OUTPUT_GLOSS)).SetValue(true);
    if (po->IsFeatureSupported(koOutput, true)) SetOption(*po, koOutput, DM::VAL_OUTPUT_GLOSS_ON);
    ListOfValuesRef oList = po->GetListOfValues(koList);
    // The old layers go first; otherwise a change from a two-layer scope to a single one would
    // leave the second layer behind.
    oList.DeleteAllItems();
    // Non-null just for the three scopes that leave one kind out.
    const UILayerPairRow* kpPair = LayerPairOf(kaCdLayerPairs, kiScope);
    if (kpPair != nullptr) {
      // Both layers get the same level. "No text" at high gloss gives a graphics item and an
      // images item, each with high gloss.
      for (DM::tagValueEnum eScope : kpPair->aeLayers) {
        ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
        oItem.GetOptionFeature(FeatureId(DM::FEAT_OUTPUT_GLOSS_SCOPE))
            .SetValue(ValueId(static_cast<DM::tagValueEnum>(eScope)), true, false);
        oItem.GetOptionFeature(FeatureId(DM::FEAT_OUTPUT_GLOSS_LEVEL))
            .SetValue(ValueId(static_cast<DM::tagValueEnum>(kiDeviceLevel)), true, false);
      }
    } else if (kiScope == DM::VAL_UNSPECIFIED) {
      SetOption(*po, koScope, DM::VAL_UNSPECIFIED);
    } else if (const int kiModel = ModelValueOf(kaCdScopes, kiScope, 0); kiModel != 0) {
      // The remaining scopes have one model value, so images only is written as the single scope
      // for images. A scope with no row in either table writes nothing.
      SetOption(*po, koScope, kiModel);
    }
    // This is where a single-layer scope gets its level. An unspecified interface level is not
    // written.
    if (IsSpecified(*po, CdIn(koContext, DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL))) SetOption(*po, koLevel, kiDeviceLevel);
  } else if ((kiLeaf == DM::FEAT_UI_CDR_OUTPUT_GLOSS_LEVEL || kiLeaf == DM::FEAT_UI_CDR_OUTPUT_GLOSS_SCOPE)) {
    // For the two mode scopes just this flag is set; the gloss mode was written by
    // ProcessNotification when the scope changed.
    po->GetBooleanFeature(CdIn(koContext, DM::FEAT_PRIV_UI_DEFAULT_OUTPUT_GLOSS)).SetValue(true);
  }
  // Suppressing clear or using embedded clear replaces a description by layers, so the list is
  // emptied and the mode written in its place.
  if (kiLeaf == DM::FEAT_UI_CDR_OUTPUT_GLOSS && IsSpecified(*po, oId) && (kiGloss == DM::VAL_UI_CDR_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS || kiGloss == DM::VAL_UI_CDR_OUTPUT_GLOSS_CLEARCOAT_SUPPRES_CLEAR)) {
    po->GetBooleanFeature(CdIn(koContext, DM::FEAT_PRIV_UI_DEFAULT_OUTPUT_GLOSS)).SetValue(true);
    // Scope and level lose their specified mark before the list is emptied. GetFeature may yield
    // no object, hence the test.
    for (const SettingIdentifier& kro : {koScope, koLevel})
      if (const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(kro)) kapo->SetIsSpecified(false, false);
    po->GetListOfValues(koList).DeleteAllItems();
    // The condition above admits two modes, so whatever is not embedded clear is suppression and
    // maps to "off".
    SetOption(*po, koOutput, kiGloss == DM::VAL_UI_CDR_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS ? DM::VAL_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS : DM::VAL_OUTPUT_GLOSS_OFF);
  }
  const SettingIdentifier koLayers = CdIn(koContext, DM::FEAT_OUTPUT_LAYERCOUNT), koPasses = CdIn(koContext, DM::FEAT_UI_NUMBER_OF_PASSES);
  // Without a supported layer count in this context the number of passes has nothing to be written
  // to.
  if (po->IsFeatureSupported(koLayers, true)) {
    // Passes are written to the layer count when that feature itself changed, and options other
    // than 1 and 2 leave the count as it is.
    if (kiLeaf == DM::FEAT_UI_NUMBER_OF_PASSES && IsSpecified(*po, koPasses)) {
      const int ki = CdValue(*po, koPasses);
      if (ki == DM::VAL_UI_NUMBER_OF_PASSES_1) po->GetIntegerFeature(koLayers).SetValue(1);
      else if (ki == DM::VAL_UI_NUMBER_OF_PASSES_2) po->GetIntegerFeature(koLayers).SetValue(2);
    }
    // Checked whichever interface feature changed: as long as the passes are unspecified, the
    // layer count is marked unspecified too.
    if (!IsSpecified(*po, koPasses))
      if (const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(koLayers)) kapo->SetIsSpecified(false, false);
  }
}
