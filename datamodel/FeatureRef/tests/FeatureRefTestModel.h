/*
 * Gives reference tests one object that implements the feature services and owns the stores behind
 * them, so the references under test read and write real settings. The constructor links the
 * current settings to a root transactor, starts recording and then hands the capabilities to the
 * context tracker; the destructor undoes the link. Tests write current values through Store, which
 * opens and closes a transaction, while defaults and supported features are written without one.
 * Services built from other members are made lazily, and the order in which the members are
 * declared matters, because later members take references to earlier ones. Requests for validation
 * are logged and then really carried out.
 */
#pragma once
// A small model for the feature references: the real current settings, the
// four default settings, the capabilities manager and the transaction
// manager (recording, so that a discarded change is undone), over the pure
// accessors of the feature services. Tests write the capabilities settings
// and the defaults directly, and may lend a state-information manager.

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "CapabilitiesManager.h"
#include "CustomAttributeFilter.h"
#include "DataModelFeatureServices.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureContextTracker.h"
#include "FeatureId.h"
#include "FeatureRefComponents.h"
#include "IStateInfoManager.h"
#include "InterpretedState.h"
#include "ListValue.h"
#include "OdqSharedPtr.h"
#include "SettingCapability.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsInstanceId.h"
#include "SettingsValidationAttributeFilter.h"
#include "SettingsValidator.h"
#include "SpecialPagesServices.h"
#include "StatusFeatureManager.h"
#include "TestIds.h"
#include "TransactionManager.h"
#include "TransactionRef.h"
#include "Transactor.h"
#include "TranslatorUpgradeServices.h"
#include "ValueId.h"

namespace featurereftests {

namespace DM = DataModelIds;

using ordantest::F;
using ordantest::V;

// The capability identifier of a setting.
using ordantest::Cap;

// Constant states, or one state fewer than values when asked, counting calls.
class TestStateInfoManager : public IStateInfoManager {
 public:
  // Each call hands out a new object built from oState, so a test may change oState between calls
  // without touching a state it already received.
  OdqSharedPtr<InterpretedState> GetInterpretedState(const SettingIdentifier&) override {
    return OdqSharedPtr<InterpretedState>(new InterpretedState(oState));
  }
  OdqSharedPtr<InterpretedState> GetUnspecifiedInterpretedState(const SettingIdentifier&) override {
    return OdqSharedPtr<InterpretedState>(new InterpretedState(oUnspecified));
  }
  void GetOptionInterpretedStates(const SettingIdentifier&, const std::vector<ValueId>& krvValues,
                                  VecStateType& rvoStates, bool, CXString&, CXString&) override {
    // Counted once for each call, before the loop, so a call with an empty value list counts too.
    ++uiOptionCalls;
    // The shortfall is added to i instead of being taken from size(), which is unsigned and would
    // wrap on an empty list. With three values and fOneShort set, i runs over 0 and 1 and two
    // states are appended; with no values none is. The last field of each state is its position,
    // so a test can tell the states apart.
    for (size_t i = 0; i + (fOneShort ? 1 : 0) < krvValues.size(); ++i)
      rvoStates.push_back(OdqSharedPtr<InterpretedState>(
          new InterpretedState(true, false, false, CXString(u"opt"), CXString(), static_cast<int32_t>(i))));
  }
  void AddOptionConstrAlias(const SettingIdentifier&, const ValueId&, const SettingIdentifier&,
                            const ValueId&) override {}

  // The two states differ in each of their six fields, so a mix-up between the interpreted and the
  // unspecified state shows in whichever field a test looks at.
  InterpretedState oState{true, false, true, CXString(u"info"), CXString(u"cbr"), 7};
  InterpretedState oUnspecified{false, true, false, CXString(), CXString(u"unspecified cbr"), 9};
  // Set by a test to make the option states fewer than the values, the case in which a caller must
  // not pair them by index unchecked.
  bool fOneShort = false;
  unsigned int uiOptionCalls = 0;
};

class FeatureRefTestModel : public DataModelFeatureServices {
 public:
  // The root transactor has to exist before the transaction manager and the current settings can
  // be given it, and the settings are attached before recording starts. The context tracker comes
  // last, since it reads the model through this object and needs the capabilities first.
  FeatureRefTestModel() {
    m_shpoRoot = OdqSharedPtr<Transactor>(new Transactor(&m_oTransactions, &m_oCapabilities, &m_koJob));
    m_oTransactions.SetRootTransactor(m_shpoRoot);
    m_oCurrent.GetRootAttribute().ProcessParentTransactorChange(m_shpoRoot.get());
    m_oTransactions.RecordTransactions();
    m_oContextTracker.UseCapabilitiesIntegrator(m_oCapabilities);
    m_oContextTracker.UpdateCurrentSettings(*this);
  }
  // The settings tree was given a raw pointer to the root transactor. It is detached here, while
  // all members are still alive, so that tearing down the settings cannot reach a transactor that
  // is already gone.
  ~FeatureRefTestModel() override { m_oCurrent.GetRootAttribute().ProcessParentTransactorChange(nullptr); }

  OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(
      const SettingIdentifier& kroSetting, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) override {
    return DataModelFeatureServices::GetFeatureDefaultAttributeValue(kroSetting, eAssertionPolicy);
  }
  // Custom filters, which leave settings out of copies, as the data-model
  // manager makes them; none of the other kinds.
  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(DM::FeaturesParticipatingInFormatEnum eParticipating,
                                                      DM::IncludeOrExcludeContextsEnum eContexts,
                                                      DM::IncludeOrExcludeFeaturesEnum eFeatures) override {
    // Any other kind yields an empty pointer, so code that asks for one here has to cope with
    // having no filter.
    if (eParticipating != DM::FPE_CUSTOM_FEATURES) return OdqUniquePtr<AttributeFilter>();
    return OdqUniquePtr<AttributeFilter>(new CustomAttributeFilter(m_oCapabilities, eContexts, eFeatures));
  }
  FeatureChangeObserverManager* GetFeatureChangeObserverManagerRef() override { return &m_oFeatureChanges; }
  // Null unless a test has set m_poStateInfo. The manager is only lent: the model does not delete
  // it, so it must outlive every use made through the model.
  IStateInfoManager* GetStateInfoManagerPtr() const override { return m_poStateInfo; }
  void RegisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void UnregisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void DumpFeaturesObserverManager() const override {}
  void DumpEventsObserverManager() const override {}
  StatusFeatureManager& GetStatusFeatureManager() override {
    // Built on the first call and kept, so later calls return the same object. The capabilities
    // manager fills two parameters, and the defaults and current settings passed are the model's
    // own.
    if (!m_apoStatusFeatureManager)
      m_apoStatusFeatureManager = std::make_unique<StatusFeatureManager>(
          m_oCapabilities, m_oCapabilities, m_oCapabilities.GetCapabilitiesSettings(), m_oDefaults,
          m_oCurrent);
    return *m_apoStatusFeatureManager;
  }
  using DataModelFeatureServices::GetFeatureRefComponents;
  // Made on first use, as the data-model manager makes its own.
  SpecialPagesServices& GetSpecialPagesServices() override {
    if (!m_apoSpecialPages)
      m_apoSpecialPages = std::make_unique<SpecialPagesServices>(GetFeatureRefComponents());
    return *m_apoSpecialPages;
  }
  // Throws instead of returning a dummy, so a test that strays into media handling stops at once.
  MediaHandler& GetMediaHandlerRef() override { throw std::logic_error("no media handler"); }
  const TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() const override {
    return m_oUpgradeServices;
  }
  TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() override { return m_oUpgradeServices; }

  // The standard defaults (the active ones).
  Settings& Defaults() { return m_oStandard; }
  Settings& Current() { return m_oCurrent; }
  Settings& Capabilities() { return m_oCapabilities.GetCapabilitiesSettings(); }
  // A change of the current settings as the model makes it: in a transaction.
  void Store(const SettingIdentifier& kroSetting, OdqUniquePtr<AttributeValue> apoValue) {
    // The change lies between opening the transaction and Close(true), so one Store is one step
    // for UndoLastTransaction. If SetValue throws, Close(true) is not reached.
    OdqUniquePtr<TransactionRef> apoTransaction = GetOpenTransactionRef();
    m_oCurrent.SetValue(kroSetting, std::move(apoValue));
    apoTransaction->Close(true);
  }
  // A top-level default of any syntax, as a foreign source could leave it:
  // written into the standard defaults' tree past the store's checks.
  void PlantDefault(int32_t iFeature, OdqUniquePtr<AttributeValue> apoValue) {
    // No transaction is opened here, so a planted default is not a step that a test can undo.
    PlantDefault(m_oStandard.GetRootList(), iFeature, std::move(apoValue));
  }
  // Works on any root list, not just that of the standard defaults.
  static void PlantDefault(ListValue& roRoot, int32_t iFeature, OdqUniquePtr<AttributeValue> apoValue) {
    // An attribute already there for the feature is deleted first, so planting twice replaces the
    // value instead of leaving two attributes with one feature identifier.
    if (const Attribute* kpoOld = roRoot.FindAttribute(FeatureId(F(iFeature))))
      roRoot.DeleteAttributeInstance(kpoOld);
    roRoot.AddAttribute(OdqUniquePtr<Attribute>(new Attribute(FeatureId(F(iFeature)), std::move(apoValue))));
  }
  // The features the job level supports.
  void Support(std::initializer_list<int32_t> kFeatures) {
    // The plain numbers are turned into feature identifiers, in the order given, before they are
    // written.
    std::vector<FeatureId> vFeatures;
    for (int32_t i : kFeatures) vFeatures.emplace_back(F(i));
    // The empty setting identifier addresses the job level. The write goes straight to the
    // capabilities settings and opens no transaction.
    Capabilities().SetListOfFeatureValues(Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
                                          vFeatures);
  }

  // From here on the order of declaration is the order of construction. The observer managers come
  // first because the upgrade services, the capabilities, the settings and the defaults below are
  // all given references or pointers to them.
  FeatureChangeObserverManager m_oFeatureChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
  EventObserverManager m_oEvents{CXString(u"DataModelEventObserverManager"), true};
  TranslatorUpgradeServices m_oUpgradeServices{m_oEvents};
  // Receives this while the model is still under construction, when the members below do not exist
  // yet.
  TransactionManager m_oTransactions{this};
  CapabilitiesManager m_oCapabilities{*this, DM::DM_MODE_DOC_AND_DEVICE, false, &m_oFeatureChanges,
                                      &m_oEvents};
  FeatureContextTracker m_oContextTracker{m_oFeatureChanges};
  // Context is called during member initialization and uses the observers, the upgrade services
  // and the capabilities, so this member must stay below all of them.
  Settings m_oCurrent{Context(DM::SETTINGS_CURRENT, DefaultSettings::DEFAULT_SETTINGS_ACTIVE)};
  DefaultSettings m_oDefaults{*this, m_oCapabilities, m_oFeatureChanges, m_oEvents};
  // Bound to an object obtained from m_oDefaults, so it must be declared after it.
  Settings& m_oStandard{m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_STANDARD)};
  IStateInfoManager* m_poStateInfo = nullptr;
  std::unique_ptr<SpecialPagesServices> m_apoSpecialPages;
  CXString m_csDataFilesRootPath{u"C:\\ProgramData\\Ordan\\"};
  // Each validation asked for: the settings, the mode and the enforcement.
  struct Validation {
    // Identifies the settings by address; nothing is copied, so the pointer is meaningful only
    // while those settings live.
    const Settings* kpoSettings;
    SettingsValidator::SettingsValidatorModeEnum eMode;
    FeatureServices::EnforceRequiredFeaturesEnum eEnforcement;
    // Compares address, mode and enforcement, which lets a test compare the whole log with an
    // expected one.
    bool operator==(const Validation&) const = default;
  };
  // In order of the requests, and not cleared by the model.
  std::vector<Validation> vValidations;
  std::unique_ptr<StatusFeatureManager> m_apoStatusFeatureManager;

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
  // Recorded, then run by a validator as the data-model manager runs it.
  void ExecuteCapabilitiesValidationOnSettings(
      Settings& roSettings, SettingsValidator::SettingsValidatorModeEnum eMode,
      FeatureServices::EnforceRequiredFeaturesEnum eEnforcement) override {
    // Logged before the validator runs, so a validation that throws still leaves its entry.
    vValidations.push_back({&roSettings, eMode, eEnforcement});
    OdqUniquePtr<AttributeFilter> apoFilter(new SettingsValidationAttributeFilter(
        m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE));
    SettingsValidator(m_oCapabilities, apoFilter, roSettings).ValidateSettings(eMode, eEnforcement);
  }
  CXString GetDataFilesRootPath() const override { return m_csDataFilesRootPath; }

 private:
  SettingsContext Context(DM::SettingsEnum eInstance, DefaultSettings::DefaultSettingsEnum eKind) {
    return SettingsContext(SettingsInstanceId(eInstance), m_oFeatureChanges, m_oEvents, &m_oUpgradeServices,
                           false, false, this, nullptr, this, &m_oCapabilities, true,
                           DM::IOECONTEXT_EXCLUSIVE, eKind);
  }
  void ClearPrevious() override {}

  // The root transactor is given the address of this identifier, so it has to be a member and not
  // a local of the constructor.
  const SettingIdentifier m_koJob;
  OdqSharedPtr<Transactor> m_shpoRoot;
};

}  // namespace featurereftests
