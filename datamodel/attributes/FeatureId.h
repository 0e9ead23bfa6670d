#pragma once
// One feature of the model, by number. Every question about the feature is
// answered from its entry in the calling thread's feature dictionary. The
// entry is cached on the first question; the cache counts only on the thread
// whose dictionary filled it, so an identifier copied to another thread, or
// kept after its thread ended, looks its entry up again.
//
// Numbers: 1 is the wildcard (no entry), 2 to 1175 and 2000 to 2475 are
// built in, 1176 to 1999 and 2476 to 4999 are made at run time by
// CreateNewFeature from two process-wide counters; a run-time feature lives
// only in the dictionary of the thread that made it.
#include <atomic>
#include <cstdint>
#include <vector>

#include "DataModelIds.h"
#include "SettingId.h"

class FeatureDictionary;
class FeatureDictionaryEntry;
class FeatureIdList;
class QtsySyntax;

class HUBMODEL_API FeatureId : public SettingId {
 public:
  FeatureId() : SettingId(AIDTE_FEATURE), m_eFeature(DataModelIds::FEAT_ANY) {}
  // A number of 0 or above 4999 is reported; the identifier keeps it.
  explicit FeatureId(DataModelIds::tagFeatureEnum eFeature);
  // The feature of that name (or name for defaults); ExceptionUnknownKeyRequest
  // when the thread's dictionary has none.
  explicit FeatureId(const CXString& krcsName);
  FeatureId(const FeatureId& kroOther) = default;
  FeatureId(FeatureId&& roOther) = default;
  FeatureId& operator=(const FeatureId& kroOther);
  FeatureId& operator=(FeatureId&& roOther) { return *this = static_cast<const FeatureId&>(roOther); }
  // By number alone, as IsEqual and LessThan order two features.
  bool operator==(const FeatureId& kroOther) const { return m_eFeature == kroOther.m_eFeature; }
  bool operator!=(const FeatureId& kroOther) const { return m_eFeature != kroOther.m_eFeature; }
  bool operator<(const FeatureId& kroOther) const { return m_eFeature < kroOther.m_eFeature; }
  void swap(FeatureId& roOther);
  ~FeatureId() override;

  // AttributeId
  bool IsDynamicallyGeneratedAttributeId() const override {
    return m_eFeature >= DataModelIds::FEAT_FIRST_DYNAMIC_ENUM_VALUE;
  }
  bool IsWildcard() const override { return m_eFeature == DataModelIds::FEAT_ANY; }
  bool ContainsWildcard() const override { return m_eFeature == DataModelIds::FEAT_ANY; }
  uint32_t GetValueForChecksum() const override { return static_cast<uint32_t>(m_eFeature); }
  CXString GetAsQtsyString() const override { return GetUniqueName(); }
  OdqUniquePtr<AttributeId> Clone() const override;
  bool IsEqual(const AttributeId& kroOther) const override;
  bool IsEqualWithWildcards(const AttributeId& kroOther) const override;
  bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const override;
  bool LessThan(const AttributeId& kroOther) const override;
  // "Feat='%s' %ld (0x%lx)" with detail (the name from the dictionary;
  // "any" for 1, "job-level" for 2), else "Feat=%ld (0x%lx)".
  CXString GetDumpDisplayString(bool fDetail) const override;
  void Dump(bool) const override {}

  // SettingId
  DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return m_eFeature; }
  const AttributeId& GetAttributeId() const override;
  AttributeValue::AttributeValueEnum GetSyntax() const override;
  const NestedAttributeId& GetNestedAttributeId() const override;
  const CXString& GetUniqueName() const override;
  AttributeValue::AttributeValueEnum GetUniqueSyntax() const override;
  DataModelIds::QtsyDefinedFlagEnum GetQtsyDefinedFlagEnum() const override;
  const QtsySyntax& GetQtsySyntax() const override;
  OdqUniquePtr<SettingId> CloneSettingId() const override;

  // Entry questions (ExceptionUnknownKeyRequest for a number without entry).
  const CXString& GetUniqueNameForDefaults() const;
  const CXString& GetFeatureLeafName() const;
  const FeatureIdList& GetFeaturesWithSameValues() const;
  const CXString& GetDisplayString() const;
  bool IsListOfValuesParentFeature() const;
  DataModelIds::DataModelModeEnum GetMode() const;
  DataModelIds::CapabilitySourceEnum GetCapabilitySourceEnum() const;
  DataModelIds::RequiredPolicyEnum GetRequiredPolicyEnum() const;
  DataModelIds::ImmutablePolicyEnum GetImmutablePolicyEnum() const;
  DataModelIds::StatusFlagEnum GetStatusFlagEnum() const;
  DataModelIds::JtkfParticipationEnum GetJtkfParticipationEnum() const;
  DataModelIds::CodeDrivenFlagEnum GetCodeDrivenFlagEnum() const;
  DataModelIds::DevmodeParticipationEnum GetDevmodeParticipationEnum() const;
  DataModelIds::SavedSettingsParticipationEnum GetSavedSettingsParticipationEnum() const;
  DataModelIds::DefaultSettingsParticipationEnum GetDefaultSettingsParticipationEnum() const;
  DataModelIds::DriverDefaultsParticipationEnum GetDriverDefaultsParticipationEnum() const;
  DataModelIds::StockListParticipateEnum GetStockListParticipateEnum() const;
  DataModelIds::CapabilitiesValidationPolicyEnum GetCapabilitiesValidationPolicyEnum() const;
  DataModelIds::StateOnlyFlagEnum GetStateOnlyFlagEnum() const;
  DataModelIds::ParentTypeEnum GetParentTypeEnum() const;
  DataModelIds::XxxDefaultFlagEnum GetXxxDefaultFlagEnum() const;

  bool IsParentFeature() const { return GetParentTypeEnum() != DataModelIds::E_NOT_A_PARENT; }
  bool IsContextParentFeature() const;
  bool IsQtsyContextFeature() const { return GetParentTypeEnum() == DataModelIds::E_QTSY_XXX_CONTEXT_PARENT; }
  bool AreDynamicallyGeneratedValuesAllowed() const;
  AttributeValue::AttributeValueEnum GetDynamicallyGeneratedValueSyntax() const;

  // Static questions by number, without caching.
  static const FeatureId& GetFeatureIdRef(DataModelIds::tagFeatureEnum eFeature);
  static bool IsListOfValuesParentFeature(DataModelIds::tagFeatureEnum eFeature);
  static AttributeValue::AttributeValueEnum GetUniqueSyntax(DataModelIds::tagFeatureEnum eFeature);

  // Existence tests never throw.
  static bool DoesFeatureIdExist(const CXString& krcsName);
  // One look-up for both questions: true and the feature when the name is known.
  static bool FindFeatureId(const CXString& krcsName, FeatureId& roFeature);
  // The same feature by its number alone: its dictionary entry is made at
  // its first use, not by the look-up.
  static bool FindFeatureNumber(const CXString& krcsName, FeatureId& roFeature);
  static bool DoesFeatureIdExist(DataModelIds::tagFeatureEnum eFeature);
  static bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum eFeature);
  static const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum eFeature);
  // An empty text for every number, and 0 for every symbol.
  static const CXString& GetFeatureEnumDumpString(DataModelIds::tagFeatureEnum eFeature, bool fDetail);
  static DataModelIds::tagFeatureEnum GetFeatureEnumFromSymbolString(const CXString& krcsSymbol, bool fDetail);
  static CXString GetQtsyDisplayStringForFeatureList(const std::vector<FeatureId>& krvFeatures);
  static CXString GetVectorOfFeaturesDumpDisplayString(const std::vector<FeatureId>& krvFeatures);

  // The policy decoders: the enumerator's name, or a report and "UNKNOWN!".
  static CXString GetDebugDisplayStringForMode(DataModelIds::DataModelModeEnum e);
  static CXString GetDebugDisplayStringForCapabilitySource(DataModelIds::CapabilitySourceEnum e);
  static CXString GetDebugDisplayStringForQtsyDefinedFlag(DataModelIds::QtsyDefinedFlagEnum e);
  static CXString GetDebugDisplayStringForRequired(DataModelIds::RequiredPolicyEnum e);
  static CXString GetDebugDisplayStringForMutability(DataModelIds::ImmutablePolicyEnum e);
  static CXString GetDebugDisplayStringForStatus(DataModelIds::StatusFlagEnum e);
  static CXString GetDebugDisplayStringForJtkfCapable(DataModelIds::JtkfParticipationEnum e);
  static CXString GetDebugDisplayStringForCodeDriven(DataModelIds::CodeDrivenFlagEnum e);
  static CXString GetDebugDisplayStringForDevModeParticipation(DataModelIds::DevmodeParticipationEnum e);
  static CXString GetDebugDisplayStringForSavedSettingsParticipation(DataModelIds::SavedSettingsParticipationEnum e);
  static CXString GetDebugDisplayStringForDefaultSettingsParticipation(DataModelIds::DefaultSettingsParticipationEnum e);
  static CXString GetDebugDisplayStringForDriverDefaults(DataModelIds::DriverDefaultsParticipationEnum e);
  static CXString GetDebugDisplayStringForStockListParticipate(DataModelIds::StockListParticipateEnum e);
  static CXString GetDebugDisplayStringForValidateCapabilities(DataModelIds::CapabilitiesValidationPolicyEnum e);
  static CXString GetDebugDisplayStringForKindOfFeature(DataModelIds::StateOnlyFlagEnum e);
  static CXString GetDebugDisplayStringForParentType(DataModelIds::ParentTypeEnum e);
  static CXString GetDebugDisplayStringForDefaultName(DataModelIds::XxxDefaultFlagEnum e);

  // Run-time features. CreateNewFeature files a new feature in this thread's
  // dictionary: a name or number in use, a given number outside 1176 to 4999
  // and an exhausted private sequence are refused before anything changes.
  // A context parent (132, 133) also gets its "-context" feature; both numbers
  // are taken first, so a sequence spent between them makes neither.
  static FeatureId CreateNewFeature(
      const CXString& krcsName, AttributeValue::AttributeValueEnum eSyntax, DataModelIds::DataModelModeEnum eMode,
      DataModelIds::CapabilitySourceEnum eCapabilitySource, DataModelIds::QtsyDefinedFlagEnum eQtsyDefined,
      DataModelIds::RequiredPolicyEnum eRequired, DataModelIds::ImmutablePolicyEnum eImmutable,
      DataModelIds::StatusFlagEnum eStatus, DataModelIds::JtkfParticipationEnum eJtkf,
      DataModelIds::CodeDrivenFlagEnum eCodeDriven, DataModelIds::DevmodeParticipationEnum eDevmode,
      DataModelIds::SavedSettingsParticipationEnum eSavedSettings,
      DataModelIds::DefaultSettingsParticipationEnum eDefaultSettings,
      DataModelIds::DriverDefaultsParticipationEnum eDriverDefaults, DataModelIds::StockListParticipateEnum eStockList,
      DataModelIds::CapabilitiesValidationPolicyEnum eValidation, DataModelIds::StateOnlyFlagEnum eStateOnly,
      DataModelIds::ParentTypeEnum eParentType, DataModelIds::XxxDefaultFlagEnum eXxxDefault,
      const FeatureIdList& kroSameValues, const QtsySyntax& kroQtsySyntax,
      DataModelIds::tagFeatureEnum eFeatureToUse = DataModelIds::FEAT_ANY, const CXString* kpcsDisplayString = nullptr);

  OdqUniquePtr<FeatureId> TryToGetCorrespondingContextFeature() const;
  OdqUniquePtr<FeatureId> TryToGetParentFeatureCorrespondingToThisContextFeature() const;
  CXString GetUniqueNameForFeatureCorrespondingToThisQtsyContextFeature() const;
  CXString GetUniqueNameForQtsyContextFeatureCorrespondingToThisFeature() const;
  static const CXString& GetQtsyContextFeatureSuffix();

  // From the calling thread's pool of feature identifiers.
  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  const FeatureDictionaryEntry& GetEntry() const;
  static FeatureDictionary* GetFeatureDictionaryInstance();
  // The next number of the private or public sequence; a private number past
  // 4999 is refused (ExceptionIndexOutOfBounds).
  static DataModelIds::tagFeatureEnum GenerateUniqueFeatureEnum(bool fPrivate);
  void ShareValuesWithANewFeature(const FeatureId& kroNewFeature) const;

  DataModelIds::tagFeatureEnum m_eFeature;
  mutable const FeatureDictionaryEntry* m_poEntry = nullptr;
  mutable uint64_t m_ullEntryDictionarySerial = 0;  // the dictionary the cached entry belongs to

  static std::atomic<int32_t> m_sfeNextAvailableFeatureEnum;
  static std::atomic<int32_t> m_sfeNextAvailablePrivateFeatureEnum;
};
