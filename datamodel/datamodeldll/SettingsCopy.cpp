// Copying values into a settings store and deleting the items of its lists.
#include <set>

#include "Attribute.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "Settings.h"

namespace DM = DataModelIds;

void Settings::CopyValue(OdqUniquePtr<AttributeValue> apoValue, const SettingIdentifier& krsidDest) {
  CheckInactive(true);
  CheckReadOnly(true);
  if (apoValue) {
    SetValue(krsidDest, apoValue->Clone());
    return;
  }
  OdqUniquePtr<ListOfValuesItemId> apItem;
  const SettingId& kroLeaf = krsidDest.GetSetting(apItem);
  const bool fNamesWhole = krsidDest.IsFeatJob() || !apItem;
  if (kroLeaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES && fNamesWhole) {
    if (krsidDest.IsListOfFeaturesCapability()) {
      SetOrMergeListOfFeatureValuesHelper(krsidDest, SharedFeatureIdSet::FeatureIdSet(), false, nullptr);
    } else {
      std::vector<OdqUniquePtr<AttributeValue>> vapNone;
      SetOrMergeListOfValuesHelper(krsidDest, vapNone, false, nullptr);
    }
  } else if (kroLeaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES ||
             (!krsidDest.IsFeatJob() && apItem && kroLeaf.GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES)) {
    const ListOfAttributes oEmpty;
    SetValue(krsidDest, oEmpty.Clone());
  } else if (krsidDest.IsFeatureIdentifier()) {
    const bool fUnspecified = false;
    SetValueHelper(krsidDest, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  }
}

void Settings::CopyFilteredListOfAttributes(const SettingIdentifier& krsidSource, const SettingIdentifier& krsidDest,
                                            const std::vector<OdqSharedPtr<SettingId>>& krvExcluded) {
  SettingsStateEnum eState;
  OdqUniquePtr<AttributeValue> apoSourceValue = GetValue(krsidSource, eState);
  if (!apoSourceValue) apoSourceValue.reset(new ListOfAttributes());
  if (AttributeValue::AVTE_LISTOFATTRIBUTES != apoSourceValue->GetAttributeValueType()) {
    X_VERIFY((AttributeValue::AVTE_LISTOFATTRIBUTES == apoSourceValue->GetAttributeValueType()),
             u"This method only supports copying between ListOfAttributes. However, the specified source value is %s: %s",
             apoSourceValue->GetTypeDebugDisplayString().GetLpcwstr(), krsidSource.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  OdqUniquePtr<ListOfValuesItemId> upoSourceItemId;
  const SettingId& kroLeafSettingIdSource = krsidSource.GetSetting(upoSourceItemId);
  const bool fSourceOk = ((!upoSourceItemId) && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdSource.GetUniqueSyntax())) ||
                         (upoSourceItemId && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdSource.GetSyntax()));
  if (!fSourceOk) {
    X_VERIFY((((!upoSourceItemId) && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdSource.GetUniqueSyntax())) ||
              (upoSourceItemId && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdSource.GetSyntax()))),
             u"The source setting, %s, is NOT a ListOfAttributes. If this is a ListOfValues of ListOfAttributes feature "
             u"then you must specify a ListOfValuesItemId at the leaf of the incoming SettingIdWithContext to specify a "
             u"particular ListOfAttributes.",
             krsidSource.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  OdqUniquePtr<ListOfValuesItemId> upoDestItemId;
  const SettingId& kroLeafSettingIdDest = krsidDest.GetSetting(upoDestItemId);
  const bool fDestOk = ((!upoDestItemId) && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdDest.GetUniqueSyntax())) ||
                       (upoDestItemId && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdDest.GetSyntax()));
  if (!fDestOk) {
    X_VERIFY((((!upoDestItemId) && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdDest.GetUniqueSyntax())) ||
              (upoDestItemId && (AttributeValue::AVTE_LISTOFATTRIBUTES == kroLeafSettingIdDest.GetSyntax()))),
             u"The destination setting, %s, is NOT a ListOfAttributes. If this is a ListOfValues of ListOfAttributes "
             u"feature then you must specify a ListOfValuesItemId at the leaf of the incoming SettingIdWithContext to "
             u"specify a particular ListOfAttributes.",
             krsidDest.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  SetValueHelper(krsidDest, std::move(apoSourceValue), nullptr, true, false, &krvExcluded);
}

namespace {

SettingIdentifier ListOf(const SettingIdentifier& krsidItem) {
  OdqUniquePtr<ListOfValuesItemId> apDropped;
  return krsidItem.GetWithoutLeafListOfValuesItemId(apDropped);
}

}  // namespace

void Settings::DeleteValue(const SettingIdentifier& krsidItem) {
  CheckInactive();
  CheckReadOnly();
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poList = GetListOfValuesParentPtr(&GetRootList(), krsidItem, apItem, AttributeValue::AVTE_UNSPECIFIED, nullptr);
  if (poList == nullptr) return;
  const unsigned int uiIndex = apItem ? apItem->GetItemIndex() : 0;
  static_cast<ListOfValues*>(poList)->DeleteAttributeByIndex(uiIndex);
  const SettingIdentifier oList = ListOf(krsidItem);
  if (m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.UpdateListOfValuesNotificationsDueToDeletedItems(oList, {ListOfValuesItemId(uiIndex)},
                                                                        poList->GetSize() + 1);
  ReportValueChange(oList);
}

void Settings::DeleteSpecificValues(const SettingIdentifier& krsidList, const std::vector<ListOfValuesItemId>& krvItems) {
  CheckInactive();
  CheckReadOnly();
  if (krvItems.empty()) return;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poList = GetListOfValuesParentPtr(&GetRootList(), krsidList, apItem, AttributeValue::AVTE_UNSPECIFIED, nullptr);
  if (poList == nullptr) return;
  std::set<unsigned int> setIndexes;
  for (const ListOfValuesItemId& kro : krvItems) setIndexes.insert(kro.GetItemIndex());
  for (auto it = setIndexes.rbegin(); it != setIndexes.rend(); ++it)
    static_cast<ListOfValues*>(poList)->DeleteAttributeByIndex(*it);
  const SettingIdentifier oList = ListOf(krsidList);
  // Counted from the distinct ids: repeated ones were deleted once.
  const unsigned int uiPrevious = static_cast<unsigned int>(setIndexes.size()) + poList->GetSize();
  if (m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.UpdateListOfValuesNotificationsDueToDeletedItems(oList, krvItems, uiPrevious);
  ReportValueChange(oList);
}

void Settings::DeleteAllValues(const SettingIdentifier& krsidList) {
  CheckInactive();
  CheckReadOnly();
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poList = GetListOfValuesParentPtr(&GetRootList(), krsidList, apItem, AttributeValue::AVTE_UNSPECIFIED, nullptr);
  if (poList == nullptr || poList->IsEmpty()) return;
  const unsigned int uiPrevious = poList->GetSize();
  poList->DeleteAllAttributes();
  const SettingIdentifier oList = ListOf(krsidList);
  if (m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.UpdateListOfValuesNotificationsDueToAllItemsDeleted(oList, uiPrevious);
  ReportValueChange(oList);
}
