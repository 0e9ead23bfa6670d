/*
 * Turns the settings of one CBR instance into a list of CbrRestriction objects and offers
 * comparison, replacement and dumping of that list. PopulateFromSettings gathers the restricted
 * entries, the all-but entries and the loose settings beside them, which act as rollback values. A
 * collection is indexed by leaf attribute; special cases (job-level features, media, saved jobs,
 * personal release) take their entries out of that index first, and a general loop handles what
 * remains. These paths end in AddCbrRestrictionToList, which uses up a matching rollback setting
 * and appends to m_vshpoCbrRestrictionList. The order therefore matters: whichever restriction
 * comes first for a feature gets its rollback.
 */
#include "CbrRestrictionList.h"

#include <algorithm>
#include <set>

#include "AttributeValue.h"
#include "CapabilityId.h"
#include "CbrRestriction.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValuesSettingsReference.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "Settings.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace cbrrestrictionlist {

// Features of the job-level supported list that stand for a job type.
struct JobTypeRow {
  // Both columns are held as plain integers and cast back to their enums where the table is read.
  int32_t iFeature;
  int32_t iJobType;
};
// Row order decides the order of the resulting restrictions, not the order in the device's list: a
// list naming password and then proof print yields proof print first, then secure print.
constexpr JobTypeRow kaJobTypeRows[] = {
    {DM::FEAT_PROOF_PRINT, DM::VAL_JOB_TYPE_PROOF_PRINT},
    {DM::FEAT_FAX_OUT_COL, DM::VAL_JOB_TYPE_FAX},
    {DM::FEAT_JOB_PASSWORD, DM::VAL_JOB_TYPE_SECURE_PRINT},
    {DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS, DM::VAL_JOB_TYPE_PRINT_WITH},
    {DM::FEAT_JOB_HOLD_UNTIL_TIME, DM::VAL_JOB_TYPE_DELAYED_PRINT},
};

constexpr const char16_t* kpszNotSpecified =
    u"Expecting this attribute to be specified, since we already found it in the list earlier: %s";
constexpr const char16_t* kpszEmptyList = u"Expecting this list to have at least one item or it shoudln't exist: %s";

// Returns a temporary string, so a pointer taken from it with GetLpcwstr() should be used up
// within the same statement, as the message calls here do.
CXString Text(const SettingIdentifier& kroSetting) { return kroSetting.GetDumpDisplayString(true, true); }

// The children of a setting without the instance's own collections.
std::vector<SettingIdentifier> ChildList(const Settings& kroSettings, const SettingIdentifier& kroParent) {
  std::vector<SettingIdentifier> vChildren = kroSettings.GetSettingIdWithContextChildren(kroParent);
  vChildren.erase(std::remove_if(vChildren.begin(), vChildren.end(),
                                 [](const SettingIdentifier& kro) {
                                   // Returning false keeps the entry. Identifiers without
                                   // components and items of a value list are let through before
                                   // the leaf feature is asked for.
                                   if (!kro.IsFeatureIdentifier() || kro.GetNumberOfComponents() == 0 ||
                                       kro.IsLeafAListOfValuesItemId())
                                     return false;
                                   // The two restricted collections are read separately by
                                   // PopulateFromSettings. Left in here, they would count as
                                   // rollback settings and end up in its report of unmatched
                                   // defaults.
                                   const DM::tagFeatureEnum e = kro.GetLeafFeatureEnum();
                                   return e == DM::FEAT_CONTEXT || e == DM::FEAT_RESTRICTED ||
                                          e == DM::FEAT_RESTRICTED_ALL_BUT;
                                 }),
                  vChildren.end());
  return vChildren;
}

// Going through a set drops duplicates and lets Take() remove values one by one, so whatever is
// left at the end was not recognised.
std::set<ValueId> SetOf(const ListOfValuesSettingsReference& kroReference) {
  std::vector<ValueId> vValues;
  kroReference.GetVectorOfValues(vValues);
  return std::set<ValueId>(vValues.begin(), vValues.end());
}

// Removes the value and tells whether it was there.
bool Take(std::set<ValueId>& rset, DM::tagValueEnum eValue) { return rset.erase(ValueId(eValue)) != 0; }

}  // namespace cbrrestrictionlist

// Orders by the attributes pointed to, not by pointer, so a freshly cloned key finds an equal
// entry already in the map. Keys must not be null, as both are dereferenced.
bool CbrRestrictionList::LeafLess::operator()(const OdqSharedPtr<AttributeId>& kshpoA,
                                              const OdqSharedPtr<AttributeId>& kshpoB) const {
  return kshpoA->LessThan(*kshpoB);
}

CbrRestrictionList::CbrRestrictionList(SourceDataIntegratorInterfaces& roSourceDataIntegratorInterfaces)
    : m_roSourceDataIntegratorInterfaces(roSourceDataIntegratorInterfaces) {}

CbrRestrictionList::~CbrRestrictionList() = default;

// Succeeds when both collections were processed and the list is not empty. New restrictions are
// appended to whatever the list already holds, and those added before a failure stay in it, so a
// caller should not use the list after a false result.
bool CbrRestrictionList::PopulateFromSettings(const SettingIdentifier& kroCbrInstanceId, Settings& roCbrSettings) {
  using namespace cbrrestrictionlist;
  // Candidates for rollback values. The list is deliberately not const: a setting is erased once a
  // restriction has claimed it.
  std::vector<SettingIdentifier> vRollbackList = ChildList(roCbrSettings, kroCbrInstanceId);
  const std::vector<SettingIdentifier> kvRestricted = ChildList(
      roCbrSettings,
      roCbrSettings.GetUpdatedContextForAttribute(kroCbrInstanceId, FeatureId(DM::FEAT_RESTRICTED), false));
  const std::vector<SettingIdentifier> kvAllBut =
      ChildList(roCbrSettings, roCbrSettings.GetUpdatedContextForAttribute(
                                   kroCbrInstanceId, FeatureId(DM::FEAT_RESTRICTED_ALL_BUT), false));

  // Both passes share one rollback list, so the restricted collection has first claim on the
  // defaults.
  if (!GenerateCbrRestrictionsFromListOfSettings(roCbrSettings, true, kvRestricted, vRollbackList)) return false;
  if (!GenerateCbrRestrictionsFromListOfSettings(roCbrSettings, false, kvAllBut, vRollbackList)) return false;

  // Leftover defaults are merely reported; they do not change the result. The emptiness test
  // inside the arguments keeps front() from being called on an empty list.
  X_ASSERT((vRollbackList.empty()),
           u"There were %ld default values (first one is %s) provided for this CBR that did not match one of the "
           u"referenced features: %s",
           static_cast<LONG>(vRollbackList.size()),
           vRollbackList.empty() ? u"" : Text(vRollbackList.front()).GetLpcwstr(),
           Text(kroCbrInstanceId).GetLpcwstr());
  X_VERIFY((!m_vshpoCbrRestrictionList.empty()),
           u"We should have come up with at least one CbrRestriction for this CBR instance, but the restriction list "
           u"is empty for %s.",
           Text(kroCbrInstanceId).GetLpcwstr());
  return !m_vshpoCbrRestrictionList.empty();
}

// Converts one collection. The flag is true when the listed values are forbidden and false when
// they are the permitted ones. The special steps must run before the general loop, because they
// remove their entries from the map; otherwise media or job-hold values would be turned into
// restrictions on their own features instead of on trays and job types.
bool CbrRestrictionList::GenerateCbrRestrictionsFromListOfSettings(
    Settings& roCbrSettings, bool fListRepresentsRestrictions, const std::vector<SettingIdentifier>& krvRestrictionList,
    std::vector<SettingIdentifier>& rvRollbackList) {
  using namespace cbrrestrictionlist;
  X_VERIFY((fListRepresentsRestrictions || krvRestrictionList.empty()),
           u"The Constraint Engine is not currently capable of producing valid constraints for items in a "
           u"restricted-all-but collection. This restriction will be ignored, which will likely cause the entire CBR "
           u"to be ignored.");
  // A filled all-but collection fails the whole instance, whereas an empty one passes through the
  // steps below with an empty map and returns true.
  if (!fListRepresentsRestrictions && !krvRestrictionList.empty()) return false;

  bool fResult = true;
  LeafMapType mapLeaves;
  BuildMapOfLeafAttributeIdToSettingIdWithContext(krvRestrictionList, mapLeaves);

  // Job-level supported features.
  {
    // The map is keyed by shared pointers, so the lookup needs a key it can own; the constant id
    // is cloned for that. LeafLess compares contents, which makes the clone match.
    const OdqSharedPtr<AttributeId> kshpoKey(
        CapabilityId::GetConstantCapabilityId(DM::FEAT_JOB, DM::CAPTYPE_SUPPORTED_FEATURES).Clone().release());
    LeafMapType::iterator iter = mapLeaves.find(kshpoKey);
    if (iter != mapLeaves.end()) {
      X_VERIFY((fListRepresentsRestrictions),
               u"It doesn't make sense to include the job-level supported list in the restricted-all-but collection. "
               u"This restriction will be ignored, which will likely cause the entire CBR to be ignored.");
      if (!fListRepresentsRestrictions) return false;
      // Copied because the erase on the next line destroys the map entry that holds it.
      const SettingIdentifier oListId(iter->second);
      mapLeaves.erase(iter);
      // The last argument switches on the job type table, which applies to this list alone; other
      // feature lists pass false.
      fResult = GenerateCbrRestrictionsFromSupportedFeatureList(roCbrSettings, true, oListId, rvRollbackList, true);
      if (!fResult) return false;
    }
  }

  // Restricted media are restricted trays.
  if (!mapLeaves.empty()) {
    const ListOfValuesSettingsReference koMedia = TryToGetCapabilityListOfValuesReference(
        roCbrSettings, mapLeaves, CapabilityId(DM::FEAT_MEDIA, DM::CAPTYPE_SUPPORTED_VALUES));
    if (koMedia.GetSize() > 0) {
      OdqSharedPtr<std::vector<ValueId>> shpvValues = koMedia.GetSharedVectorOfValues();
      ICapabilitiesIntegrator& roCapabilities = m_roSourceDataIntegratorInterfaces.GetCapabilitiesIntegrator();
      // Without an installed inserter the values go to the input tray restriction unchanged. With
      // one, a value that is not a supported tray is taken to stand for the inserter.
      if (roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                       DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL),
                                     true, true)) {
        std::vector<ValueId> vTrays;
        roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), vTrays);
        // Example: with supported trays A and B and restricted media A, X, B, the value X is taken
        // out and becomes a media restriction on the post-fuser inserter, while A and B remain for
        // the input tray restriction.
        for (std::vector<ValueId>::iterator iterValue = shpvValues->begin(); iterValue != shpvValues->end();
             ++iterValue) {
          if (std::find(vTrays.begin(), vTrays.end(), *iterValue) != vTrays.end()) continue;
          shpvValues->erase(iterValue);
          // An empty list is passed so that the inserter restriction gets no rollback and the
          // caller's defaults stay available for the tray restriction below.
          std::vector<SettingIdentifier> vNoRollback;
          fResult =
              AddCbrRestrictionForValue(roCbrSettings, fListRepresentsRestrictions, FeatureId(DM::FEAT_MEDIA),
                                        ValueId(DM::VAL_MEDIA_POST_FUSER_INSERTER), vNoRollback) &&
              fResult;
          // One value at most is treated this way. Leaving the loop is also required because the
          // erase has invalidated the iterator.
          break;
        }
      }
      // The list can be empty by now if the inserter was its sole entry; no tray restriction is
      // made then.
      if (!shpvValues->empty())
        fResult = AddCbrRestrictionToList(roCbrSettings, fListRepresentsRestrictions,
                                          FeatureId(DM::FEAT_INPUT_TRAY), shpvValues, rvRollbackList) &&
                  fResult;
    }
    if (!fResult) return false;
  }

  // Saved jobs.
  if (!mapLeaves.empty()) {
    // Dispositions and contexts are fetched together, since the restriction depends on their
    // combination. Fetching also removes both entries from the map, so the general loop does not
    // handle them again.
    const ListOfValuesSettingsReference koDispositions = TryToGetCapabilityListOfValuesReference(
        roCbrSettings, mapLeaves, CapabilityId(DM::FEAT_SAVE_DISPOSITION, DM::CAPTYPE_SUPPORTED_VALUES));
    const ListOfValuesSettingsReference koContexts = TryToGetCapabilityListOfValuesReference(
        roCbrSettings, mapLeaves, CapabilityId(DM::FEAT_SAVE_CONTEXT, DM::CAPTYPE_SUPPORTED_VALUES));
    std::set<ValueId> setDispositions = SetOf(koDispositions);
    std::set<ValueId> setContexts = SetOf(koContexts);
    if (!setDispositions.empty() || !setContexts.empty()) {
      const bool fNone = Take(setDispositions, DM::VAL_SAVE_DISPOSITION_NONE);
      const bool fSaveOnly = Take(setDispositions, DM::VAL_SAVE_DISPOSITION_ONLY);
      const bool fPrintSave = Take(setDispositions, DM::VAL_SAVE_DISPOSITION_PRINT_SAVE);
      const bool fPublic = Take(setContexts, DM::VAL_SAVE_CONTEXT_PUBLIC);
      const bool fPrivate = Take(setContexts, DM::VAL_SAVE_CONTEXT_PRIVATE);
      // The call stands to the left of && so that the restriction is added even if an earlier one
      // failed, while the failure is still remembered.
      auto Add = [&](DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue) {
        fResult = AddCbrRestrictionForValue(roCbrSettings, fListRepresentsRestrictions, FeatureId(eFeature),
                                            ValueId(eValue), rvRollbackList) &&
                  fResult;
      };
      // Example: dispositions "none" and "save only" with context "private" give two restrictions,
      // normal print as job type and private as save context. Without a context, "save only" would
      // forbid the job type "save" as a whole instead.
      if (fNone) Add(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_NORMAL_PRINT);
      if ((fSaveOnly || fPrintSave) && fPublic) Add(DM::FEAT_SAVE_CONTEXT, DM::VAL_SAVE_CONTEXT_PUBLIC);
      if ((fSaveOnly || fPrintSave) && fPrivate) Add(DM::FEAT_SAVE_CONTEXT, DM::VAL_SAVE_CONTEXT_PRIVATE);
      if (fSaveOnly && !fPublic && !fPrivate) Add(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SAVE);
      if (fPrintSave && !fPublic && !fPrivate) Add(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SAVE);
    }
    if (!fResult) return false;
  }

  // Personal release is personal print.
  if (!mapLeaves.empty()) {
    const ListOfValuesSettingsReference koHoldUntil = TryToGetCapabilityListOfValuesReference(
        roCbrSettings, mapLeaves, CapabilityId(DM::FEAT_JOB_HOLD_UNTIL, DM::CAPTYPE_SUPPORTED_VALUES));
    // Personal release is the one hold-until value translated here. Values left in the set
    // afterwards are reported but do not make the method fail.
    std::set<ValueId> setJobHoldUntilValues = SetOf(koHoldUntil);
    if (Take(setJobHoldUntilValues, DM::VAL_JOB_HOLD_UNTIL_PERSONAL_RELEASE))
      fResult = AddCbrRestrictionForValue(roCbrSettings, fListRepresentsRestrictions,
                                          FeatureId(DM::FEAT_JOB_TYPE), ValueId(DM::VAL_JOB_TYPE_PERSONAL_PRINT),
                                          rvRollbackList) &&
                fResult;
    X_ASSERT((setJobHoldUntilValues.empty()),
             u"Not expecting to find %ld other values (first one is %s) in the set for job-hold-until-supported. "
             u"Probably need to add more code to deal with this special case.",
             static_cast<LONG>(setJobHoldUntilValues.size()),
             setJobHoldUntilValues.empty() ? CXString().GetLpcwstr()
                                           : setJobHoldUntilValues.begin()->GetDumpDisplayString(false).GetLpcwstr());
  }

  const char16_t* const kpszListName = fListRepresentsRestrictions ? u"restricted" : u"restricted-all-but";
  // Takes the first entry each time and erases it, so the loop ends even when an entry yields no
  // restriction. It stops at the first failure and follows the LeafLess order, not the order of
  // the settings.
  while (fResult && !mapLeaves.empty()) {
    LeafMapType::iterator iter = mapLeaves.begin();
    // The map holds the leaf's only reference: keep it past the erase.
    const auto kshpoCurrentLeaf = iter->first;
    const AttributeId& kroCurrentLeafAttributeId = *kshpoCurrentLeaf;
    // Copied for the same reason as the key: the entry is gone after the erase.
    const SettingIdentifier oEntry(iter->second);
    mapLeaves.erase(iter);
    if (AttributeId::AIDTE_CAPABILITY != kroCurrentLeafAttributeId.GetAttributeIdType()) {
      X_VERIFY((AttributeId::AIDTE_CAPABILITY == kroCurrentLeafAttributeId.GetAttributeIdType()),
               u"Encountered the AttributeId, %s. Not expecting to find a non-CapabilityId in the %s list.",
               kroCurrentLeafAttributeId.GetDumpDisplayString(false).GetLpcwstr(), kpszListName);
      // An entry that is not a capability is reported and skipped; the rest of the collection is
      // still processed and the result stays as it was.
      continue;
    }
    const DM::CapabilityTypeEnum eType = oEntry.GetCapabilityTypeEnum();
    // A feature list below job level: its features are not looked up in the job type table, so
    // each of them is required to stay unset.
    if (eType == DM::CAPTYPE_SUPPORTED_FEATURES) {
      fResult = GenerateCbrRestrictionsFromSupportedFeatureList(roCbrSettings, fListRepresentsRestrictions, oEntry,
                                                                rvRollbackList, false);
    } else if (eType == DM::CAPTYPE_SUPPORTED_VALUES) {
      Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
      const ListOfValuesSettingsReference oSupportedValuesReference = roCbrSettings.GetListOfOptions(oEntry, eState);
      X_ASSERT((eState == Settings::SSET_SPECIFIED), kpszNotSpecified, Text(oEntry).GetLpcwstr());
      OdqSharedPtr<std::vector<ValueId>> shpvValues = oSupportedValuesReference.GetSharedVectorOfValues();
      X_VERIFY((oSupportedValuesReference.GetSize() > 0),
               kpszEmptyList, Text(oEntry).GetLpcwstr());
      // An empty list adds nothing and leaves the result true; if no other entry yields a
      // restriction, PopulateFromSettings fails on the empty list instead. The restricted feature
      // is the leaf whose supported values were listed.
      if (shpvValues.get() != nullptr && !shpvValues->empty())
        fResult = AddCbrRestrictionToList(roCbrSettings, fListRepresentsRestrictions,
                                          FeatureId(oEntry.GetLeafFeatureEnum()), shpvValues, rvRollbackList);
    } else {
      X_UNREACHABLE(
          u"Encountered the AttributeId, %s. Not expecting to encounter a CapabilityType other than "
          u"CAPTYPE_SUPPORTED_FEATURES or CAPTYPE_SUPPORTED_VALUES in the %s list. Perhaps this is a new kind of CBR "
          u"and Selvo needs to update the method that processing the CBR data.",
          kroCurrentLeafAttributeId.GetDumpDisplayString(false).GetLpcwstr(), kpszListName);
    }
  }
  return fResult;
}

// Here the features themselves are restricted, not their values. A feature without a job type row
// gets a restriction with the flag inverted: for a restricted list that flag is false, so
// "unspecified" becomes the permitted value instead of the forbidden one. Inverting it the other
// way would demand that the feature be set.
bool CbrRestrictionList::GenerateCbrRestrictionsFromSupportedFeatureList(Settings& roCbrSettings,
                                                                         bool fListRepresentsRestrictions,
                                                                         const SettingIdentifier& kroListId,
                                                                         std::vector<SettingIdentifier>& rvRollbackList,
                                                                         bool fJobLevel) {
  using namespace cbrrestrictionlist;
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  const ListOfFeaturesSettingsReference koFeatures = roCbrSettings.GetListOfFeatureValues(kroListId, eState);
  std::vector<FeatureId> vSupportedFeatures;
  koFeatures.GetVectorOfFeatures(vSupportedFeatures);
  X_ASSERT((eState == Settings::SSET_SPECIFIED), kpszNotSpecified, Text(kroListId).GetLpcwstr());
  X_ASSERT((!vSupportedFeatures.empty()), kpszEmptyList, Text(kroListId).GetLpcwstr());

  // Some job-level features are expressed as a job type. For example, a listed job password
  // forbids the job type secure print and says nothing about the password feature itself.
  if (fJobLevel) {
    for (const JobTypeRow& kroRow : kaJobTypeRows) {
      if (vSupportedFeatures.empty()) break;
      const FeatureId& kroFeature = FeatureId::GetConstantFeatureId(static_cast<DM::tagFeatureEnum>(kroRow.iFeature));
      std::vector<FeatureId>::iterator iter = std::find_if(
          vSupportedFeatures.begin(), vSupportedFeatures.end(),
          [&kroFeature](const FeatureId& kro) { return kro.GetFeatureEnum() == kroFeature.GetFeatureEnum(); });
      if (iter == vSupportedFeatures.end()) continue;
      // Removed so that the loop after the table does not also demand that this feature stay
      // unset.
      vSupportedFeatures.erase(iter);
      if (!AddCbrRestrictionForValue(roCbrSettings, fListRepresentsRestrictions,
                                     FeatureId(DM::FEAT_JOB_TYPE),
                                     ValueId(static_cast<DM::tagValueEnum>(kroRow.iJobType)), rvRollbackList))
        return false;
    }
  }
  // Any other listed feature must stay unset.
  for (const FeatureId& kroFeature : vSupportedFeatures)
    if (!AddCbrRestrictionForValue(roCbrSettings, !fListRepresentsRestrictions, kroFeature,
                                   ValueId(DM::VAL_UNSPECIFIED), rvRollbackList))
      return false;
  return true;
}

bool CbrRestrictionList::AddCbrRestrictionForValue(Settings& roCbrSettings, bool fListRepresentsRestrictions,
                                                   const FeatureId& kroFeatureId, const ValueId& kroValueId,
                                                   std::vector<SettingIdentifier>& rvRollbackList) {
  // A new one-element list per call, because a restriction shares the list it is given and may
  // append "unspecified" to it; a list reused between restrictions would change for both.
  OdqSharedPtr<std::vector<ValueId>> shpvValues = OdqSharedPtr<std::vector<ValueId>>::Make(1, kroValueId);
  return AddCbrRestrictionToList(roCbrSettings, fListRepresentsRestrictions, kroFeatureId, shpvValues, rvRollbackList);
}

// Finds a rollback value, then appends the restriction. The value list is shared with the new
// restriction, so later changes by the caller would show up in it. An empty rollback list is
// allowed and means that no setting supplies a default.
bool CbrRestrictionList::AddCbrRestrictionToList(Settings& roCbrSettings, bool fListRepresentsRestrictions,
                                                 const FeatureId& kroFeatureId,
                                                 OdqSharedPtr<std::vector<ValueId>>& rshpvValues,
                                                 std::vector<SettingIdentifier>& rvRollbackList) {
  using namespace cbrrestrictionlist;
  OdqUniquePtr<AttributeValue> apoRollbackValue;
  for (std::vector<SettingIdentifier>::iterator iter = rvRollbackList.begin(); iter != rvRollbackList.end(); ++iter) {
    if (!iter->IsFeatureIdentifier() || iter->IsLeafAListOfValuesItemId()) continue;
    // An identifier without components has no leaf to ask, so it is treated as the job itself.
    const DM::tagFeatureEnum eLast = iter->GetNumberOfComponents() == 0 ? DM::FEAT_JOB : iter->GetLeafFeatureEnum();
    if (eLast != kroFeatureId.GetFeatureEnum()) continue;
    Settings::SettingsStateEnum eRollbackSettingState = Settings::SSET_NONEXISTENT;
    apoRollbackValue = roCbrSettings.GetValue(*iter, eRollbackSettingState);
    X_ASSERT((eRollbackSettingState == Settings::SSET_SPECIFIED), kpszNotSpecified, Text(*iter).GetLpcwstr());
    // A default serves one restriction: if two restrictions on the same feature follow each other,
    // the first takes the setting and the second finds none. The erase comes after the last use of
    // the iterator, and the loop must end right after it.
    rvRollbackList.erase(iter);
    break;
  }
  // Forbidding normal print needs a job type to fall back to, so personal print is supplied when
  // the settings gave none. A job type restriction on fax alone, for example, keeps an empty
  // rollback.
  if (apoRollbackValue.get() == nullptr && kroFeatureId.GetFeatureEnum() == DM::FEAT_JOB_TYPE &&
      std::find(rshpvValues->begin(), rshpvValues->end(), ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT)) !=
          rshpvValues->end())
    apoRollbackValue = OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_JOB_TYPE_PERSONAL_PRINT)));
  m_vshpoCbrRestrictionList.push_back(OdqSharedPtr<CbrRestriction>::Make(kroFeatureId, rshpvValues, apoRollbackValue,
                                                                          fListRepresentsRestrictions));
  return true;
}

// Fetches a value list and takes its entry out of the map, so a second request for the same
// capability finds nothing. A missing entry is normal and gives a default-constructed reference;
// callers detect that by finding no values.
ListOfValuesSettingsReference CbrRestrictionList::TryToGetCapabilityListOfValuesReference(
    Settings& roCbrSettings, LeafMapType& rmapLeaves, const CapabilityId& kroCapabilityId) {
  using namespace cbrrestrictionlist;
  LeafMapType::iterator iter = rmapLeaves.find(OdqSharedPtr<AttributeId>(kroCapabilityId.Clone().release()));
  if (iter == rmapLeaves.end()) return ListOfValuesSettingsReference();
  // Copied before the erase, since it is still needed to read the list and for the messages.
  const SettingIdentifier oEntry(iter->second);
  rmapLeaves.erase(iter);
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  ListOfValuesSettingsReference oListOfValuesReference = roCbrSettings.GetListOfOptions(oEntry, eState);
  X_ASSERT((eState == Settings::SSET_SPECIFIED), kpszNotSpecified, Text(oEntry).GetLpcwstr());
  X_ASSERT((oListOfValuesReference.GetSize() > 0), kpszEmptyList, Text(oEntry).GetLpcwstr());
  return oListOfValuesReference;
}

// Indexes the settings by their leaf attribute, without context. Two settings with the same leaf
// but different contexts therefore collide: the first stays, the later one is reported and
// dropped. Settings without components are left out.
void CbrRestrictionList::BuildMapOfLeafAttributeIdToSettingIdWithContext(const std::vector<SettingIdentifier>& krvList,
                                                                         LeafMapType& rmapLeaves) {
  for (const SettingIdentifier& kroSetting : krvList) {
    if (kroSetting.GetNumberOfComponents() == 0) continue;
    // The key is a clone owned by the map, while the value keeps the full setting with its
    // context, which is needed to read the list later.
    OdqSharedPtr<AttributeId> shpoKey(kroSetting.GetSetting().Clone().release());
    if (!rmapLeaves.emplace(shpoKey, kroSetting).second)
      X_UNREACHABLE(
          u"Failed to insert the AttributeId. That usually means that it's a duplicate. Did the caller pass in a list "
          u"of AttributeIds from a ListOfValues? %s",
          cbrrestrictionlist::Text(kroSetting).GetLpcwstr());
  }
}

// Adds the forbidden values to the output without clearing it. Restrictions that name permitted
// values are reported and contribute nothing.
void CbrRestrictionList::GetRestrictedValues(std::vector<ValueId>& rvRestrictedValues) const {
  for (std::vector<OdqSharedPtr<CbrRestriction>>::const_iterator kiterCbrRestriction = m_vshpoCbrRestrictionList.begin();
       kiterCbrRestriction != m_vshpoCbrRestrictionList.end(); ++kiterCbrRestriction) {
    if (!(*kiterCbrRestriction)->AreRestrictionValuesNotAllowed()) {
      X_VERIFY(((*kiterCbrRestriction)->AreRestrictionValuesNotAllowed()),
               u"Right now we cannot display values from an '-all-but' list, but we've encountered one! %s",
               GetDumpDisplayString().GetLpcwstr());
      continue;
    }
    const std::vector<ValueId>& krvValues = *(*kiterCbrRestriction)->GetRestrictedValues();
    // Inserting at the front reverses the order of the restrictions but keeps the order within
    // each: A, B followed by C gives C, A, B, and values already in the output move to the back.
    rvRestrictedValues.insert(rvRestrictedValues.begin(), krvValues.begin(), krvValues.end());
  }
}

// Compares the lists as sets, so order and repeats do not count: R1, R2, R1 equals R2, R1.
// Rollback values do count, because they are part of the comparison of two restrictions.
bool CbrRestrictionList::HasSameRestrictions(const CbrRestrictionList& kroOther) const {
  struct Less {
    bool operator()(const CbrRestriction* kpoA, const CbrRestriction* kpoB) const { return kpoA->LessThan(*kpoB); }
  };
  // The sets borrow plain pointers; the restrictions remain owned by the two lists, which must not
  // change during the comparison.
  std::set<const CbrRestriction*, Less> setMine, setOther;
  for (const OdqSharedPtr<CbrRestriction>& kshpo : m_vshpoCbrRestrictionList) setMine.insert(kshpo.get());
  for (const OdqSharedPtr<CbrRestriction>& kshpo : kroOther.m_vshpoCbrRestrictionList) setOther.insert(kshpo.get());
  // Needed before std::equal, which is given no end for the second range and would otherwise run
  // past it or miss extra entries.
  if (setMine.size() != setOther.size()) return false;
  // Walking both sets in step is enough because they are sorted by the same order, and that order
  // agrees with IsEqual.
  return std::equal(setMine.begin(), setMine.end(), setOther.begin(),
                    [](const CbrRestriction* kpoA, const CbrRestriction* kpoB) { return kpoA->IsEqual(*kpoB); });
}

// Discards the current restrictions and leaves one that forbids the given value. It bypasses
// AddCbrRestrictionToList, so there is no rollback, not even the personal print default for normal
// print.
void CbrRestrictionList::ReplaceWithSingleRestriction(const FeatureId& kroFeatureId, const ValueId& kroValueId) {
  m_vshpoCbrRestrictionList.clear();
  OdqSharedPtr<std::vector<ValueId>> shpvValues = OdqSharedPtr<std::vector<ValueId>>::Make(1, kroValueId);
  // The constructor takes the rollback holder by non-const reference, so an empty named one is
  // needed to say "none".
  OdqUniquePtr<AttributeValue> apoNoRollback;
  m_vshpoCbrRestrictionList.push_back(
      OdqSharedPtr<CbrRestriction>::Make(kroFeatureId, shpvValues, apoNoRollback, true));
}

// Joins the texts of the restrictions in list order with "; " between them, as in "first; second".
// An empty list gives an empty string.
CXString CbrRestrictionList::GetDumpDisplayString() const {
  CXString cs;
  for (size_t i = 0; i < m_vshpoCbrRestrictionList.size(); ++i) {
    if (i != 0) cs += u"; ";
    cs += m_vshpoCbrRestrictionList[i]->GetDumpDisplayString();
  }
  return cs;
}
