// One change of the effective media type (kvnd-effective-col/media-col/
// media-type), toggled between cardstock-glossy and stationery-recycled, on a
// model whose job and effective media collections hold every media
// attribute, the coating and the named weight, with every media handler
// started on it as the model starts its data sources: the model's own media
// and weight handlers, then the handler controller's media handlers in their
// creation order (effective capabilities, coating capabilities, effective
// media type, custom media types source and names, media name capabilities,
// user-definable features, effective required features, imported media
// collection, job-level size, clearing the media name, the two media-size
// conditions, tray media type, coating synchronisation, media name
// synchronisation, custom-size default, page-size change, custom-size events
// and application media type). Per change the media handler writes the type,
// weight, front coating and the recycled attribute (or makes them
// unspecified), the coating synchronisation writes the sides coated, the
// coating and the back coating, the weight handler the named weight, the
// application media type handler records who set the type; the others hear
// of what they registered for and pass.
//
//   EffectiveMediaType/ChangeWithHandlers  the user's change, end to end: the
//                          change and every bundle the handlers' writes raise
//   EffectiveMediaType/DirectWrites        the reference a developer would
//                          write: the same settings given the same values one
//                          by one through feature references on the same
//                          model without handlers (the writes the change's
//                          synchronisation makes, recorded from the first run)
//
// Goal: a change with every handler at most 1 ms, as a change on a property
// sheet must feel instant.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "../datamodel/Handlers/tests/ApplicationFeatureServicesDouble.h"
#include "../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "AppMediaTypeHandler.h"
#include "BenchPlatformRoot.h"
#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"
#include "CoatingCapabilitiesHandler.h"
#include "CustomMediaTypesHandler.h"
#include "CustomMediaTypesSourceHandler.h"
#include "CustomSizeDimensionsDefaultHandler.h"
#include "CustomSizeEventHandler.h"
#include "DataModelVocabulary.h"
#include "EffectiveCapabilitiesHandler.h"
#include "EffectiveColRequiredFeatureCapabilitiesHandler.h"
#include "EffectiveMediaTypeHandler.h"
#include "EventNotification.h"
#include "FeatureIdList.h"
#include "IntegerFeatureRef.h"
#include "JobLevelMediaSizeHandler.h"
#include "JtkfImportedMediaColHandler.h"
#include "MediaCoatingChangedSettingsHandler.h"
#include "MediaHandler.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaNameChangedSettingsHandler.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeConditionHandler.h"
#include "MediaSyncVocabulary.h"
#include "MediaWeightHandler.h"
#include "OptionFeatureRef.h"
#include "ProcessPageSizeChangeHandler.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RangeOfInteger.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TrayMediaTypeHandler.h"
#include "UserDefinableFeaturesChangedHandler.h"

namespace {

namespace DM = DataModelIds;

// The media collection's members that follow the effective type.
constexpr DM::tagFeatureEnum kaFollowers[] = {
    DM::FEAT_MEDIA_TYPE,          DM::FEAT_MEDIA_ORDER_COUNT,
    DM::FEAT_MEDIA_HOLE_COUNT,    DM::FEAT_MEDIA_WEIGHT_METRIC,
    DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING,
    DM::FEAT_MEDIA_TOOTH,         DM::FEAT_MEDIA_PRE_PRINTED,
    DM::FEAT_MEDIA_RECYCLED,      DM::FEAT_MEDIA_SIDES_COATED,
    DM::FEAT_MEDIA_COATING,  DM::FEAT_MEDIA_WEIGHT_OPTION};
constexpr DM::tagValueEnum kaToggled[] = {DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY, DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED};

// A setting's state: an option or integer value, or unspecified.
struct SettingState {
  SettingIdentifier oSetting;
  bool fInteger;
  bool fSpecified;
  int32_t iValue;
};

bool IsIntegerMember(DM::tagFeatureEnum e) {
  return e == DM::FEAT_MEDIA_ORDER_COUNT || e == DM::FEAT_MEDIA_WEIGHT_METRIC;
}

// The integrating model with its supplemental defaults and its media handlers.
class MediaIntegrator : public portiontests::PortionTestIntegrator {
 public:
  explicit MediaIntegrator(capabilitiestests::CapabilitiesTestModel& roModel)
      : PortionTestIntegrator(roModel), m_roMediaModel(roModel) {}
  ListOfFeaturesRef GetSupplementalDefaultSettings() override {
    return ListOfFeaturesRef(
        FeatureRefComponents(m_roMediaModel,
                             m_roMediaModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL),
                             m_roMediaModel.m_oCapabilities, m_roMediaModel.m_oCapabilities,
                             m_roMediaModel.m_oDefaults),
        SettingIdentifier());
  }
  MediaHandler& GetMediaHandler() override { return *m_poMedia; }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override { return *m_poRange; }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override { return *m_poType; }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { return *m_poTray; }

  MediaHandler* m_poMedia = nullptr;
  MediaSizeRangeConditionHandler* m_poRange = nullptr;
  MediaSizeTypeConditionHandler* m_poType = nullptr;
  TrayMediaTypeHandler* m_poTray = nullptr;

 private:
  capabilitiestests::CapabilitiesTestModel& m_roMediaModel;
};

// A model whose printer offers the media types in the job's and the effective media collection.
struct MediaModel {
  // What the printer's data sources integrate.
  void AddCapabilities() {
    ICapabilitiesIntegrator& ro = oModel.m_oCapabilities;
    FeatureIdList oMembers;
    for (DM::tagFeatureEnum e : kaFollowers)
      if (e != DM::FEAT_MEDIA_SIDES_COATED && e != DM::FEAT_MEDIA_COATING &&
          e != DM::FEAT_MEDIA_WEIGHT_OPTION)
        oMembers.AddFeature(e);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), oMembers, true);
    ro.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL), oMembers, true);
    const std::vector<ValueId> vTypes = capabilitiestests::Values(
        {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_CARDSTOCK, DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY,
         DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, DM::VAL_MEDIA_TYPE_ENVELOPE});
    ro.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vTypes, false);
    ro.AddOptionsCapability(Effective(), vTypes, false);
    ro.AddListOfRangesCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC),
                                 {RangeOfInteger(60, 300)}, false);
    for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING})
      ro.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, e),
                              capabilitiestests::Values({DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_FRONT_COATING_MATTE}),
                              false);
    // The collections last: their support is what the capability handlers hear of.
    ro.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(),
        FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_PRINTER_PRODUCT_UID}),
        true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_EFFECTIVE_COL),
                                            FeatureIdList({DM::FEAT_MEDIA_COL}), true);
    oModel.GetFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE))
        ->SetIsSpecified(false, false);
    oModel.GetFeature(Effective())->SetIsSpecified(false, false);
  }
  static SettingIdentifier Effective() {
    return SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  }

  capabilitiestests::CapabilitiesTestModel oModel;
  MediaIntegrator oIntegrator{oModel};
};

// The handlers of this build, started as the model starts its data sources.
struct HandledModel : MediaModel {
  HandledModel() {
    // The thread shows texts as a plug-in's does (the weight options' display strings).
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    oIntegrator.m_poMedia = &oMedia;
    oIntegrator.m_poRange = &oRange;
    oIntegrator.m_poType = &oType;
    oIntegrator.m_poTray = &oTray;
    // The manager's own media sources first, then the controller's in their creation order.
    std::vector<DataSource*> vSources = {&oMedia,          &oWeight,       &oEffective,        &oCoatingCapabilities,
                                         &oEffectiveType,  &oSource,       &oNames,            &oNameCapabilities,
                                         &oUserDefinable,  &oRequired,     &oImportedMediaCol, &oJobLevel,
                                         &oClearName,      &oRange,        &oType,             &oTray,
                                         &oCoating,        &oNameChanged,  &oCustomSizeDefault, &oPageSizeChange,
                                         &oCustomSizeEvent, &oAppType};
    for (DataSource* p : vSources) p->RegisterForIntegrateSourceDataChanges(oModel);
    // The integration is one mass set; the printer's capabilities come from another source.
    oModel.BeginMassSet();
    for (DataSource* p : vSources) p->IntegrateSourceData(oIntegrator);
    AddCapabilities();
    oModel.EndMassSet();
    for (DataSource* p : vSources) p->UnregisterForIntegrateSourceDataChanges(oModel);
    for (DataSource* p : vSources) p->RegisterForCurrentSettingsChanges(oModel);
    for (DataSource* p : vSources) p->UpdateCurrentSettings(oModel);
    oModel.m_oFeatureChanges.NotifyObservers();
    oModel.ProcessEvent(EventNotification(EventId(DM::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)));
    for (DataSource* p : vSources) p->UnregisterForCurrentSettingsChanges(oModel);
    // The product code switches the weight handler on (free weights).
    oModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID)).SetValue(CXString(u"S5K0"));
  }

  bench::PlatformRootForRun oRoot{"effective-media-type"};
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  portiontests::ApplicationFeatureServicesDouble oServices{nullptr};
  // Declared in creation order: observers of one priority hear of a change in that order.
  MediaHandler oMedia{oLoader, oModel, oModel.m_oFeatureChanges, &oServices};
  MediaWeightHandler oWeight{oLoader};
  EffectiveCapabilitiesHandler oEffective;
  CoatingCapabilitiesHandler oCoatingCapabilities;
  EffectiveMediaTypeHandler oEffectiveType;
  // As the controller makes it: the printer of the application services.
  CustomMediaTypesSourceHandler oSource{oServices.GetPrinterHandle()};
  CustomMediaTypesHandler oNames;
  MediaNameCapabilitiesHandler oNameCapabilities;
  UserDefinableFeaturesChangedHandler oUserDefinable;
  EffectiveColRequiredFeatureCapabilitiesHandler oRequired{&oServices};
  JtkfImportedMediaColHandler oImportedMediaCol;
  JobLevelMediaSizeHandler oJobLevel;
  ClearMediaNameIfMediaColAttributeChangedHandler oClearName;
  MediaSizeRangeConditionHandler oRange{&oServices};
  MediaSizeTypeConditionHandler oType{&oServices};
  TrayMediaTypeHandler oTray{&oServices};
  MediaCoatingChangedSettingsHandler oCoating;
  MediaNameChangedSettingsHandler oNameChanged;
  CustomSizeDimensionsDefaultHandler oCustomSizeDefault{&oServices};
  ProcessPageSizeChangeHandler oPageSizeChange{&oServices};
  CustomSizeEventHandler oCustomSizeEvent{oLoader, &oServices};
  AppMediaTypeHandler oAppType{&oServices};
};

std::vector<SettingState> Snapshot(capabilitiestests::CapabilitiesTestModel& roModel) {
  std::vector<SettingState> v;
  v.push_back({MediaModel::Effective(), false, false, 0});
  for (DM::tagFeatureEnum e : kaFollowers)
    v.push_back({SettingIdentifier(DM::FEAT_MEDIA_COL, e), IsIntegerMember(e), false, 0});
  // Who set the type, and the type before.
  for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_TYPE_STATE, DM::FEAT_PREV_MEDIA_TYPE})
    v.push_back({SettingIdentifier(e), false, false, 0});
  for (SettingState& r : v) {
    if (r.fInteger) {
      int i = 0;
      r.fSpecified = roModel.GetIntegerFeature(r.oSetting).GetValue(i, DM::E_UNSUPPORTED_OK);
      r.iValue = i;
    } else {
      const ValueId koValue = roModel.GetOptionFeature(r.oSetting).GetValue();
      r.fSpecified = koValue.GetValueEnum() != DM::VAL_UNSPECIFIED;
      r.iValue = koValue.GetValueEnum();
    }
  }
  return v;
}

// The writes that bring the settings from one state to the other, the
// user's change first.
std::vector<SettingState> WritesBetween(const std::vector<SettingState>& krvFrom,
                                        const std::vector<SettingState>& krvTo) {
  std::vector<SettingState> v;
  for (size_t i = 0; i < krvTo.size(); ++i)
    if (krvFrom[i].fSpecified != krvTo[i].fSpecified || krvFrom[i].iValue != krvTo[i].iValue) v.push_back(krvTo[i]);
  return v;
}

void Write(capabilitiestests::CapabilitiesTestModel& roModel, const SettingState& kro) {
  if (!kro.fSpecified) {
    roModel.GetFeature(kro.oSetting)->SetIsSpecified(false, false);
  } else if (kro.fInteger) {
    roModel.GetIntegerFeature(kro.oSetting).SetValue(kro.iValue);
  } else {
    roModel.GetOptionFeature(kro.oSetting).SetValue(ValueId(static_cast<DM::tagValueEnum>(kro.iValue)), true, false);
  }
}

// The same capabilities as the handlers leave them, without handlers.
struct PlainMediaModel : MediaModel {
  PlainMediaModel() {
    AddCapabilities();
    oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_MEDIA_COL),
        FeatureIdList({DM::FEAT_MEDIA_SIDES_COATED, DM::FEAT_MEDIA_COATING,
                       DM::FEAT_MEDIA_WEIGHT_OPTION}),
        true);
    oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(), FeatureIdList({DM::FEAT_MEDIA_TYPE_STATE, DM::FEAT_PREV_MEDIA_TYPE}),
        true);
  }
};

struct Runs {
  Runs() {
    // The first toggles settle the model; the writes of a toggle are recorded from the next two.
    for (int i = 0; i < 4; ++i) Toggle(i % 2);
    Toggle(0);
    const std::vector<SettingState> kvFirst = Snapshot(oHandled.oModel);
    Toggle(1);
    const std::vector<SettingState> kvSecond = Snapshot(oHandled.oModel);
    avWrites[1] = WritesBetween(kvFirst, kvSecond);
    avWrites[0] = WritesBetween(kvSecond, kvFirst);
    for (const SettingState& kro : kvSecond) Write(oPlain.oModel, kro);
  }
  void Toggle(int i) {
    oHandled.oModel.GetOptionFeature(MediaModel::Effective()).SetValue(ValueId(kaToggled[i]), true, false);
  }

  HandledModel oHandled;
  PlainMediaModel oPlain;
  std::vector<SettingState> avWrites[2];
};

Runs& TheRuns() {
  static Runs s_oRuns;
  return s_oRuns;
}

// Both models stand at the second type between the cases.
void ChangeWithHandlers(benchmark::State& state) {
  Runs& r = TheRuns();
  int i = 0;
  for (auto _ : state) {
    r.Toggle(i);
    i ^= 1;
  }
  if (i == 1) r.Toggle(1);
  state.counters["writes"] = static_cast<double>(r.avWrites[0].size() + r.avWrites[1].size()) / 2;
}
BENCHMARK(ChangeWithHandlers)->Name("EffectiveMediaType/ChangeWithHandlers");

void DirectWrites(benchmark::State& state) {
  Runs& r = TheRuns();
  int i = 0;
  for (auto _ : state) {
    for (const SettingState& kro : r.avWrites[i]) Write(r.oPlain.oModel, kro);
    i ^= 1;
  }
  if (i == 1)
    for (const SettingState& kro : r.avWrites[1]) Write(r.oPlain.oModel, kro);
  state.counters["writes"] = static_cast<double>(r.avWrites[0].size() + r.avWrites[1].size()) / 2;
}
BENCHMARK(DirectWrites)->Name("EffectiveMediaType/DirectWrites");

}  // namespace

BENCHMARK_MAIN();
