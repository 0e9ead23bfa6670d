#include "UIBlackAndWhiteSyncMolecule.h"

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
constexpr int kiBsUseEvent = 21175;
int BsValue(DataModelFeatureServices& ro, DM::tagFeatureEnum e) {
  if (!ro.IsFeatureSupported(SettingIdentifier(e), true))
    return DM::VAL_UNSPECIFIED;
  return static_cast<int>(
      ro.GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum());
}
}  // namespace

UIBlackAndWhiteSyncMolecule::UIBlackAndWhiteSyncMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  UIBlackAndWhiteSyncMolecule::doConstruction();
}

UIBlackAndWhiteSyncMolecule::~UIBlackAndWhiteSyncMolecule() = default;

void UIBlackAndWhiteSyncMolecule::doConstruction() { m_size = SIZE{0, 0}; }

void UIBlackAndWhiteSyncMolecule::initialize(HWND hwndParent, HFONT, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_pToolTips = pToolTips;
}

int UIBlackAndWhiteSyncMolecule::needsToExist() {
  if (m_pFeatureServices == nullptr || m_pProductData == nullptr) return 0;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  if (m_pProductData->GetInfo(CXString(u"COLORCAPABLE")).Compare(u"Color") != 0) return 0;
  if (!ro.IsFeatureSupported(SettingIdentifier(DM::FEAT_DISPLAY_COLOR_CORRECTION), true)) return 0;
  if (BsValue(ro, DM::FEAT_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE) == DM::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON) return 0;
  if (!m_pProductData->IsAcceptableMinimumVTKQLevel(1.0)) return 0;
  if (BsValue(ro, DM::FEAT_MS_COLOR_MODE) != DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE) return 0;
  if (BsValue(ro, DM::FEAT_JOB_TYPE) == DM::VAL_JOB_TYPE_FAX) return 0;
  return 1;
}

void UIBlackAndWhiteSyncMolecule::activate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(kiBsUseEvent)),
                                         DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // The offer comes after the messages already queued.
  if (m_hwndParent != nullptr) PostMessageW(m_hwndParent, kuiOfferMessage, 0, 0);
}

void UIBlackAndWhiteSyncMolecule::deactivate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, EventId(static_cast<DM::EventEnum>(kiBsUseEvent)),
                                           DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIBlackAndWhiteSyncMolecule::useGreyScale() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->GetOptionFeature(SettingIdentifier(DM::FEAT_DISPLAY_COLOR_CORRECTION))
      .SetValue(ValueId(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE), true, false);
}

bool UIBlackAndWhiteSyncMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != kuiOfferMessage) return false;
  if (m_pProductData != nullptr &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::BW_SYNC_WITHOUT_ASKING, m_pProductData->GetPrinterProductUniqueId())) {
    useGreyScale();
  } else if (m_pEventProcessor != nullptr) {
    m_pEventProcessor->displayConditionalDialog(kiOfferDialog, getContext(), m_hwndParent);
  }
  return true;
}

void UIBlackAndWhiteSyncMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr || static_cast<int>(kpoEvent->GetEventId().GetEventEnum()) != kiBsUseEvent) return;
  if (m_pFeatureServices == nullptr) return;
  bool f = true;
  if (m_pFeatureServices->IsFeatureSupported(
          SettingIdentifier(DM::FEAT_PRIV_UI_USE_ORDAN_BLACK_AND_WHITE), true))
    m_pFeatureServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_USE_ORDAN_BLACK_AND_WHITE))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
  if (f) useGreyScale();
}
