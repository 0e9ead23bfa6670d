#include "UIOptionBitmapButtonMolecule.h"

#include "DataModelFeatureServices.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
constexpr unsigned int kuiOptionBitmapPriority = 26018;
}  // namespace

UIOptionBitmapButtonMolecule::UIOptionBitmapButtonMolecule(const _UIMoleculeInitStruct& krInit)
    : UIBitmapButtonMolecule(krInit) {}

UIOptionBitmapButtonMolecule::~UIOptionBitmapButtonMolecule() {
  if (m_fObserving) UIOptionBitmapButtonMolecule::deactivate();
}

int UIOptionBitmapButtonMolecule::currentValue() {
  ValueId oValue(DataModelIds::VAL_UNSPECIFIED);
  if (m_pFeatureServices != nullptr && m_featureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY)
    m_pFeatureServices->GetOptionFeature(m_featureId).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK);
  return oValue.GetValueEnum();
}

bool UIOptionBitmapButtonMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_COMMAND || m_pBitmapButton == nullptr ||
      LOWORD(krMessage.wParam) != m_pBitmapButton->getId() || HIWORD(krMessage.wParam) != BN_CLICKED)
    return UIBitmapButtonMolecule::handleMessage(krMessage);
  const int kiValue = currentValue();
  if (kiValue != DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT && kiValue != DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT) {
    X_ASSERT((false),
             u"Unexpected value for feature %d. Issue occured in UIOptionBitmapButtonMolecule::handleMessage(). Please show Mirel.",
             static_cast<int>(m_featureId.GetLeafFeatureEnum()));
    return true;
  }
  const int kiNext =
      kiValue == DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT ? DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT : DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT;
  m_pFeatureServices->GetOptionFeature(m_featureId)
      .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(kiNext)), true, false);
  return true;
}

void UIOptionBitmapButtonMolecule::activate() {
  UIBitmapButtonMolecule::activate();
  if (m_pBitmapButton == nullptr || m_pBitmapButtonControlData == nullptr || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_featureId,
                                       kuiOptionBitmapPriority);
  m_fObserving = true;
  updateBitmapButtonImage();
}

void UIOptionBitmapButtonMolecule::deactivate() {
  UIBitmapButtonMolecule::deactivate();
  if (!m_fObserving) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_featureId,
                                         kuiOptionBitmapPriority);
  m_fObserving = false;
}

void UIOptionBitmapButtonMolecule::updateBitmapButtonImage() {
  if (m_pBitmapButton == nullptr || m_pBitmapButtonControlData == nullptr) return;
  const int kiValue = currentValue();
  if (kiValue != DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT && kiValue != DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT) {
    X_ASSERT((false),
             u"Unexpected value for feature %d. Issue occured in UIOptionBitmapButtonMolecule::updateBitmapButtonImage(). "
             u"Please show Mirel.",
             static_cast<int>(m_featureId.GetLeafFeatureEnum()));
    return;
  }
  const UIBitmapButtonRecord& kr = m_pBitmapButtonControlData->kind();
  for (int i = 0; i < kr.iValueBitmapCount; ++i) {
    if (kr.pValueBitmaps[i].iValue != kiValue) continue;
    const auto kuBitmap = static_cast<ULONG_PTR>(kr.pValueBitmaps[i].text);
    m_pBitmapButton->setBitmaps(kuBitmap, kuBitmap);
    if (m_pToolTips != nullptr) {
      CXString csTip = TextResourceLoader::LoadStringW(kiValue == DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT ? 632 : 4346);
      TOOLINFOW oTool{};
      oTool.cbSize = 64;
      oTool.uFlags = 19;  // TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS
      oTool.hwnd = m_pToolTips->getOwner();
      oTool.uId = reinterpret_cast<UINT_PTR>(m_pBitmapButton->getHwnd());
      oTool.lpszText = const_cast<LPWSTR>(csTip.GetLpcwstr());
      SendMessageW(m_pToolTips->getWindow(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&oTool));
    }
    return;
  }
}
