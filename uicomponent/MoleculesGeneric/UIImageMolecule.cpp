#include "UIImageMolecule.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "InfoButton.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIImageRequester.h"
#include "UIPrinterMimic.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace imagemolecule {

namespace DM = DataModelIds;

constexpr int32_t kMoleculeKind = 18;
constexpr unsigned int kuObserverPriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT

CXString TextOf(int64_t target, const char16_t* pszTarget) {
  if (pszTarget != nullptr) return CXString(pszTarget);
  return target > 0 && target < 0x10000 ? TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(target)) : CXString();
}

HINSTANCE LibraryInstance() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&LibraryInstance)));
}

}  // namespace imagemolecule

UIImageMolecule::UIImageMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  // A container builds the molecule from its definition alone: the picture
  // records are read here, or no picture is ever set.
  UIImageMolecule::doConstruction();
}

UIImageMolecule::~UIImageMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pLabel;
  for (UIImageControl* p : m_vImageControls) delete p;
}

SettingIdentifier UIImageMolecule::resolve(int64_t reference) {
  // No feature (0) stands for any.
  if (reference <= 1) return SettingIdentifier(FeatureId(imagemolecule::DM::FEAT_ANY));
  return makeSettingIdentifierFromReference(getContext(), static_cast<UIFeatureReference>(reference));
}

void UIImageMolecule::doConstruction() {
  m_vImageControlData.clear();
  m_vImageFeatureIds.clear();
  m_firstImageResource = -1;
  m_fHasLabel = 0;
  if (m_pMoleculeData == nullptr) return;
  int iLabelHeight = 8;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) {
      const auto& krLabel = static_cast<const UITextControlData&>(*krap).kind();
      m_fHasLabel = 1;
      m_labelPosition = krLabel.iPlacement;
      if (m_labelPosition == 1) iLabelHeight = krLabel.iHeight;
    } else if (krap->getKind() == 18) {
      const auto* pImage = dynamic_cast<const UIImageControlData*>(krap.get());
      if (pImage == nullptr || !pImage->hasKind()) continue;
      m_vImageControlData.push_back(pImage);
      if (m_vImageControlData.size() == 1) {
        const UIImageRecord& krKind = pImage->kind();
        m_imageWidth = krKind.iWidth;
        m_imageHeight = krKind.iHeight;
        for (int i = 0; i < krKind.iFeatureCount; ++i) m_vImageFeatureIds.push_back(resolve(krKind.pFeatures[i]));
        m_firstImageResource = krKind.iImageCount > 0 && krKind.pImages != nullptr ? krKind.pImages[0] : 0;
      }
    }
  }
  if (m_firstImageResource < 0) m_firstImageResource = 0;
  m_size = SIZE{m_imageWidth, m_fHasLabel ? m_imageHeight + iLabelHeight + 1 : m_imageHeight};
}

int UIImageMolecule::needsToExist() {
  if (m_pMoleculeData->record().bExistence == 1) return 1;
  if (m_vImageControlData.empty()) return 2;
  const SettingIdentifier koOwn = resolve(m_vImageControlData.front()->getFeature());
  const bool kfOwnAny = koOwn.GetLeafFeatureEnum() == imagemolecule::DM::FEAT_ANY;
  if (m_vImageFeatureIds.empty()) {
    if (kfOwnAny) return 2;
    return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koOwn, true) ? 2 : 0;
  }
  if (!kfOwnAny && (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(koOwn, true))) return 0;
  for (const SettingIdentifier& kro : m_vImageFeatureIds)
    if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(kro, true)) return 2;
  return 0;
}

void UIImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  const int32_t kiBase = m_pControlIdGenerator != nullptr
                             ? m_pControlIdGenerator->getBaseControlId(imagemolecule::DM::FEAT_ANY, imagemolecule::kMoleculeKind,
                                                                       static_cast<int32_t>(m_firstImageResource), -1)
                             : 0;
  int iPicture = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) {
      m_pLabelControlData = krap.get();
      const UITextRecord& krLabel = static_cast<const UITextControlData&>(*krap).kind();
      const bool kfCentred = m_labelPosition == 1;
      const POINT kpt = kfCentred ? POINT{m_location.x + m_imageWidth / 2 - m_width / 2, m_location.y + m_imageHeight + 1}
                                  : m_location;
      auto* pText = new UITextControl(hwndParent, kiBase, *m_pServices, hFont, hBoldFont, kpt,
                                      SIZE{m_width, krLabel.iHeight}, true, kfCentred ? 1 : 0);
      pText->boldText(krLabel.bBold != 0);
      pText->setText(UIDecodeTextField(krLabel.text));
      delete m_pLabel;
      m_pLabel = pText;
    } else if (krap->getKind() == 18) {
      const auto* pImage = dynamic_cast<const UIImageControlData*>(krap.get());
      if (pImage == nullptr || !pImage->hasKind()) continue;
      const UIImageRecord& krKind = pImage->kind();
      POINT pt = m_location;
      if (m_fHasLabel && m_labelPosition == 0) pt.y += 9;
      auto* pControl = new UIImageControl(hwndParent, kiBase + iPicture + 1, *m_pServices, hFont, pt,
                                          SIZE{krKind.iWidth, krKind.iHeight}, true, false, krKind.bKeepUnmirrored != 0);
      ++iPicture;
      if (krKind.iAction != 0) {
        bool fCursor = true;
        if (krKind.iAction == 35 && m_pFeatureServices != nullptr) {
          const SettingIdentifier koConnection(
              FeatureId(static_cast<imagemolecule::DM::tagFeatureEnum>(DM::FEAT_DEVICE_CONNECTION)));
          ValueId oValue;
          fCursor =
              m_pFeatureServices->IsFeatureSupported(koConnection, true) &&
              m_pFeatureServices->GetOptionFeature(koConnection)
                  .GetValue(oValue, imagemolecule::DM::E_UNSUPPORTED_OK) &&
              (static_cast<int32_t>(oValue.GetValueEnum()) == DM::VAL_DEVICE_CONNECTION_CONNECTED ||
               static_cast<int32_t>(oValue.GetValueEnum()) == DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA);
        }
        if (fCursor) pControl->setCursor(static_cast<CursorType>(krKind.iCursor));
      }
      if (pToolTips != nullptr && krKind.uToolTipText != 0)
        pToolTips->AddToolAndTipMessage(pControl->getHwnd(), TextResourceLoader::GetInstance(),
                                        static_cast<INT_PTR>(krKind.uToolTipText));
      m_vImageControls.push_back(pControl);
    } else {
      X_ASSERT(false, u"Unknown control type in UIImageMolecule");
    }
  }
}

void UIImageMolecule::setLocation(POINT ptLocation) {
  const POINT kOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  for (UIImageControl* p : m_vImageControls) p->move(kOffset, false);
  if (m_pLabel != nullptr) m_pLabel->move(kOffset);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kOffset, false);
}

void UIImageMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  if (m_pLabel != nullptr) m_pLabel->setShow(fShow);
  for (UIImageControl* p : m_vImageControls) p->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

void UIImageMolecule::activate() {
  if (m_pFeatureServices != nullptr && !m_fActive) {
    for (const SettingIdentifier& kro : m_vImageFeatureIds)
      m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(imagemolecule::DM::SETTINGS_ANY), kro,
                                           FeatureChangeId(imagemolecule::DM::FEAT_CHANGE_ANY), imagemolecule::kuObserverPriority);
    m_fActive = true;
  }
  refreshPictures();
  updateState();
}

void UIImageMolecule::deactivate() {
  if (m_pFeatureServices == nullptr || !m_fActive) return;
  for (const SettingIdentifier& kro : m_vImageFeatureIds)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(imagemolecule::DM::SETTINGS_ANY), kro,
                                           FeatureChangeId(imagemolecule::DM::FEAT_CHANGE_ANY), imagemolecule::kuObserverPriority);
  m_fActive = false;
}

void UIImageMolecule::refreshPictures() {
  for (size_t i = 0; i < m_vImageControls.size() && i < m_vImageControlData.size(); ++i) {
    const UIImageControlData& krData = *m_vImageControlData[i];
    const UIImageRecord& krKind = krData.kind();
    UIImageControl& roControl = *m_vImageControls[i];
    if (krKind.iImageSource == 0) {
      const int64_t kiFirst = krKind.iImageCount > 0 && krKind.pImages != nullptr ? krKind.pImages[0] : 0;
      roControl.setImage(imagemolecule::LibraryInstance(), static_cast<ImageType>(krKind.iImageType),
                         MAKEINTRESOURCEW(static_cast<WORD>(kiFirst)));
    } else if (krKind.iImageSource >= 4 && krKind.iImageSource <= 6) {
      // The base, tray and output sections of the printer's mimic file; an empty name without its data.
      CXString csName;
      if (m_pProductData != nullptr && m_pFeatureServices != nullptr) {
        UIPrinterMimic oMimic(*m_pProductData, m_pFeatureServices);
        csName = krKind.iImageSource == 4   ? oMimic.getImage(*m_pFeatureServices)
                 : krKind.iImageSource == 5 ? oMimic.getTrayOverlay(*m_pFeatureServices)
                                            : oMimic.getOutputOverlay(*m_pFeatureServices);
      }
      roControl.setImage(imagemolecule::LibraryInstance(), IMAGE_TYPE_GIF, csName);
    } else if (m_pFeatureServices != nullptr) {
      const LONGLONG kllResource = UIImageRequester().getImage(&krData, m_pFeatureServices, getContext(), m_pProductData);
      roControl.setImage(imagemolecule::LibraryInstance(), IMAGE_TYPE_GIF,
                         MAKEINTRESOURCEW(static_cast<WORD>(kllResource & 0xFFFF)));
    }
  }
}

void UIImageMolecule::updateState() {
  if (m_vImageFeatureIds.empty() || m_vImageControlData.empty() || m_pFeatureServices == nullptr) return;
  if (resolve(m_vImageControlData.front()->getFeature()).GetLeafFeatureEnum() == imagemolecule::DM::FEAT_ANY) return;
  for (const SettingIdentifier& kro : m_vImageFeatureIds) {
    if (!m_pFeatureServices->IsFeatureSupported(kro, true)) continue;
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(kro);
    OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
    if (!apoCaps) continue;
    const InterpretedState& kroState = apoCaps->GetInterpretedState();
    const bool kfEnabled = !kroState.IsDisabled();
    if (m_pLabel != nullptr) {
      m_pLabel->setEnable(kfEnabled);
      updateInfoButton(kro, kroState, m_pLabel->getControlPtr());
    }
    for (UIImageControl* p : m_vImageControls) p->setEnable(kfEnabled);
    setShow(!kroState.IsHidden());
  }
}

void UIImageMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const int32_t kiInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (kiInstance == imagemolecule::DM::SETTINGS_CURRENT) {
      refreshPictures();
    } else if (kiInstance == imagemolecule::DM::SETTINGS_CAPABILITIES &&
               kp->GetFeatureChangeId().GetFeatureChangeEnum() == imagemolecule::DM::FEAT_CHANGE_STATE_CHANGED) {
      updateState();
    }
  }
}

bool UIImageMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && (HIWORD(krMessage.wParam) == 0 || HIWORD(krMessage.wParam) == 1)) {
    const int kiId = LOWORD(krMessage.wParam);
    for (size_t i = 0; i < m_vImageControls.size() && i < m_vImageControlData.size(); ++i) {
      if (m_vImageControls[i]->getId() != kiId || m_vImageControlData[i]->kind().iAction == 0) continue;
      runAction(*m_vImageControlData[i], krMessage.hwnd);
      return true;
    }
  }
  for (UIImageControl* p : m_vImageControls)
    if (handleControlMessage(krMessage, p)) return true;
  return false;
}

void UIImageMolecule::runAction(const UIImageControlData& krDefinition, HWND hwndParent) {
  const UIImageRecord& krKind = krDefinition.kind();
  if (m_pEventProcessor == nullptr) return;
  UIEventProcessor& ro = *m_pEventProcessor;
  switch (krKind.iAction) {
    case 14:
      ro.displayAboutBox(hwndParent);
      break;
    case 16:
    case 17:
    case 21:
    case 23:
    case 24:
      ro.notifyDataModel(static_cast<ButtonAction>(krKind.iAction), resolve(krKind.llActionParameter), nullptr);
      break;
    case 27:
      ro.displayDialog(static_cast<DialogId>(krKind.llActionParameter), getContext(), hwndParent);
      break;
    case 31:
      ro.launchBrowser(imagemolecule::TextOf(krKind.llActionParameter, krKind.pszTarget), hwndParent);
      break;
    case 32:
      ro.notifyDataModel(static_cast<imagemolecule::DM::EventEnum>(krKind.llActionParameter), nullptr);
      break;
    case 35:
      ro.launchTrackwell(hwndParent, true);
      break;
    case 37:
      ro.displayPropertySheet(static_cast<DialogId>(krKind.llActionParameter), getContext(), hwndParent, nullptr);
      break;
    default:
      MessageBoxW(hwndParent, u"User clicked an image!", u"Marrow Driver UI", MB_OK);
      break;
  }
}

void UIImageMolecule::collectReachableTargets(std::set<int>& roDialogs, std::set<int>& roSheets) {
  for (const UIImageControlData* p : m_vImageControlData) {
    const UIImageRecord& krKind = p->kind();
    if (krKind.iAction == 27 || krKind.iAction == 28) roDialogs.insert(static_cast<int>(krKind.llActionParameter));
    if (krKind.iAction == 37) roSheets.insert(static_cast<int>(krKind.llActionParameter));
  }
}

void UIImageMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIImageMolecule dump");
  if (m_pLabel != nullptr) {
    WCHAR wsz[261] = {};
    GetWindowTextW(m_pLabel->getHwnd(), wsz, 260);
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"  Name =       %s", wsz);
  }
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel != nullptr) m_pLabel->dump();
  for (const UIImageControl* p : m_vImageControls) p->dump();
}
