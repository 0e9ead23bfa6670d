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
  for (int32_t iFeature : {43 /* copies */,
                           45 /* sheet-collate */,
                           46 /* sides */,
                           115 /* color-effects-type */,
                           210 /* media-col */,
                           193 /* input-tray */,
                           174 /* media-color */,
                           175 /* media-type */,
                           711 /* tray-feed */,
                           52 /* print-quality-level */,
                           88 /* kvnd-page-rotation */,
                           717 /* print-settings */,
                           94 /* printer-resolution */,
                           139 /* output-bin */,
                           818 /* output-gloss-col */,
                           820 /* output-gloss-level */,
                           719 /* print-optimization-mixed-color-bw */,
                           57 /* rgb-monochrome-grayline-mapping */,
                           718 /* spot-color-mapping */,
                           78 /* job-name */,
                           236 /* document-format */,
                           82 /* requesting-user-name */,
                           638 /* job-password */,
                           639 /* job-password-encryption */,
                           622 /* printer-uri */,
                           623 /* creator-name-attributes */,
                           628 /* creator-name-pdl */,
                           624 /* creator-version-attributes */,
                           629 /* creator-version-pdl */,
                           736 /* file-name */,
                           716 /* job-id-from-client */,
                           278 /* job-originating-user-name */,
                           765 /* job-originating-user-domain */,
                           911 /* host-address-col */,
                           79 /* job-account-id */,
                           929 /* job-account-general-id */,
                           930 /* job-account-group-id */,
                           80 /* job-accounting-user-id */,
                           847 /* job-accounting-user-passcode */,
                           848 /* job-accounting-user-passcode-encryption */,
                           852 /* job-billing-id */,
                           853 /* job-billing-passcode */,
                           849 /* job-billing-passcode-encryption */,
                           81 /* job-accounting-data */,
                           332 /* fax-out-col */,
                           823 /* sender-col */,
                           346 /* charge-number */,
                           337 /* confirmation-sheet */,
                           1059 /* notification-email-confirmation */,
                           1061 /* notification-email-address */,
                           347 /* send-speed */,
                           153 /* job-hold-until */,
                           827 /* job-hold-until-time */,
                           348 /* output-quality */,
                           377 /* recipients-col */,
                           379 /* recipient-name */,
                           380 /* destination-uri */,
                           381 /* recipient-organization */,
                           384 /* recipient-mailbox-number */,
                           383 /* recipient-email-address */,
                           382 /* recipient-voice-phone-number */,
                           1019 /* job-originating-user-password */,
                           1020 /* job-originating-user-password-encryption */,
                           1032 /* skip-blank-page */})
    m_oFaxFeatures.insert(static_cast<DM::tagFeatureEnum>(iFeature));
}

FaxPrintAttributeFilter::FaxPrintAttributeFilter(const FaxPrintAttributeFilter& kroOther) = default;

FaxPrintAttributeFilter::~FaxPrintAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> FaxPrintAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new FaxPrintAttributeFilter(*this));
}

bool FaxPrintAttributeFilter::Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                                           ParticipationTest pfnSameTest) const {
  const bool fSelected = m_oFaxFeatures.count(kroSettingIdWithContext.GetLeafFeatureEnum()) != 0 &&
                         m_kroFeaturePolicies.IsPrintedInJtkf(kroSettingIdWithContext);
  return Decide(kroSettingIdWithContext, fIsList, fSelected, pfnSameTest);
}

bool FaxPrintAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                     bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInExport);
}

bool FaxPrintAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                     bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInImport);
}
