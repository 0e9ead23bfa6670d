#pragma once
// One constraint as its author wrote it: if the trigger holds, the target
// must hold, with options, metadata and the texts that tell where it was
// written. When the engine starts, AddConstraints splits it into one runnable
// constraint per combination of contexts (1:1, n:n, and any mix of 1 and n;
// other proportions are reported and give none); when a list of collections
// grows, AddMissingListOfCollectionsConstraints adds those of the new items
// (a combination that already has its runnable constraint gets no second).
// Every constructor, the copy constructor included, takes a new id.
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IConditionMkII.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class Condition;
class ConstraintEngineMkII;
class ConstraintMetaData;
class ConstraintMkIIOptions;
class FeatureId;
class FeatureInfo;

class HUBMODEL_API ConstraintMkIIDefinition {
 public:
  // A placeholder to be assigned to: no conditions, options or metadata.
  ConstraintMkIIDefinition();
  ConstraintMkIIDefinition(const Condition& kroTrigger, const Condition& kroTarget, const ConstraintMkIIOptions& kroOptions);
  // Shares conditions, options and metadata; the XML output and GUID start
  // empty; a new id.
  ConstraintMkIIDefinition(const ConstraintMkIIDefinition& kroOther);
  // Shares conditions, options and metadata and copies the origin texts; the
  // rest stays.
  ConstraintMkIIDefinition& operator=(const ConstraintMkIIDefinition& kroOther);
  ~ConstraintMkIIDefinition();

  IConditionMkII& GetTriggerCondition() const { return *m_shpoTriggerCondition; }
  // Null for a definition made from an empty condition.
  const OdqSharedPtr<IConditionMkII>& GetTriggerConditionPtr() const { return m_shpoTriggerCondition; }
  IConditionMkII& GetTargetCondition() const { return *m_shpoTargetCondition; }
  const OdqSharedPtr<ConstraintMkIIOptions>& GetConstraintOptions() const { return m_shpoOptions; }
  const OdqSharedPtr<ConstraintMetaData>& GetConstraintMetaData() const { return m_shpoMetaData; }
  uint32_t GetConstraintDefinitionId() const { return m_uiConstraintDefinitionId; }
  const CXString& GetDebugOriginLocationString() const { return m_csDebugOriginLocation; }
  const CXString& GetDebugOriginMacroString() const { return m_csDebugOriginMacro; }
  const CXString& GetXmlDebugOutputString() const { return m_csXmlDebugOutput; }
  bool GetIsXmlConstraint() const { return m_fIsXmlConstraint; }
  CXString GetXmlGuidString() const { return m_csXmlGuid; }
  DataModelIds::ObserverPriorityEnum GetPriority() const;

  void SetDebugOriginLocationString(const CXString& krcs) { m_csDebugOriginLocation = krcs; }
  void SetDebugOriginMacroString(const CXString& krcs) { m_csDebugOriginMacro = krcs; }
  void SetXmlDebugOutputString(const CXString& krcs) { m_csXmlDebugOutput = krcs; }
  void SetXmlGuidString(const CXString& krcs) { m_csXmlGuid = krcs; }
  void SetIsXmlConstraint() { m_fIsXmlConstraint = true; }
  void SetConstraintMetaData(const OdqSharedPtr<ConstraintMetaData>& kshpoMetaData);
  void SetDebugOriginStrings(const WCHAR* kpszFile, unsigned int uiLine, const WCHAR* kpszFirstArgument,
                             const WCHAR* kpszSecondArgument, const CXString& krcsXml);

  // Equal conditions and options; texts, metadata and ids take no part.
  bool Equals(const ConstraintMkIIDefinition& kroOther) const;
  bool operator==(const ConstraintMkIIDefinition& kroOther) const { return this == &kroOther; }
  bool operator<(const ConstraintMkIIDefinition& kroOther) const {
    return m_uiConstraintDefinitionId < kroOther.m_uiConstraintDefinitionId;
  }

  void Initialize(ConstraintEngineMkII* poEngine);
  void AddConstraints();
  void AddMissingListOfCollectionsConstraints(const OdqSharedPtr<FeatureInfo>& kshpoContext, uint32_t uiFirstNewItem);
  bool IsListOfCollectionsFeatureInvolved(const OdqSharedPtr<FeatureInfo>& kshpoContext);
  void GetRepresentedFeatures(IConditionMkII::VecRepresentedFeaturesType& rvoEntries) const;
  void GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const;
  DataModelIds::FeatureParticipationInConstraintEnum DoesFeatureParticipate(const SettingIdentifier& kroSetting) const;
  // The XML debug output split into its lines.
  std::vector<CXString> OutputXmlDebugString() const;
  void Dump() const {}

 private:
  typedef std::vector<IConditionMkII::VecShpFeatInfoType> CombinationsType;

  void NormalizeConstraintDefinition();
  // The feature informations of each combination; false when the
  // represented features are disproportionate.
  bool GetCombinations(CombinationsType& rvoCombinations, bool fReport) const;
  void AddConstraintOfCombination(const IConditionMkII::VecShpFeatInfoType& kvoCombination);

  ConstraintEngineMkII* m_poEngine;
  OdqSharedPtr<IConditionMkII> m_shpoTriggerCondition;
  OdqSharedPtr<IConditionMkII> m_shpoTargetCondition;
  OdqSharedPtr<ConstraintMkIIOptions> m_shpoOptions;
  OdqSharedPtr<ConstraintMetaData> m_shpoMetaData;
  CXString m_csDebugOriginLocation;
  CXString m_csDebugOriginMacro;
  CXString m_csXmlDebugOutput;
  bool m_fIsXmlConstraint;
  CXString m_csXmlGuid;
  uint32_t m_uiConstraintDefinitionId;
  std::map<SettingIdentifier, bool> m_mapInvolvementCache;
  // The combinations already made runnable: a list that grows again never
  // gets a second constraint for one combination.
  std::set<std::vector<const FeatureInfo*>> m_setSpecializedCombinations;

  static std::atomic<uint32_t> s_uiNextConstraintDefinitionId;
};
