#pragma once
// The LAN fax features and values, under the names the plug-in's code uses.
#include <cstdint>

#include "DataModelVocabulary.h"

namespace zevozeids {

constexpr int32_t kFirstTime = DataModelIds::FEAT_KVND_ZEVOZE_FIRSTTIME;
constexpr int32_t kAddDuplicateRecipientsPrompt = DataModelIds::FEAT_KVND_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT;
constexpr int32_t kRemoveRecipientPrompt = DataModelIds::FEAT_KVND_ZEVOZE_REMOVE_RECIPIENT_PROMPT;
constexpr int32_t kPersistRecipients = DataModelIds::FEAT_KVND_ZEVOZE_PERSIST_RECIPIENTS;
constexpr int32_t kPersistCoverSheetNotes = DataModelIds::FEAT_KVND_ZEVOZE_PERSIST_COVERSHEET_NOTES;
constexpr int32_t kPersistConfirmationEmail = DataModelIds::FEAT_KVND_ZEVOZE_PERSIST_CONFIRMATION_EMAIL;
constexpr int32_t kZevOzeCoverSheetCol = DataModelIds::FEAT_KVND_ZEVOZE_COVERSHEET_COL;
constexpr int32_t kZevOzeCoverSheetWatermark = DataModelIds::FEAT_KVND_ZEVOZE_COVERSHEET_WATERMARK;
constexpr int32_t kZevOzeCoverSheetNotes = DataModelIds::FEAT_KVND_ZEVOZE_COVERSHEET_NOTES;
constexpr int32_t kRecipientsCol = DataModelIds::FEAT_RECIPIENTS_COL;
constexpr int32_t kRecipientName = DataModelIds::FEAT_RECIPIENT_NAME;
constexpr int32_t kDestinationUri = DataModelIds::FEAT_DESTINATION_URI;
constexpr int32_t kRecipientOrganization = DataModelIds::FEAT_RECIPIENT_ORGANIZATION;
constexpr int32_t kRecipientVoicePhoneNumber = DataModelIds::FEAT_RECIPIENT_VOICE_PHONE_NUMBER;
constexpr int32_t kRecipientEmailAddress = DataModelIds::FEAT_RECIPIENT_EMAIL_ADDRESS;
constexpr int32_t kRecipientMailboxNumber = DataModelIds::FEAT_RECIPIENT_MAILBOX_NUMBER;
constexpr int32_t kConfirmationSheetEmail = DataModelIds::FEAT_CONFIRMATION_SHEET_EMAIL;
constexpr int32_t kPrivUiZevOzeRecipientId = DataModelIds::FEAT_KVND_PRIV_UI_ZEVOZE_RECIPIENT_ID;
constexpr int32_t kPrivUiZevOzeRecipientType = DataModelIds::FEAT_KVND_PRIV_UI_ZEVOZE_RECIPIENT_TYPE;
constexpr int32_t kPrivUiZevOzePasscode = DataModelIds::FEAT_KVND_PRIV_UI_ZEVOZE_PASSCODE;

// kvnd-priv-ui-zevoze-recipient-type by the index the data file stores.
constexpr int32_t kaRecipientKinds[] = {
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_PERSONAL_GROUP,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_PERSONAL_ENTRY,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_SHARED_GROUP,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_SHARED_ENTRY,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_LDAP_ENTRY,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_DEVICE_ENTRY,
};

}  // namespace zevozeids
