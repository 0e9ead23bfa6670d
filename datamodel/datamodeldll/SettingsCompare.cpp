// Assigning, comparing, applying, intersecting, swapping and collecting.
#include "Attribute.h"
#include "AttributeFilter.h"
#include "FeaturePolicies.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListValueIterator.h"
#include "SettingIdentifierIterator.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsImporter.h"
#include "SettingsIntersecter.h"

namespace DM = DataModelIds;

Settings& Settings::operator=(const Settings& kroOther) {
  if (this == &kroOther) return *this;
  m_oFeatureListCaches = kroOther.m_oFeatureListCaches;
  SettingsImporter(CreateAllFeaturesFilter(), *this).ImportSettings(kroOther);
  return *this;
}

bool Settings::AreEqualValues(const SettingIdentifier& krsidFirst, const SettingIdentifier& krsidSecond) const {
  return AreEqualValuesExcept(krsidFirst, krsidSecond, std::vector<OdqSharedPtr<SettingId>>());
}

bool Settings::AreEqualValuesExcept(const SettingIdentifier& krsidFirst, const SettingIdentifier& krsidSecond,
                                    const std::vector<OdqSharedPtr<SettingId>>& krvIgnored) const {
  CheckInactive(true);
  bool fUnused = false;
  Settings& roThis = const_cast<Settings&>(*this);
  const AttributeValue* kpoFirst = GetAttributeValuePtr(&roThis.GetRootList(), krsidFirst, fUnused);
  const AttributeValue* kpoSecond = GetAttributeValuePtr(&roThis.GetRootList(), krsidSecond, fUnused);
  if (kpoFirst == nullptr && kpoSecond == nullptr) return true;
  const bool fFirst = kpoFirst != nullptr && kpoFirst->IsSpecified();
  const bool fSecond = kpoSecond != nullptr && kpoSecond->IsSpecified();
  if (!fFirst || !fSecond) return !fFirst && !fSecond;
  if (kpoFirst->GetAttributeValueType() != kpoSecond->GetAttributeValueType()) return false;
  if (!kpoFirst->IsList()) return kpoFirst->IsEqual(*kpoSecond);
  ListValue::AttributeIdVector vIgnored;
  for (const OdqSharedPtr<SettingId>& krshp : krvIgnored)
    vIgnored.push_back(OdqSharedPtr<AttributeId>(krshp.get(), false));
  return kpoFirst->GetListValue().IsLogicallyEquivalentExceptFor(kpoSecond->GetListValue(), vIgnored, true);
}

void Settings::ApplyFilteredListOfSpecifiedSettings(const SettingIdentifier& krsidSource,
                                                    const SettingIdentifier& krsidDest,
                                                    const std::vector<OdqSharedPtr<SettingId>>& krvshpsidSettingsFilter) {
  SettingsStateEnum eState;
  OdqUniquePtr<AttributeValue> apValue = GetValue(krsidSource, eState);
  if (!apValue) return;
  if (apValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
    SetValueHelper(krsidDest, std::move(apValue), nullptr, true, true,
                   krvshpsidSettingsFilter.empty() ? nullptr : &krvshpsidSettingsFilter);
    return;
  }
  X_ASSERT((krvshpsidSettingsFilter.empty()),
           u"The supplied source value is NOT a ListOfAttributes (%s). This method can't handle anything other than "
           u"ListOfAttributes right now. That would mean adding filter support to SetOrMergeListOfValuesHelper() and "
           u"other methods. Talk to Selvo if you need this ability.\r\n\r\nSOURCE: %s\r\n\r\nDEST: %s",
           apValue->GetTypeDebugDisplayString().GetLpcwstr(), krsidSource.GetDumpDisplayString().GetLpcwstr(),
           krsidDest.GetDumpDisplayString().GetLpcwstr());
  if (apValue->IsSpecified()) SetValue(krsidDest, apValue->Clone());
}

void Settings::IntersectSettings(const SettingIdentifier& krsidSource, const SettingIdentifier& krsidDest) {
  CheckInactive(true);
  CheckReadOnly(true);
  bool fUnused = false;
  AttributeValue* poDest = GetAttributeValuePtr(&GetRootList(), krsidDest, fUnused);
  if (poDest == nullptr) return;
  SettingsStateEnum eState;
  const OdqUniquePtr<AttributeValue> apSource = GetValue(krsidSource, eState);
  if (!poDest->IsList()) {
    if (poDest->IsSpecified() && (!apSource || !poDest->IsEqual(*apSource))) {
      const bool fUnspecified = false;
      SetValueHelper(krsidDest, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
    }
    return;
  }
  if (!apSource || apSource->IsList()) {
    const FeaturePolicies* kpoFeaturePolicies = m_oSettingsContext.m_kpoFeaturePolicies;
    if (kpoFeaturePolicies == nullptr) {
      X_VERIFY((0 != kpoFeaturePolicies),
               u"No FeaturePolicies object was supplied on construction of this Settings object (%s). A "
               u"SettingsIntersecter cannot be created. No intersection is possible between %s and %s.",
               m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr(),
               krsidSource.GetDumpDisplayString().GetLpcwstr(), krsidDest.GetDumpDisplayString().GetLpcwstr());
      return;
    }
    SettingsIntersecter(CreateAllFeaturesFilter(), *kpoFeaturePolicies, *this, krsidDest, false,
                        poDest->GetListValue())
        .IntersectSettings(apSource ? &apSource->GetListValue() : nullptr);
    return;
  }
  X_UNREACHABLE(u"Caller requested the intersection of a non-list source %s with destination list of %s!",
                krsidSource.GetDumpDisplayString().GetLpcwstr(), krsidDest.GetDumpDisplayString().GetLpcwstr());
}

void Settings::SwapListOfValuesItems(const SettingIdentifier& krsidList, const ListOfValuesItemId& kroItemId1,
                                     const ListOfValuesItemId& kroItemId2) {
  X_ASSERT_AS((!(kroItemId1.IsEqual(kroItemId2))), "(!(kroItemId1 == kroItemId2))",
           u"The items being swapped have the same index (%ld)! This doesn't make any sense. ListOfValues is %s",
           static_cast<LONG>(kroItemId1.GetItemIndex()), krsidList.GetDumpDisplayString().GetLpcwstr());
  CheckInactive();
  CheckReadOnly();
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poList = GetListOfValuesParentPtr(&GetRootList(), krsidList, apItem, AttributeValue::AVTE_UNSPECIFIED, nullptr);
  if (poList == nullptr) {
    X_UNREACHABLE(u"The ListOfValues parent doesn't exist for '%s'. This method will do nothing if you opt to continue.",
                  krsidList.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  const unsigned int uiItem1Index = kroItemId1.GetItemIndex();
  const unsigned int uiItem2Index = kroItemId2.GetItemIndex();
  const unsigned int nSizeOfList = poList->GetSize();
  if (!((uiItem1Index < nSizeOfList) && (uiItem2Index < nSizeOfList))) {
    X_VERIFY(((uiItem1Index < nSizeOfList) && (uiItem2Index < nSizeOfList)),
             u"One or both of the specified item indexes (%ld and %ld) do not exist in this list (%ld items in %s). This "
             u"method will do nothing if you opt to continue.",
             static_cast<LONG>(uiItem1Index), static_cast<LONG>(uiItem2Index), static_cast<LONG>(nSizeOfList),
             krsidList.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  static_cast<ListOfValues*>(poList)->SwapItems(uiItem1Index, uiItem2Index);
  if (m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.UpdateListOfValuesNotificationsDueToReorderedItems(
        krsidList, {{ListOfValuesItemId(uiItem1Index), ListOfValuesItemId(uiItem2Index)},
                    {ListOfValuesItemId(uiItem2Index), ListOfValuesItemId(uiItem1Index)}});
  ReportValueChange(krsidList);
}

void Settings::InsertSettingIdsOfListMembers(const SettingIdentifier& krsidParent, const ListValue& kroList,
                                             SetOfSettingIds& rsetResult) const {
  for (OdqUniquePtr<ListValueIterator> apIt = kroList.GetIterator(); kroList.IsValid(*apIt); kroList.Increment(*apIt)) {
    const Attribute& kroMember = kroList.GetAttribute(*apIt);
    SettingIdentifier oMember = GetUpdatedContextForAttribute(krsidParent, kroMember.GetAttributeId(), false);
    if (kroMember.GetAttributeValue().IsList())
      InsertSettingIdsOfListMembers(oMember, kroMember.GetAttributeValue().GetListValue(), rsetResult);
    rsetResult.InsertSetting(std::move(oMember));
  }
}

void Settings::GetSpecifiedStatusFeaturesInContext(const SettingIdentifier& krsidContext, SharedFeatureIdSet& roResult) const {
  roResult.GetSetRef().clear();
  SettingIdentifier oContext(krsidContext);
  if (!krsidContext.IsLeafAListOfValuesItemId() && krsidContext.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES)
    oContext.PushListOfValuesItemId(0u);
  bool fInUnspecifiedList = false;
  Settings& roThis = const_cast<Settings&>(*this);
  const AttributeValue* kpoValue = GetAttributeValuePtr(&roThis.GetRootList(), oContext, fInUnspecifiedList);
  if (kpoValue == nullptr || kpoValue->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES ||
      !kpoValue->IsSpecified() || fInUnspecifiedList)
    return;
  const FeaturePolicies* kpoFeaturePolicies = m_oSettingsContext.m_kpoFeaturePolicies;
  if (kpoFeaturePolicies == nullptr) {
    X_VERIFY((0 != kpoFeaturePolicies),
             u"There's no FeaturePolicies object with which to identify status features. Was this method called on the "
             u"wrong Settings instance (%s). Tell Selvo if you see this message.",
             m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr());
    return;
  }
  const ListValue& kroList = kpoValue->GetListValue();
  for (OdqUniquePtr<ListValueIterator> apIt = kroList.GetIterator(); kroList.IsValid(*apIt); kroList.Increment(*apIt)) {
    const Attribute& kroMember = kroList.GetAttribute(*apIt);
    if (kroMember.GetAttributeId().GetAttributeIdType() != AttributeId::AIDTE_FEATURE) continue;
    if (!kroMember.GetAttributeValue().IsSpecified()) continue;
    const FeatureId& kroFeature = static_cast<const FeatureId&>(kroMember.GetAttributeId());
    if (!kpoFeaturePolicies->IsStatusFeatureIdWithContext(SettingIdentifier(kroFeature))) continue;
    roResult.GetSetRef().insert(OdqSharedPtr<const FeatureId>(new FeatureId(kroFeature)));
  }
}

void Settings::GetUniqueValuesForAllInstancesOfSetting(const SettingIdentifier& krsid, UniqueValuesSet& rsetValues) const {
  SettingIdentifier oToExpand(krsid);
  if (!krsid.IsLeafAListOfValuesItemId() && !krsid.IsFeatJob() &&
      krsid.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES)
    oToExpand.PushListOfValuesItemId(0u);
  rsetValues.clear();
  Settings& roThis = const_cast<Settings&>(*this);
  GetUniqueValuesForAllInstancesOfSettingInListOfValuesUnderStartingList(SettingIdentifier(), roThis.GetRootList(),
                                                                         oToExpand, rsetValues);
}

void Settings::GetUniqueValuesForAllInstancesOfSettingInListOfValuesUnderStartingList(
    const SettingIdentifier& krsidStart, const ListValue& kroStartList, const SettingIdentifier& krsidToExpand,
    UniqueValuesSet& rsetValues) const {
  SettingIdentifierIterator oSettingIdWithContextIterator(krsidToExpand);
  if (oSettingIdWithContextIterator.IsBeyondTheEnd()) {
    X_VERIFY_AS((!oSettingIdWithContextIterator.IsBeyondTheEnd()), "(oSettingIdWithContextIterator.MoreAttributeIds())",
             u"This method was called with an empty kroSettingIdWithContextToExpand, which is not a valid use of this "
             u"method. Searching list %s. Tell Selvo if you see this message.",
             krsidStart.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  if (!oSettingIdWithContextIterator.IsSettingId()) {
    X_VERIFY((oSettingIdWithContextIterator.IsSettingId()),
             u"The first AttributeId in the incoming kroSettingIdWithContextToExpand is NOT a SettingId, which is not a "
             u"valid use of this method. Searching list %s. Tell Selvo if you see this message.",
             krsidStart.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  const SettingId& kroFirst = oSettingIdWithContextIterator.GetSettingIdRef();
  const SettingIdentifier oContext = GetUpdatedContextForAttribute(krsidStart, kroFirst, false);
  const bool fNextIsItem = oSettingIdWithContextIterator.IncrementToNextAttributeId();
  const Attribute* kpoTop = kroStartList.FindAttribute(kroFirst);
  if (kpoTop == nullptr || kpoTop->GetAttributeValuePtr() == nullptr || !kpoTop->GetAttributeValue().IsSpecified()) return;
  const AttributeValue* kpavTopValue = kpoTop->GetAttributeValuePtr();
  const OdqUniquePtr<SettingIdentifier> apRest = krsidToExpand.GetCopyWithoutFirstParentSettingId();
  auto fnAdd = [&](const AttributeValue& kroValue) {
    OdqSharedPtr<AttributeValue> shpClone(kroValue.Clone().release());
    rsetValues.insert(shpClone);
  };
  if (kpavTopValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES && (apRest || fNextIsItem)) {
    const ListValue& kroItems = kpavTopValue->GetListValue();
    const unsigned int uiCount = kroItems.GetSize();
    for (unsigned int i = 0; i < uiCount; ++i) {
      const Attribute* kpoItem = kroItems.FindAttribute(ListOfValuesItemId(i));
      const AttributeValue* kpavListOfValuesChildValue = kpoItem != nullptr ? kpoItem->GetAttributeValuePtr() : nullptr;
      if (kpavListOfValuesChildValue == nullptr) {
        const CXString csItem = CXString::FormatString(u"ListOfValuesItemId %ld", static_cast<LONG>(i));
        X_VERIFY((0 != kpavListOfValuesChildValue),
                 u"Problem with the algorithm. Failed to find a child for %s, but we were told that the list has %ld "
                 u"items in it. Searching %s in root list %s. Tell Selvo if you see this message.",
                 csItem.GetLpcwstr(), static_cast<LONG>(uiCount), kroFirst.GetDumpDisplayString(true).GetLpcwstr(),
                 krsidStart.GetDumpDisplayString().GetLpcwstr());
        break;
      }
      const SettingIdentifier oItemContext = GetUpdatedContextForAttribute(oContext, ListOfValuesItemId(i), false);
      if (!apRest) {
        fnAdd(*kpavListOfValuesChildValue);
        continue;
      }
      if (!kpavListOfValuesChildValue->IsList()) {
        X_VERIFY((kpavListOfValuesChildValue->IsList()),
                 u"The AttributeValue we're working with is NOT a list (%s), but the SettingIdWithContext that was "
                 u"supplied has more SettingIds to search (%s)! Tell Selvo if you see this message.",
                 kpavListOfValuesChildValue->GetDumpDisplayString(true).GetLpcwstr(),
                 apRest->GetDumpDisplayString().GetLpcwstr());
        continue;
      }
      GetUniqueValuesForAllInstancesOfSettingInListOfValuesUnderStartingList(
          oItemContext, kpavListOfValuesChildValue->GetListValue(), *apRest, rsetValues);
    }
    return;
  }
  if (!apRest) {
    fnAdd(*kpavTopValue);
    return;
  }
  if (!kpavTopValue->IsList()) {
    X_VERIFY((kpavTopValue->IsList()),
             u"The AttributeValue we're working with is NOT a list (%s), but the SettingIdWithContext that was supplied "
             u"has more SettingIds to search (%s)! Tell Selvo if you see this message.",
             kpavTopValue->GetDumpDisplayString(true).GetLpcwstr(), apRest->GetDumpDisplayString().GetLpcwstr());
    return;
  }
  GetUniqueValuesForAllInstancesOfSettingInListOfValuesUnderStartingList(oContext, kpavTopValue->GetListValue(), *apRest,
                                                                         rsetValues);
}
