#pragma once
// The dictionary numbers of the LAN fax features and values the feature names.
#include <cstdint>

namespace zevozeids {

constexpr int32_t kFirstTime = 333;                    // kvnd-zevoze-firsttime
constexpr int32_t kAddDuplicateRecipientsPrompt = 351; // kvnd-zevoze-add-duplicate-recipients-prompt
constexpr int32_t kRemoveRecipientPrompt = 352;        // kvnd-zevoze-remove-recipient-prompt
constexpr int32_t kPersistRecipients = 353;            // kvnd-zevoze-persist-recipients
constexpr int32_t kPersistCoverSheetNotes = 354;       // kvnd-zevoze-persist-coversheet-notes
constexpr int32_t kPersistConfirmationEmail = 1053;    // kvnd-zevoze-persist-confirmation-email
constexpr int32_t kZevOzeCoverSheetCol = 363;          // kvnd-zevoze-coversheet-col
constexpr int32_t kZevOzeCoverSheetWatermark = 365;    // kvnd-zevoze-coversheet-watermark
constexpr int32_t kZevOzeCoverSheetNotes = 371;        // kvnd-zevoze-coversheet-notes
constexpr int32_t kRecipientsCol = 377;                // recipients-col
constexpr int32_t kRecipientName = 379;                // recipient-name
constexpr int32_t kDestinationUri = 380;               // destination-uri
constexpr int32_t kRecipientOrganization = 381;        // recipient-organization
constexpr int32_t kRecipientVoicePhoneNumber = 382;    // recipient-voice-phone-number
constexpr int32_t kRecipientEmailAddress = 383;        // recipient-email-address
constexpr int32_t kRecipientMailboxNumber = 384;       // recipient-mailbox-number
constexpr int32_t kConfirmationSheetEmail = 1052;      // confirmation-sheet-email
constexpr int32_t kPrivUiZevOzeRecipientId = 2316;     // kvnd-priv-ui-zevoze-recipient-id
constexpr int32_t kPrivUiZevOzeRecipientType = 2317;   // kvnd-priv-ui-zevoze-recipient-type
constexpr int32_t kPrivUiZevOzePasscode = 2407;        // kvnd-priv-ui-zevoze-passcode

// kvnd-priv-ui-zevoze-recipient-type by the index the data file stores.
constexpr int32_t kaRecipientKinds[] = {10443, 10444, 10445, 10446, 10447, 10645};

}  // namespace zevozeids
