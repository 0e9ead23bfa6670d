#pragma once
// An engine host over an in-memory model, for tests and benchmarks: values,
// support, requirement, immutability, applicability, natural priorities,
// ranges and defaults are set by the test; writes, reports, registrations
// and scheduled priorities are recorded. Changes a constraint makes wait in
// the mass-set bracket and are processed when the outermost bracket ends, as
// the model's delivery would; RunPass plays the model's notification pass
// (changes, runs per scheduled priority, the end-of-pass reset of run
// counters). Capabilities (supported option values, integer ranges,
// user-defined values) are set by the test and changed by the capability
// operations, which are recorded too. The six operations the engine never
// calls report if called.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "AttributeValue.h"
#include "ContextSet.h"
#include "IConstraintEngineMkIIHost.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

class FakeConstraintHost : public IConstraintEngineMkIIHost {
 public:
  enum WriteKindEnum { WRITE_VALUE, WRITE_SPECIFIED, WRITE_UNSPECIFIED, WRITE_VALUE_LIST };
  struct Write {
    WriteKindEnum eKind;
    SettingIdentifier oSetting;
    uint32_t uiConstraintNumber;
    OdqSharedPtr<AttributeValue> shpoValue;  // a copy of what WRITE_VALUE wrote
    std::vector<ValueId> vValues;            // what WRITE_VALUE_LIST wrote
  };
  enum CapabilityChangeEnum {
    CAP_REMOVE_OPTIONS,
    CAP_REMOVE_RANGES,
    CAP_MAKE_UNSUPPORTED,
    CAP_MAKE_REQUIRED,
    CAP_SET_INTEGER_RANGE,
    CAP_SET_DIMENSION_RANGE,  // iLow, iHigh in thousandths of a millimetre
  };
  struct CapabilityChange {
    CapabilityChangeEnum eKind;
    SettingIdentifier oSetting;
    std::vector<ValueId> vValues;  // CAP_REMOVE_OPTIONS
    int32_t iLow;                  // CAP_SET_INTEGER_RANGE
    int32_t iHigh;
  };
  struct Report {
    SettingIdentifier oSetting;
    DataModelIds::FeatureChangeEnum eChange;
  };

  FakeConstraintHost();
  ~FakeConstraintHost() override;

  // The model.
  void SetPresent(const SettingIdentifier& kroSetting, bool fPresent);
  void SetValue(const SettingIdentifier& kroSetting, OdqSharedPtr<AttributeValue> shpoValue);
  void SetSupported(const SettingIdentifier& kroSetting, bool fSupported);
  void SetRequired(const SettingIdentifier& kroSetting, bool fRequired);
  void SetImmutable(const SettingIdentifier& kroSetting, bool fImmutable);
  void SetApplicable(const SettingIdentifier& kroSetting, bool fApplicable);
  void SetStateOnly(const SettingIdentifier& kroSetting, bool fStateOnly);
  // The capabilities: option values (none unless set), integer ranges (the
  // whole 32-bit range unless set; an empty vector is no range) and whether
  // values made at run time are accepted (no unless set).
  void SetSupportedValues(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues);
  std::vector<ValueId> GetSupportedValues(const SettingIdentifier& kroSetting) const;
  // Millimetres; -1000 to 1000 unless set.
  void SetDimensionRange(const SettingIdentifier& kroSetting, double dLowMm, double dHighMm);
  void SetIntegerRanges(const SettingIdentifier& kroSetting, const VecIntegerRangeType& krvRanges);
  void SetUserDefinedValuesSupported(const SettingIdentifier& kroSetting, bool fSupported);
  void SetDefaultValue(const SettingIdentifier& kroSetting, OdqSharedPtr<AttributeValue> shpoValue);
  void SetSpecificDefaultValue(const SettingIdentifier& kroSetting, OdqSharedPtr<AttributeValue> shpoValue);
  void SetStatusFeature(DataModelIds::tagFeatureEnum eFeature);
  void SetNumberOfChildren(const SettingIdentifier& kroList, unsigned int uiChildren);
  void SetContextsForFeature(DataModelIds::tagFeatureEnum eFeature, const std::vector<SettingIdentifier>& krvContexts);
  void SetGlobalCollection(const ContextSet& kroCollection) { m_oGlobalCollection = kroCollection; }
  bool IsPresent(const SettingIdentifier& kroSetting) const;

  // The model's notification pass over the changed settings.
  void RunPass(const std::vector<SettingIdentifier>& krvChanged);
  // A user change: the model changes, then the pass runs.
  void ChangeByUser(const SettingIdentifier& kroSetting, bool fPresent);
  void ClearRecords();

  const std::vector<Write>& GetWrites() const { return m_vWrites; }
  const std::vector<Report>& GetReports() const { return m_vReports; }
  const std::vector<SettingIdentifier>& GetRegisteredFeatureInfos() const { return m_voRegistered; }
  const std::vector<std::pair<DataModelIds::ObserverPriorityEnum, bool>>& GetScheduledRuns() const { return m_vScheduled; }
  unsigned int GetMassSetBrackets() const { return m_uiMassSets; }
  unsigned int GetDeferrals() const { return m_uiDeferrals; }
  size_t CountReports(const SettingIdentifier& kroSetting, DataModelIds::FeatureChangeEnum eChange) const;
  const std::vector<CapabilityChange>& GetCapabilityChanges() const { return m_vCapabilityChanges; }
  // How often the default and the specific default were asked for.
  unsigned int GetDefaultValueQuestions() const { return m_uiDefaultQuestions; }

  // IConstraintEngineMkIIHost
  bool IsApplicable(const SettingIdentifier& kroSetting) override;
  bool IsNotStatusFeature(const FeatureId& kroFeature) override;
  bool IsSettingAvailable(const SettingIdentifier&) override { return true; }
  bool IsSupported(const SettingIdentifier& kroSetting) override;
  bool IsRequired(const SettingIdentifier& kroSetting) override;
  bool AreUserDefinedValuesSupported(const SettingIdentifier& kroSetting) override;
  bool IsReadOnly(const SettingIdentifier& kroSetting) override;
  bool IsFeatureStateOnly(const SettingIdentifier& kroSetting) override;
  bool IsImmutable(const SettingIdentifier& kroSetting) override;
  bool IsSpecified(const SettingIdentifier& kroSetting) override;
  unsigned int GetNumberOfChildren(const SettingIdentifier& kroSetting) override;
  OdqSharedPtr<AttributeValue> GetCurrentValue(const SettingIdentifier& kroSetting) override;
  OdqSharedPtr<AttributeValue> GetDefaultValue(const SettingIdentifier& kroSetting) override;
  OdqSharedPtr<AttributeValue> GetSpecificDefaultValue(const SettingIdentifier& kroSetting) override;
  void GetAllContextsForFeature(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvoContexts) override;
  FeaturePriority GetNaturalFeaturePriority(const SettingIdentifier& kroSetting) override;
  void GetIntegerRanges(const SettingIdentifier& kroSetting, VecIntegerRangeType& rvoRanges) override;
  ListOfValuesSettingsReference GetSupportedValuesReference(const SettingIdentifier& kroSetting) override;
  void GetDimensionRange(const SettingIdentifier& kroSetting, Dimension& roMinimum, Dimension& roMaximum) override;
  OdqUniquePtr<DeferSettingsNotifications> DeferCurrentSettingsNotifications() override;
  void SetValue(const SettingIdentifier& kroSetting, const AttributeValue& kroValue, uint32_t uiConstraintNumber) override;
  void SetSpecified(const SettingIdentifier& kroSetting, bool fSpecified, uint32_t uiConstraintNumber, bool fNotify) override;
  void SetValueList(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues, bool fFlag,
                    uint32_t uiConstraintNumber) override;
  OdqSharedPtr<FeatureInfo> GetLinkedPageLevelFeatureInfo(const SettingIdentifier& kroSetting) override;
  void RegisterFeatureInfo(const FeatureInfo& kroFeatureInfo) override;
  void ScheduleRunAtPriority(DataModelIds::ObserverPriorityEnum ePriority, bool fFirstTime) override;
  void ReportFeatureChange(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange) override;
  void ReportFeatureChange(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange) override;
  void RemoveListOfRangesCapability(const SettingIdentifier& kroSetting, const VecIntegerRangeType& krvRanges) override;
  void RemoveOptionsCapability(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues) override;
  void RemoveFeature(const SettingIdentifier& kroSetting) override;
  void MakeFeatureRequiredInParent(const SettingIdentifier& kroSetting) override;
  void AddDimensionRangeCapability(const SettingIdentifier& kroSetting, const RangeOfDimension& kroRange) override;
  void AddIntegerRangeCapability(const SettingIdentifier& kroSetting, const RangeOfInteger& kroRange) override;
  void SetSupportedIntegerRange(const SettingIdentifier& kroSetting, int32_t iLow, int32_t iHigh) override;
  void AddGlobalFeaturePriorities(ConstraintEngineMkII& roEngine) override;
  SettingIdentifier ResolveRelatedSetting(const SettingIdentifier& kroSetting, const SettingIdentifier& kroRelated,
                                          bool& rfResolved) override;
  bool IsRequiredUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) override;
  bool IsReadOnlyUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) override;
  bool IsImmutableSetting(const SettingIdentifier& kroSetting) override;
  DataModelIds::tagFeatureEnum GetContextFeatureEnum(const SettingIdentifier& kroSetting, int& riFlag) override;
  SettingIdentifier CreateSettingInOtherContext(const SettingIdentifier& kroSetting,
                                                const SettingIdentifier& kroOther) override;
  void BeginMassSet() override;
  void EndMassSet() override;

 private:
  void NoteChange(const SettingIdentifier& kroSetting);
  void FlushPendingChanges();

  std::map<SettingIdentifier, OdqSharedPtr<AttributeValue>> m_mapValues;
  std::set<SettingIdentifier> m_setUnsupported, m_setRequired, m_setImmutable, m_setNotApplicable, m_setStateOnly;
  std::set<SettingIdentifier> m_setUserDefinedValues;
  std::map<SettingIdentifier, std::vector<ValueId>> m_mapSupportedValues;
  std::map<SettingIdentifier, std::pair<double, double>> m_mapDimensionRanges;
  std::map<SettingIdentifier, VecIntegerRangeType> m_mapIntegerRanges;
  std::map<SettingIdentifier, OdqSharedPtr<AttributeValue>> m_mapDefaults, m_mapSpecificDefaults;
  std::set<DataModelIds::tagFeatureEnum> m_setStatusFeatures;
  std::map<SettingIdentifier, unsigned int> m_mapChildren;
  std::map<DataModelIds::tagFeatureEnum, std::vector<SettingIdentifier>> m_mapContexts;
  ContextSet m_oGlobalCollection;

  std::vector<Write> m_vWrites;
  std::vector<Report> m_vReports;
  std::vector<CapabilityChange> m_vCapabilityChanges;
  unsigned int m_uiDefaultQuestions;
  std::vector<SettingIdentifier> m_voRegistered;
  std::vector<std::pair<DataModelIds::ObserverPriorityEnum, bool>> m_vScheduled;
  std::set<DataModelIds::ObserverPriorityEnum> m_setDue;
  std::vector<SettingIdentifier> m_voPendingChanges;
  unsigned int m_uiMassSetDepth;
  unsigned int m_uiMassSets;
  unsigned int m_uiDeferrals;
};
