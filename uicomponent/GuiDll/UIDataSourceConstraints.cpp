// The LAN-fax part of the user interface's data source: its features,
// values, rules and defaults, added once fax becomes a supported job type.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "BasicConstraintExecutionContext.h"
#include "BasicSetUpChoices.h"
#include "BooleanFeatureRef.h"
#include "CalculatedCondition.h"
#include "ConfiguredProductCodes.h"
#include "ConstraintExecutionContextLifetime.h"
#include "ContextSet.h"
#include "Expression.h"
#include "CXString.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureInfo.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataSource.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// One rule: the trigger setting (up to three features, outermost first) and
// its test - I integer, V option value, T empty or unspecified text - then
// the target setting and what is done to it - D disabled, U held
// unspecified, N one value not allowed - and the options (0: unset).
struct ZEVOzeRule {
  int iNumber;
  // Path of the feature whose value is tested. Entries left out of a row are zero, and ZPath reads
  // the first zero after the opening entry as the end of the path. The numbers sit in 16 bits, so
  // a constant too large for that stops the build instead of being cut short.
  int16_t aiTrigger[3];
  // ZTrigger takes 'I' and 'V' explicitly and treats every other letter as the text test, so a
  // mistyped letter still builds a rule, with the wrong comparison.
  char cTrigger;
  DM::tagComparisonEnum eComparison;
  // Read as a plain number for 'I' and as an option value for 'V'. A 'T' row compares with empty
  // text whatever stands here; those rows write 0.
  int32_t iTriggerValue;
  int16_t aiTarget[3];
  // ZTarget knows 'U' and 'N'; any other letter ends up as a disabling rule, the same as 'D'.
  char cTarget;
  // Used for 'N' alone, as the one value the target may not take. The 'U' and 'D' rows leave it at
  // 0.
  int32_t iTargetValue;
  // How the target's controls react. Zero means that no behaviour is handed to the engine, which
  // is how the 'U' and 'N' rows are written; each 'D' row names a behaviour.
  int32_t iDisable;
  // Number of the explanation attached to the rule. Zero attaches none, so 0 can't serve as a
  // message number.
  unsigned int uiInfoMessage;
};

// Every row becomes a rule of its own, and several rows may share a target. DETAILS is disabled by
// row 1 when the recipient list is empty and by row 19 unless exactly one recipient is selected: 3
// items with 2 selected leave row 1 quiet, but row 19 still disables it. Rows 27 to 58 and row 75
// apply to a fax job. Rows 66 to 69 withdraw the LDAP phone book both when LDAP isn't enabled and
// when bidirectional communication is off, for the current and the default choice alike.
const ZEVOzeRule kaZEVOzeRules[] = {
    {1, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_DETAILS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {2, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_SAVE}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {3, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_RECIPIENTS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {4, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_RECIPIENTS2}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {5, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_ALL_RECIPIENTS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {6, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_PROPERTIES}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {7, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_PROPERTIES2}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {8, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_EDIT_GROUP_RECIPIENT}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {9, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3}, 'I', DM::NOT_EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_GROUP_NAME}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {10, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3}, 'I', DM::NOT_EQUAL_TO, -1, {DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_GROUP_RECIPIENTS}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {11, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3}, 'I', DM::NOT_EQUAL_TO, -1, {DM::FEAT_PRIV_UI_FAX_BUTTON_ADD_RECIPIENTS_TO_GROUP}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {12, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 1, {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_NAME}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {13, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 1, {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_DESTINATION_URI}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {14, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 1, {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_ORGANIZATION}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {15, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 1, {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {16, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 1, {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_EMAIL_ADDRESS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {17, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 1, {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_MAILBOX_NUMBER}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {18, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 1, {DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {19, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT}, 'I', DM::NOT_EQUAL_TO, 1, {DM::FEAT_PRIV_UI_FAX_BUTTON_DETAILS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {20, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT}, 'I', DM::NOT_EQUAL_TO, 1, {DM::FEAT_PRIV_UI_FAX_BUTTON_PROPERTIES}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {21, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT2}, 'I', DM::NOT_EQUAL_TO, 1, {DM::FEAT_PRIV_UI_FAX_BUTTON_PROPERTIES2}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {22, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::NOT_EQUAL_TO, 1, {DM::FEAT_PRIV_UI_FAX_BUTTON_EDIT_GROUP_RECIPIENT}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {23, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_SAVE}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {24, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_RECIPIENTS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {25, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT2}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_RECIPIENTS2}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {26, {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_GROUP_RECIPIENTS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {27, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_SIMPLE}, 'U', 0, 0, 2801},
    {28, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_TRAY}, 'U', 0, 0, 1410},
    {29, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}, 'U', 0, 0, 1215},
    {30, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_1_STAPLE}, 'U', 0, 0, 1215},
    {31, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE}, 'U', 0, 0, 1215},
    {32, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_CENTER_STAPLE}, 'U', 0, 0, 1215},
    {33, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_2_STAPLES}, 'U', 0, 0, 1215},
    {34, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES}, 'U', 0, 0, 1215},
    {35, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_HOLE_PUNCH}, 'U', 0, 0, 3714},
    {36, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_4_STAPLES}, 'U', 0, 0, 1215},
    {37, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_MULTI_FLAG}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 2801},
    {38, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_COIL_PUNCH}, 'U', 0, 0, 3714},
    {39, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH}, 'U', 0, 0, 3714},
    {40, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_3_HOLE_PUNCH}, 'U', 0, 0, 3714},
    {41, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_4_HOLE_PUNCH}, 'U', 0, 0, 3714},
    {42, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_SIMPLE_FOLD}, 'U', 0, 0, 3714},
    {43, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_FOLD}, 'U', 0, 0, 3714},
    {44, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_Z_FOLD}, 'U', 0, 0, 3714},
    {45, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_BOOKLET}, 'U', 0, 0, 2528},
    {46, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_FINISHING_SUMMARY}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 2801},
    {47, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_CUSTOM_SIZE_NEW}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {48, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_SPECIAL_PAGES_STATE}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_CLEAR, 698},
    {49, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_SPECIAL_PAGES_BUTTON_COVERS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 698},
    {50, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_SPECIAL_PAGES_BUTTON_INSERTS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 698},
    {51, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_SPECIAL_PAGES_BUTTON_EXCEPTIONS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 698},
    {52, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_PAPER_MISMATCH_WITH_BIDI}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {53, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_PAPER_MISMATCH_NO_BIDI}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {54, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_TRANSPARENCY_SEPARATORS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {55, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_USES_JTKF}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {56, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_UI_FINSHING_BOOKLET_CREATION}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {57, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_SPECIAL_PAGE_WIDGET}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {58, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_PRIV_UI_BOOKLET_OPTIONS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {59, {DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET}, 'V', DM::EQUAL_TO, DM::VAL_ZEVOZE_COVERSHEET_OFF, {DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL, DM::FEAT_ZEVOZE_COVERSHEET_NOTES}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {60, {DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_ITEM_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_ADD}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {61, {DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_ITEM_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_PROPERTIES}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {62, {DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_SELECTION_COUNT}, 'I', DM::NOT_EQUAL_TO, 1, {DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_PROPERTIES}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {63, {DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_SELECTION_COUNT}, 'I', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_ADD}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {64, {DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}, 'V', DM::NOT_EQUAL_TO, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, {DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME_LDAP}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {65, {DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}, 'V', DM::NOT_EQUAL_TO, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, {DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_SEARCH}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {66, {DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}, 'V', DM::NOT_EQUAL_TO, DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED, {DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}, 'N', DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, 0, 0},
    {67, {DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}, 'V', DM::NOT_EQUAL_TO, DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED, {DM::FEAT_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS}, 'N', DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_LDAP, 0, 0},
    {68, {DM::FEAT_DEVICE_BIDI_COMMUNICATION}, 'V', DM::EQUAL_TO, DM::VAL_DEVICE_BIDI_COMMUNICATION_OFF, {DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}, 'N', DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, 0, 0},
    {69, {DM::FEAT_DEVICE_BIDI_COMMUNICATION}, 'V', DM::EQUAL_TO, DM::VAL_DEVICE_BIDI_COMMUNICATION_OFF, {DM::FEAT_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS}, 'N', DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_LDAP, 0, 0},
    {70, {DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK}, 'T', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_OPEN_PERSONAL_PHONEBOOK}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {71, {DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK}, 'T', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}, 'N', DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED, 0, 0},
    {72, {DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK}, 'T', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS}, 'N', DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_SHARED, 0, 0},
    {73, {DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK}, 'T', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_TO_EDIT}, 'N', DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_TO_EDIT_DEFAULT_PHONEBOOK_SHARED, 0, 0},
    {74, {DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK}, 'T', DM::EQUAL_TO, 0, {DM::FEAT_PRIV_UI_FAX_OPEN_SHARED_PHONEBOOK}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {75, {DM::FEAT_JOB_TYPE}, 'V', DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX, {DM::FEAT_COLOR_ACCESS}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
};

// Turns a zero-terminated path into a setting of one, two or three levels. Row 12's target
// {RECIPIENT_COL, RECIPIENT_NAME, 0} gives a two-level setting, and the cover sheet notes of row
// 59 use all three.
SettingIdentifier ZPath(const int16_t (&kai)[3]) {
  // A zero in the second place ends the path even if the third is filled, so a path must have no
  // gaps.
  if (kai[1] == 0) return SettingIdentifier(static_cast<DM::tagFeatureEnum>(kai[0]));
  if (kai[2] == 0)
    return SettingIdentifier(static_cast<DM::tagFeatureEnum>(kai[0]),
                             static_cast<DM::tagFeatureEnum>(kai[1]));
  // At this point neither the second nor the third entry is zero, so the full path is meant.
  return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(kai[0])),
                           FeatureId(static_cast<DM::tagFeatureEnum>(kai[1])),
                           FeatureId(static_cast<DM::tagFeatureEnum>(kai[2])));
}

// A top-level feature by its number, the phone-book settings and every
// collection member by their setting.
ConstrainableFeature ZFeature(const int16_t (&kai)[3]) {
  // For a top-level feature the first entry is its whole identity; the test on the second entry
  // below separates it from a collection member.
  const int16_t i = kai[0];
  // The listed numbers are top-level features that must still be addressed through a setting. They
  // are written out as numbers, so they have to agree with DataModelIds. A new row for another
  // such feature needs its number added here, or it takes the plain constructor on the next line.
  const bool kfBySetting = kai[1] != 0 || i == 2298 || (i >= 2301 && i <= 2304) || i == 2378;
  return kfBySetting ? ConstrainableFeature(ZPath(kai)) : ConstrainableFeature(static_cast<DM::tagFeatureEnum>(i));
}

// Builds the options from whichever of the two fields is set. Row 37 has both a behaviour and
// message 2801, row 1 a behaviour alone, row 27 a message alone, and row 66 neither.
ConstraintMkIIOptions ZOptions(const ZEVOzeRule& kr) {
  const auto eDisable = static_cast<ConstraintMkIIOptions::DisableBehaviorEnum>(kr.iDisable);
  // The two constructors each carry one kind of option, so a rule that needs both joins two option
  // objects.
  if (kr.iDisable != 0 && kr.uiInfoMessage != 0)
    return ConstraintMkIIOptions(eDisable) | ConstraintMkIIOptions(kr.uiInfoMessage);
  if (kr.iDisable != 0) return ConstraintMkIIOptions(eDisable);
  if (kr.uiInfoMessage != 0) return ConstraintMkIIOptions(kr.uiInfoMessage);
  // Reached by the 'N' rows, whose rule just takes a value away and has nothing to explain or grey
  // out.
  return ConstraintMkIIOptions();
}

// Builds the "if" half of a rule. The feature is resolved by ZFeature first, so trigger and target
// follow the same addressing rule.
Condition ZTrigger(const ZEVOzeRule& kr) {
  const ConstrainableFeature koFeature = ZFeature(kr.aiTrigger);
  switch (kr.cTrigger) {
    // The comparison runs on the number itself. Row 19, NOT_EQUAL_TO 1, holds for a selection of 0
    // as well as for 2 or more.
    case 'I': return Condition(koFeature, kr.eComparison, static_cast<int>(kr.iTriggerValue));
    case 'V': return Condition(koFeature, kr.eComparison, static_cast<DM::tagValueEnum>(kr.iTriggerValue));
    // The text test has two ways to hold: the text is empty, or no value was ever specified.
    // Without the extra option, a phone book path that was never set would not count as missing,
    // and rows 70 to 74 would leave its choices and buttons available.
    default:
      return Condition(koFeature, kr.eComparison, CXString(),
                       ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED));
  }
}

// Builds the "then" half: the state that has to hold while the trigger does. It describes a
// result, not an action, so 'U' reads "is unspecified" and 'N' reads "is not this value".
Condition ZTarget(const ZEVOzeRule& kr) {
  const ConstrainableFeature koFeature = ZFeature(kr.aiTarget);
  switch (kr.cTarget) {
    case 'U': return Condition(koFeature, DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
    // Takes away a single value and leaves the others selectable. Row 71 drops the shared phone
    // book from the phone book options while no shared path is set.
    case 'N': return Condition(koFeature, DM::NOT_EQUAL_TO, static_cast<DM::tagValueEnum>(kr.iTargetValue));
    // The empty value set makes the condition cover the feature as a whole. A set with values in
    // it disables just those values, as RcAddBasicSetUpLimits does for a refused choice.
    default: return Condition(DisableCondition(koFeature, DM::IN_SET, ValSet()));
  }
}

// Every rule built in these functions reaches the engine through this call. The definition is
// created on the heap and handed over in a shared pointer, so callers keep nothing and may pass
// temporaries for the two conditions and the options.
void ZAdd(IConstraintsIntegratorMkII& ro, const Condition& kroIf, const Condition& kroThen,
          const ConstraintMkIIOptions& kroOptions) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroIf, kroThen, kroOptions)));
}

// Collects feature numbers in the order given. It takes plain ints so that enumerators can be
// listed without a cast at each call.
FeatureIdList ZList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

}  // namespace

// Counted from the array at compile time, so the result follows any row added or removed; with the
// present rows it is 75.
size_t UIDataSource::zevozeRuleTableSize() { return std::size(kaZEVOzeRules); }

// Works in a fixed order: features are declared as supported, options get their values, the rules
// are added, and the defaults are written last. The defaults rely on the earlier steps, since a
// default for a feature or value that isn't declared has nothing to rest on. The rules refer to
// the same features.
void UIDataSource::addZEVOzeUIFeatures() {
  // A second call leaves here with nothing done; otherwise the whole rule table would be added to
  // the engine again.
  if (m_fZEVOzeUIFeaturesAdded) return;
  // Nothing to add to without the model's integration interfaces: the flag
  // stays false so that a later call with them can still run.
  if (m_pSourceDataIntegratorInterfaces == nullptr) {
    // Reaching this point means the call came before the integration interfaces were stored. The
    // assertion reports it, and the return keeps the pointer from being used below.
    X_ASSERT(false, u"UIDataSource::addZEVOzeUIFeatures without the integration interfaces");
    return;
  }
  // Set before the work starts, not after it, so a call arriving while the features are being
  // added returns at once.
  m_fZEVOzeUIFeaturesAdded = true;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  // A default setting has no path: used as the owner, it places the listed features at the top
  // level. The collections further down pass their own setting instead.
  const SettingIdentifier koJob;
  // The first list holds the buttons and other controls. It is built in pieces because one member
  // depends on what the model already supports.
  FeatureIdList oFirst = ZList({DM::FEAT_PRIV_UI_FAX_BUTTON_DETAILS, DM::FEAT_PRIV_UI_FAX_OPEN_PERSONAL_PHONEBOOK, DM::FEAT_PRIV_UI_FAX_OPEN_SHARED_PHONEBOOK});
  // The button that opens the LDAP information is offered only where the LDAP status is a
  // supported setting. The question goes to the same capabilities object that is being filled, so
  // the status must have been declared before this runs.
  if (roCaps.IsSupported(SettingIdentifier(DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS), true, true))
    oFirst.AddFeature(DM::FEAT_PRIV_UI_FAX_OPEN_LDAP_INFORMATION);
  // These are added whatever the answer about LDAP was, the LDAP icon and the search button
  // included; rows 64 and 65 of the rule table hide the search parts while another phone book is
  // chosen.
  for (int i : {DM::FEAT_PRIV_UI_FAX_BUTTON_PROPERTIES, DM::FEAT_PRIV_UI_FAX_BUTTON_PROPERTIES2, DM::FEAT_PRIV_UI_FAX_BUTTON_SAVE, DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_RECIPIENTS, DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_RECIPIENTS2, DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_ALL_RECIPIENTS, DM::FEAT_PRIV_UI_FAX_BUTTON_EDIT_GROUP_RECIPIENT, DM::FEAT_PRIV_UI_FAX_BUTTON_ADD_RECIPIENTS_TO_GROUP, DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_GROUP_RECIPIENTS, DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_SEARCH, DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_PROPERTIES, DM::FEAT_PRIV_UI_PHONEBOOK_BUTTON_ADD, DM::FEAT_PRIV_UI_FAX_OPEN_LDAP_ICON})
    oFirst.AddFeature(static_cast<DM::tagFeatureEnum>(i));
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oFirst, true);
  // The features that hold state: item and selection counts, names, search texts, the two
  // recipient collections and the choices for an old phone book. The rule triggers and the
  // defaults below read and write many of them.
  roCaps.AddListOfFeaturesSupportedCapability(
      koJob,
      ZList({DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT, DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT, DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2, DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT2, DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3, DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3, DM::FEAT_UI_IMAGE_OVERLAY_NAME, DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK, DM::FEAT_PRIV_UI_FAX_GROUP_NAME, DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME, DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME_LDAP, DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG, DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_ITEM_COUNT, DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_SELECTION_COUNT, DM::FEAT_PRIV_UI_PHONEBOOK_GROUP_SELECTION_COUNT, DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL, DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION,
             DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_LOCATION, DM::FEAT_PRIV_UI_ZEVOZE_NEW_PHONEBOOK_LOCATION, DM::FEAT_PRIV_UI_ZEVOZE_MOVED_PHONEBOOK_LOCATION, DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT}),
      true);
  // One member list serves both collections, the recipient being edited and the address for the
  // e-mail confirmation, so the two offer the same fields. A field added here also needs a default
  // below if the edited recipient is to start with one.
  const FeatureIdList koMembers = ZList({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID, DM::FEAT_RECIPIENT_NAME, DM::FEAT_DESTINATION_URI, DM::FEAT_RECIPIENT_ORGANIZATION, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER, DM::FEAT_RECIPIENT_EMAIL_ADDRESS, DM::FEAT_RECIPIENT_MAILBOX_NUMBER, DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE});
  // Passing the collection as the owner makes the members supported inside it. The call above
  // covered only the collections themselves.
  for (int i : {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL})
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)), koMembers, true);
  // An option feature needs its possible values besides being supported. The default written
  // further down, the use of the old phone book, has to be one of these three.
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION),
                              {ValueId(DM::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK),
                               ValueId(DM::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_MOVE_OLD_PHONEBOOK),
                               ValueId(DM::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_CREATE_NEW_PHONEBOOK)},
                              false);
  // The same applies here: NO_CONVERSION is the default set below and must stay in this list.
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT),
                              {ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION),
                               ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_OLD_FORMAT),
                               ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT)},
                              false);
  // The recipient's type (personal or shared, group or entry): without its
  // values the personal entry set as the edited recipient's default below
  // would not survive the model's build.
  for (int i : {DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL})
    roCaps.AddOptionsCapability(
        SettingIdentifier(static_cast<DM::tagFeatureEnum>(i), DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE),
        {ValueId(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP),
         ValueId(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY),
         ValueId(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP),
         ValueId(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_ENTRY)},
        false);
  roCaps.AddListOfFeaturesRequiredCapability(koJob, ZList({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}), true);

  // The rules go to the engine that belongs to the same integration as the capabilities above, so
  // both describe one model build.
  IConstraintsIntegratorMkII& roEngine = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  // Rows are added in table order. Each goes in as "if trigger, then target", with its options
  // worked out on their own by ZOptions.
  for (const ZEVOzeRule& kr : kaZEVOzeRules) ZAdd(roEngine, ZTrigger(kr), ZTarget(kr), ZOptions(kr));
  // Without a mailbox number for fax recipients the edited one is hidden.
  if (!roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_FAX_OUT_COL),
                                            FeatureId(DM::FEAT_RECIPIENTS_COL),
                                            FeatureId(DM::FEAT_RECIPIENT_MAILBOX_NUMBER)),
                          true, true))
    ZAdd(roEngine, Condition(ConstrainableFeature(DM::FEAT_JOB_TYPE), DM::EQUAL_TO,
                             DM::VAL_JOB_TYPE_FAX),
         Condition(DisableCondition(ConstrainableFeature(SettingIdentifier(DM::FEAT_PRIV_UI_RECIPIENT_COL,
                                                                           DM::FEAT_RECIPIENT_MAILBOX_NUMBER)),
                                    DM::IN_SET, ValSet())),
         ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE));

  // This is a reference to the model's default settings: nothing is handed back afterwards, and
  // the SetValue calls below take effect through it.
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  // Zero counts put the rules into their starting state. With no items and nothing selected, rows
  // 1 to 3 and 19 to 24 disable the recipient buttons. The third item count also starts at 0,
  // which isn't -1, so rows 10 and 11 hide the two group buttons from the start.
  for (int i :
       {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT, DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT,
        DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2,
        DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3,
        DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3,
        DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT2})
    oDefaults.GetIntegerFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(0);
  oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK)).SetValue(false);
  // Empty texts, so that name and search fields start blank instead of without a value.
  for (int i :
       {DM::FEAT_PRIV_UI_FAX_GROUP_NAME, DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME,
        DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME_LDAP, DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG})
    oDefaults.GetStringFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(CXString());
  // With both the item and the selection count at 0, rows 60 to 63 keep the phone book's Add and
  // Properties buttons disabled until entries exist. Properties then needs exactly one selected
  // entry, while Add needs at least one.
  for (int i : {DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_ITEM_COUNT,
                DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_SELECTION_COUNT,
                DM::FEAT_PRIV_UI_PHONEBOOK_GROUP_SELECTION_COUNT})
    oDefaults.GetIntegerFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(0);
  // The value must be one of the three declared above for this feature.
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION))
      .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK), true, false);
  // Three locations are kept apart: the old phone book, a new one and a moved one. None is known
  // yet, so each starts as empty text.
  for (int i : {DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_LOCATION,
                DM::FEAT_PRIV_UI_ZEVOZE_MOVED_PHONEBOOK_LOCATION,
                DM::FEAT_PRIV_UI_ZEVOZE_NEW_PHONEBOOK_LOCATION})
    oDefaults.GetStringFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(CXString());
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT))
      .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION), true, false);
  // The defaults of the edited recipient live inside its collection, so they are reached through a
  // nested reference. Asking the top-level list for these features would address different
  // settings.
  ListOfFeaturesRef oRecipient = oDefaults.GetListOfFeatures(FeatureId(DM::FEAT_PRIV_UI_RECIPIENT_COL));
  oRecipient.GetIntegerFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID)).SetValue(-1);
  oRecipient.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE))
      .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY), true, false);
  // The text members only. The mailbox number is an integer and is dealt with separately below.
  for (int i : {DM::FEAT_RECIPIENT_NAME, DM::FEAT_DESTINATION_URI, DM::FEAT_RECIPIENT_ORGANIZATION,
                DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER, DM::FEAT_RECIPIENT_EMAIL_ADDRESS})
    oRecipient.GetStringFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(CXString());
  // The mailbox number has to start as "not given", which an integer can't express by its value,
  // since 0 would read as a number.
  IntegerFeatureRef oMailbox = oRecipient.GetIntegerFeature(FeatureId(DM::FEAT_RECIPIENT_MAILBOX_NUMBER));
  oMailbox.SetValue(0);
  // Marking comes after the value is stored, so the final state is unspecified and the 0 above
  // isn't taken for a chosen mailbox.
  oMailbox.SetIsSpecified(false, false);
}

// The interface's own rules per controller family and product, and the rules
// that follow the device's restriction events.
namespace {

// Names a feature inside a collection, outermost first: RcFeature(PAD_PRINTING,
// NUMBER_OF_SHEETS_PER_PAD) is the sheet count within pad printing. The overload with three
// numbers goes one collection deeper.
ConstrainableFeature RcFeature(int a, int b) {
  return ConstrainableFeature(SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                                                FeatureId(static_cast<DM::tagFeatureEnum>(b))));
}
ConstrainableFeature RcFeature(int a, int b, int c) {
  return ConstrainableFeature(SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                                                FeatureId(static_cast<DM::tagFeatureEnum>(b)),
                                                FeatureId(static_cast<DM::tagFeatureEnum>(c))));
}
// Disables a whole feature, by the same empty set as in ZTarget. What happens to its controls is
// decided by the options passed alongside.
Condition RcDisable(const ConstrainableFeature& kro) { return Condition(DisableCondition(kro, DM::IN_SET, ValSet())); }
// In a comparison the set is taken as a whole: EQUAL_TO holds when the value is one of its
// members, NOT_EQUAL_TO when it is none of them.
ValSet RcSet(std::initializer_list<int> il) {
  std::vector<ValueId> v;
  for (int i : il) v.emplace_back(static_cast<DM::tagValueEnum>(i));
  return ValSet(v);
}
// The value of a text-valued option feature whose text is krcs.
ValueId RcNamed(int iFeature, const CXString& krcs) {
  // The text is looked up among the values of one feature, so the same text has to be resolved
  // again for each feature it is used with.
  return ValueId::GetValueIdForStringValue(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)), krcs);
}

// While pad printing is on and both numbers are set, kiTarget is their product.
void RcAddPadCopies(IConstraintsIntegratorMkII& ro, DM::tagFeatureEnum eTarget) {
  // The two numbers are members of the pad printing collection; this setting tells the expression
  // below where to find them.
  const SettingIdentifier koPad{FeatureId(DM::FEAT_PAD_PRINTING)};
  // Conditions chained with | must all hold here; the operator adds a further requirement and does
  // not mean "either". So with pad printing enabled and the sheet number still unspecified, the
  // rule stays out of play and the target keeps its own value.
  const Condition koWhen = Condition(ConstrainableFeature(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS),
                                     DM::EQUAL_TO, DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED) |
                           Condition(RcFeature(DM::FEAT_PAD_PRINTING, DM::FEAT_PRIV_UI_NUMBER_OF_PADS),
                                     DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED) |
                           Condition(RcFeature(DM::FEAT_PAD_PRINTING, DM::FEAT_NUMBER_OF_SHEETS_PER_PAD),
                                     DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED);
  // The expression names settings, not numbers, so the product follows later changes: 5 pads of 20
  // sheets give 100, and changing the pads to 6 gives 120.
  const Expression koProduct(ConstrainableFeature(FeatureId(DM::FEAT_PRIV_UI_NUMBER_OF_PADS), koPad),
                             Expression::OPERATOR_MULTIPLY,
                             ConstrainableFeature(FeatureId(DM::FEAT_NUMBER_OF_SHEETS_PER_PAD), koPad));
  // The rule ties the target to the calculated value, and DBE_DISABLE_NOTHING leaves the controls
  // enabled while it does so.
  ZAdd(ro, koWhen,
       Condition(CalculatedCondition(ConstrainableFeature(eTarget),
                                     DM::EQUAL_TO, koProduct, ConditionOptions())),
       ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

// Hides colour effects under any language (also with none supported).
void RcAddColorEffectsHidden(IConstraintsIntegratorMkII& ro) {
  ZAdd(ro,
       Condition(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                 ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)),
       RcDisable(ConstrainableFeature(DM::FEAT_COLOR_EFFECTS_TYPE)),
       ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE));
}

// The universal driver's basic set-up sends no job ticket: the sheets offer
// none of the choices its table names features for. A whole choice is hidden
// (its controls and the pages that hold only them); one value of a choice
// is left out of its choices (recycled paper of the paper types), or, when
// a job asking for it is refused (a secure print of the job types), greyed
// with the reason. What the
// DEVMODE holds of them stays as it was: printjob names it.
constexpr unsigned int kuiBasicSetUpMessage = 5777;  // why a secure print is greyed
// Reads each choice's sheet text as items separated by spaces. An item is either a feature path or
// a path, an equals sign and a value. For example, "a/b=c d" makes one rule about value c of
// feature b in collection a, and another that hides feature d altogether.
void RcAddBasicSetUpLimits(IConstraintsIntegratorMkII& ro) {
  // A rule needs a trigger, and this one is meant to hold at all times: the driver language has
  // some value, or the feature isn't supported, in which case the option makes the condition true.
  const Condition koAlways(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                           ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));
  for (const basicsetup::Choice& kr : basicsetup::kaChoices) {
    // A choice without a sheet text has no control to limit and adds no rule.
    if (kr.pszSheets == nullptr) continue;
    const std::u16string kstrSheets = kr.pszSheets;
    // The loop has no step of its own; the position moves inside. For "ab cd" the first pass takes
    // positions 0 to 2 and sets i to 3. The second finds no further space, takes "cd" up to the
    // end at 5, and sets i to 6, which ends the loop.
    for (size_t i = 0; i < kstrSheets.size();) {
      size_t iEnd = kstrSheets.find(u' ', i);
      // The last item has no space after it, so the end of the text closes it.
      if (iEnd == std::u16string::npos) iEnd = kstrSheets.size();
      const std::u16string kstrItem = kstrSheets.substr(i, iEnd - i);
      // Moved on before the checks below, so that each continue in the loop body goes to the next
      // item and not round the same one again.
      i = iEnd + 1;
      // Two spaces in a row, or one at the start, give an empty item that names nothing.
      if (kstrItem.empty()) continue;
      // If there is no equals sign, this is npos. The path below is then the whole item, because
      // substr(0, npos) takes everything.
      const size_t kEquals = kstrItem.find(u'=');
      // A feature in a collection is named by its path ("a/b/c"): the rule
      // is the leaf's there, not the whole collection's.
      const std::u16string kstrPath = kstrItem.substr(0, kEquals);
      // Both variables are filled by the loop below: the setting grows to the full path, and oLeaf
      // ends as its last part. The value is later looked up under that last part.
      SettingIdentifier oSetting;
      FeatureId oLeaf;
      // Takes the path apart at its slashes. For "a/b", the first pass reads "a" and moves to 2,
      // and the second reads "b" up to the end at 3 and moves to 4, which stops the loop.
      for (size_t iPart = 0; iPart <= kstrPath.size();) {
        size_t iSlash = kstrPath.find(u'/', iPart);
        if (iSlash == std::u16string::npos) iSlash = kstrPath.size();
        // Features are found by their text name, so the names in the table must match those of the
        // data model.
        oLeaf = FeatureId(CXString(kstrPath.substr(iPart, iSlash - iPart).c_str()));
        // The first part starts the setting; each later part is placed inside what has been built
        // so far. For "a/b/c" this gives a, then b within a, then c within that.
        oSetting = iPart == 0 ? SettingIdentifier(oLeaf) : SettingIdentifier(oSetting, oLeaf);
        iPart = iSlash + 1;
      }
      const ConstrainableFeature koFeature(oSetting);
      // No value is given, so the item means the feature as a whole and its controls disappear.
      if (kEquals == std::u16string::npos) {
        ZAdd(ro, koAlways, RcDisable(koFeature), ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE));
        continue;
      }
      // Everything after the first equals sign is the value's name, so the name may itself contain
      // that sign. It belongs to the leaf feature, not to the collection around it.
      const ValueId koValue(oLeaf, CXString(kstrItem.substr(kEquals + 1).c_str()));
      // The flag belongs to the choice, so it decides for every value item in that choice's text.
      // Items without a value were already dealt with above.
      if (!kr.fRefused) {
        // A value the job prints without is left out of the choices, the
        // others and the control kept.
        ZAdd(ro, koAlways, Condition(koFeature, DM::NOT_EQUAL_TO, koValue),
             ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
        continue;
      }
      // The set holds just the refused value, so the other values of the feature stay usable. The
      // value remains visible but greyed, with the message explaining why.
      ZAdd(ro, koAlways,
           Condition(DisableCondition(koFeature, DM::IN_SET, ValSet(std::vector<ValueId>{koValue}))),
           ConstraintMkIIOptions(kuiBasicSetUpMessage));
    }
  }
}

// Asks whether the current product, by its unique id, is in one of the configured lists. The
// family rules below use this to tell products of the same family apart, so a new product may need
// only a list entry and no new code.
bool RcListed(ConfiguredProductCodes::ListEnum e, ProductData& ro) {
  return ConfiguredProductCodes::IsListed(e, ro.GetPrinterProductUniqueId());
}

// The reason a restriction rule is added, carried in its origin.
std::unique_ptr<ConstraintExecutionContextLifetime> RcReason(const char16_t* psz) {
  // Without a reason no context is created, and the rule keeps the origin that is current at the
  // time.
  if (psz == nullptr) return nullptr;
  // The new context is built on the thread's most recent one, so the reason is added to what is
  // already recorded and does not replace it. It lasts as long as the returned object, which the
  // caller must hold while it adds its rule.
  return std::make_unique<ConstraintExecutionContextLifetime>(std::make_unique<BasicConstraintExecutionContext>(
      UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack().GetMostRecentContext(), CXString(psz)));
}

// A restricted user has feature iTarget disabled.
void RcAddRestricted(IConstraintsIntegratorMkII& ro, DM::tagFeatureEnum eTarget, const char16_t* pszReason) {
  // Not used again by name, but it must stay alive until ZAdd below has run; as a temporary it
  // would be gone before the rule was created, and the reason with it.
  const auto apoReason = RcReason(pszReason);
  // The rule is tied to the user's restricted state and not to the event that added it, so the
  // target is disabled only while that setting is true.
  ZAdd(ro, Condition(ConstrainableFeature(DM::FEAT_CBR_USER_RESTRICTED), DM::EQUAL_TO, true),
       RcDisable(ConstrainableFeature(eTarget)),
       ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS));
}

}  // namespace

// Adds the common and the cover rules first, for any family, and then those of the one family
// given. Products are told apart inside the family functions, so m_pProductData must be set before
// this is called.
void UIDataSource::addConstraints(IConstraintsIntegratorMkII& ro, DM::tagValueEnum eFamily) {
  addCommonConstraints(ro);
  addCoverConstraints(ro, eFamily);
  switch (static_cast<int>(eFamily)) {
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS:  // kvnd-tarvos
      addTarvosConstraints(ro);
      addTrayConstraintsForHallmere(ro);
      // Applies to one exact product, not to the family: Compare returns 0 when the ids are the
      // same.
      if (m_pProductData->GetPrinterProductUniqueId().Compare(basicsetup::kszProductId) == 0)
        RcAddBasicSetUpLimits(ro);
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:  // kvnd-pellor
      addPellorConstraints(ro);
      addTrayConstraintsForHallmere(ro);
      addSeparatorColorConstraints(ro);
      break;
    // These four families share one set of rules. The tray function sorts out by itself which of
    // their products it concerns.
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:   // kvnd-brisane
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:  // kvnd-tolvek
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:        // kvnd-ovra
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:    // kvnd-darevi
      addTrayConstraintsForHallmere(ro);
      addSeparatorColorConstraints(ro);
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON:  // kvnd-quillon
      addQuillonConstraints(ro);
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK:  // kvnd-fennick
      addFennickColorConstraints(ro);
      addFennickFinishingConstraints(ro);
      addSeparatorColorConstraints(ro);
      addTrayConstraintsForHallmere(ro);
      break;
    // The common and cover rules have already been added when this is reached; an unknown family
    // just gets nothing beyond them.
    default:
      X_ASSERT((false), u"Unknown controller!");
      break;
  }
}

void UIDataSource::addCommonConstraints(IConstraintsIntegratorMkII& ro) {
  // Ties the ordinary copy count to the pads. Some products of one family get the same rule for a
  // second copy setting in addFennickFinishingConstraints.
  RcAddPadCopies(ro, DM::FEAT_COPIES);
  // The entries are identified by their display text in the loaded resources. The rules below
  // therefore match only if the lists of saved settings take their names from the same texts.
  const CXString kcsStapleEntry = TextResourceLoader::LoadStringW(4648);
  const CXString kcsFaxEntry = TextResourceLoader::LoadStringW(4651);
  const Condition koStapleOff(ConstrainableFeature(DM::FEAT_PRIV_UI_ONE_STAPLE_TWO_SIDED), DM::EQUAL_TO,
                              DM::VAL_PRIV_UI_ONE_STAPLE_TWO_SIDED_OFF);
  const Condition koFaxOff(ConstrainableFeature(DM::FEAT_PRIV_UI_FAX_JOB_TYPE), DM::EQUAL_TO,
                           DM::VAL_PRIV_UI_FAX_JOB_TYPE_FAX_OFF);
  // Passed with the four rules below, which exclude a named entry while its feature is off. The
  // option asks the engine not to strike the value from the capabilities, so the entry can come
  // back when the feature is switched on.
  const ConstraintMkIIOptions koKeep(DM::CRE_PREVENT_CAPABILITY_REMOVAL);
  // Both settings lists can hold the two entries, and a value belongs to its feature. Hence the
  // loop resolves the texts anew for each list and adds two rules per list.
  for (int iSettings : {DM::FEAT_SAVED_SETTINGS, DM::FEAT_PRIV_1VODOR_SETTINGS}) {
    ZAdd(ro, koStapleOff,
         Condition(ConstrainableFeature(static_cast<DM::tagFeatureEnum>(iSettings)), DM::NOT_EQUAL_TO,
                   RcNamed(iSettings, kcsStapleEntry)),
         koKeep);
    ZAdd(ro, koFaxOff,
         Condition(ConstrainableFeature(static_cast<DM::tagFeatureEnum>(iSettings)), DM::NOT_EQUAL_TO,
                   RcNamed(iSettings, kcsFaxEntry)),
         koKeep);
  }
}

// Limits the cover choices of a booklet. The value lists name what is excluded, not what is
// allowed, and BOTH_SAME is in none of them, so a booklet can keep the same cover front and back
// under every branch.
void UIDataSource::addCoverConstraints(IConstraintsIntegratorMkII& ro, DM::tagValueEnum eFamily) {
  const ProductData::PrintVtkqAttributesEnum keType =
      ProductData::GetPrintVtkqAttributesType(m_pProductData->GetInfo(CXString(u"VTKQPARTIALSUPPORT")));
  const Condition koBooklet(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true);
  // The value named for the engine to prefer when the present cover choice is excluded. It must
  // therefore never appear in a list passed to the function below.
  const ConditionOptions koPrefer(DM::VAL_COVER_OPTIONS_BOTH_SAME);
  // Each call adds one rule: while booklet is on, the cover option may be none of the given
  // values. The captures are references to locals, so this stays within the method.
  const auto add = [&](std::initializer_list<int> ilValues, unsigned int uiMessage) {
    ZAdd(ro, koBooklet,
         Condition(ConstrainableFeature(DM::FEAT_COVER_OPTIONS), DM::NOT_EQUAL_TO, RcSet(ilValues),
                   koPrefer),
         ConstraintMkIIOptions(uiMessage));
  };
  // Families other than this one need a single rule; they differ just in the message, 2762 for one
  // family and 1584 for the rest.
  if (static_cast<int>(eFamily) != DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) {
    add({DM::VAL_COVER_OPTIONS_FRONT_ONLY, DM::VAL_COVER_OPTIONS_BACK_ONLY, DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT}, static_cast<int>(eFamily) == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS ? 2762u : 1584u);
    return;
  }
  // Each add excludes more, and none gives a value back. BOTH_DIFFERENT therefore stays available
  // only when the type is 7 and the product is in the two-cover list; then just FRONT_ONLY and
  // BACK_ONLY are taken away.
  if (static_cast<int>(keType) != 7) add({DM::VAL_COVER_OPTIONS_FRONT_ONLY, DM::VAL_COVER_OPTIONS_BACK_ONLY, DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT}, 1584u);
  if (RcListed(ConfiguredProductCodes::UI_BOOKLET_TWO_COVER, *m_pProductData))
    add({DM::VAL_COVER_OPTIONS_FRONT_ONLY, DM::VAL_COVER_OPTIONS_BACK_ONLY}, 1584u);
  else
    add({DM::VAL_COVER_OPTIONS_FRONT_ONLY, DM::VAL_COVER_OPTIONS_BACK_ONLY, DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT}, 1584u);
}

void UIDataSource::addTrayConstraintsForHallmere(IConstraintsIntegratorMkII& ro) {
  // Several families call this for all their products, and the list decides which are meant; the
  // others leave without a rule.
  if (!RcListed(ConfiguredProductCodes::UI_HALLMERE_PRODUCT, *m_pProductData)) return;
  // With the installed paper trays set to the three-tray value, the interface must not offer tray
  // 5. The other tray choices are untouched.
  ZAdd(ro,
       Condition(
           RcFeature(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL),
           DM::EQUAL_TO, DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_3_TRAYS),
       Condition(ConstrainableFeature(DM::FEAT_PRIV_UI_TRAY), DM::NOT_EQUAL_TO,
                 DM::VAL_PRIV_UI_TRAY_5),
       ConstraintMkIIOptions());
}

void UIDataSource::addSeparatorColorConstraints(IConstraintsIntegratorMkII& ro) {
  // The models are matched by their id texts, which must be spelled exactly as in the product
  // data.
  const std::vector<ValueId> kvModels{RcNamed(DM::FEAT_PRINTER_MODEL_ID, CXString(u"kvnd-hyl-family_e_mono")),
                                      RcNamed(DM::FEAT_PRINTER_MODEL_ID, CXString(u"kvnd-hyl-family_e"))};
  // A comparison with a set: either of the two models satisfies it.
  const Condition koModel(ConstrainableFeature(DM::FEAT_PRINTER_MODEL_ID), DM::EQUAL_TO,
                          ValSet(kvModels));
  // Three levels deep: the colour of the media of the separator, not the job's own paper colour.
  const ConstrainableFeature koColor = RcFeature(DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR);
  const ConstraintMkIIOptions koOptions(DM::DBE_DISABLE_CONTROLS);
  // For these models, as long as no separator is specified, its colour can't be chosen. Both parts
  // joined with | have to hold.
  ZAdd(ro,
       koModel |
           Condition(ConstrainableFeature(DM::FEAT_SEPARATOR_COL), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
       RcDisable(koColor), koOptions);
  // The same for an unspecified transparency separator, kept in a variable because two rules share
  // it.
  const Condition koNoTransparency = koModel | Condition(RcFeature(DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR), DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
  ZAdd(ro, koNoTransparency, RcDisable(koColor), koOptions);
  // The rule before it only disables the colour. This one also brings its value back to
  // unspecified, so that a colour chosen earlier doesn't stay behind a disabled control.
  ZAdd(ro, koNoTransparency, Condition(koColor, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), koOptions);
}

void UIDataSource::addPellorConstraints(IConstraintsIntegratorMkII& ro) {
  if (!RcListed(ConfiguredProductCodes::UI_HALLMERE_PRODUCT, *m_pProductData)) return;
  ZAdd(ro, Condition(ConstrainableFeature(DM::FEAT_COLOR_EFFECTS_TYPE), DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR),
       RcDisable(ConstrainableFeature(DM::FEAT_MS_RESOLUTION)),
       ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE));
}

void UIDataSource::addFennickColorConstraints(IConstraintsIntegratorMkII& ro) {
  // Hiding is the normal case for this family; the list names the products that keep colour
  // effects.
  if (!RcListed(ConfiguredProductCodes::UI_COLOR_EFFECTS_EXCEPTION, *m_pProductData)) RcAddColorEffectsHidden(ro);
}

void UIDataSource::addFennickFinishingConstraints(IConstraintsIntegratorMkII& ro) {
  // Products outside the list have no multi-finishing rules to add. They get the pad calculation
  // for the second copy setting instead and are done.
  if (!RcListed(ConfiguredProductCodes::UI_MULTI_FINISHING, *m_pProductData)) {
    RcAddPadCopies(ro, DM::FEAT_MS_COPIES);
    return;
  }
  // For the listed products, multi-finishing together with four staples rules out the Z-fold: both
  // conditions must hold before it is forced off.
  ZAdd(ro,
       Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_FLAG), DM::EQUAL_TO, true) |
           Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_STAPLE), DM::EQUAL_TO,
                     DM::VAL_UI_FINSHING_MULTI_STAPLE_4),
       Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD), DM::EQUAL_TO,
                 DM::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF),
       ConstraintMkIIOptions());
}

void UIDataSource::addTarvosConstraints(IConstraintsIntegratorMkII& ro) {
  // The reverse of the test in addTrayConstraintsForHallmere. A product of this family therefore
  // either has colour effects hidden or gets the tray rule, not both.
  if (!RcListed(ConfiguredProductCodes::UI_HALLMERE_PRODUCT, *m_pProductData)) RcAddColorEffectsHidden(ro);
}

void UIDataSource::addQuillonConstraints(IConstraintsIntegratorMkII& ro) {
  // Stands before the early return below because it uses a list of its own; a product without the
  // Z-fold finisher may still need colour effects hidden.
  if (RcListed(ConfiguredProductCodes::UI_COLOR_EFFECTS_HIDDEN, *m_pProductData)) RcAddColorEffectsHidden(ro);
  if (!RcListed(ConfiguredProductCodes::UI_Z_FOLD_FINISHER, *m_pProductData)) return;
  const Condition koMulti(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_FLAG), DM::EQUAL_TO, true);
  // The size is looked up through a context set that covers the job, its special pages and pad
  // printing, so the rule doesn't depend on the main paper alone.
  const ConstrainableFeature koSize(FeatureId(DM::FEAT_MEDIA_SIZE_OPTION),
                                    ContextSet::AnyJobSpecialPagePadPrintingEffectiveMediaCol(), DM::IN_SET);
  // Forces the multi Z-fold off when all four conditions hold: multi-finishing is on, one of the
  // two finishers is installed, the size is outside the list, and the fold is neither 1008 nor
  // 1011. VAL_UNSPECIFIED is in the size list, so a size that isn't set yet does not switch the
  // fold off. ISO A4 is listed too, so this rule leaves the Z-fold alone for it.
  ZAdd(ro,
       koMulti |
           Condition(RcFeature(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                               DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
                     DM::EQUAL_TO, RcSet({DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BR_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BR_FINISHER_BOOKLET_MAKER})) |
           Condition(koSize, DM::NOT_EQUAL_TO,
                     RcSet({DM::VAL_MEDIA_SIZE_OPTION_PRC_8K_270X390, DM::VAL_MEDIA_SIZE_OPTION_TAIWAN_815, DM::VAL_MEDIA_SIZE_OPTION_JIS_B4,
                            DM::VAL_MEDIA_SIZE_OPTION_ISO_A3, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_LEDGER,
                            DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_JIS_B5,
                            DM::VAL_MEDIA_SIZE_OPTION_TAIWAN_16K_194X267, DM::VAL_MEDIA_SIZE_OPTION_PRC_16K_195X270, DM::VAL_UNSPECIFIED})) |
           Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_FOLD), DM::NOT_EQUAL_TO,
                     RcSet({DM::VAL_UI_FINSHING_FOLD_1008, DM::VAL_UI_FINSHING_FOLD_1011})),
       Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD), DM::EQUAL_TO,
                 DM::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF),
       ConstraintMkIIOptions());
  // Four staples and punching exclude each other under multi-finishing. The punch gives way and
  // becomes unspecified; the stapling is left as chosen.
  ZAdd(ro,
       koMulti | Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_STAPLE), DM::EQUAL_TO,
                           DM::VAL_UI_FINSHING_MULTI_STAPLE_4),
       Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_PUNCH), DM::EQUAL_TO,
                 DM::VAL_UNSPECIFIED),
       ConstraintMkIIOptions());
}

// Adds three rules. The first two depend on the user's restricted setting; the third does not and
// takes effect as soon as it is added.
void UIDataSource::addColorRestrictedConstraints(IConstraintsIntegratorMkII& ro) {
  // No reason is given, so no extra context is set up for this rule.
  RcAddRestricted(ro, DM::FEAT_PRIV_UI_DISC_COLOR_OPTIONS, nullptr);
  ZAdd(ro, Condition(ConstrainableFeature(DM::FEAT_CBR_USER_RESTRICTED), DM::EQUAL_TO, true),
       Condition(ConstrainableFeature(DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW), DM::EQUAL_TO, true),
       ConstraintMkIIOptions());
  // The trigger holds at all times, so the image options branch is tied to the one restricted
  // value. Adding this before the restriction is known would lock the branch for every user.
  ZAdd(ro,
       Condition(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                 ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)),
       Condition(ConstrainableFeature(DM::FEAT_PRIV_UI_IMAGE_OPTIONS_BRANCH), DM::EQUAL_TO,
                 RcSet({DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_CBR_COLOR_RESTRICTED})),
       ConstraintMkIIOptions());
}

// The text passed here is data, not a remark: RcReason records it as the origin of the rule.
void UIDataSource::addSidesRestrictedConstraints(IConstraintsIntegratorMkII& ro) {
  RcAddRestricted(ro, DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX,
                  u"Fix for Rvtz00438556 :1-sided print is allowed in Ecotide window when permissions are enabled for "
                  u"1-sided printing.");
}

// The same restriction reaches two separate settings, one in the green settings and one on the
// advanced tab. Disabling just one would leave the other as a way to ask for a proof print.
void UIDataSource::addProofPrintRestrictedConstraints(IConstraintsIntegratorMkII& ro) {
  // Each call has its own reason, whose context ends when the call returns, so the first text does
  // not carry over into the origin of the second rule.
  RcAddRestricted(ro, DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT, u"When Sample-set is restricted in HWPX, disable Sample-set in Ecotide setting");
  RcAddRestricted(ro, DM::FEAT_ADV_SMART_PROOF, u"When Sample-set is restricted in HWPX,disable Sample-set in Advance tab");
}
