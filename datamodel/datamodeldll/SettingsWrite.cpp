// The write operations of the settings store: single values, specified
// states, list imports and whole lists of plain items.
#include <algorithm>
#include <iterator>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeValueFactory.h"
#include "CustomAttributeFilter.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IAttributeFilterCreator.h"
#include "IListOfFeaturesNotifier.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListValueIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValue.h"
#include "Resolution.h"
#include "ResolutionValue.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsImporter.h"
#include "ValueId.h"
#include "ThreadOwned.h"

namespace DM = DataModelIds;

namespace {

// Writes settings into the tree of lists and reports what changed. SetValue sends lists of plain
// items to the two SetOrMerge helpers and everything else to SetValueHelperImpl, which adds,
// replaces, re-flags or imports. Each path first checks that the store is active and writable,
// then has CreateParentLists open the way to the target, changes it and calls ReportValueChange. A
// call that changes nothing stays silent unless a deferred notification for the same setting is
// waiting. Feature lists also keep a cached set of ids, which must be updated together with the
// list.
bool IsListSyntax(AttributeValue::AttributeValueEnum eSyntax) {
  return eSyntax == AttributeValue::AVTE_LISTOFVALUES || eSyntax == AttributeValue::AVTE_LISTOFATTRIBUTES;
}

// The holder is thread_local, so each thread compares against its own OptionValue and none is
// shared between threads.
const OptionValue& UnspecifiedOption() {
  static thread_local plat::ThreadOwned<const OptionValue> koUnspecified;
  return koUnspecified.Get(ValueId(DM::VAL_UNSPECIFIED));
}

// The report that a setting asked to be specified stays unspecified.
CXString StillUnspecifiedMessage(const SettingIdentifier& krsid) {
  return CXString::FormatString(
      u"A request to set the feature, %s, to the 'specified' state is going to fail. The feature doesn't exist "
      u"in Settings and the default value that was retrieved is an OptionValue set to VAL_UNSPECIFIED.\r\n\r\n"
      u"For this situation to happen the following conditions must exist:\r\n1. There are no capabilities for "
      u"this feature (i.e., no list of valid options) AND\r\n2. A default value (something other than "
      u"VAL_UNSPECIFIED) has not been established for this feature.\r\n\r\nThe attempt to set it to 'specified' "
      u"might be because the feature is required and the current device indicates it's supported. Are you sure "
      u"this feature is supposed to be supported?\r\n\r\nIf it's supposed to be supported then make sure that "
      u"there are capabilities defined and a default value assigned OR figure out why some component is "
      u"attempting to set it to 'specified'. If it's not supposed to be supported then remove support for it "
      u"from the Dvcf or appropriate DataSource.\r\n\r\nIf you opt not to throw an exception (recommended) "
      u"another assertion from within OptionValue will appear. You can ignore that one, too. This feature will "
      u"NOT be set to 'specified'. Other issues may arise as a result.",
      krsid.GetDumpDisplayString().GetLpcwstr());
}

}  // namespace

// Takes ownership of the value; a refused value is destroyed on return and the store stays as it
// was. Lists of plain items are unpacked and handed to the list helpers, while single values and
// lists of lists go on to SetValueHelper.
void Settings::SetValue(const SettingIdentifier& krsid, OdqUniquePtr<AttributeValue> apoNewValue) {
  if (!apoNewValue) {
    X_VERIFY((0 != apoNewValue.get()),
             u"This method must NOT be called with a NULL value in the AttributeValue auto_ptr. NULL was passed in for %s",
             krsid.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  if (apoNewValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION) {
    const AttributeId& kraidOption = static_cast<const OptionValue&>(*apoNewValue).GetValue();
    // Only options that hold a ValueId are matched against the setting's feature. An option that
    // holds another kind of id, such as a FeatureId, goes through without this check.
    if (kraidOption.GetAttributeIdType() == AttributeId::AIDTE_VALUE) {
      const ValueId* kpoValueId = &static_cast<const ValueId&>(kraidOption);
      const FeatureId feFeature(krsid.GetLeafFeatureEnum());
      // A value passes if it belongs to any feature or to the feature at the leaf of this setting.
      // Otherwise it is reported and dropped before the tree is touched.
      if (!kpoValueId->IsAssociatedWithAnyFeature() && !kpoValueId->IsAssociatedWithThisFeature(feFeature)) {
        const CXString csFeature = feFeature.GetFeatureEnum() == DM::FEAT_JOB ? CXString(u"FEAT_JOB")
                                                                              : feFeature.GetDumpDisplayString(true);
        X_VERIFY(((kpoValueId->IsAssociatedWithAnyFeature()) || (kpoValueId->IsAssociatedWithThisFeature( feFeature ))),
                 u"This value (%s) is not intended to be used for this Setting (%s)! See the ValueDictionary for the list "
                 u"of features that support this value.\r\n",
                 kpoValueId->GetDumpDisplayString(true).GetLpcwstr(), csFeature.GetLpcwstr());
        return;
      }
    }
  }
  const bool fIsListOfValues = apoNewValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
  if (fIsListOfValues && !IsListSyntax(krsid.GetSyntax())) {
    ListOfValues& roList = static_cast<ListOfValues&>(*apoNewValue);
    // The first item decides whether the list holds plain values or further lists, and an empty
    // list counts as plain. An empty list for a feature capability therefore takes this branch and
    // clears the setting's features.
    if ((roList.IsEmpty() || !roList.GetAttributeByIndex(0).GetAttributeValue().IsList()) &&
        krsid.IsListOfFeaturesCapability()) {
      ListOfValues::FeatureIdSet setGiven;
      roList.GiveAwayValues(setGiven);
      SharedFeatureIdSet::FeatureIdSet setFeatures;
      for (const OdqSharedPtr<FeatureId>& krshp : setGiven)
        setFeatures.insert(OdqSharedPtr<const FeatureId>::StaticCastFrom(krshp));
      // The incoming list object is not stored, only its contents, so its specified flag has to
      // travel separately.
      bool fSpecified = roList.IsSpecified();
      SetOrMergeListOfFeatureValuesHelper(krsid, setFeatures, false, &fSpecified);
      return;
    }
    // Lists of lists fail this test and fall through to SetValueHelper, because
    // SetOrMergeListOfValuesHelper refuses items that are themselves lists.
    if (roList.IsEmpty() || !roList.GetAttributeByIndex(0).GetAttributeValue().IsList()) {
      // A list of plain items replaces the setting's items.
      std::vector<OdqUniquePtr<AttributeValue>> vapValues;
      Transactor* poTransactor = roList.GetTransactor();
      if (poTransactor != nullptr) poTransactor->BeginChange();
      for (unsigned int i = 0; i < roList.GetSize(); ++i) {
        Attribute& roItem = roList.GetAttributeByIndex(i);
        // The value is detached from the source list's transactor before it is released, as it is
        // about to move into another list.
        roItem.GetAttributeValue().ProcessTransactorChange(nullptr);
        vapValues.push_back(roItem.ReleaseValue());
      }
      // The attributes have given up their values by now, so the emptied shells are removed within
      // the same BeginChange and EndChange pair.
      roList.DeleteAllAttributes();
      if (poTransactor != nullptr) poTransactor->EndChange();
      bool fSpecified = roList.IsSpecified();
      SetOrMergeListOfValuesHelper(krsid, vapValues, false, &fSpecified);
      return;
    }
  }
  // Forced resolution is off for a ListOfValues, so the list itself is the target. Any other value
  // resolves to the leaf attribute.
  SetValueHelper(krsid, std::move(apoNewValue), nullptr, !fIsListOfValues, false, nullptr);
}

// With fSpecified false the option is stored but marked unspecified, so GetOptionValue still
// returns its id, with SSET_UNSPECIFIED.
void Settings::SetOptionValue(const SettingIdentifier& krsid, const AttributeId& kraidOption, bool fSpecified) {
  OdqUniquePtr<AttributeValue> apValue(new OptionValue(kraidOption));
  if (!fSpecified) apValue->SetIsSpecified(false);
  SetValue(krsid, std::move(apValue));
}

void Settings::SetRangeValues(const SettingIdentifier& krsid, int32_t iLower, int32_t iUpper) {
  SetValue(krsid, OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(iLower, iUpper)));
}

void Settings::SetDimensionRangeValues(const SettingIdentifier& krsid, const Dimension& kroLower,
                                       const Dimension& kroUpper) {
  SetValue(krsid, OdqUniquePtr<AttributeValue>(new RangeOfDimensionValue(kroLower, kroUpper)));
}

void Settings::SetResolutionValue(const SettingIdentifier& krsid, int32_t iCrossFeed, int32_t iFeed, int32_t iUnits) {
  SetValue(krsid, OdqUniquePtr<AttributeValue>(new ResolutionValue(iCrossFeed, iFeed, iUnits)));
}

// Exactly one of apoNewValue and pfIsSpecified is expected: a value to store, or a flag to put on
// what is there. The settings to exclude matter only when a list is imported.
void Settings::SetValueHelper(const SettingIdentifier& krsidSettingToChange, OdqUniquePtr<AttributeValue> apoNewValue,
                              const bool* pfIsSpecified, bool fForceResolutionToLeafAttribute,
                              bool fSetOnlyIfSourceIsSpecified,
                              const std::vector<OdqSharedPtr<SettingId>>* pvSettingsToExclude) {
  SetValueHelperImpl(krsidSettingToChange, std::move(apoNewValue), pfIsSpecified, fForceResolutionToLeafAttribute,
                     fSetOnlyIfSourceIsSpecified, pvSettingsToExclude, nullptr);
}

// For callers that already have an import filter. It is used in place of one built from
// exclusions, and flag-only changes are not offered here.
void Settings::SetValueHelperUnderFilter(const SettingIdentifier& krsidSettingToChange,
                                         OdqUniquePtr<AttributeValue> apoNewValue, bool fForceResolutionToLeafAttribute,
                                         bool fSetOnlyIfSourceIsSpecified, const AttributeFilter* kpoImportFilter) {
  SetValueHelperImpl(krsidSettingToChange, std::move(apoNewValue), nullptr, fForceResolutionToLeafAttribute,
                     fSetOnlyIfSourceIsSpecified, nullptr, kpoImportFilter);
}

// Finds a value and, if it is missing and the context allows creation, adds it first. The output
// flag is true when the value was created here or lies in an unspecified list. The result is null
// when the value is missing and creation is off.
AttributeValue* Settings::GetOrCreateAttributeValue(const SettingIdentifier& krsid, bool& rfCreatedOrInUnspecifiedList) {
  bool fInUnspecifiedList = false;
  AttributeValue* poValue = GetAttributeValuePtr(&GetRootList(), krsid, fInUnspecifiedList);
  rfCreatedOrInUnspecifiedList = fInUnspecifiedList;
  if (poValue != nullptr || !m_oSettingsContext.m_fCreateMissingParentLists) return poValue;
  // The new entry starts unspecified, so merely asking for a value does not turn the setting on.
  // Passing a flag and no value makes SetValueHelper fetch the default.
  const bool kfSpecified = false;
  SetValueHelper(krsid, OdqUniquePtr<AttributeValue>(), &kfSpecified, false, false, nullptr);
  rfCreatedOrInUnspecifiedList = true;
  // This second walk overwrites only the local flag. The caller's flag was set to true above
  // because the value is new.
  return GetAttributeValuePtr(&GetRootList(), krsid, fInUnspecifiedList);
}

// The result is empty when the context has no filter creator, so callers must cope with a null
// filter.
OdqUniquePtr<AttributeFilter> Settings::CreateAllFeaturesFilter() const {
  if (m_oSettingsContext.m_poAttributeFilterCreator == nullptr) return OdqUniquePtr<AttributeFilter>();
  return m_oSettingsContext.m_poAttributeFilterCreator->CreateAttributeFilter(
      DM::FPE_ALL_FEATURES, m_oSettingsContext.m_eContextFilter, DM::IOEFE_INCLUSIVE);
}

// Builds the filter for a list import. Without exclusions it covers all features; with them it is
// an exclusive custom filter, made by the creator or directly from the feature policies. False
// means that exclusions were asked for but cannot be honoured, and the caller must then skip the
// import. True can come with an empty filter when no exclusions were given and there is no
// creator.
bool Settings::CreateImportFilter(const std::vector<OdqSharedPtr<SettingId>>* pvSettingsToExclude,
                                  bool fSetOnlyIfSourceIsSpecified, OdqUniquePtr<AttributeFilter>& rapoFilter) const {
  if (pvSettingsToExclude == nullptr) {
    rapoFilter = CreateAllFeaturesFilter();
  } else if (m_oSettingsContext.m_poAttributeFilterCreator != nullptr) {
    rapoFilter = m_oSettingsContext.m_poAttributeFilterCreator->CreateAttributeFilter(
        DM::FPE_CUSTOM_FEATURES, m_oSettingsContext.m_eContextFilter, DM::IOEFE_EXCLUSIVE);
    // The creator returns the base type, but the exclusions can be set only on a
    // CustomAttributeFilter.
    CustomAttributeFilter* poCustomAttributeFilter = dynamic_cast<CustomAttributeFilter*>(rapoFilter.get());
    if (poCustomAttributeFilter != nullptr)
      poCustomAttributeFilter->SetSettingsToLeaveOut(*pvSettingsToExclude);
    else
      X_VERIFY(0 != poCustomAttributeFilter);
  } else if (m_oSettingsContext.m_kpoFeaturePolicies != nullptr) {
    // A store without a filter creator still leaves the settings out.
    CustomAttributeFilter* poCustomAttributeFilter = new CustomAttributeFilter(
        *m_oSettingsContext.m_kpoFeaturePolicies, m_oSettingsContext.m_eContextFilter, DM::IOEFE_EXCLUSIVE);
    // Ownership passes to rapoFilter before the exclusions are set, so the object is freed even if
    // that call throws.
    rapoFilter.reset(poCustomAttributeFilter);
    poCustomAttributeFilter->SetSettingsToLeaveOut(*pvSettingsToExclude);
  } else {
    X_VERIFY((0 != m_oSettingsContext.m_kpoFeaturePolicies),
             u"Neither an attribute filter creator nor a FeaturePolicies object was supplied on construction of this "
             u"Settings object (%s). The settings to leave out cannot be left out, so nothing is imported.",
             m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr());
    return false;
  }
  // The policy applies to whichever filter was made above: with fSetOnlyIfSourceIsSpecified
  // unspecified source attributes are not allowed through, otherwise they are.
  if (rapoFilter)
    rapoFilter->m_eUnspecifiedAttributePolicy =
        fSetOnlyIfSourceIsSpecified ? AttributeFilter::E_ALLOW_ONLY_SPECIFIED : AttributeFilter::E_ALLOW_ANY_UNSPECIFIED;
  return true;
}

// Does the work of every write that is not a list of plain items. After finding the target it
// takes one of three ways: a missing target is created, a flag-only call changes the specified
// state, and a plain value replaces the old one if it differs. A list value is then imported
// member by member into the list in the tree, which may have been created a moment before.
void Settings::SetValueHelperImpl(const SettingIdentifier& krsidSettingToChange, OdqUniquePtr<AttributeValue> apoNewValue,
                                  const bool* pfIsSpecified, bool fForceResolutionToLeafAttribute,
                                  bool fSetOnlyIfSourceIsSpecified,
                                  const std::vector<OdqSharedPtr<SettingId>>* pvSettingsToExclude,
                                  const AttributeFilter* kpoImportFilter) {
  CheckInactive();
  CheckReadOnly();
  // The two arguments select the mode, and later branches rely on it: a null apoNewValue means
  // that pfIsSpecified can be dereferenced.
  X_ASSERT((((0 != apoNewValue.get()) && (0 == pfIsSpecified)) || ((0 == apoNewValue.get()) && (0 != pfIsSpecified))),
           u"Either the AttributeValue pointer (0x%lx) or the IsSpecified flag pointer (0x%lx) must be non-NULL, but not "
           u"both. Target = %s",
           static_cast<DWORD>(reinterpret_cast<uintptr_t>(apoNewValue.get())),
           static_cast<DWORD>(reinterpret_cast<uintptr_t>(pfIsSpecified)),
           krsidSettingToChange.GetDumpDisplayString().GetLpcwstr());
  X_ASSERT((!fSetOnlyIfSourceIsSpecified || (0 == pfIsSpecified)),
           u"It doesn't make sense to set the fSetOnlyIfSourceIsSpecified to 'true' when pfIsSpecified isn't NULL! "
           u"Target = %s",
           krsidSettingToChange.GetDumpDisplayString().GetLpcwstr());

  // The leaf: the setting itself (E) or one of its items.
  OdqUniquePtr<ListOfValuesItemId> apLeafItem;
  // apLeafItem is filled when the id ends in a list item. fNamesSetting records the opposite case,
  // where the id names the setting as a whole.
  const SettingId& kroLeaf = krsidSettingToChange.GetSetting(apLeafItem);
  const bool fNamesSetting = !apLeafItem;
  const AttributeValue::AttributeValueEnum eS = kroLeaf.GetSyntax();
  const AttributeValue::AttributeValueEnum eU = kroLeaf.GetUniqueSyntax();
  const AttributeValue::AttributeValueEnum avteIncomingValueSyntax =
      apoNewValue ? apoNewValue->GetAttributeValueType() : AttributeValue::AVTE_UNSPECIFIED;
  const AttributeValue::AttributeValueEnum avteLeafAttributeIdSyntax = fNamesSetting ? eU : eS;
  // eU is the syntax of the setting as a whole and eS that of its leaf. With eU AVTE_LISTOFVALUES,
  // eS AVTE_OPTION and no item named, an unforced write must bring a ListOfValues and a forced one
  // an option.
  const AttributeValue::AttributeValueEnum eCompared = fForceResolutionToLeafAttribute ? eS : avteLeafAttributeIdSyntax;
  const AttributeId& kraidLeaf = fNamesSetting ? static_cast<const AttributeId&>(kroLeaf) : *apLeafItem;
  // Checked before CreateParentLists, so a value of the wrong syntax leaves no new parent lists
  // behind. Flag-only calls carry no value and skip the check.
  if (apoNewValue && avteIncomingValueSyntax != eCompared) {
    X_VERIFY(((0 == apoNewValue.get()) ||
              (fForceResolutionToLeafAttribute && krsidSettingToChange.IsValidSyntax( avteIncomingValueSyntax )) ||
              (!fForceResolutionToLeafAttribute && (avteLeafAttributeIdSyntax == avteIncomingValueSyntax))),
             u"The syntax for the specified value (%s) is not supported by the leaf AttributeId (%s) for this SettingId "
             u"(%s). It expects '%s'.",
             AttributeValue::GetDebugDisplayString(avteIncomingValueSyntax).GetLpcwstr(),
             (fForceResolutionToLeafAttribute ? kroLeaf.GetAttributeId() : kraidLeaf).GetDumpDisplayString(true).GetLpcwstr(),
             kroLeaf.GetDumpDisplayString(true).GetLpcwstr(), AttributeValue::GetDebugDisplayString(eCompared).GetLpcwstr());
    return;
  }

  // False in one case only: a whole ListOfValues is given as a value, without forced resolution
  // and without naming an item. Flag-only calls, forced writes and writes to one item pass true.
  const bool fForceWalk = !(!fForceResolutionToLeafAttribute && eU == AttributeValue::AVTE_LISTOFVALUES &&
                            pfIsSpecified == nullptr && fNamesSetting);
  bool fCreated = false;
  bool fInUnspecifiedList = false;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poParent =
      CreateParentLists(&GetRootList(), krsidSettingToChange, apItem, fForceWalk, &fCreated, &fInUnspecifiedList);

  // The target, its attribute and its value.
  OdqUniquePtr<AttributeId> apaidTarget;
  Attribute* poAttributeToSet = nullptr;
  AttributeValue* poAttributeValueToChange = nullptr;
  // Storing a value needs the Attribute, because SetValue on it replaces the value object. A
  // flag-only change needs just the value, which may be a list that has no Attribute at hand; the
  // other branch deals with that.
  if (fForceResolutionToLeafAttribute || apoNewValue) {
    const AttributeId& kraidK = fForceResolutionToLeafAttribute ? kroLeaf.GetAttributeId() : kraidLeaf;
    // The item id is rebuilt from the index that CreateParentLists delivered in apItem, not from
    // the one in the leaf.
    if (kraidK.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM && apItem)
      apaidTarget.reset(new ListOfValuesItemId(apItem->GetItemIndex()));
    else
      apaidTarget = kraidK.Clone();
    poAttributeToSet = poParent->FindAttribute(*apaidTarget);
    if (poAttributeToSet != nullptr) poAttributeValueToChange = &poAttributeToSet->GetAttributeValue();
    if (!fInUnspecifiedList) fInUnspecifiedList = !poParent->IsSpecified();
  } else {
    const AttributeId& kraidStored = kroLeaf.GetAttributeId();
    if (kraidStored.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM) {
      if (!apItem) {
        // No item was named, so the flag belongs to the list itself. This mirrors the lookup in
        // GetAttributeValuePtr, and the FEAT_JOB case below does the same.
        poAttributeValueToChange = poParent;
      } else {
        apaidTarget.reset(new ListOfValuesItemId(apItem->GetItemIndex()));
        if (Attribute* poFound = poParent->FindAttribute(*apaidTarget))
          poAttributeValueToChange = &poFound->GetAttributeValue();
      }
    } else {
      apaidTarget = kraidStored.Clone();
      if (Attribute* poFound = poParent->FindAttribute(kraidStored))
        poAttributeValueToChange = &poFound->GetAttributeValue();
      else if (kraidStored.IsEqual(FeatureId::GetConstantFeatureId(DM::FEAT_JOB)))
        poAttributeValueToChange = poParent;
    }
    // The parent's flag counts only for a member of it. When the target is the parent list itself,
    // its flag is the one being changed.
    if (poAttributeValueToChange != poParent && !fInUnspecifiedList) fInUnspecifiedList = !poParent->IsSpecified();
  }

  bool fChanged = false;
  if (poAttributeValueToChange == nullptr) {
    X_ASSERT((0 == poAttributeToSet), u"We shouldn't have failed to find an AttributeValue while having an Attribute.");
    // With creation switched off a missing target is an error for the caller to handle, so this
    // throws instead of returning quietly.
    if (!m_oSettingsContext.m_fCreateMissingParentLists)
      X_THROW(ExceptionFeatureNotFound, u"Caller requested a feature that does not exist in specified context!\r\n\r\n%s",
              krsidSettingToChange.GetDumpDisplayStringMultiLine(true).GetLpcwstr());
    if (pfIsSpecified != nullptr) {
      // A flag needs a value to sit on, so the setting's default is fetched and takes the place of
      // the missing value.
      apoNewValue = m_oSettingsContext.GetSettingsDefaultAttributeValue(krsidSettingToChange, kroLeaf, apItem, true);
      X_ASSERT((!*pfIsSpecified || !apoNewValue->IsEqual( OptionValue( ValueId( DataModelIds::VAL_UNSPECIFIED ) ) )),
               u"%s", StillUnspecifiedMessage(krsidSettingToChange).GetLpcwstr());
      apoNewValue->SetIsSpecified(*pfIsSpecified);
    }
    fChanged = true;
    OdqUniquePtr<AttributeValue> apToAdd;
    // A list goes into the tree empty while apoNewValue keeps its contents for the import further
    // down. A plain value is moved in instead, which leaves apoNewValue empty and so makes the
    // import block pass it by.
    if (apoNewValue->IsList())
      apToAdd = AttributeValueFactory().CreateAttributeValue(eCompared);
    else
      apToAdd = std::move(apoNewValue);
    // In the mode that takes over only specified sources, an unspecified plain value is not added
    // and the target stays absent.
    if (!(fSetOnlyIfSourceIsSpecified && !apToAdd->IsSpecified())) {
      Attribute& roAdded = poParent->AddAttribute(OdqUniquePtr<Attribute>(new Attribute(*apaidTarget, std::move(apToAdd))));
      poAttributeToSet = &roAdded;
      poAttributeValueToChange = &roAdded.GetAttributeValue();
      // The new list is announced before it is filled, so listeners hear of the parent ahead of
      // the members that the import brings in.
      if (poAttributeValueToChange->IsList())
        ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(
            krsidSettingToChange, poAttributeValueToChange->GetListValue(), true, true);
      // A new item also alters the list it joins, so the list is reported under the setting's id
      // without the item.
      if (poParent->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
        OdqUniquePtr<ListOfValuesItemId> apDropped;
        ReportValueChange(krsidSettingToChange.GetWithoutLeafListOfValuesItemId(apDropped));
      }
    }
  } else if (pfIsSpecified != nullptr && !apoNewValue) {
    // A flag that already has the wanted value changes nothing and gives no new report.
    if (poAttributeValueToChange->IsSpecified() != *pfIsSpecified) {
      const OptionValue& oValUnspecifiedOptionValue = UnspecifiedOption();
      // An option of VAL_UNSPECIFIED carries no usable choice, so before it is marked specified
      // the setting's default is assigned to it, provided that the default is an option too.
      if (*pfIsSpecified && poAttributeValueToChange->IsEqual(oValUnspecifiedOptionValue)) {
        X_VERIFY((!*pfIsSpecified || !poAttributeValueToChange->IsEqual( oValUnspecifiedOptionValue )),
                 u"A request was made to set the feature, %s, to the 'specified' state. The OptionValue already exists "
                 u"and is set to VAL_UNSPECIFIED. If you ignore this assertion Settings will try to recover by "
                 u"retrieving a default value first and then set that to 'specified'. However, there's a good chance "
                 u"that this is happening because of some problem with capabilities or default settings that needs to "
                 u"be addressed.\r\n\r\nFor this situation to happen the following conditions must exist:\r\n1. There "
                 u"are no capabilities for this feature (i.e., no list of valid options) AND\r\n2. A default value "
                 u"(something other than VAL_UNSPECIFIED) has not been established for this feature.\r\n\r\nThe attempt "
                 u"to set it to 'specified' might be because the feature is required and the current device indicates "
                 u"it's supported. Are you sure this feature is supposed to be supported?\r\n\r\nIf it's supposed to be "
                 u"supported then make sure that there are capabilities defined and a default value assigned OR figure "
                 u"out why some component is attempting to set it to 'specified'. If it's not supposed to be supported "
                 u"then remove support for it from the Dvcf or appropriate DataSource.\r\n\r\nIf you opt not to throw "
                 u"an exception (recommended) then Settings will attempt to recover as described earlier. If it fails, "
                 u"you'll see this a similar assertion again.\r\n\r\nTalk to Selvo if you think that the situation in "
                 u"which this assertion is being raised is perfectly valid.",
                 krsidSettingToChange.GetDumpDisplayString().GetLpcwstr());
        OdqUniquePtr<AttributeValue> apoDefaultValue =
            m_oSettingsContext.GetSettingsDefaultAttributeValue(krsidSettingToChange, kroLeaf, apItem, false);
        X_ASSERT((AttributeValue::AVTE_OPTION == apoDefaultValue->GetAttributeValueType()),
                 u"We got into this block because the current value is an OptionValue, but the default value that we "
                 u"retrieved is %s for the feature %s",
                 apoDefaultValue->GetDumpDisplayString(true).GetLpcwstr(),
                 krsidSettingToChange.GetDumpDisplayString().GetLpcwstr());
        // A default of another syntax is never assigned as an option.
        if (AttributeValue::AVTE_OPTION == apoDefaultValue->GetAttributeValueType())
          poAttributeValueToChange->Assign(*apoDefaultValue);
      }
      X_ASSERT((!*pfIsSpecified || !poAttributeValueToChange->IsEqual( oValUnspecifiedOptionValue )),
               u"%s", StillUnspecifiedMessage(krsidSettingToChange).GetLpcwstr());
      poAttributeValueToChange->SetIsSpecified(*pfIsSpecified);
      fChanged = true;
      // Beneath an unspecified list the members stay logically unspecified whichever way this flag
      // goes, so nothing is collected for them. The list already existed, hence false for both
      // arguments.
      if (!fInUnspecifiedList && poAttributeValueToChange->IsList())
        ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(
            krsidSettingToChange, poAttributeValueToChange->GetListValue(), false, false);
    }
  } else if (!poAttributeValueToChange->IsList()) {
    if (poAttributeToSet == nullptr) {
      X_VERIFY((0 != poAttributeToSet),
               u"We've encountered a situation where we have an AttributeValue to change, but no Attribute (root list?) "
               u"and we're trying to change the value, not the IsSpecified flag. This should never really happen. Talk "
               u"to Selvo.");
    } else if (!poAttributeValueToChange->IsEqual(*apoNewValue) &&
               (!fSetOnlyIfSourceIsSpecified || apoNewValue->IsSpecified())) {
      // Reached only for a value that differs from the stored one and, when only specified sources
      // count, is itself specified. An equal value leaves fChanged false, and with it the
      // listeners undisturbed.
      poAttributeToSet->SetValue(std::move(apoNewValue));
      fChanged = true;
    }
  }

  // A list value still held is imported into the list in the tree.
  if (apoNewValue && poAttributeValueToChange != nullptr && poAttributeValueToChange->IsList()) {
    X_ASSERT((apoNewValue->IsList()),
             u"The apoNewValue is not a list even though we're assigning it to a list. You will crash if you try to "
             u"ignore this assertion.");
    if (apoNewValue->IsList()) {
      OdqUniquePtr<AttributeFilter> apoFilter;
      // The importer takes ownership of its filter, so the caller's filter is cloned. The comma
      // expression makes this branch yield true after the assignment.
      const bool fFilterMade = kpoImportFilter != nullptr
                                   ? (apoFilter = kpoImportFilter->Clone(), true)
                                   : CreateImportFilter(pvSettingsToExclude, fSetOnlyIfSourceIsSpecified, apoFilter);
      if (fFilterMade)
        SettingsImporter(std::move(apoFilter), *this, krsidSettingToChange, fInUnspecifiedList,
                         poAttributeValueToChange->GetListValue())
            .ImportSettings(apoNewValue->GetListValue(), fSetOnlyIfSourceIsSpecified);
      // Set without asking the importer whether any member differed, so importing a list ends in a
      // change report even when the contents are equal.
      fChanged = true;
    }
  } else if (apoNewValue && apoNewValue->IsList() && poAttributeValueToChange == nullptr) {
    // Nothing to import into: the import ends after its check.
    X_ASSERT((0 != poAttributeValueToChange),
             u"The poAttributeValueToChange pointer is NULL even though we expect it to be non-NULL in order to deal "
             u"with ListValues. You will crash if you try to ignore this assertion.");
  }

  // An unchanged setting is still reported when an earlier notification for it was deferred and
  // the deferral is over; the waiting notification would otherwise get no report from this call.
  if (!fChanged) {
    if (m_oSettingsContext.AreNotificationsBeingDeferred()) return;
    if (!m_oSettingsContext.DeferredNotificationExists(krsidSettingToChange, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)))
      return;
  }
  ReportValueChange(krsidSettingToChange);
  // A change to one item of a list of plain values is also a change to the list. Setting item 3 of
  // an existing list of options thus gives two reports, one for the item and one for the list.
  // When CreateParentLists has just created a parent, the second is left out.
  if (!fCreated && !fNamesSetting && eU == AttributeValue::AVTE_LISTOFVALUES && !IsListSyntax(eS)) {
    OdqUniquePtr<ListOfValuesItemId> apDropped;
    ReportValueChange(krsidSettingToChange.GetWithoutLeafListOfValuesItemId(apDropped));
  }
}

// Fills a newly created list with the setting's default members. roNewList must already be in
// place at krsidList, as the importer works on both together.
void Settings::FillNewItemWithDefaults(const SettingIdentifier& krsidList, const SettingId& krsidParentSettingId,
                                       const OdqUniquePtr<ListOfValuesItemId>& krapItem, ListValue& roNewList,
                                       bool fInUnspecifiedList) {
  SettingIdentifier oDefaults(krsidList);
  // The id names a list without saying which item, yet the default wanted is that of one item.
  // Item 0 is added to the id to stand for it.
  if (krsidParentSettingId.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES && !krapItem) {
    oDefaults.PushListOfValuesItemId(0u);
    X_ASSERT((AttributeValue::AVTE_LISTOFATTRIBUTES == krsidParentSettingId.GetSyntax()),
             u"Expecting to retrieve a default value for a ListOfAttributes, but the syntax of this Setting (%s) is not a "
             u"ListOfAttributes. Please contact Selvo if you run into this assertion. %s",
             krsidParentSettingId.GetDumpDisplayString(true).GetLpcwstr(), oDefaults.GetDumpDisplayString().GetLpcwstr());
  }
  OdqUniquePtr<AttributeValue> apDefault =
      m_oSettingsContext.GetSettingsDefaultAttributeValue(oDefaults, krsidParentSettingId, krapItem, true);
  // Reported before the deferral starts, so the new list is announced ahead of the members
  // imported below.
  ReportValueChange(oDefaults);
  m_oSettingsContext.BeginDeferredNotifications();
  try {
    // A default that is empty or not a list leaves the new list as it is.
    if (apDefault && apDefault->IsList())
      SettingsImporter(CreateAllFeaturesFilter(), *this, oDefaults, fInUnspecifiedList, roNewList)
          .ImportSettings(apDefault->GetListValue(), false);
  } catch (...) {
    // Each BeginDeferredNotifications needs its matching end. Without this one, a failed import
    // would leave the context deferring after the exception had passed.
    m_oSettingsContext.EndDeferredNotifications();
    throw;
  }
  m_oSettingsContext.EndDeferredNotifications();
}

// Replaces a list's items with the given values, or with fMerge set merges them into the list. The
// values are moved out, so the vector must not be read afterwards. True means that the list
// changed; false covers both an unchanged list and a refused call.
bool Settings::SetOrMergeListOfValuesHelper(const SettingIdentifier& krsidSettingToChange,
                                            std::vector<OdqUniquePtr<AttributeValue>>& rvupoNewValues, bool fMerge,
                                            const bool* pfIsSpecified) {
  if (!CheckListOfValuesWrite(krsidSettingToChange)) return false;
  const SettingId& kroLeaf = krsidSettingToChange.GetSetting();
  // Every value is checked, not only the first: one of another syntax
  // refuses the whole vector.
  for (const OdqUniquePtr<AttributeValue>& krapValue : rvupoNewValues) {
    // A null entry fails as well and is shown as NULL in the report. Nothing has been written yet,
    // so a refusal keeps the old items.
    if (krapValue && krsidSettingToChange.IsValidSyntax(krapValue->GetAttributeValueType())) continue;
    X_VERIFY_AS((krapValue && krsidSettingToChange.IsValidSyntax(krapValue->GetAttributeValueType())),
                "(rvupoNewValues.empty() || "
                "krsidSettingToChange.IsValidSyntax(rvupoNewValues.begin()->get()->GetAttributeValueType()))",
             u"The syntax for the specified value (%s) is not supported by the leaf AttributeId (%s) for this SettingId "
             u"(%s). It expects '%s'.",
             krapValue ? krapValue->GetTypeDebugDisplayString().GetLpcwstr() : u"NULL",
             kroLeaf.GetAttributeId().GetDumpDisplayString(true).GetLpcwstr(),
             kroLeaf.GetDumpDisplayString(true).GetLpcwstr(),
             AttributeValue::GetDebugDisplayString(kroLeaf.GetSyntax()).GetLpcwstr());
    return false;
  }
  // Values that hold further values need the recursive import of SetValueHelper; this helper only
  // adds finished items. The loop above has already ruled out a null first entry.
  if (!rvupoNewValues.empty() && rvupoNewValues.begin()->get()->IsList()) {
    X_VERIFY(((!rvupoNewValues.begin()->get()->IsList())),
             u"This method isn't intended to support a ListOfValues containing other lists like this one (%s). Should "
             u"probably find a way to use SetValueHelper(), instead, for this Setting: %s.",
             rvupoNewValues.begin()->get()->GetTypeDebugDisplayString().GetLpcwstr(),
             krsidSettingToChange.GetDumpDisplayString().GetLpcwstr());
    return false;
  }
  bool fChanged = false;
  // Opened only after all the checks, because this step may create parent lists and change the
  // specified flag.
  ListOfValues* poParentListOfValues = OpenListOfValuesForWrite(krsidSettingToChange, pfIsSpecified, fChanged);
  if (poParentListOfValues == nullptr) return false;
  // Both counts are taken now, since the deletion below empties the list and the size is still
  // needed for the notifications.
  const unsigned int uiOldCount = poParentListOfValues->GetSize();
  const unsigned int uiNewCount = static_cast<unsigned int>(rvupoNewValues.size());
  if (!fMerge) {
    if (uiOldCount != 0) {
      poParentListOfValues->DeleteAllAttributes();
      fChanged = true;
      if (uiNewCount < uiOldCount && m_oSettingsContext.AreNotificationsEnabled()) {
        std::vector<ListOfValuesItemId> vDeleted;
        // Only indexes that no longer exist count as deleted. Going from 5 items to 3 names items
        // 3 and 4; items 0 to 2 get new values at the same index.
        for (unsigned int i = uiNewCount; i < uiOldCount; ++i) vDeleted.emplace_back(i);
        m_oSettingsContext.UpdateListOfValuesNotificationsDueToDeletedItems(krsidSettingToChange, vDeleted, uiOldCount);
      }
    }
    for (OdqUniquePtr<AttributeValue>& rapValue : rvupoNewValues) poParentListOfValues->AddAttributeValue(std::move(rapValue));
    // Replacing does not compare old with new, so writing the same items again counts as a change.
    // Only empty over empty leaves fChanged as OpenListOfValuesForWrite set it.
    if (uiNewCount != 0) fChanged = true;
  } else if (poParentListOfValues->MergeUniquePtrAttributeValues(rvupoNewValues)) {
    fChanged = true;
  }
  if (!fChanged) return false;
  ReportValueChange(krsidSettingToChange);
  return true;
}

namespace {

// Builds one value per index, from 0 to cItems - 1, so the items keep the order of the source
// vector.
template <class Build>
std::vector<OdqUniquePtr<AttributeValue>> BuildItems(size_t cItems, Build fnBuild) {
  std::vector<OdqUniquePtr<AttributeValue>> vapItems;
  vapItems.reserve(cItems);
  for (size_t i = 0; i < cItems; ++i) vapItems.push_back(fnBuild(i));
  return vapItems;
}

}  // namespace

// Replaces the options of the list. The null flag pointer leaves the specified state of the list
// as it is, and an empty vector removes all items.
bool Settings::SetListOfOptions(const SettingIdentifier& krsid, const std::vector<ValueId>& krvValues) {
  auto vapItems = BuildItems(krvValues.size(), [&](size_t i) {
    return OdqUniquePtr<AttributeValue>(new OptionValue(krvValues[i]));
  });
  return SetOrMergeListOfValuesHelper(krsid, vapItems, false, nullptr);
}

// Merges through MergeUniquePtrAttributeValues instead of deleting first, so options already in
// the list are kept. The result is true only if the merge reports a change.
bool Settings::MergeListOfOptions(const SettingIdentifier& krsid, const std::vector<ValueId>& krvValues) {
  auto vapItems = BuildItems(krvValues.size(), [&](size_t i) {
    return OdqUniquePtr<AttributeValue>(new OptionValue(krvValues[i]));
  });
  return SetOrMergeListOfValuesHelper(krsid, vapItems, true, nullptr);
}

bool Settings::SetListOfRangeValues(const SettingIdentifier& krsid, const std::vector<RangeOfInteger>& krvValues) {
  auto vapItems = BuildItems(krvValues.size(), [&](size_t i) {
    return OdqUniquePtr<AttributeValue>(
        new RangeOfIntegerValue(krvValues[i].GetLowerBound(), krvValues[i].GetUpperBound()));
  });
  return SetOrMergeListOfValuesHelper(krsid, vapItems, false, nullptr);
}

// The ranges are rebuilt as separate values from their bounds, so the caller's vector is left
// untouched.
bool Settings::MergeListOfRangeValues(const SettingIdentifier& krsid, const std::vector<RangeOfInteger>& krvValues) {
  auto vapItems = BuildItems(krvValues.size(), [&](size_t i) {
    return OdqUniquePtr<AttributeValue>(
        new RangeOfIntegerValue(krvValues[i].GetLowerBound(), krvValues[i].GetUpperBound()));
  });
  return SetOrMergeListOfValuesHelper(krsid, vapItems, true, nullptr);
}

bool Settings::SetListOfResolutionValues(const SettingIdentifier& krsid, const std::vector<Resolution>& krvValues) {
  std::vector<OdqUniquePtr<AttributeValue>> vapItems;
  CreateResolutionValues(krvValues, vapItems);
  return SetOrMergeListOfValuesHelper(krsid, vapItems, false, nullptr);
}

// Appends to rvapValues without clearing it, so the caller supplies an empty vector if it wants
// just these resolutions.
void Settings::CreateResolutionValues(const std::vector<Resolution>& krvValues,
                                      std::vector<OdqUniquePtr<AttributeValue>>& rvapValues) {
  for (const Resolution& kro : krvValues)
    rvapValues.push_back(OdqUniquePtr<AttributeValue>(
        new ResolutionValue(kro.GetCrossFeedValue(), kro.GetFeedValue(), kro.GetUnits())));
}

// The counterpart of SetOrMergeListOfValuesHelper for lists of features. It works on sets ordered
// by feature number, so it can tell which features were added or removed, and it keeps the cached
// set in step with the list. krsetFeatures is only read.
bool Settings::SetOrMergeListOfFeatureValuesHelper(const SettingIdentifier& krsidSettingToChange,
                                                   const SharedFeatureIdSet::FeatureIdSet& krsetFeatures, bool fMerge,
                                                   const bool* pfIsSpecified) {
  if (!CheckListOfValuesWrite(krsidSettingToChange)) return false;
  bool fChanged = false;
  ListOfValues* poParentListOfValues = OpenListOfValuesForWrite(krsidSettingToChange, pfIsSpecified, fChanged);
  if (poParentListOfValues == nullptr) return false;
  IListOfFeaturesNotifier* poNotifier = m_oSettingsContext.m_poListOfFeaturesNotifier;
  SharedFeatureIdSet::FeatureIdSet setAdded;
  SharedFeatureIdSet::FeatureIdSet setRemoved;
  // Fetched before the list or its cache entry is altered, because both differences below need the
  // old contents.
  const SharedFeatureIdSet oCurrent =
      m_oFeatureListCaches.GetSetOfFeatureIds(*this, krsidSettingToChange, poParentListOfValues);
  const SharedFeatureIdSet::FeatureIdSet& krsetCurrent = oCurrent.GetSetRef();
  const SharedFeatureIdSet::FeatureIdSet* kpsetToAdd = &krsetFeatures;
  // std::set_difference needs both ranges sorted by the comparison it is given, so this has to
  // agree with the ordering of FeatureIdSet.
  const SharedFeatureIdSet::FeatureNumberLess kLess;
  if (!fMerge) {
    // When replacing, the differences serve only the notifier and are skipped without one. With
    // features 1 and 2 stored and 2 and 3 given, setAdded holds 3 and setRemoved holds 1.
    if (poNotifier != nullptr) {
      std::set_difference(krsetFeatures.begin(), krsetFeatures.end(), krsetCurrent.begin(), krsetCurrent.end(),
                          std::inserter(setAdded, setAdded.end()), kLess);
      std::set_difference(krsetCurrent.begin(), krsetCurrent.end(), krsetFeatures.begin(), krsetFeatures.end(),
                          std::inserter(setRemoved, setRemoved.end()), kLess);
    }
    if (!poParentListOfValues->IsEmpty()) {
      poParentListOfValues->DeleteAllAttributes();
      fChanged = true;
    }
  } else {
    // A merge always needs the difference, as only features not yet in the list may be appended.
    // Merging 2 and 3 into 1 and 2 adds just 3, and merging a subset adds nothing.
    std::set_difference(krsetFeatures.begin(), krsetFeatures.end(), krsetCurrent.begin(), krsetCurrent.end(),
                        std::inserter(setAdded, setAdded.end()), kLess);
    kpsetToAdd = &setAdded;
  }
  // A replacement adds the full new set, including features that were there before, since the list
  // was emptied above.
  if (!kpsetToAdd->empty()) {
    std::vector<OdqUniquePtr<AttributeValue>> vapOptions;
    for (const OdqSharedPtr<const FeatureId>& krshp : *kpsetToAdd)
      vapOptions.push_back(OdqUniquePtr<AttributeValue>(
          new OptionValue(OdqSharedPtr<AttributeId>::StaticCastFrom(krshp))));
    poParentListOfValues->AddUniquePtrAttributeValues(vapOptions);
    fChanged = true;
  }
  // The cache follows the list: a replacement drops the old entry and starts again from the full
  // new set, while a merge passes only the additions. Skipping this would let the next difference
  // be computed against outdated features.
  if (!fMerge) {
    m_oFeatureListCaches.RemoveEntry(krsidSettingToChange);
    m_oFeatureListCaches.GetOrAddEmptySet(krsidSettingToChange, krsetFeatures);
  } else if (!setAdded.empty()) {
    m_oFeatureListCaches.GetOrAddEmptySet(krsidSettingToChange, setAdded);
  }
  if (fChanged) {
    ReportValueChange(krsidSettingToChange);
    // The notifier hears of the change after the list, the cache and the general report are done,
    // so it finds them up to date.
    if (poNotifier != nullptr)
      poNotifier->NotifyAndReportListOfFeaturesChanges(krsidSettingToChange, setAdded, setRemoved, false);
    return true;
  }
  // Nothing changed, but an earlier deferred notification for this list may still be waiting. It
  // is reported once deferral has ended, and the result stays false.
  if (!m_oSettingsContext.AreNotificationsBeingDeferred() &&
      m_oSettingsContext.DeferredNotificationExists(krsidSettingToChange, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)))
    ReportValueChange(krsidSettingToChange);
  return false;
}

// The set is searched by feature number before a copy is allocated, so the first of several equal
// features is kept and the later ones cost nothing. Features already in rsetFeatures stay.
void Settings::CopyFeatureIdsToSharedSet(const std::vector<FeatureId>& krvFeatures,
                                         SharedFeatureIdSet::FeatureIdSet& rsetFeatures) {
  for (const FeatureId& kro : krvFeatures)
    if (rsetFeatures.find(kro.GetFeatureEnum()) == rsetFeatures.end())
      rsetFeatures.insert(OdqSharedPtr<const FeatureId>(new FeatureId(kro)));
}

// Duplicates in the vector collapse in the set, and the list is written in the set's order, not in
// that of the vector.
bool Settings::SetListOfFeatureValues(const SettingIdentifier& krsid, const std::vector<FeatureId>& krvFeatures) {
  SharedFeatureIdSet::FeatureIdSet setFeatures;
  CopyFeatureIdsToSharedSet(krvFeatures, setFeatures);
  return SetOrMergeListOfFeatureValuesHelper(krsid, setFeatures, false, nullptr);
}

// Adds only the features that the list lacks; a vector with nothing new returns false.
bool Settings::MergeListOfFeatureValues(const SettingIdentifier& krsid, const std::vector<FeatureId>& krvFeatures) {
  SharedFeatureIdSet::FeatureIdSet setFeatures;
  CopyFeatureIdsToSharedSet(krvFeatures, setFeatures);
  return SetOrMergeListOfFeatureValuesHelper(krsid, setFeatures, true, nullptr);
}

// Collects the features of a stored list into a set. An item that is not an option, or an option
// without a FeatureId, is reported and skipped, so one odd item does not cost the others. The ids
// are shared with the list, not copied.
void Settings::PopulateSetOfFeatureIdFromListOfValues(const SettingIdentifier& krsid, const ListOfValues& kroList,
                                                      SharedFeatureIdSet::FeatureIdSet& rsetFeatures) {
  for (unsigned int i = 0; i < kroList.GetSize(); ++i) {
    const AttributeValue& kroCurrentAttributeValue = kroList.GetAttributeByIndex(i).GetAttributeValue();
    if (AttributeValue::AVTE_OPTION != kroCurrentAttributeValue.GetAttributeValueType()) {
      X_VERIFY((AttributeValue::AVTE_OPTION == kroCurrentAttributeValue.GetAttributeValueType()),
               u"Only expecting to encounter OPTION values in the list, not %s values, for %s",
               kroCurrentAttributeValue.GetTypeDebugDisplayString().GetLpcwstr(), krsid.GetDumpDisplayString().GetLpcwstr());
      continue;
    }
    const OptionValue& kroCurrentOptionValue = static_cast<const OptionValue&>(kroCurrentAttributeValue);
    if (AttributeId::AIDTE_FEATURE != kroCurrentOptionValue.GetValue().GetAttributeIdType()) {
      X_VERIFY((AttributeId::AIDTE_FEATURE == kroCurrentOptionValue.GetValue().GetAttributeIdType()),
               u"Only expecting to encounter FeatureIds in the Option values in the list, not %s types, for %s",
               AttributeId::GetDebugDisplayString(kroCurrentOptionValue.GetValue().GetAttributeIdType()).GetLpcwstr(),
               krsid.GetDumpDisplayString().GetLpcwstr());
      continue;
    }
    rsetFeatures.insert(OdqSharedPtr<const FeatureId>::StaticCastFrom(kroCurrentOptionValue.GetValueAsSharedPtr()));
  }
}

// Removes one feature through a reference object that a reader handed out, then brings the
// generation, the cache and the listeners up to date, as the change bypassed the usual write path.
// False means that the reference removed nothing, and then nothing is reported either.
bool Settings::RemoveFeatureIdFromListOfFeatures(const SettingIdentifier& krsid, const FeatureId& kroFeature,
                                                 ListOfFeaturesSettingsReference& roList) {
  if (!roList.RemoveFeatureIdFromList(kroFeature)) return false;
  // The list was changed through a reference, not through the root.
  ++m_ulGeneration;
  // The returned set is ignored: the call is made for its effect on the cache entry, before the
  // feature is taken out of that entry. The cast is needed because the reference object gives out
  // its list as const.
  m_oFeatureListCaches.GetSetOfFeatureIds(*this, krsid, &const_cast<ListOfValues&>(roList.GetListOfValuesRef()));
  m_oFeatureListCaches.RemoveFeatureFromSet(krsid, kroFeature);
  ReportValueChange(krsid);
  // The notifier gets an empty set of additions and a set of removals that holds just this
  // feature.
  if (IListOfFeaturesNotifier* poNotifier = m_oSettingsContext.m_poListOfFeaturesNotifier) {
    SharedFeatureIdSet::FeatureIdSet setRemoved;
    setRemoved.insert(OdqSharedPtr<const FeatureId>(new FeatureId(kroFeature)));
    poNotifier->NotifyAndReportListOfFeaturesChanges(krsid, SharedFeatureIdSet::FeatureIdSet(), setRemoved, false);
  }
  return true;
}

// The entry check of both list helpers. It looks at the unique syntax, that of the setting as a
// whole, so the syntax of the items plays no part here.
bool Settings::CheckListOfValuesWrite(const SettingIdentifier& krsidSettingToChange) {
  CheckInactive();
  CheckReadOnly();
  if (AttributeValue::AVTE_LISTOFVALUES == krsidSettingToChange.GetUniqueSyntax()) return true;
  const SettingId& kroLeaf = krsidSettingToChange.GetSetting();
  X_VERIFY((AttributeValue::AVTE_LISTOFVALUES == krsidSettingToChange.GetUniqueSyntax()),
           u"The syntax (%s) for this SettingId (%s) is invalid. It must be AVTE_LISTOFVALUES.",
           AttributeValue::GetDebugDisplayString(kroLeaf.GetUniqueSyntax()).GetLpcwstr(),
           kroLeaf.GetDumpDisplayString(true).GetLpcwstr());
  return false;
}

// Finds or creates the list that a setting names and applies the wanted specified state to it.
// rfChanged is only ever raised to true, so the caller must start it at false. A null
// pfIsSpecified leaves the state alone.
ListOfValues* Settings::OpenListOfValuesForWrite(const SettingIdentifier& krsidSettingToChange, const bool* pfIsSpecified,
                                                 bool& rfChanged) {
  bool fCreated = false;
  bool fInUnspecifiedList = false;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poList = CreateParentLists(&GetRootList(), krsidSettingToChange, apItem, true, &fCreated, &fInUnspecifiedList);
  // The cast depends on the type tag, so a parent of another kind becomes null here and is
  // reported, not written to.
  ListOfValues* poParentListOfValues =
      poList->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES ? static_cast<ListOfValues*>(poList) : nullptr;
  if (poParentListOfValues == nullptr) {
    X_VERIFY((0 != poParentListOfValues), u"Somehow the ParentList for this SettingId (%s) is NOT a ListOfValues. It's %s.",
             krsidSettingToChange.GetSetting().GetDumpDisplayString(true).GetLpcwstr(),
             poList->GetTypeDebugDisplayString().GetLpcwstr());
    return nullptr;
  }
  // The flag is stored even when a list above is unspecified; only rfChanged is held back then,
  // because the logical state stays the same.
  if (pfIsSpecified != nullptr && *pfIsSpecified != poParentListOfValues->IsSpecified()) {
    poParentListOfValues->SetIsSpecified(*pfIsSpecified);
    // Inside an unspecified list the state change does not count.
    if (!fInUnspecifiedList) rfChanged = true;
  }
  return poParentListOfValues;
}
