#pragma once
// A small model for the capabilities tests: real observer managers, current,
// default and capabilities settings, a real status-feature manager (made on
// first use, as the data-model manager makes it) and the capabilities manager
// under test. Capabilities are stored by writing the capabilities settings.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureContextTracker.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SpecialPagesServices.h"
#include "StatusFeatureManager.h"
#include "TransactionManager.h"
#include "TranslatorUpgradeServices.h"
#include "ValueId.h"

namespace capabilitiestests {

using notificationtests::F;
namespace DM = DataModelIds;

// Features of the built-in dictionary the tests use.

// What the capabilities manager reports when asked about a status feature.
constexpr char16_t kStatusGuard[] = u"Status Features don't require capabilities.";

inline Settings MakeStore(DM::SettingsEnum eInstance, FeatureChangeObserverManager& roChanges,
                          EventObserverManager& roEvents, const FeaturePolicies& kroPolicies) {
  return Settings(SettingsContext(SettingsInstanceId(eInstance), roChanges, roEvents, nullptr, false, false,
                                  nullptr, nullptr, nullptr, &kroPolicies, true, DM::IOECONTEXT_EXCLUSIVE,
                                  DefaultSettings::DEFAULT_SETTINGS_ACTIVE));
}

class CapabilitiesTestModel : public DataModelFeatureServices {
 public:
  explicit CapabilitiesTestModel(DM::DataModelModeEnum eMode = DM::DM_MODE_DOC_AND_DEVICE,
                                 bool fReadOnly = false)
      : m_oCapabilities(*this, eMode, fReadOnly, &m_oFeatureChanges, &m_oEvents) {
    m_oContextTracker.RegisterForSupportedFeaturesChanges();
    m_oContextTracker.UseCapabilitiesIntegrator(m_oCapabilities);
    m_oContextTracker.UpdateCurrentSettings(*this);
  }

  OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(const SettingIdentifier&,
                                                               DM::UnsupportedFeatureAssertEnum) override {
    return OdqUniquePtr<AttributeValue>();
  }
  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(DM::FeaturesParticipatingInFormatEnum,
                                                      DM::IncludeOrExcludeContextsEnum,
                                                      DM::IncludeOrExcludeFeaturesEnum) override {
    return OdqUniquePtr<AttributeFilter>();
  }
  FeatureChangeObserverManager* GetFeatureChangeObserverManagerRef() override { return &m_oFeatureChanges; }
  void RegisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void UnregisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void DumpFeaturesObserverManager() const override {}
  void DumpEventsObserverManager() const override {}
  StatusFeatureManager& GetStatusFeatureManager() override {
    if (!m_apoStatusFeatureManager)
      m_apoStatusFeatureManager = std::make_unique<StatusFeatureManager>(
          m_oCapabilities, m_oCapabilities, m_oCapabilities.GetCapabilitiesSettings(), m_oDefaults,
          m_oCurrent);
    return *m_apoStatusFeatureManager;
  }
  Settings& Capabilities() { return m_oCapabilities.GetCapabilitiesSettings(); }
  using DataModelFeatureServices::GetFeatureRefComponents;
  // Made on first use, as the data-model manager makes its own.
  SpecialPagesServices& GetSpecialPagesServices() override {
    if (!m_apoSpecialPages)
      m_apoSpecialPages = std::make_unique<SpecialPagesServices>(GetFeatureRefComponents());
    return *m_apoSpecialPages;
  }
  MediaHandler& GetMediaHandlerRef() override { throw std::logic_error("no media handler"); }
  const TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() const override {
    return m_oUpgradeServices;
  }
  TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() override { return m_oUpgradeServices; }

  FeatureChangeObserverManager m_oFeatureChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
  EventObserverManager m_oEvents{CXString(u"DataModelEventObserverManager"), true};
  TranslatorUpgradeServices m_oUpgradeServices{m_oEvents};
  TransactionManager m_oTransactions{this};
  CapabilitiesManager m_oCapabilities;
  FeatureContextTracker m_oContextTracker{m_oFeatureChanges};
  Settings m_oCurrent{MakeStore(DM::SETTINGS_CURRENT, m_oFeatureChanges, m_oEvents, m_oCapabilities)};
  DefaultSettings m_oDefaults{*this, m_oCapabilities, m_oFeatureChanges, m_oEvents};
  Settings& m_oStandard{m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_STANDARD)};
  Settings& m_oPrinter{m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_PRINTER)};
  std::unique_ptr<StatusFeatureManager> m_apoStatusFeatureManager;
  std::unique_ptr<SpecialPagesServices> m_apoSpecialPages;

 protected:
  EventObserverManager& GetEventObserverManagerRef() override { return m_oEvents; }
  UpgradeServices& GetUpgradeServicesRef() override { return m_oUpgradeServices; }
  Settings& GetCurrentSettingsRef() override { return m_oCurrent; }
  TransactionManager& GetTransactionManagerRef() override { return m_oTransactions; }
  const TransactionManager& GetTransactionManagerRef() const override { return m_oTransactions; }
  FeatureContextTracker& GetFeatureContextTrackerRef() override { return m_oContextTracker; }
  CapabilitiesManager& GetCapabilitiesRef() override { return m_oCapabilities; }
  DefaultSettings& GetDefaultSettingsRef() override { return m_oDefaults; }
  FeaturePolicies& GetFeaturePoliciesRef() override { return m_oCapabilities; }
  void ClearPrevious() override {}
  void ExecuteCapabilitiesValidationOnSettings(Settings&, SettingsValidator::SettingsValidatorModeEnum,
                                               FeatureServices::EnforceRequiredFeaturesEnum) override {
    throw std::logic_error("no validation");
  }
  CXString GetDataFilesRootPath() const override { return CXString(); }

 public:
  IStateInfoManager* GetStateInfoManagerPtr() const override { return nullptr; }
};

// The capability identifier of a setting.
inline SettingIdentifier Cap(const SettingIdentifier& kroSetting, DM::CapabilityTypeEnum eType) {
  return SettingIdentifier(kroSetting, eType);
}

using ordantest::FI;

// The features of an identifier's path, ">"-separated.
inline std::string FeaturePath(const SettingIdentifier& kro) {
  std::string s;
  for (const auto& krPair : kro.GetFeatIndexPairs())
    s += (s.empty() ? "" : ">") + std::to_string(krPair.first);
  return s;
}

inline std::vector<ValueId> Values(std::initializer_list<int32_t> kValues) {
  std::vector<ValueId> v;
  for (int32_t n : kValues) v.emplace_back(static_cast<DM::tagValueEnum>(n));
  return v;
}

inline std::vector<FeatureId> Features(std::initializer_list<int32_t> kFeatures) {
  std::vector<FeatureId> v;
  for (int32_t i : kFeatures) v.emplace_back(F(i));
  return v;
}

// The member features of a context (the job level for an empty identifier).
inline void Support(Settings& roCapabilities, const SettingIdentifier& kroContext,
                    std::initializer_list<int32_t> kFeatures) {
  roCapabilities.SetListOfFeatureValues(Cap(kroContext, DM::CAPTYPE_SUPPORTED_FEATURES), Features(kFeatures));
}

// The required or user-definable list of a context.
inline void ListFor(Settings& roCapabilities, const SettingIdentifier& kroContext,
                    DM::CapabilityTypeEnum eType, std::initializer_list<int32_t> kFeatures) {
  roCapabilities.SetListOfFeatureValues(SettingIdentifier(kroContext, DM::FEAT_JOB, eType),
                                        Features(kFeatures));
}

}  // namespace capabilitiestests
