#pragma once
// The typed handle through which code outside the model reads and writes one
// setting: a setting identifier bound to the services of one model. The base
// checks on construction that the identifier names a setting of the kind the
// derived class handles (ExceptionFeatureIsOfADifferentType otherwise), and
// gives the untyped operations and the steps every typed reader and writer
// shares. A list-of-values feature given without an item index is addressed
// as a whole by a list-of-values reference and as its first item by any other.
//
// Every change runs in one frame: a transaction is opened, the settings are
// changed, the gathered notifications are released and the transaction is
// closed keeping the changes. A change that throws is discarded with its
// transaction, which is closed, not left open; what it staged for observers,
// and the undo's announcement of what it put back, are dropped unreleased,
// and the exception passes on.
#include <cstddef>
#include <cstdint>

#include "AttributeValue.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureRefComponents.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"
#include "TransactionRef.h"

class CapabilitiesNode;
class FeatureChangeObserverManager;
class IObserver;
class IStateInfoManager;
class SettingsInstanceId;

// The kind of a reference; each matches one syntax of the feature's values.
enum FeatureRefEnum : int32_t {
  FEATURE_REF_LIST_OF_FEATURES = 1,
  FEATURE_REF_LIST_OF_VALUES = 2,
  FEATURE_REF_OPTION_FEATURE = 3,
  FEATURE_REF_INTEGER_FEATURE = 4,
  FEATURE_REF_DIMENSION_FEATURE = 5,
  FEATURE_REF_STRING_FEATURE = 6,
  FEATURE_REF_RESOLUTION_FEATURE = 7,
  FEATURE_REF_RANGE_FEATURE = 8,
  FEATURE_REF_RANGE_OF_DIMENSION_FEATURE = 9,
  FEATURE_REF_BOOLEAN_FEATURE = 10,
  FEATURE_REF_BYTES_FEATURE = 11,
  FEATURE_REF_DATETIME_FEATURE = 12,
};

class HUBMODEL_API FeatureRef {
 public:
  virtual ~FeatureRef();
  virtual FeatureRefEnum GetFeatureRefType() const = 0;
  // New objects owned by the caller.
  virtual OdqUniquePtr<CapabilitiesNode> GetCapabilities() const = 0;
  virtual OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const = 0;
  virtual OdqUniquePtr<FeatureRef> Clone() const = 0;
  virtual void Dump() const {}

  const SettingIdentifier& GetFeatureIdWithContextRef() const { return m_oFeatureIdWithContext; }
  // The instance of the settings the reference works on (a reference into them).
  const SettingsInstanceId& GetSettingsInstanceId() const;
  bool IsSpecified() const;
  // Whether the policies require the setting: what its capabilities' IsRequired
  // answers, without making them.
  bool IsRequired() const;
  // The default settings hold a specified value for the setting.
  bool IsDefaultSpecified() const;
  // Only the specified state changes; a missing setting first takes its
  // default. The second argument has no effect.
  void SetIsSpecified(bool fIsSpecified, bool fUnused);
  // The default (a copy with its own specified state); without one a scalar
  // becomes unspecified, a list empty.
  void SetToDefaultValue();
  // The other reference's value and specified state, read in its own settings.
  void CopyFrom(const FeatureRef& kroOther);
  // CopyFrom when exactly one side is specified, or both are with unequal
  // values; otherwise nothing happens and no transaction is opened.
  void CopyFromIfValuesLogicallyDiffer(const FeatureRef& kroOther);
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                        unsigned int uiPriority) const;
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                          unsigned int uiPriority) const;

  // "FEATURE_REF_..."; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(FeatureRefEnum eFeatureRefType);
  // The kind a value syntax calls for; 0 for a syntax no kind takes.
  static FeatureRefEnum GetFeatureRefTypeForSyntax(AttributeValue::AttributeValueEnum eSyntax);

 protected:
  // Opens a transaction and holds staged delivery when made. Commit releases
  // the gathered notifications and closes keeping the changes; a frame left
  // uncommitted (the change threw) closes discarding them and revokes what it
  // staged, so staged observers hear nothing of it.
  class HUBMODEL_API ChangeFrame {
   public:
    explicit ChangeFrame(const FeatureRef& kroRef);
    ~ChangeFrame();
    ChangeFrame(const ChangeFrame&) = delete;
    ChangeFrame& operator=(const ChangeFrame&) = delete;
    void Commit();

   private:
    DataModelFeatureServices& m_roFeatureServices;
    // Held in place: a change opens one per write.
    TransactionRef m_oTransaction;
    FeatureChangeObserverManager* m_poStaging;
    size_t m_uiStagingMark;
  };

  FeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext,
             FeatureRefEnum eRequestedType);
  FeatureRef(const FeatureRef& kroOther);
  // The identifier only: the components stay this reference's.
  FeatureRef& operator=(const FeatureRef& kroOther);

  const FeatureRefComponents& GetFeatureRefComponents() const { return m_oComponents; }
  FeatureServices& GetFeatureServices() const { return m_oComponents.GetFeatureServicesRef(); }
  DataModelFeatureServices& GetDataModelFeatureServicesRef() const {
    return m_oComponents.GetDataModelFeatureServicesRef();
  }
  Settings& GetCurrentSettingsRef() { return m_oComponents.GetSettingsRef(); }
  const Settings& GetCurrentSettingsRef() const { return m_oComponents.GetSettingsRef(); }
  FeaturePolicies& GetFeaturePoliciesRef() const { return m_oComponents.GetFeaturePoliciesRef(); }
  CapabilitiesManager& GetCapabilitiesRef() const { return m_oComponents.GetCapabilitiesRef(); }
  DefaultSettings& GetDefaultSettingsRef() const { return m_oComponents.GetDefaultSettingsRef(); }
  // The model's state-information manager, or null.
  IStateInfoManager* GetStateInfoManagerPtr() const;

  // The steps the typed readers share. The policy check reports a policy
  // outside 1 to 4 and answers E_ASSERT_IF_UNSUPPORTED for it.
  static DataModelIds::UnsupportedFeatureAssertEnum CheckAssertionPolicy(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy);
  // Reports a read from other settings than the current ones; the reader
  // without arguments names them by GetCurrentSettingsRef.
  void CheckCurrentSettings(bool fNamedBySettingsRef = false) const;
  // Reports an unsupported feature unless the policy accepts it quietly
  // (E_UNSUPPORTED_OK, E_DIAGNOSTIC).
  static void CheckUnsupportedFeature(DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy,
                                      bool fIsSupported);
  // The setting's default from the active default settings, or null.
  OdqUniquePtr<AttributeValue> GetDefaultValueFromDefaultSettings() const;
  // The default when it has the expected syntax. A default of another syntax
  // is reported, sets rfOtherSyntax and gives null; with no default the
  // unsupported-feature check runs and null comes back.
  OdqUniquePtr<AttributeValue> GetDefaultValueOfSyntax(AttributeValue::AttributeValueEnum eExpectedSyntax,
                                                       DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy,
                                                       bool& rfOtherSyntax) const;
  // Whether the capabilities support the setting.
  bool IsFeatureSupported() const;

 private:
  FeatureRefComponents m_oComponents;
  SettingIdentifier m_oFeatureIdWithContext;
};
