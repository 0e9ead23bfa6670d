#include "DriverVersionAttributes.h"

#include <initializer_list>

#include "AttributeId.h"
#include "DriverVersion.h"
#include "SettingId.h"
#include "SettingIdentifier.h"
#include "UtcTime.h"

namespace {

struct DriverVersionFeatureRow {
  int32_t iFeature;
  const char16_t* pszKeyword;
  uint32_t uiKinds;  // bit k for kind k
};

constexpr uint32_t KindBits(std::initializer_list<int> kinds) {
  uint32_t ui = 0;
  for (int k : kinds) ui |= 1u << k;
  return ui;
}

#define ORDAN_KINDS(...) KindBits({__VA_ARGS__})
#define ORDAN_DRIVER_VERSION_FEATURE_ROW(feature, keyword, kinds) {feature, keyword, ORDAN_KINDS kinds},
const DriverVersionFeatureRow kaoRows[] = {
#include "DriverVersionAttributeFeatures.inc"
};
#undef ORDAN_DRIVER_VERSION_FEATURE_ROW
#undef ORDAN_KINDS

bool IsFeatureOfKind(int32_t iFeature, DriverVersionAttributes::KindOfDriverDataEnum eKind) {
  if (eKind < 1 || eKind > 31) return false;
  for (const DriverVersionFeatureRow& kro : kaoRows)
    if (kro.iFeature == iFeature) return (kro.uiKinds & (1u << eKind)) != 0;
  return false;
}

template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& krap) {
  return krap ? std::make_unique<T>(*krap) : std::unique_ptr<T>();
}

template <class T>
T Optional(const std::unique_ptr<T>& krap, bool& rfPresent) {
  rfPresent = static_cast<bool>(krap);
  return krap ? *krap : T();
}

}  // namespace

DriverVersionAttributes::DriverVersionAttributes(KindOfDriverDataEnum eKindOfDriverData)
    : m_eKindOfDriverData(eKindOfDriverData) {}

DriverVersionAttributes::DriverVersionAttributes(const DriverVersionAttributes& kroOther)
    : m_eKindOfDriverData(kroOther.m_eKindOfDriverData) {
  *this = kroOther;
}

DriverVersionAttributes& DriverVersionAttributes::operator=(const DriverVersionAttributes& kroOther) {
  if (this == &kroOther) return *this;
  m_eKindOfDriverData = kroOther.m_eKindOfDriverData;
  m_oDriverPdl = kroOther.m_oDriverPdl;
  m_oDriverInBox = kroOther.m_oDriverInBox;
  m_oDriverRenderer = kroOther.m_oDriverRenderer;
  m_oPrinterControllerFamily = kroOther.m_oPrinterControllerFamily;
  m_oPrinterCompaneyName = kroOther.m_oPrinterCompaneyName;
  m_oCreatorNameAttributes = kroOther.m_oCreatorNameAttributes;
  m_oCreatorNamePdl = kroOther.m_oCreatorNamePdl;
  m_oPrinterUri = kroOther.m_oPrinterUri;
  m_oOperationStatusCode = kroOther.m_oOperationStatusCode;
  m_oKmsfMimeType = kroOther.m_oKmsfMimeType;
  m_oDocumentFormat = kroOther.m_oDocumentFormat;
  m_oJobPasswordEncryption = kroOther.m_oJobPasswordEncryption;
  m_oWhichJobsOpAttr = kroOther.m_oWhichJobsOpAttr;
  m_oSaveContext = kroOther.m_oSaveContext;
  m_oOperationId = kroOther.m_oOperationId;
  m_csCreatorVersionAttributes = kroOther.m_csCreatorVersionAttributes;
  m_csCreatorVersionPdl = kroOther.m_csCreatorVersionPdl;
  m_csPrinterProductUID = kroOther.m_csPrinterProductUID;
  m_csPrinterModelId = kroOther.m_csPrinterModelId;
  m_csDriverUniqueFilenameChars = kroOther.m_csDriverUniqueFilenameChars;
  m_csPrinterName = kroOther.m_csPrinterName;
  m_csPrinterMakeAndModel = kroOther.m_csPrinterMakeAndModel;
  m_csJobOriginatingUserName = kroOther.m_csJobOriginatingUserName;
  m_csJobOriginatingUserDomain = kroOther.m_csJobOriginatingUserDomain;
  m_csSenderName = kroOther.m_csSenderName;
  m_csUserNameW = kroOther.m_csUserNameW;
  m_csUserDomain = kroOther.m_csUserDomain;
  m_voCbrApplicationsAsStrings = kroOther.m_voCbrApplicationsAsStrings;
  m_voCbrApplicationsAllButAsStrings = kroOther.m_voCbrApplicationsAllButAsStrings;
  m_vcsRequestedAttributesAsStrings = kroOther.m_vcsRequestedAttributesAsStrings;
  m_vcsUnsupportedRequestedAttributesAsStrings = kroOther.m_vcsUnsupportedRequestedAttributesAsStrings;
  m_vshpoRequestedAttributes = kroOther.m_vshpoRequestedAttributes;
  m_apSaveLocationMailboxNumber = CopyOf(kroOther.m_apSaveLocationMailboxNumber);
  m_apJobLimitOpAttr = CopyOf(kroOther.m_apJobLimitOpAttr);
  m_apTimeZoneOffset = CopyOf(kroOther.m_apTimeZoneOffset);
  m_apPrinterModelVersion = CopyOf(kroOther.m_apPrinterModelVersion);
  m_apDevCapabilityPrintRatePpm = CopyOf(kroOther.m_apDevCapabilityPrintRatePpm);
  m_apJobPasswordSupplied = CopyOf(kroOther.m_apJobPasswordSupplied);
  m_apMyJobOpAttr = CopyOf(kroOther.m_apMyJobOpAttr);
  m_apDateTimeAtCreation = CopyOf(kroOther.m_apDateTimeAtCreation);
  m_apDriverVersion = CopyOf(kroOther.m_apDriverVersion);
  return *this;
}

int32_t DriverVersionAttributes::GetSaveLocationMailboxNumber(bool& rfPresent) const {
  return Optional(m_apSaveLocationMailboxNumber, rfPresent);
}
int32_t DriverVersionAttributes::GetJobLimitOpAttr(bool& rfPresent) const {
  return Optional(m_apJobLimitOpAttr, rfPresent);
}
int32_t DriverVersionAttributes::GetTimeZoneOffset(bool& rfPresent) const {
  return Optional(m_apTimeZoneOffset, rfPresent);
}
int32_t DriverVersionAttributes::GetPrinterModelVersion(bool& rfPresent) const {
  return Optional(m_apPrinterModelVersion, rfPresent);
}
int32_t DriverVersionAttributes::GetDevCapabilityPrintRatePpm(bool& rfPresent) const {
  return Optional(m_apDevCapabilityPrintRatePpm, rfPresent);
}
bool DriverVersionAttributes::GetJobPasswordSupplied(bool& rfPresent) const {
  return Optional(m_apJobPasswordSupplied, rfPresent);
}
bool DriverVersionAttributes::GetMyJobOpAttr(bool& rfPresent) const {
  return Optional(m_apMyJobOpAttr, rfPresent);
}
UtcTime DriverVersionAttributes::GetDateTimeAtCreation(bool& rfPresent) const {
  return Optional(m_apDateTimeAtCreation, rfPresent);
}
DriverVersion DriverVersionAttributes::GetDriverVersion(bool& rfPresent) const {
  return Optional(m_apDriverVersion, rfPresent);
}

DriverVersionAttributes::~DriverVersionAttributes() = default;

bool DriverVersionAttributes::IsDriverVersionAttributeFeature(const SettingId& kroSettingId,
                                                              KindOfDriverDataEnum eKind) {
  if (kroSettingId.GetAttributeIdType() != AttributeId::AIDTE_FEATURE) return false;
  return IsFeatureOfKind(kroSettingId.GetFeatureEnum(), eKind);
}

bool DriverVersionAttributes::IsDriverVersionAttributeFeatureOrChildOfOne(
    const SettingIdentifier& kroSettingId, KindOfDriverDataEnum eKind) {
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroSettingId.GetFeatIndexPairs();
  // A capability's only component names a capability, not a feature.
  if (krvPairs.empty() || (krvPairs.size() == 1 && kroSettingId.IsCapabilityIdentifier())) return false;
  return IsFeatureOfKind(krvPairs.front().first, eKind);
}

uint32_t DriverVersionAttributes::GetNumberOfDriverVersionAttributeFeatures() {
  return static_cast<uint32_t>(sizeof(kaoRows) / sizeof(kaoRows[0]));
}

int32_t DriverVersionAttributes::GetDriverVersionAttributeFeature(uint32_t uiRow,
                                                                  const char16_t** ppszKeyword) {
  if (uiRow >= GetNumberOfDriverVersionAttributeFeatures()) return 0;
  if (ppszKeyword != nullptr) *ppszKeyword = kaoRows[uiRow].pszKeyword;
  return kaoRows[uiRow].iFeature;
}
