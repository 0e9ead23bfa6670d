#pragma once
// What the accounting entry molecules share: the device's accounting system
// and print-time prompt, the white-space rule of codes, a notification's
// current-value changes of one feature, and the request to validate again.
// The guarded reads of a setting serve the job molecules too.
#include "CXString.h"
#include "DataModelIds.h"
#include "ListOfFeaturesRef.h"

class DataModelFeatureServices;
class INotification;
class SettingIdentifier;
class UIEventProcessor;

namespace accountingsupport {

constexpr int32_t kInstallableActual = DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, kAccountingSystem = DataModelIds::FEAT_KVND_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION, kPromptOption = DataModelIds::FEAT_KVND_DEV_ACCOUNTING_PROMPT_OPTION, kPromptToggled = DataModelIds::FEAT_KVND_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED;
constexpr int32_t kUserId = DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID, kAccountId = DataModelIds::FEAT_KVND_JOB_ACCOUNT_ID, kAccountType = DataModelIds::FEAT_KVND_JOB_ACCOUNT_TYPE;
constexpr int32_t kUserIdPasscode = DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID_PASSCODE, kBillingIdPasscode = DataModelIds::FEAT_KVND_JOB_BILLING_ID_PASSCODE, kBillingId = DataModelIds::FEAT_KVND_JOB_BILLING_ID;
constexpr int32_t kPromptForColor = DataModelIds::FEAT_KVND_DEVICE_ACCOUNTING_CUSTOM_PROMPT_FOR_COLOR, kPromptForFax = DataModelIds::FEAT_KVND_DEVICE_ACCOUNTING_CUSTOM_PROMPT_FOR_FAX, kPromptForColorAndFax = DataModelIds::FEAT_KVND_DEVICE_ACCOUNTING_CUSTOM_PROMPT_FOR_COLOR_AND_FAX;
constexpr int32_t kValStandard = DataModelIds::VAL_STANDARD_7621;
constexpr int32_t kValNever = DataModelIds::VAL_NEVER_7640;
constexpr int32_t kValToggledOff = DataModelIds::VAL_OFF_11297;
constexpr int32_t kValDefaultGroupAccount = DataModelIds::VAL_DEFAULT_GROUP_ACCOUNT;
constexpr int32_t kValLocalBillingSecure = DataModelIds::VAL_LOCAL_BILLING_SECURE;
constexpr int32_t kValBilling = DataModelIds::VAL_BILLING;

inline DataModelIds::tagFeatureEnum F(int32_t i) { return static_cast<DataModelIds::tagFeatureEnum>(i); }
// The feature under the context list.
SettingIdentifier At(ListOfFeaturesRef oContext, int32_t iFeature);
// The accounting system (239 inside 926) under the context.
SettingIdentifier SystemSetting(ListOfFeaturesRef oContext);
bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro);
// The option's value number; 0 when unsupported or unreadable.
int32_t Option(DataModelFeatureServices* p, const SettingIdentifier& kro);
CXString String(DataModelFeatureServices* p, const SettingIdentifier& kro);
bool Boolean(DataModelFeatureServices* p, const SettingIdentifier& kro);
// A code that is not empty and holds nothing but white space.
bool WhiteSpaceOnly(const CXString& krcs);
// The notification holds a current-value change whose leaf is the feature.
bool ChangesCurrentValueOf(const INotification& kro, int32_t iLeaf);
// The dialog asks every molecule whether it is valid again.
void NotifyValidation(UIEventProcessor* pEvents);

}  // namespace accountingsupport
