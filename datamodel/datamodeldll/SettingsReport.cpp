// Change reports for lists that were created or changed their specified state.
#include "Attribute.h"
#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"

namespace DM = DataModelIds;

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
  const bool fReportParent = fNewParentCreated || roList.IsSpecified();
  // The all-features filter serves only the supported-feature manager's
  // identification; without that manager nothing is filtered.
  if (!roList.IsEmpty() || m_oSettingsContext.m_poSupportedFeatureNotificationManager != nullptr)
    CollectLogicalSpecifiedStateChanges(krsidParent, roList, !roList.IsSpecified(), oValueChanges, oParents, false);
  if (fReportParent) oParents.InsertSetting(krsidParent);
  if (!oValueChanges.IsEmpty() && m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.ReportSettingsChangedHelper(std::move(oValueChanges), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                                   false);
  if (!oParents.IsEmpty() && m_oSettingsContext.AreNotificationsEnabled())
    m_oSettingsContext.ReportSettingsChangedHelper(std::move(oParents),
                                                   FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), false);
}

void Settings::CollectLogicalSpecifiedStateChanges(const SettingIdentifier& krsidParent, const ListValue& kroList,
                                                   bool fParentUnspecified, SetOfSettingIds& rsetValueChanges,
                                                   SetOfSettingIds& rsetParents, bool fSkipIdentification) const {
  (void)fSkipIdentification;
  for (OdqUniquePtr<ListValueIterator> apIt = kroList.GetIterator(); kroList.IsValid(*apIt); kroList.Increment(*apIt)) {
    const Attribute& kroMember = kroList.GetAttribute(*apIt);
    const AttributeValue& kroValue = kroMember.GetAttributeValue();
    if (!kroValue.IsSpecified()) continue;
    SettingIdentifier oMember = GetUpdatedContextForAttribute(krsidParent, kroMember.GetAttributeId(), false);
    rsetValueChanges.InsertSetting(oMember);
    if (!kroValue.IsList()) continue;
    if (!fParentUnspecified) rsetParents.InsertSetting(oMember);
    CollectLogicalSpecifiedStateChanges(oMember, kroValue.GetListValue(), fParentUnspecified, rsetValueChanges,
                                        rsetParents, false);
  }
}
