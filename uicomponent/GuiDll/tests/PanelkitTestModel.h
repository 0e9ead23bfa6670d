#pragma once
// A small model for the user-interface tests: the controller family
// (kvnd-morvel), the settings mode (app-defaults-context unless a test says
// otherwise), the one-touch flag, the OK-or-Apply result and the job name
// (a string the tests' molecules write), over a fresh platform root with the
// English text library; and an observer that counts the model's events.
#include <map>
#include <memory>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/TestIds.h"
#include "BooleanFeatureRef.h"
#include "DataModelManager.h"
#include "DataModelVocabulary.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IObserver.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace paneltest {

namespace DM = DataModelIds;

using ordantest::F;
using ordantest::V;

class UiModelSource : public DataSource {
 public:
  // The further features are supported too (strings, booleans: no values).
  UiModelSource(int32_t iSettingsMode, std::vector<int32_t> viMore = {})
      : m_iSettingsMode(iSettingsMode), m_viMore(std::move(viMore)) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (int32_t i : {DM::FEAT_PRINTER_CONTROLLER_FAMILY, DM::FEAT_SETTINGS_MODE,
                      DM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED, DM::FEAT_JOB_NAME})
      oJob.AddFeature(F(i));
    for (int32_t i : m_viMore) oJob.AddFeature(F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_PRINTER_CONTROLLER_FAMILY),
                                {ValueId(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE)}, true);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_SETTINGS_MODE),
        {ValueId(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT), ValueId(DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT),
         ValueId(DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT)},
        true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_PRINTER_CONTROLLER_FAMILY))
        .SetValue(ValueId(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE), true, false);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_SETTINGS_MODE))
        .SetValue(ValueId(V(m_iSettingsMode)), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  int32_t m_iSettingsMode;
  std::vector<int32_t> m_viMore;
};

// Comes after the interface's own sources: the tests' user is not in
// one-touch mode, whatever default the interface gives the flag.
class UiScenarioSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED))
        .SetValue(false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Counts the events the model delivers.
class EventCounter : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* p = dynamic_cast<const EventNotification*>(&kro)) ++m_mapCounts[p->GetEventId().GetEventEnum()];
  }
  int Count(int32_t iEvent) const {
    auto it = m_mapCounts.find(iEvent);
    return it == m_mapCounts.end() ? 0 : it->second;
  }

 private:
  std::map<int32_t, int> m_mapCounts;
};

class UiModelFixture {
 public:
  explicit UiModelFixture(int32_t iSettingsMode = DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                          std::vector<int32_t> viMore = {})
      : m_oSource(iSettingsMode, std::move(viMore)) {
    m_fEntered = m_oRoot.Enter("panelkit", u"tester", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
  }
  ~UiModelFixture() {
    if (m_apoModel && m_fRegistered)
      m_apoModel->UnregisterObserver(m_oEvents, EventId(DataModelIds::EVENT_ANY), 26023);
    m_apoModel.reset();
    if (m_fProductMapped) {
      ProductData::m_oProductMappings.clear();
      ProductData::m_sTransientPath.Empty();
    }
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // Builds the model from the UI model source and the given sources.
  DataModelManager& Build(std::vector<DataSource*> vpoMore = {}) {
    std::vector<DataSource*> v{&m_oSource};
    v.insert(v.end(), vpoMore.begin(), vpoMore.end());
    v.push_back(&m_oScenario);
    m_apoModel->PopulateFromSourceData(v, false);
    m_apoModel->RegisterObserver(m_oEvents, EventId(DataModelIds::EVENT_ANY), 26023);
    m_fRegistered = true;
    return *m_apoModel;
  }
  // The product named by the map data ("COLORCAPABLE=Color;", say) in
  // place of the empty one; before Build. Forgotten with the fixture.
  void UseProduct(const char16_t* pszMapData) {
    ProductData::m_sTransientPath = CXString(u"C:\\UiProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Panelkit Test"),
                                                                         CXString(pszMapData));
    m_oProductData = ProductData(nullptr, CXString(u"Ordan Panelkit Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    m_fProductMapped = true;
  }
  DataModelManager& Model() { return *m_apoModel; }
  ProductData& Product() { return m_oProductData; }
  ProductStringLoader& Loader() { return m_oLoader; }
  const EventCounter& Events() const { return m_oEvents; }
  bool Entered() const { return m_fEntered; }

 private:
  ordantest::FreshPlatformRoot m_oRoot;
  bool m_fEntered = false;
  ProductData m_oProductData;
  bool m_fProductMapped = false;
  ProductStringLoader m_oLoader{m_oProductData};
  UiModelSource m_oSource;
  UiScenarioSource m_oScenario;
  EventCounter m_oEvents;
  bool m_fRegistered = false;
  std::unique_ptr<DataModelManager> m_apoModel;
};

}  // namespace paneltest
