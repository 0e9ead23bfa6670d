/*
 * Keeps the list of job kinds that require accounting and the device's accounting prompt option in
 * step, in both directions and within the same context. A supported change in the capabilities
 * refreshes m_fAccountingRequiredSupported, and changes in the current settings are acted on while
 * that flag is set. ProcessNotification then calls syncPromptFromRequired or
 * syncRequiredFromPrompt, depending on which of the two features changed. IntegrateSourceData and
 * UpdateCurrentSettings must have supplied their pointers before the matching notifications can
 * have an effect.
 */
#include "UIJobAccountingPromptHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
// Matches the feature under whatever parent it has, unlike the bare identifier used for the
// supported and required registrations.
SettingIdentifier JaAny(int i) { return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier JaIn(const SettingIdentifier& kroContext, int i) {
  return SettingIdentifier(kroContext, FeatureId(static_cast<DM::tagFeatureEnum>(i)));
}
}  // namespace

UIJobAccountingPromptHandler::UIJobAccountingPromptHandler() = default;

UIJobAccountingPromptHandler::~UIJobAccountingPromptHandler() = default;

void UIJobAccountingPromptHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES);
  ro.RegisterObserver(*this, koCaps, JaAny(DM::FEAT_JOB_ACCOUNTING_REQUIRED),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_REQUIRED),
                      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, koCaps, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_REQUIRED),
                      FeatureChangeId(DM::FEAT_CHANGE_REQUIRED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// The pointer is kept beyond this call and not owned: the capability check and the lookup of the
// default prompt both use it later.
void UIJobAccountingPromptHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

// The capability registrations stay in force (no withdrawal that would match nothing).
void UIJobAccountingPromptHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (int i : {DM::FEAT_JOB_ACCOUNTING_REQUIRED, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), JaAny(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Until this has run, changes in the current settings are ignored, as ProcessNotification tests
// the pointer first.
void UIJobAccountingPromptHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

// Leaves both output parameters untouched and reports that nothing was exported.
bool UIJobAccountingPromptHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void UIJobAccountingPromptHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    // The flag is read afresh from the integrator instead of being taken from the notification, so
    // it follows support being lost as well as gained.
    if (keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces != nullptr && kiLeaf == DM::FEAT_JOB_ACCOUNTING_REQUIRED)
        m_fAccountingRequiredSupported =
            m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
                SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_REQUIRED), true, true);
    } else if (keInstance == DM::SETTINGS_CURRENT && m_fAccountingRequiredSupported && m_pFeatureServices != nullptr) {
      // The leaf is cut off so that the partner feature is looked up in the same context as the
      // one that changed.
      if (kiLeaf == DM::FEAT_JOB_ACCOUNTING_REQUIRED)
        syncPromptFromRequired(kpo->GetSettingIdWithContext().GetContextCopy());
      else if (kiLeaf == DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION)
        syncRequiredFromPrompt(kpo->GetSettingIdWithContext().GetContextCopy());
    }
  }
}

// Reduces the list to a single prompt. NONE, ALL_JOBS or an unspecified entry settles the matter
// and stops the scan, whatever came before: COLOR_JOBS followed by NONE gives NEVER. The other
// kinds are collected as flags and combined after the loop. In iPrompt, 0 stands for undecided, so
// no prompt value used here may be 0.
void UIJobAccountingPromptHandler::syncPromptFromRequired(const SettingIdentifier& kroContext) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const SettingIdentifier koPrompt = JaIn(kroContext, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION);
  if (po == nullptr || !po->IsFeatureSupported(koPrompt, true)) return;
  const ListOfValuesRef koList = po->GetListOfValues(JaIn(kroContext, DM::FEAT_JOB_ACCOUNTING_REQUIRED));
  bool fColour = false, fFax = false, fMono = false;
  int iPrompt = 0;
  for (unsigned int i = 0; i < koList.GetNumItems() && iPrompt == 0; ++i) {
    switch (static_cast<int>(koList.GetOptionFeature(i).GetValue().GetValueEnum())) {
      case DM::VAL_UNSPECIFIED:
      case DM::VAL_JOB_ACCOUNTING_REQUIRED_NONE:
        iPrompt = DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER;
        break;
      case DM::VAL_JOB_ACCOUNTING_REQUIRED_ALL_JOBS:
        iPrompt = DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB;
        break;
      case DM::VAL_JOB_ACCOUNTING_REQUIRED_COLOR_JOBS:
        fColour = true;
        break;
      case DM::VAL_JOB_ACCOUNTING_REQUIRED_FAX_JOBS:
        fFax = true;
        break;
      case DM::VAL_JOB_ACCOUNTING_REQUIRED_MONOCHROME_JOBS:
        fMono = true;
        break;
      default: break;
    }
  }
  // The order of the tests matters. Colour with fax is tried first and hides a monochrome entry;
  // monochrome alone already gives FOR_MONOCHROME_AND_COLOR, as does monochrome with fax.
  if (iPrompt == 0) {
    if (fColour && fFax) iPrompt = DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR_AND_FAX;
    else if (fMono) iPrompt = DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_MONOCHROME_AND_COLOR;
    else if (fColour) iPrompt = DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR;
    else if (fFax) iPrompt = DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_FAX;
  }
  ValueId oPrompt(static_cast<DM::tagValueEnum>(iPrompt));
  // Reached with an empty list or one holding nothing but unknown values. The prompt then takes
  // its default from the default settings, or stays as it is when no integrator has been handed
  // over.
  if (iPrompt == 0) {
    if (m_pSourceDataIntegratorInterfaces == nullptr) return;
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetOptionFeatureFromContext(koPrompt).GetDefaultValue(oPrompt,
                                                                                                                 DM::E_UNSUPPORTED_OK);
  }
  OptionFeatureRef o = po->GetOptionFeature(koPrompt);
  // Writing just on a difference keeps the two directions from calling each other endlessly. The
  // list that syncRequiredFromPrompt writes for a prompt maps back to that same prompt, so the
  // second pass ends here.
  if (o.GetValue() != oPrompt) o.SetValue(oPrompt, true, false);
}

// Replaces the whole list by the entries belonging to the prompt. This can widen a list:
// MONOCHROME_JOBS alone gives the prompt FOR_MONOCHROME_AND_COLOR, and when that change arrives
// here the list becomes monochrome and colour.
void UIJobAccountingPromptHandler::syncRequiredFromPrompt(const SettingIdentifier& kroContext) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  std::vector<int> vi;
  switch (static_cast<int>(po->GetOptionFeature(JaIn(kroContext, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION))
                               .GetValue()
                               .GetValueEnum())) {
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER:
      vi = {DM::VAL_JOB_ACCOUNTING_REQUIRED_NONE};
      break;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB:
      vi = {DM::VAL_JOB_ACCOUNTING_REQUIRED_ALL_JOBS};
      break;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR:
      vi = {DM::VAL_JOB_ACCOUNTING_REQUIRED_COLOR_JOBS};
      break;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_FAX:
      vi = {DM::VAL_JOB_ACCOUNTING_REQUIRED_FAX_JOBS};
      break;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR_AND_FAX:
      vi = {DM::VAL_JOB_ACCOUNTING_REQUIRED_COLOR_JOBS, DM::VAL_JOB_ACCOUNTING_REQUIRED_FAX_JOBS};
      break;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_MONOCHROME_AND_COLOR:
      vi = {DM::VAL_JOB_ACCOUNTING_REQUIRED_MONOCHROME_JOBS, DM::VAL_JOB_ACCOUNTING_REQUIRED_COLOR_JOBS};
      break;
    // A prompt value not named above leaves vi empty, so the list is emptied and nothing is added.
    default: break;
  }
  ListOfValuesRef oList = po->GetListOfValues(JaIn(kroContext, DM::FEAT_JOB_ACCOUNTING_REQUIRED));
  // Deletes from the back so that the remaining indexes stay valid: three items go as 2, 1, 0.
  // Counting i down to 1 and using i - 1 also keeps the unsigned index from wrapping, and an empty
  // list skips the loop.
  for (unsigned int i = oList.GetNumItems(); i > 0; --i) oList.DeleteItem(i - 1);
  for (int i : vi) oList.CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
}
