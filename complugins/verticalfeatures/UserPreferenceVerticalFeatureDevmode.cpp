// The user's stored data straight into a DEVMODE's settings, for the
// DEVMODE merge of remote-session client programs.
#include "AttributeBytes.h"
#include "DataModelIds.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "PasscodeManager.h"
#include "SettingsSecrets.h"
#include "User.h"
#include "UserPreferenceVerticalFeature.h"

namespace DM = DataModelIds;

namespace {

// The kind byte of a stored list, the list of attributes when unknown.
BYTE UdKindOfList(const AttributeBytesIndexedList& kroList, const AttributeBytesId& kroId) {
  const AttributeBytes* kpoRecord = kroList.GetAttributeBytesPtr(kroId);
  if (kpoRecord == nullptr) return 1;
  const auto* kpoValue = dynamic_cast<const AttributeBytesListValue*>(&kpoRecord->GetAttributeBytesValue());
  return kpoValue != nullptr ? kpoValue->GetKindOfList() : 1;
}

void UdSetList(AttributeBytesIndexedList& roParent, const AttributeBytesId& kroId,
               const AttributeBytesIndexedList& kroChild) {
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(kroChild);
  roParent.SetAttributeBytes(kroId, AttributeBytesListValue(UdKindOfList(roParent, kroId), oRaw));
}

// Rebuilds job-save-disposition without the save-password of its first
// save-info entry, level by level; true when there was one.
bool UdRemoveFirstSavePassword(AttributeBytesIndexedList& roSettings) {
  const AttributeBytesFeatureId koDispositionId(DM::FEAT_JOB_SAVE_DISPOSITION);
  const AttributeBytesFeatureId koSaveInfoId(DM::FEAT_SAVE_INFO);
  const AttributeBytesListOfValuesItemId koFirstId(0);
  AttributeBytesIndexedList oDisposition, oSaveInfo, oFirst;
  if (!roSettings.GetCollection(koDispositionId, oDisposition) || !oDisposition.GetCollection(koSaveInfoId, oSaveInfo) ||
      !oSaveInfo.GetCollection(koFirstId, oFirst))
    return false;
  if (oFirst.GetAttributeBytesPtr(AttributeBytesFeatureId(DM::FEAT_SAVE_PASSWORD)) == nullptr) return false;
  oFirst.DeleteAttributesBytes(AttributeBytesFeatureId(DM::FEAT_SAVE_PASSWORD));
  UdSetList(oSaveInfo, koFirstId, oFirst);
  UdSetList(oDisposition, koSaveInfoId, oSaveInfo);
  UdSetList(roSettings, koDispositionId, oDisposition);
  return true;
}

}  // namespace

bool UserPreferenceVerticalFeature::ApplyUserDataToDevmodeSettings(AttributeBytesIndexedList& roSettings,
                                                                     WorkflowObject* poWorkflowObject,
                                                                     HANDLE hPrinter) {
  User oUser{CXString(u"PrinterDriver")};
  const CXString kcsKey(u"UserPreferenceVerticalFeature");
  struct JobNote {
    const char16_t* pszFlag;
    const char16_t* pszText;
    LONG lTextEntry;
    LONG lFlagEntry;
  };
  const JobNote kaNotes[] = {
      {u"JobNameFlag", u"JobName", DM::FEAT_JOB_NAME, DM::FEAT_DOC_NAME_AS_JOB_NAME},
      {u"SenderNameFlag", u"SenderName", DM::FEAT_REQUESTING_USER_NAME,
       DM::FEAT_LOGIN_NAME_AS_SENDER_NAME},
      {u"RecipientNameFlag", u"RecipientName", DM::FEAT_JOB_RECIPIENT_NAME,
       DM::FEAT_LOGIN_NAME_AS_RECIPIENT_NAME},
  };
  LONG alFlags[3] = {0, 0, 0};
  CXString acsTexts[3];
  for (int i = 0; i < 3; ++i) {
    alFlags[i] = oUser.GetUserDataLongFromRegistry(kcsKey, CXString(kaNotes[i].pszFlag), 0, true);
    acsTexts[i] = oUser.GetUserDataStringFromRegistry(kcsKey, CXString(kaNotes[i].pszText), CXString(), true);
  }
  if (!m_apoPasscodeManager) m_apoPasscodeManager = std::make_unique<PasscodeManager>(nullptr, poWorkflowObject, hPrinter);
  bool fChanged = false;
  const LONG klJobType = roSettings.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_JOB_TYPE));
  const auto keFamily = static_cast<DM::tagValueEnum>(m_lCreationValue);
  m_apoPasscodeManager->GetPasscode(m_csJobPasscode, DM::FEAT_JOB_PASSWORD, keFamily);
  if (klJobType == DM::VAL_JOB_TYPE_SECURE_PRINT &&
      roSettings.GetAttributeBytesPtr(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD)) != nullptr) {
    roSettings.DeleteAttributesBytes(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD));
    fChanged = true;
  }
  if (klJobType == DM::VAL_JOB_TYPE_SAVE || klJobType == DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT ||
      klJobType == DM::VAL_JOB_TYPE_SAVED_PRINT) {
    m_apoPasscodeManager->GetPasscode(m_csSavePasscode, DM::FEAT_SAVE_PASSWORD, keFamily);
    if (UdRemoveFirstSavePassword(roSettings)) fChanged = true;
  }
  if (!m_csJobPasscode.IsBlank()) {
    roSettings.SetAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD_BACKUP),
        AttributeBytesStringValue(settingssecrets::ProtectSecretText(m_csJobPasscode), true));
    fChanged = true;
  }
  if (!m_fIsQuillon) return fChanged;
  for (int i = 0; i < 3; ++i) {
    if (alFlags[i] == 0 || roSettings.GetAttributeBytesPtr(AttributeBytesFeatureId(kaNotes[i].lTextEntry)) == nullptr)
      continue;
    roSettings.SetAttributeBytes(AttributeBytesFeatureId(kaNotes[i].lTextEntry), AttributeBytesStringValue(acsTexts[i]));
    fChanged = true;
  }
  for (int i = 0; i < 3; ++i) {
    if (alFlags[i] == 0 || roSettings.GetAttributeBytesPtr(AttributeBytesFeatureId(kaNotes[i].lTextEntry)) == nullptr ||
        roSettings.GetAttributeBytesPtr(AttributeBytesFeatureId(kaNotes[i].lFlagEntry)) == nullptr)
      continue;
    roSettings.SetAttributeBytes(AttributeBytesFeatureId(kaNotes[i].lFlagEntry),
                                 AttributeBytesBooleanValue(alFlags[i] == 1));
    fChanged = true;
  }
  return fChanged;
}
