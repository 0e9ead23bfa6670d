#include "UINeedsToExistOrObserveRequestProcessor.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

bool NeedsOffers(const OptionCapability* kp, int iValue) {
  return kp != nullptr && kp->ValueIsSupported(ValueId(static_cast<DM::tagValueEnum>(iValue)));
}

}  // namespace

UINeedsToExistOrObserveRequestProcessor::UINeedsToExistOrObserveRequestProcessor(DataModelFeatureServices* pFeatureServices)
    : m_pFeatureServices(pFeatureServices),
      m_mapMoleculeRequests{{0, NEEDS_TO_OBSERVE_OR_EXIST_NO_REQUEST},
                            {3, NEEDS_TO_OBSERVE_OR_EXIST_IF_OFFSET_SUBSET},
                            {4, NEEDS_TO_OBSERVE_OR_EXIST_IF_NO_OFFSET_SUBSET}},
      m_mapSummaryRequests{{0, NEEDS_TO_OBSERVE_OR_EXIST_NO_REQUEST},
                           {1, NEEDS_TO_OBSERVE_OR_EXIST_IF_OFFSET_SUBSET},
                           {2, NEEDS_TO_OBSERVE_OR_EXIST_IF_NO_OFFSET_SUBSET}} {}

int UINeedsToExistOrObserveRequestProcessor::typeOf(std::map<int, int>& rmap, int iRequest) {
  // A request met for the first time asks for nothing.
  return rmap.emplace(iRequest, NEEDS_TO_OBSERVE_OR_EXIST_NO_REQUEST).first->second;
}

bool UINeedsToExistOrObserveRequestProcessor::processRequest(const SettingIdentifier& kroSetting, int iRequest) {
  if (m_pFeatureServices == nullptr) return true;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  bool fColor = true;
  const SettingIdentifier koColor(DM::FEAT_COLOR_SUPPORTED);
  if (ro.IsFeatureSupported(koColor, true)) ro.GetBooleanFeature(koColor).GetValue(fColor, DM::E_ASSERT_IF_UNSUPPORTED);
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  switch (kiLeaf) {
    case DM::FEAT_ADJUST_LIGHTNESS:
      return iRequest == 5 && !fColor;
    case DM::FEAT_ADJUST_CONTRAST:
      return iRequest == 6 && !fColor;
    case DM::FEAT_MS_UNI_HALFTONE:
      return iRequest == 7 && !fColor;
    case DM::FEAT_JOB_PASSWORD:
    case DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE: {
      if (iRequest != 10) return true;
      const SettingIdentifier koAuthentication(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                               DM::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL);
      return static_cast<int>(ro.GetOptionFeature(koAuthentication).GetValue().GetValueEnum()) != DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID;
    }
    case DM::FEAT_UI_COLORANT_NAME:
      if (iRequest == 9) {
        const int kiContext = static_cast<int>(kroSetting.GetContextCopy().GetLeafFeatureEnum());
        return kiContext == DM::FEAT_PAGE_EXCEPTION || kiContext == DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL;
      }
      break;
    case DM::FEAT_PRIV_UI_GREEN_BANNER_OFF: {
      OdqUniquePtr<const OptionCapability> apo =
          ro.GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_IDENTIFICATION)).GetOptionCapabilities();
      return NeedsOffers(apo.get(), DM::VAL_JOB_IDENTIFICATION_PRINT_ID_BANNER_SHEET);
    }
    default:
      break;
  }
  return needsToObserveOrExist(kroSetting, typeOf(m_mapMoleculeRequests, iRequest));
}

bool UINeedsToExistOrObserveRequestProcessor::processSummaryRequest(const SettingIdentifier& kroSetting, int iRequest) {
  return needsToObserveOrExist(kroSetting, typeOf(m_mapSummaryRequests, iRequest));
}

bool UINeedsToExistOrObserveRequestProcessor::needsToObserveOrExist(const SettingIdentifier& kroSetting, int iType) {
  // Short names: the report of a misuse quotes the condition as written.
  constexpr DM::tagFeatureEnum FEAT_JOB_OFFSET = DM::FEAT_JOB_OFFSET;
  constexpr DM::tagFeatureEnum FEAT_UI_OFFSET = DM::FEAT_UI_OFFSET;
  constexpr DM::tagFeatureEnum FEAT_UI_SUBSET = DM::FEAT_UI_SUBSET;
  const DM::tagFeatureEnum eSourceFeatureEnum = kroSetting.GetLeafFeatureEnum();
  X_ASSERT(((eSourceFeatureEnum == FEAT_JOB_OFFSET) || (eSourceFeatureEnum == FEAT_UI_OFFSET) || (eSourceFeatureEnum == FEAT_UI_SUBSET)),
           u"UINeedsToExistOrObserveRequestProcessor is currently designed to handle FEAT_JOB_OFFSET, FEAT_UI_OFFSET and "
           u"FEAT_UI_SUBSET only, time to upgrade - %s",
           FeatureId(eSourceFeatureEnum).GetDumpDisplayString(false).GetLpcwstr());
  bool fSupported = false;
  if (m_pFeatureServices != nullptr) {
    // The job offset is a list: the capability of its first option.
    OdqUniquePtr<const OptionCapability> apo =
        m_pFeatureServices->GetOptionFeature(SettingIdentifier(FEAT_JOB_OFFSET, 0u)).GetOptionCapabilities();
    fSupported = NeedsOffers(apo.get(), DM::VAL_JOB_OFFSET_SUBSET);
  }
  switch (iType) {
    case NEEDS_TO_OBSERVE_OR_EXIST_IF_OFFSET_SUBSET:
      return fSupported;
    case NEEDS_TO_OBSERVE_OR_EXIST_IF_NO_OFFSET_SUBSET:
      return !fSupported;
    case NEEDS_TO_OBSERVE_OR_EXIST_NO_REQUEST:
      X_ASSERT((false), u"UINeedsToExistOrObserveRequestProcessor - NEEDS_TO_OBSERVE_OR_EXIST_NO_REQUEST is passed to "
                        u"\"needsToObserveOrExist\" method simply returning true");
      return true;
    default:
      X_ASSERT((false), u"UINeedsToExistOrObserveRequestProcessor - Unsupported NeedsToObserveOrExistRequest - %ld",
               static_cast<long>(iType));
      return true;
  }
}
