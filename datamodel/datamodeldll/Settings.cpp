#include "Settings.h"

#include <optional>

#include "AttributeId.h"
#include "CapabilityId.h"
#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "FeatureDictionary.h"
#include "FeatureEnumIndex.h"
#include "FeatureId.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "NestedAttributeId.h"
#include "OrdanAssert.h"
#include "ParentListEntry.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

Settings::Settings(const SettingsContext& kroSettingsContext)
    : m_oSettingsContext(kroSettingsContext),
      m_oRootAttribute(FeatureId(DM::FEAT_JOB), OdqUniquePtr<AttributeValue>(new ListOfAttributes())),
      m_oFeatureListCaches(CXString(u"Feature List Caches")),
      m_NotificationsPermanentlyDisabled(false) {
  m_oRootAttribute.GetAttributeValue().ProcessTransactorChange(&m_oRootAttribute);
}

Settings::Settings(const Settings& kroOther)
    : m_oSettingsContext(kroOther.m_oSettingsContext),
      m_oRootAttribute(kroOther.m_oRootAttribute),
      m_oFeatureListCaches(kroOther.m_oFeatureListCaches),
      m_NotificationsPermanentlyDisabled(false) {
  m_oRootAttribute.GetAttributeValue().ProcessTransactorChange(&m_oRootAttribute);
}

Settings::~Settings() {
  X_ASSERT((m_NotificationsPermanentlyDisabled || !m_oSettingsContext.HelperOnly_AreNotificationsExplicitlyDisabled()),
           u"Notications are disabled (the counter greater than zero) when the Settings destructor is being called for "
           u"%s. There's a good change that you may have a mismatch of DisableNotifications() and EnableNotifications() "
           u"calls! If you really need to leave notifications off for the rest of Settings' lifetime talk to Selvo "
           u"about eliminating this assertion.",
           m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr());
}

void Settings::PermanentlyDisableNotifications() {
  m_oSettingsContext.DisableNotifications();
  m_NotificationsPermanentlyDisabled = true;
}

ListValue& Settings::GetRootList() {
  ++m_ulGeneration;
  return m_oRootAttribute.GetAttributeValue().GetListValue();
}
ListValue& Settings::RootForReading() const {
  return const_cast<Attribute&>(m_oRootAttribute).GetAttributeValue().GetListValue();
}
const ListValue& Settings::GetRootList() const { return m_oRootAttribute.GetAttributeValue().GetListValue(); }

void Settings::CheckInactive(bool fTwoObjects) const {
  if (!fTwoObjects) {
    X_ASSERT((!GetSettingsContext().IsInactive()),
             u"This Settings object, %s, is considered 'inactive'.\r\n\r\nYou shouldn't call accessor or mutator "
             u"methods on it. A common problem is holding onto a FeatureRef that references the Standard Defaults after "
             u"the Overridden Defaults are active. Another is accessing the Overridden Defaults before they're active. "
             u"You should call SourceDataIntegratorInterfaces::GetDefaultSettings() each time you want to access the "
             u"Default Settings.\r\n\r\nIt's safe to ignore this assertion, but the method may not do the right "
             u"thing. You should resolve this problem in the code.\r\n\r\n%s",
             m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr(), u"");
    return;
  }
  X_ASSERT((!GetSettingsContext().IsInactive()),
           u"This Settings object, %s, is considered 'inactive'.\r\n\r\nYou shouldn't call accessor or mutator methods "
           u"on it. A common problem is holding onto a FeatureRef that references the Standard Defaults after the "
           u"Overridden Defaults are active. Another is accessing the Overridden Defaults before they're active. You "
           u"should call SourceDataIntegratorInterfaces::GetDefaultSettings() each time you want to access the Default "
           u"Settings.\r\n\r\nIt's safe to ignore this assertion, but the method may not do the right thing. You should "
           u"resolve this problem in the code.\r\n\r\n%s\r\n\r\nand\r\n\r\n%s",
           m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr(), u"", u"");
}

void Settings::CheckReadOnly(bool fTwoObjects) const {
  if (!fTwoObjects) {
    X_ASSERT((!GetSettingsContext().IsReadOnly()),
             u"This Settings object, %s, is considered 'read-only'.\r\n\r\nYou shouldn't call mutator methods on "
             u"it.\r\n\r\nIt's safe to ignore this assertion, but the method may not do the right thing. You should "
             u"resolve this problem in the code.\r\n\r\n%s",
             m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr(), u"");
    return;
  }
  X_ASSERT((!GetSettingsContext().IsReadOnly()),
           u"This Settings object, %s, is considered 'read-only'.\r\n\r\nYou shouldn't call mutator methods on "
           u"it.\r\n\r\nIt's safe to ignore this assertion, but the method may not do the right thing. You should "
           u"resolve this problem in the code.\r\n\r\n%s\r\n\r\nand\r\n\r\n%s",
           m_oSettingsContext.GetSettingsInstanceDebugString().GetLpcwstr(), u"", u"");
}

void Settings::ReportValueChange(const SettingIdentifier& krsid) {
  if (m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.ReportSettingChange(krsid, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

namespace {

// The feature a Qtsy context feature is the context of, or its own when the
// dictionary names none.
DM::tagFeatureEnum ParentOfContextFeature(const FeatureId& kroFeature) {
  const OdqUniquePtr<FeatureId> apParent = kroFeature.TryToGetParentFeatureCorrespondingToThisContextFeature();
  return apParent ? apParent->GetFeatureEnum() : kroFeature.GetFeatureEnum();
}

// The feature a child attribute adds to its parent's path: asked to, a Qtsy
// context feature stands for the feature it is the context of. Inline: every
// step of a walk asks, and most ask for the feature itself.
inline DM::tagFeatureEnum ContextFeatureOf(const FeatureId& kroFeature, bool fReplaceQtsyContextFeatures) {
  if (fReplaceQtsyContextFeatures && kroFeature.IsQtsyContextFeature()) return ParentOfContextFeature(kroFeature);
  return kroFeature.GetFeatureEnum();
}

}  // namespace

SettingIdentifier Settings::GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                          const AttributeId& kraid,
                                                          bool fReplaceQtsyContextFeatures) const {
  // A feature below a setting and an item of a list extend the parent.
  SettingIdentifier oChild(kroParentSettingIdWithContext);
  if (PushContextForAttribute(oChild, kraid, fReplaceQtsyContextFeatures)) return oChild;
  switch (kraid.GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      // Below a capability: reported, and made as a setting's identifier.
      X_ASSERT((!kroParentSettingIdWithContext.IsCapabilityIdentifier()),
               u"Unexpectedly encountered a case where we found a FeatureId BELOW the point where we converted the "
               u"FeatureIdWithContext into a CapabilityIdWithContext. That might be OK. Check with Selvo. %s",
               kroParentSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
      const DM::tagFeatureEnum eFeature =
          ContextFeatureOf(static_cast<const FeatureId&>(kraid), fReplaceQtsyContextFeatures);
      const bool fEndsWithMediaCol = !kroParentSettingIdWithContext.IsFeatJob() &&
                                     kroParentSettingIdWithContext.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL;
      if (eFeature == DM::FEAT_MEDIA_COL && fEndsWithMediaCol) return kroParentSettingIdWithContext;
      if (SettingIdentifier::IsMediaCollectionMember(eFeature, true) && !fEndsWithMediaCol)
        return SettingIdentifier(kroParentSettingIdWithContext, DM::FEAT_MEDIA_COL, eFeature);
      return SettingIdentifier(kroParentSettingIdWithContext, eFeature);
    }
    case AttributeId::AIDTE_CAPABILITY: {
      const CapabilityId& kroCapability = static_cast<const CapabilityId&>(kraid);
      X_ASSERT(((!kroParentSettingIdWithContext.IsCapabilityIdentifier()) ||
                (!kroParentSettingIdWithContext.Contains(AttributeId::AIDTE_CAPABILITY))),
               u"Unexpectedly encountered a case where we found a CapabilityId BELOW the point where we already "
               u"converted to a CapabilityIdWithContext and it contains a CapabilityId. That might be OK. Check with "
               u"Selvo. The SettingIdWithContext: %s",
               kroParentSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
      const DM::SettingsEnum eInstance = GetSettingsContext().GetSettingsInstanceId().GetSettingsEnum();
      if (kroParentSettingIdWithContext.IsFeatureIdentifier()) {
        X_ASSERT(((!(GetSettingsContext().GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CAPABILITIES)) ||
                  !kroParentSettingIdWithContext.ContainsNonZeroListOfValuesItemId()),
                 u"The incoming SettingIdWithContext contains a ListOfValuesItemId with a non-zero index value. It'll "
                 u"be lost when we convert to a CapabilityIdWithContext. Selvo probably needs a better way to do the "
                 u"conversion. The SettingIdWithContext: %s",
                 kroParentSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
        if (eInstance == DM::SETTINGS_CBRS)
          return SettingIdentifier::CreateCapabilityIdWithContextWithNonZeroItemIds(kroParentSettingIdWithContext,
                                                                                    kroCapability);
      }
      return SettingIdentifier(kroParentSettingIdWithContext, kroCapability);
    }
    case AttributeId::AIDTE_VALUE:
      X_UNREACHABLE(u"The ValueId (%s) is not expected in this method. A ValueId is never the AttributeId for an "
                    u"Attribute.",
                    kraid.GetDumpDisplayString(true).GetLpcwstr());
      break;
    default:
      X_UNREACHABLE(u"The type of AttributeId (%s) is not currently handled by this method.",
                    AttributeId::GetDebugDisplayString(kraid.GetAttributeIdType()).GetLpcwstr());
      break;
  }
  SettingIdentifier oJob;
  oJob.ClearFullContext();
  return oJob;
}

bool Settings::PushContextForAttribute(SettingIdentifier& roSettingIdWithContext, const AttributeId& kraid,
                                       bool fReplaceQtsyContextFeatures) const {
  switch (kraid.GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      if (!roSettingIdWithContext.IsFeatureIdentifier()) return false;
      const DM::tagFeatureEnum eFeature =
          ContextFeatureOf(static_cast<const FeatureId&>(kraid), fReplaceQtsyContextFeatures);
      const bool fEndsWithMediaCol =
          !roSettingIdWithContext.IsFeatJob() && roSettingIdWithContext.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL;
      if (eFeature == DM::FEAT_MEDIA_COL && fEndsWithMediaCol) return true;
      if (SettingIdentifier::IsMediaCollectionMember(eFeature, true) && !fEndsWithMediaCol)
        roSettingIdWithContext.PushFeatures(DM::FEAT_MEDIA_COL, eFeature);
      else
        roSettingIdWithContext.PushFeature(eFeature);
      return true;
    }
    case AttributeId::AIDTE_LISTOFVALUESITEM:
      X_ASSERT_AS(
          (AttributeId::AIDTE_LISTOFVALUESITEM == roSettingIdWithContext.GetSetting().GetAttributeId().GetAttributeIdType()),
          "(AttributeId::AIDTE_LISTOFVALUESITEM == oUpdatedContext.GetSetting().GetAttributeId().GetAttributeIdType())",
          u"We encountered a ListOfValuesItemId (%s) following a SettingId (%s) that is not itself a ListOfValues!",
          kraid.GetDumpDisplayString(true).GetLpcwstr(),
          roSettingIdWithContext.GetSetting().GetDumpDisplayString(true).GetLpcwstr());
      roSettingIdWithContext.PushListOfValuesItemId(static_cast<const ListOfValuesItemId&>(kraid));
      return true;
    default:
      return false;
  }
}

namespace {

void SetItemOf(const SettingIdentifier::FeatIndexPair& krPair, OdqUniquePtr<ListOfValuesItemId>& rapItem) {
  if (krPair.second == SettingIdentifier::kNoItemIndex)
    rapItem.reset();
  else
    rapItem.reset(new ListOfValuesItemId(static_cast<uint32_t>(krPair.second)));
}

// The feature identifier of the first cComponents components.
SettingIdentifier PrefixOf(const SettingIdentifier& krsid, size_t cComponents) {
  SettingIdentifier oPrefix(DataModelIds::CAPTYPE_NO_MORE_ENUMS);
  const SettingIdentifier::FeatIndexPairVector& krvPairs = krsid.GetFeatIndexPairs();
  for (size_t i = 0; i < cComponents; ++i)
    oPrefix.PushFeature(krvPairs[i].first, static_cast<uint16_t>(krvPairs[i].second));
  return oPrefix;
}

}  // namespace

// The recursion over the parent identifiers runs here as one loop over the
// components: level k finds the list that holds component k (through its
// nested attribute id), then steps into component k's own list.
ListValue* Settings::WalkToLeafList(ListValue* poStart, const SettingIdentifier& krsid,
                                    OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce, bool fCreate,
                                    bool* pfCreated, bool* pfInUnspecifiedList, const NestedAttributeId** ppoLeaf) {
  const SettingIdentifier::FeatIndexPairVector& krvPairs = krsid.GetFeatIndexPairs();
  if (krvPairs.empty()) {
    rapItem.reset();
    if (ppoLeaf != nullptr) *ppoLeaf = &krsid.GetSetting().GetNestedAttributeId();
    return poStart;
  }
  // The entries are taken from the dictionary once each: every step through a
  // feature id would look its entry up again.
  const FeatureEnumIndex& kroFeatures =
      *CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary()->GetFeatureEnumIndex();
  bool fUnusedCreated = false;
  bool& rfCreated = pfCreated != nullptr ? *pfCreated : fUnusedCreated;
  const bool fMayCreate = fCreate && m_oSettingsContext.m_fCreateMissingParentLists;
  // The walk keeps the flag and the components in locals (written back once)
  // so that they stay in registers across the calls of each step.
  bool fN = *pfInUnspecifiedList;
  const SettingIdentifier::FeatIndexPair* const kpPairs = krvPairs.data();
  const size_t cLast = krvPairs.size() - 1;
  ListValue* poCurrent = poStart;
  ListValue* poResult = nullptr;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  for (size_t k = 0;; ++k) {
    const SettingIdentifier::FeatIndexPair& krPair = kpPairs[k];
    const bool fLeaf = k == cLast;
    const NestedAttributeId& kroNested = (fLeaf && krsid.IsCapabilityIdentifier())
                                             ? krsid.GetSetting().GetNestedAttributeId()
                                             : kroFeatures.GetEntryRefByNumber(krPair.first);
    // Between the root and the leaf a find-only walk needs the item index,
    // not an item object: only the leaf's item is handed out.
    const bool fHasItem = krPair.second != SettingIdentifier::kNoItemIndex;
    if (fLeaf || fMayCreate)
      SetItemOf(krPair, apItem);
    else if (apItem)
      apItem.reset();
    ListValue* poHolder;
    if (!kroNested.HasListOfValuesParent()) {
      // Most features sit in the list itself: nothing to find or create.
      if (fMayCreate) rfCreated = false;
      poHolder = poCurrent;
    } else {
      const bool fForceHere = fLeaf ? fForce : true;
      poHolder = fMayCreate
                     ? FindOrCreateParentListOnWalk(kroNested, krsid, k, *poCurrent, apItem, fForceHere, rfCreated, fN)
                     : kroNested.FindParentList(*poCurrent, apItem, fForceHere, fN);
      if (poHolder == nullptr) break;
      if (!fN && poHolder != poCurrent) fN = !poCurrent->IsSpecified();
    }
    if (fLeaf) {
      rapItem = std::move(apItem);
      if (ppoLeaf != nullptr) *ppoLeaf = &kroNested;
      poResult = poHolder;
      break;
    }
    // Step into component k's list: P1 is the holder.
    if (!fN && poHolder != poStart) fN = !poHolder->IsSpecified();
    const AttributeId& kraidLeaf = kroNested.GetLeafAttributeId();
    const bool fItem = kraidLeaf.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM && fHasItem;
    // An item id is made only for the steps that look one up.
    std::optional<ListOfValuesItemId> oItem;
    if (fItem) oItem.emplace(static_cast<uint32_t>(krPair.second));
    const AttributeId& kraidLookedFor = fItem ? static_cast<const AttributeId&>(*oItem) : kraidLeaf;
    if (Attribute* poFound = poHolder->FindAttribute(kraidLookedFor)) {
      poCurrent = &poFound->GetAttributeValue().GetListValue();
      if (!fN) fN = !poHolder->IsSpecified();
      continue;
    }
    if (!fMayCreate) break;
    poCurrent = &AddMissingListOnWalk(krsid, k, *poHolder, kraidLookedFor, apItem, fN);
  }
  *pfInUnspecifiedList = fN;
  return poResult;
}

// The creating steps of the walk live apart, so that the finding walk that
// every read takes stays small.
ListValue* Settings::FindOrCreateParentListOnWalk(const NestedAttributeId& kroNested, const SettingIdentifier& krsid,
                                                  size_t cComponents, ListValue& roCurrent,
                                                  OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce,
                                                  bool& rfCreated, bool& rfInUnspecifiedList) {
  OdqSharedPtr<ParentListEntry> shpEntry;
  ListValue* poHolder =
      kroNested.FindOrCreateParentList(roCurrent, rapItem, fForce, true, rfCreated, shpEntry, rfInUnspecifiedList);
  if (rfCreated) {
    SettingIdentifier oContext = PrefixOf(krsid, cComponents);
    if (shpEntry) oContext = GetUpdatedContextForAttribute(oContext, *shpEntry->m_shpaidAttributeId, false);
    if (shpEntry && shpEntry->m_fCreatedAndReportable) {
      ReportValueChange(oContext);
      ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(oContext, *poHolder, true, true);
    }
  }
  return poHolder;
}

ListValue& Settings::AddMissingListOnWalk(const SettingIdentifier& krsid, size_t cComponents, ListValue& roHolder,
                                          const AttributeId& kraidLookedFor,
                                          const OdqUniquePtr<ListOfValuesItemId>& krapItem, bool& rfInUnspecifiedList) {
  bool& rfN = rfInUnspecifiedList;
  OdqUniquePtr<AttributeId> apaidNew = kraidLookedFor.Clone();
  const FeatureId& kroSetting = FeatureId::GetFeatureIdRef(krsid.GetFeatIndexPairs()[cComponents].first);
  ListValue& roNew = roHolder.AddListAttribute(*apaidNew, kroSetting.GetSyntax());
  if (!rfN) rfN = !roHolder.IsSpecified();
  const SettingIdentifier oList = PrefixOf(krsid, cComponents + 1);
  if (roHolder.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
    OdqUniquePtr<ListOfValuesItemId> apDropped;
    ReportValueChange(oList.GetWithoutLeafListOfValuesItemId(apDropped));
    if (roNew.GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES)
      FillNewItemWithDefaults(oList, kroSetting, krapItem, roNew, rfN);
  }
  if (!rfN) {
    ReportValueChange(oList);
    ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(oList, roNew, true, true);
  }
  return roNew;
}

ListValue* Settings::FindOrCreateParentLists(ListValue* poStart, const SettingIdentifier& krsid,
                                             OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce, bool fCreate,
                                             bool* pfCreated, bool* pfInUnspecifiedList) {
  bool fLocalFlag = false;
  return WalkToLeafList(poStart, krsid, rapItem, fForce, fCreate, pfCreated,
                        pfInUnspecifiedList != nullptr ? pfInUnspecifiedList : &fLocalFlag);
}

ListValue* Settings::CreateParentLists(ListValue* poStart, const SettingIdentifier& krsid,
                                       OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce, bool* pfCreated,
                                       bool* pfInUnspecifiedList) {
  ListValue* poList = FindOrCreateParentLists(poStart, krsid, rapItem, fForce, true, pfCreated, pfInUnspecifiedList);
  if (poList == nullptr)
    X_THROW(ExceptionFeatureNotFound, u"Caller requested a feature that does not exist in specified context!\r\n\r\n%s",
            krsid.GetDumpDisplayStringMultiLine(true).GetLpcwstr());
  return poList;
}

ListValue* Settings::FindLeafList(const SettingIdentifier& krsid, OdqUniquePtr<ListOfValuesItemId>& rapItem,
                                  bool& rfInUnspecifiedList) const {
  // The find-only walk changes nothing.
  Settings& roThis = const_cast<Settings&>(*this);
  return roThis.WalkToLeafList(&RootForReading(), krsid, rapItem, true, false, nullptr, &rfInUnspecifiedList);
}
