// Change reports for lists that were created or changed their specified state.
#include "Attribute.h"
#include "AttributeFilter.h"
#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SupportedFeatureNotificationManager.h"

namespace DM = DataModelIds;

// Tells listeners what changes when a list is created or its specified flag flips, since that flag
// decides the logical state of everything beneath it. A recursive pass first sorts the affected
// ids into value changes and parent lists, and the two sets are then reported in that order. When
// deferral is requested and a supported-feature manager exists, the parent is reported at once and
// the rest inside a deferral that ends on return. The flag must already have its new value when
// this is called.
void Settings::ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(const SettingIdentifier& krsidParent,
                                                                                    ListValue& roList,
                                                                                    bool fNewParentCreated,
                                                                                    bool fDeferNotificationsForChildren) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_SETTINGS_REPORT_CHANGES_DUE_TO_NEWLY_SPECIFIED_PARENT, CXString(__FILE__),
      CXString(u"Settings::ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren"),
      static_cast<DWORD>(__LINE__), false, krsidParent.GetDumpDisplayString()));
  X_ASSERT((!fNewParentCreated || fDeferNotificationsForChildren),
           u"Expecting that when fNewParentCreated is true that fDeferNotificationsForChildren will be true, too.");
  SetOfSettingIds oValueChanges;
  SetOfSettingIds oParents;
  // A list that has just become unspecified is not reported as a parent; only the value changes of
  // its members go out.
  const bool fReportParent = fNewParentCreated || roList.IsSpecified();
  SupportedFeatureNotificationManager* poSupported = m_oSettingsContext.m_poSupportedFeatureNotificationManager;
  // The all-features filter serves only the supported-feature manager's
  // identification; without that manager nothing is filtered.
  if (!roList.IsEmpty() || poSupported != nullptr) {
    const OdqUniquePtr<AttributeFilter> kapoFilter =
        poSupported != nullptr ? CreateAllFeaturesFilter() : OdqUniquePtr<AttributeFilter>();
    // The list's new state steers the whole pass: for an unspecified list every specified member
    // below it counts as a value change.
    CollectLogicalSpecifiedStateChanges(krsidParent, roList, kapoFilter.get(), !roList.IsSpecified(), oValueChanges,
                                        oParents, false);
  }
  const bool fDeferring = fDeferNotificationsForChildren && poSupported != nullptr;
  if (fDeferring) {
    // The parent goes out first; its members follow when the deferral ends.
    m_oSettingsContext.ReportSettingChange(krsidParent, FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
    m_oSettingsContext.BeginDeferredNotifications();
  } else if (fReportParent) {
    oParents.InsertSetting(krsidParent);
  }
  // Ends the deferral on every way out, exceptions included. It is declared after oContext and
  // therefore destroyed before it, so the execution context is still in place when the deferral
  // ends.
  struct EndDeferral {
    SettingsContext* poContext;
    ~EndDeferral() {
      if (poContext != nullptr) poContext->EndDeferredNotifications();
    }
  } oEnd{fDeferring ? &m_oSettingsContext : nullptr};
  if (!oValueChanges.IsEmpty() && m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.ReportSettingsChangedHelper(std::move(oValueChanges), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                                   false);
  if (!oParents.IsEmpty() && m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.ReportSettingsChangedHelper(std::move(oParents),
                                                   FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), false);
}

// Walks the list depth first and fills the two sets without reporting anything itself.
// fParentUnspecified describes the list where the pass began and is handed down unchanged.
void Settings::CollectLogicalSpecifiedStateChanges(const SettingIdentifier& krsidParent, const ListValue& kroList,
                                                   const AttributeFilter* kpoFilter, bool fParentUnspecified,
                                                   SetOfSettingIds& rsetValueChanges, SetOfSettingIds& rsetParents,
                                                   bool fSkipIdentification) const {
  SupportedFeatureNotificationManager* poSupported = m_oSettingsContext.m_poSupportedFeatureNotificationManager;
  // Without a filter the manager cannot tell which members take part: the
  // members are reported here instead, so none is lost.
  const bool fIdentifies = poSupported != nullptr && kpoFilter != nullptr;
  bool fFoundList = false;
  if (fIdentifies && !fParentUnspecified &&
      (kpoFilter->IsNoFiltering() || kpoFilter->MayParticipateInImport(krsidParent, true)) && !fSkipIdentification)
    poSupported->IdentifyParticipatingSupportedFeaturesInThisParent(krsidParent, kroList.IsSpecified(), kroList,
                                                                    *kpoFilter, rsetValueChanges, fFoundList);
  for (OdqUniquePtr<ListValueIterator> apIt = kroList.GetIterator(); kroList.IsValid(*apIt); kroList.Increment(*apIt)) {
    const Attribute& kroMember = kroList.GetAttribute(*apIt);
    const AttributeValue& kroValue = kroMember.GetAttributeValue();
    // An unspecified member was logically unspecified before and after the change, and so was
    // everything beneath it, so the whole branch is skipped.
    if (!kroValue.IsSpecified()) continue;
    SettingIdentifier oMember = GetUpdatedContextForAttribute(krsidParent, kroMember.GetAttributeId(), false);
    // With a manager, a filter and a specified parent, the value changes are left to the manager's
    // identification above; otherwise each specified member is added here.
    if (!fIdentifies || fParentUnspecified) rsetValueChanges.InsertSetting(oMember);
    if (!kroValue.IsList()) continue;
    if (!fParentUnspecified) rsetParents.InsertSetting(oMember);
    // fFoundList, as the manager left it at this level, becomes fSkipIdentification one level
    // down. It reaches no further: a level that skips identification passes false on.
    CollectLogicalSpecifiedStateChanges(oMember, kroValue.GetListValue(), kpoFilter, fParentUnspecified,
                                        rsetValueChanges, rsetParents, fFoundList);
  }
}
