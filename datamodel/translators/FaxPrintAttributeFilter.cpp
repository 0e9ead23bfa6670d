/*
 * Decides, for export and import alike, whether a setting belongs among the fax features printed
 * in a job ticket. The constructor builds a set of features, and nothing in the class changes it
 * afterwards. Both public tests pass the features-only macro first and then call Participates,
 * which combines that set with the printing policy and hands the result to Decide. The two
 * directions differ only in the test they pass along, so a change to the rule in Participates
 * affects both.
 */
#include "FaxPrintAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

FaxPrintAttributeFilter::FaxPrintAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                                 DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                                 DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ONLY_SPECIFIED) {
  // The set is matched against the leaf feature alone, so a collection in this list does not bring
  // in its members: FEAT_RECIPIENTS_COL and FEAT_RECIPIENT_NAME each need an entry of their own. A
  // feature left out is never selected, whatever the policies say. The order of the entries has no
  // effect and a repeated one would change nothing, because they end up in a std::set.
  for (int32_t iFeature : {DM::FEAT_COPIES,
                           DM::FEAT_SHEET_COLLATE,
                           DM::FEAT_SIDES,
                           DM::FEAT_COLOR_EFFECTS_TYPE,
                           DM::FEAT_MEDIA_COL,
                           DM::FEAT_INPUT_TRAY,
                           DM::FEAT_MEDIA_COLOR,
                           DM::FEAT_MEDIA_TYPE,
                           DM::FEAT_TRAY_FEED,
                           DM::FEAT_PRINT_QUALITY_LEVEL,
                           DM::FEAT_KVND_PAGE_ROTATION,
                           DM::FEAT_PRINT_SETTINGS,
                           DM::FEAT_PRINTER_RESOLUTION,
                           DM::FEAT_OUTPUT_BIN,
                           DM::FEAT_OUTPUT_GLOSS_COL,
                           DM::FEAT_OUTPUT_GLOSS_LEVEL,
                           DM::FEAT_PRINT_OPTIMIZATION_MIXED_COLOR_BW,
                           DM::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING,
                           DM::FEAT_SPOT_COLOR_MAPPING,
                           DM::FEAT_JOB_NAME,
                           DM::FEAT_DOCUMENT_FORMAT,
                           DM::FEAT_REQUESTING_USER_NAME,
                           DM::FEAT_JOB_PASSWORD,
                           DM::FEAT_JOB_PASSWORD_ENCRYPTION,
                           DM::FEAT_PRINTER_URI,
                           DM::FEAT_CREATOR_NAME_ATTRIBUTES,
                           DM::FEAT_CREATOR_NAME_PDL,
                           DM::FEAT_CREATOR_VERSION_ATTRIBUTES,
                           DM::FEAT_CREATOR_VERSION_PDL,
                           DM::FEAT_FILE_NAME,
                           DM::FEAT_JOB_ID_FROM_CLIENT,
                           DM::FEAT_JOB_ORIGINATING_USER_NAME,
                           DM::FEAT_JOB_ORIGINATING_USER_DOMAIN,
                           DM::FEAT_HOST_ADDRESS_COL,
                           DM::FEAT_JOB_ACCOUNT_ID,
                           DM::FEAT_JOB_ACCOUNT_GENERAL_ID,
                           DM::FEAT_JOB_ACCOUNT_GROUP_ID,
                           DM::FEAT_JOB_ACCOUNTING_USER_ID,
                           DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE,
                           DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION,
                           DM::FEAT_JOB_BILLING_ID,
                           DM::FEAT_JOB_BILLING_PASSCODE,
                           DM::FEAT_JOB_BILLING_PASSCODE_ENCRYPTION,
                           DM::FEAT_JOB_ACCOUNTING_DATA,
                           DM::FEAT_FAX_OUT_COL,
                           DM::FEAT_SENDER_COL,
                           DM::FEAT_CHARGE_NUMBER,
                           DM::FEAT_CONFIRMATION_SHEET,
                           DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION,
                           DM::FEAT_NOTIFICATION_EMAIL_ADDRESS,
                           DM::FEAT_SEND_SPEED,
                           DM::FEAT_JOB_HOLD_UNTIL,
                           DM::FEAT_JOB_HOLD_UNTIL_TIME,
                           DM::FEAT_OUTPUT_QUALITY,
                           DM::FEAT_RECIPIENTS_COL,
                           DM::FEAT_RECIPIENT_NAME,
                           DM::FEAT_DESTINATION_URI,
                           DM::FEAT_RECIPIENT_ORGANIZATION,
                           DM::FEAT_RECIPIENT_MAILBOX_NUMBER,
                           DM::FEAT_RECIPIENT_EMAIL_ADDRESS,
                           DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER,
                           DM::FEAT_JOB_ORIGINATING_USER_PASSWORD,
                           DM::FEAT_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION,
                           DM::FEAT_SKIP_BLANK_PAGE})
    m_oFaxFeatures.insert(static_cast<DM::tagFeatureEnum>(iFeature));
}

// Copies the finished feature set, so a copy does not run through the list above again. It is
// private, which leaves Clone as the way for outside code to copy a filter.
FaxPrintAttributeFilter::FaxPrintAttributeFilter(const FaxPrintAttributeFilter& kroOther) = default;

FaxPrintAttributeFilter::~FaxPrintAttributeFilter() = default;

// The explicit new is needed because the private copy constructor can be reached from this member
// but not from a helper such as std::make_unique.
OdqUniquePtr<AttributeFilter> FaxPrintAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new FaxPrintAttributeFilter(*this));
}

// pfnSameTest must name the test of the direction being asked about, since nothing else handed to
// Decide tells export from import.
bool FaxPrintAttributeFilter::Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                                           ParticipationTest pfnSameTest) const {
  // Both conditions must hold, and the set is asked first, so the policies are consulted only for
  // listed leaves. With FEAT_SIDES as the leaf, count gives 1 and IsPrintedInJtkf settles the
  // matter; with an unlisted leaf, count gives 0 and fSelected is false at once. The set ignores
  // where the leaf stands, while the policy gets the whole identifier with its context.
  const bool fSelected = m_oFaxFeatures.count(kroSettingIdWithContext.GetLeafFeatureEnum()) != 0 &&
                         m_kroFeaturePolicies.IsPrintedInJtkf(kroSettingIdWithContext);
  return Decide(kroSettingIdWithContext, fIsList, fSelected, pfnSameTest);
}

bool FaxPrintAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                     bool fIsList) const {
  // Has to stay ahead of Participates, which asks for a leaf feature and so presumes a feature
  // identifier.
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInExport);
}

bool FaxPrintAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                     bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInImport);
}
