#pragma once
// A model for the handler tests: a fresh platform root with the English
// texts, a product from map data (the controller family letter among it),
// and one data source whose facts a test writes with the helpers below
// ("a/b/c" keyword paths, "" the job). The handlers under test come after
// it as further data sources.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/RecordedReports.h"
#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "EventId.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IObserver.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UIEventIds.h"
#include "ValueId.h"

namespace handlertest {

namespace DM = DataModelIds;

// "a/b/c" as a setting; "name[2]" takes item 2 of a list.
inline SettingIdentifier Path(const std::u16string& ks) {
  SettingIdentifier o;
  size_t n = 0;
  while (n <= ks.size() && !ks.empty()) {
    const size_t kn = ks.find(u'/', n);
    std::u16string sPart = ks.substr(n, kn == std::u16string::npos ? std::u16string::npos : kn - n);
    const size_t knBracket = sPart.find(u'[');
    if (knBracket != std::u16string::npos) {
      const unsigned int kuiItem = static_cast<unsigned int>(std::stoul(std::string(sPart.begin() + knBracket + 1, sPart.end() - 1)));
      o.PushFeature(FeatureId(CXString(sPart.substr(0, knBracket).c_str())).GetFeatureEnum(), kuiItem);
    } else {
      o.PushFeature(FeatureId(CXString(sPart.c_str())));
    }
    if (kn == std::u16string::npos) break;
    n = kn + 1;
  }
  return o;
}
inline FeatureId Feat(const char16_t* p) { return FeatureId(CXString(p)); }
inline ValueId Val(const char16_t* pszFeature, const char16_t* pszValue) { return ValueId(Feat(pszFeature), CXString(pszValue)); }
inline int Num(const ValueId& kro) { return static_cast<int>(kro.GetValueEnum()); }
inline std::u16string LeafOf(const std::u16string& ks) {
  const size_t kn = ks.rfind(u'/');
  return kn == std::u16string::npos ? ks : ks.substr(kn + 1);
}

// The features supported in a parent ("" the job).
inline void Supported(SourceDataIntegratorInterfaces& ro, const std::u16string& ksParent,
                      std::initializer_list<const char16_t*> il) {
  FeatureIdList o;
  for (const char16_t* p : il) o.AddFeature(Feat(p));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(Path(ksParent), o, true);
}
// An option's values; the default is the first unless given.
inline void Options(SourceDataIntegratorInterfaces& ro, const std::u16string& ksPath,
                    std::initializer_list<const char16_t*> il, const char16_t* pszDefault = nullptr) {
  const std::u16string ksLeaf = LeafOf(ksPath);
  std::vector<ValueId> v;
  for (const char16_t* p : il) v.push_back(Val(ksLeaf.c_str(), p));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(Path(ksPath), v, true);
  const ValueId koDefault = pszDefault != nullptr ? Val(ksLeaf.c_str(), pszDefault) : v.front();
  ro.GetDefaultSettings().GetOptionFeatureFromContext(Path(ksPath)).SetValue(koDefault, true, false);
}

// The same by value numbers; 0 as default: none written.
inline void NumOptions(SourceDataIntegratorInterfaces& ro, const std::u16string& ksPath, std::vector<int> vi, int iDefault) {
  std::vector<ValueId> v;
  for (int i : vi) v.emplace_back(static_cast<DM::tagValueEnum>(i));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(Path(ksPath), v, true);
  if (iDefault != 0)
    ro.GetDefaultSettings().GetOptionFeatureFromContext(Path(ksPath)).SetValue(ValueId(static_cast<DM::tagValueEnum>(iDefault)),
                                                                                true, false);
}

class FactsSource : public DataSource {
 public:
  std::function<void(SourceDataIntegratorInterfaces&)> m_fnFacts;
  SourceDataIntegratorInterfaces* m_pInterfaces = nullptr;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    m_pInterfaces = &ro;
    if (m_fnFacts) m_fnFacts(ro);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// A device the model is learned from (see LearnedFinisherDevice.h), made
// once the model's root is entered and gone before the root is left.
class ModelDevice {
 public:
  virtual ~ModelDevice() = default;
  // The learned printer's product, null when the device was not learned.
  virtual std::unique_ptr<ProductData> Learn() = 0;
  // The device's capabilities, defaults and installed options.
  virtual DataSource* Source() = 0;
};

class HandlerModel {
 public:
  // A model of a printer learned from its device: the printer's product and
  // the device as the model's first data source, before the facts.
  explicit HandlerModel(const std::function<std::unique_ptr<ModelDevice>()>& krfnDevice) {
    EnterRoot();
    m_apoDevice = krfnDevice();
    m_apoProduct = m_apoDevice->Learn();
    m_fLearned = m_apoProduct != nullptr;
    if (!m_fLearned) m_apoProduct = std::make_unique<ProductData>();
    MakeModel(nullptr, DM::DM_MODE_DOCUMENT);
  }
  // pszMapData: the product's map data ("CONTROLLERFAMILY=T;..."), or none.
  // pApplicationServices: the model's application feature services (page
  // sizes, trays), or none.
  // eMode: the device settings' model is DM_MODE_DEVICE.
  explicit HandlerModel(const char16_t* pszMapData = nullptr, ApplicationFeatureServicesBase* pApplicationServices = nullptr,
                        DM::DataModelModeEnum eMode = DM::DM_MODE_DOCUMENT) {
    EnterRoot();
    if (pszMapData != nullptr) {
      ProductData::m_sTransientPath = CXString(u"C:\\HandlerProduct");
      ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Handler Test"),
                                                                           CXString(pszMapData));
      m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ordan Handler Test"), ProductData::MT_MODEL_NAME_ONLY,
                                                   CXString());
    } else {
      m_apoProduct = std::make_unique<ProductData>();
    }
    MakeModel(pApplicationServices, eMode);
  }
  ~HandlerModel() {
    m_apoModel.reset();
    m_apoDevice.reset();
    m_apoLoader.reset();
    m_apoProduct.reset();
    ResetProducts();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  HandlerModel(const HandlerModel&) = delete;
  HandlerModel& operator=(const HandlerModel&) = delete;

  DataModelManager& Build(std::function<void(SourceDataIntegratorInterfaces&)> fnFacts, std::vector<DataSource*> vpoMore = {}) {
    m_oFacts.m_fnFacts = std::move(fnFacts);
    std::vector<DataSource*> v{&m_oFacts};
    if (m_fLearned) v.insert(v.begin(), m_apoDevice->Source());
    v.insert(v.end(), vpoMore.begin(), vpoMore.end());
    m_apoModel->PopulateFromSourceData(v, false);
    return *m_apoModel;
  }
  DataModelManager& Model() { return *m_apoModel; }
  ProductData& Product() { return *m_apoProduct; }
  ProductStringLoader& Loader() { return *m_apoLoader; }
  SourceDataIntegratorInterfaces& Interfaces() { return *m_apoModel; }
  bool Entered() const { return m_fEntered; }
  // The printer was learned from its device.
  bool Learned() const { return m_fLearned; }

  // The current option's value number (5001 when unspecified).
  int Option(const std::u16string& ks) { return Num(m_apoModel->GetOptionFeature(Path(ks)).GetValue()); }
  void SetOption(const std::u16string& ks, const char16_t* pszValue) {
    m_apoModel->GetOptionFeature(Path(ks)).SetValue(Val(LeafOf(ks).c_str(), pszValue), true, false);
  }
  void SetOptionNum(const std::u16string& ks, int i) {
    m_apoModel->GetOptionFeature(Path(ks)).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
  }
  bool Specified(const std::u16string& ks) {
    const OdqUniquePtr<FeatureRef> kapo = m_apoModel->GetFeature(Path(ks));
    return kapo && kapo->IsSpecified();
  }
  bool Supports(const std::u16string& ks) {
    return m_apoModel->GetCapabilitiesIntegrator().IsSupported(Path(ks), true, true);
  }

 private:
  void EnterRoot() {
    m_fEntered = m_oRoot.Enter("panelkit", u"tester", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    ResetProducts();
  }
  void MakeModel(ApplicationFeatureServicesBase* pApplicationServices, DM::DataModelModeEnum eMode) {
    m_apoLoader = std::make_unique<ProductStringLoader>(*m_apoProduct);
    m_apoModel = std::make_unique<DataModelManager>(eMode, CXString(u"C:\\OrdanData"), *m_apoLoader,
                                                    pApplicationServices, false, false);
  }
  static void ResetProducts() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  ordantest::FreshPlatformRoot m_oRoot;
  bool m_fEntered = false;
  std::unique_ptr<ModelDevice> m_apoDevice;
  bool m_fLearned = false;
  std::unique_ptr<ProductData> m_apoProduct;
  std::unique_ptr<ProductStringLoader> m_apoLoader;
  FactsSource m_oFacts;
  std::unique_ptr<DataModelManager> m_apoModel;
};

// Counts what reaches the model's observers while it lives: every change
// of the current settings and every event.
class ModelActivity : public IObserver {
 public:
  explicit ModelActivity(DataModelManager& ro) : m_ro(ro) {
    m_ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_ANY),
                          DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    m_ro.RegisterObserver(*this, EventId(DM::EVENT_ANY), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  ~ModelActivity() override {
    m_ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_ANY),
                            DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    m_ro.UnregisterObserver(*this, EventId(DM::EVENT_ANY), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  ModelActivity(const ModelActivity&) = delete;
  ModelActivity& operator=(const ModelActivity&) = delete;
  void ProcessNotification(const INotification&, unsigned int) override { ++m_iNotifications; }
  int Notifications() const { return m_iNotifications; }

 private:
  DataModelManager& m_ro;
  int m_iNotifications = 0;
};

// Runs a step that must leave the model alone: no setting changes, no event
// is sent and nothing is reported (not a line of the debug record).
inline void ExpectModelLeftAlone(DataModelManager& ro, const std::function<void()>& kfnStep) {
  recordedreports::ClearReports();
  ModelActivity oActivity(ro);
  kfnStep();
  ro.NotifyObservers();
  EXPECT_EQ(oActivity.Notifications(), 0) << "the model was changed";
  for (const auto& krLine : GetDebugMessageManager().GetRecordedLines())
    ADD_FAILURE() << "reported: " << recordedreports::Narrow(krLine.csLine);
}

// A bundle of current-settings value changes.
inline NotificationBundle CurrentChanges(std::initializer_list<const char16_t*> il,
                                         DM::SettingsEnum eInstance = DM::SETTINGS_CURRENT,
                                         DM::FeatureChangeEnum eChange = DM::FEAT_CHANGE_VALUE_CHANGED) {
  NotificationBundle o;
  for (const char16_t* p : il)
    o.AddNotification(FeatureChangeNotification(SettingsInstanceId(eInstance), Path(p), FeatureChangeId(eChange)));
  return o;
}

}  // namespace handlertest
