#pragma once
// The restrictions one CBR instance imposes, read from the instance's part of
// the CBR settings: each child of its "restricted" collection (a supported
// values or supported features capability) becomes restrictions, with the
// device's vocabularies translated into the driver's features (job-level
// features become job types or features kept unset, media become input
// trays, save dispositions and contexts become job types or save contexts,
// personal release becomes personal print). Every other child of the
// instance is a default value, taken as the rollback value of the
// restriction of its feature. A non-empty "restricted-all-but" collection
// cannot be expressed as constraints and fails the population.
#include <map>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class AttributeId;
class CapabilityId;
class CbrRestriction;
class FeatureId;
class ListOfValuesSettingsReference;
class Settings;
class SourceDataIntegratorInterfaces;
class ValueId;

class HUBMODEL_API CbrRestrictionList {
 public:
  // The interfaces are not owned; the list starts empty.
  explicit CbrRestrictionList(SourceDataIntegratorInterfaces& roSourceDataIntegratorInterfaces);
  ~CbrRestrictionList();
  CbrRestrictionList(const CbrRestrictionList&) = delete;
  CbrRestrictionList& operator=(const CbrRestrictionList&) = delete;

  // Fills the list from the instance's settings; false when the instance
  // must be ignored (an all-but collection, or no restriction at all).
  // Restrictions appended before a failure stay.
  bool PopulateFromSettings(const SettingIdentifier& kroCbrInstanceId, Settings& roCbrSettings);
  // Inserts the values of each forbidding restriction at the front of the
  // output, so a later restriction's values come first; all-but restrictions
  // are reported and skipped. The output is not cleared.
  void GetRestrictedValues(std::vector<ValueId>& rvRestrictedValues) const;
  // The same restrictions, whatever their order or repetition.
  bool HasSameRestrictions(const CbrRestrictionList& kroOther) const;
  // Leaves one restriction forbidding the value, without rollback.
  void ReplaceWithSingleRestriction(const FeatureId& kroFeatureId, const ValueId& kroValueId);
  // The restrictions' dump texts joined by "; ".
  CXString GetDumpDisplayString() const;

  const std::vector<OdqSharedPtr<CbrRestriction>>& GetCbrRestrictions() const { return m_vshpoCbrRestrictionList; }

 private:
  // Orders the cloned leaf identifiers by their own LessThan.
  struct LeafLess {
    bool operator()(const OdqSharedPtr<AttributeId>& kshpoA, const OdqSharedPtr<AttributeId>& kshpoB) const;
  };
  typedef std::map<OdqSharedPtr<AttributeId>, SettingIdentifier, LeafLess> LeafMapType;

  bool GenerateCbrRestrictionsFromListOfSettings(Settings& roCbrSettings, bool fListRepresentsRestrictions,
                                                 const std::vector<SettingIdentifier>& krvRestrictionList,
                                                 std::vector<SettingIdentifier>& rvRollbackList);
  bool GenerateCbrRestrictionsFromSupportedFeatureList(Settings& roCbrSettings, bool fListRepresentsRestrictions,
                                                       const SettingIdentifier& kroListId,
                                                       std::vector<SettingIdentifier>& rvRollbackList,
                                                       bool fJobLevel);
  bool AddCbrRestrictionForValue(Settings& roCbrSettings, bool fListRepresentsRestrictions, const FeatureId& kroFeatureId,
                                 const ValueId& kroValueId, std::vector<SettingIdentifier>& rvRollbackList);
  bool AddCbrRestrictionToList(Settings& roCbrSettings, bool fListRepresentsRestrictions, const FeatureId& kroFeatureId,
                               OdqSharedPtr<std::vector<ValueId>>& rshpvValues,
                               std::vector<SettingIdentifier>& rvRollbackList);
  ListOfValuesSettingsReference TryToGetCapabilityListOfValuesReference(Settings& roCbrSettings, LeafMapType& rmapLeaves,
                                                                        const CapabilityId& kroCapabilityId);
  void BuildMapOfLeafAttributeIdToSettingIdWithContext(const std::vector<SettingIdentifier>& krvList,
                                                       LeafMapType& rmapLeaves);

  SourceDataIntegratorInterfaces& m_roSourceDataIntegratorInterfaces;
  std::vector<OdqSharedPtr<CbrRestriction>> m_vshpoCbrRestrictionList;
};
