#include "UIAdjustmentPreviewMolecule.h"

#include <utility>

#include "DataModelFeatureServices.h"
#include "InfoButton.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "TextResourceLoader.h"
#include "UIColorAdjustmentImageControl.h"
#include "UIDescriptors.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace {
HINSTANCE PreviewLibraryInstance() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PreviewLibraryInstance)));
}
}  // namespace

UIAdjustmentPreviewMolecule::UIAdjustmentPreviewMolecule(const _UIMoleculeInitStruct& krInit,
                                                         const SettingIdentifier& kroPreviewFeature)
    : UIMolecule(krInit), m_oPreviewFeature(kroPreviewFeature) {}

UIAdjustmentPreviewMolecule::~UIAdjustmentPreviewMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pPreview;
  m_pPreview = nullptr;
  delete m_pStaticImage;
  m_pStaticImage = nullptr;
}

void UIAdjustmentPreviewMolecule::readControlSizes() {
  m_pStaticImageData = nullptr;
  if (m_pMoleculeData == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const auto* kpImage = dynamic_cast<const UIImageControlData*>(krap.get());
    if (krap->getKind() == 18) m_pStaticImageData = krap.get();
    if (kpImage == nullptr || !kpImage->hasKind() || kpImage->kind().iWidth <= 0 || kpImage->kind().iHeight <= 0) continue;
    const SIZE ksize{kpImage->kind().iWidth, kpImage->kind().iHeight};
    if (krap->getKind() == 18) m_sizeStaticImage = ksize;
    if (krap->getKind() == 29) m_sizePreview = ksize;
  }
}

void UIAdjustmentPreviewMolecule::createStaticImage(HWND hwndParent, HFONT hFont, int iId) {
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(m_pStaticImageData);
  if (kpImage == nullptr || m_pServices == nullptr) return;
  delete m_pStaticImage;
  const bool kfMirrored = TextResourceLoader::IsRightToLeftLanguage();
  m_pStaticImage = new UIImageControl(hwndParent, iId, *m_pServices, hFont, m_location, m_sizeStaticImage, true, true,
                                      !kfMirrored);
  if (!kpImage->hasKind() || kpImage->kind().iImageCount <= 0 || kpImage->kind().pImages == nullptr) return;
  m_pStaticImage->setImage(PreviewLibraryInstance(), static_cast<ImageType>(kpImage->kind().iImageType),
                           MAKEINTRESOURCEW(static_cast<WORD>(kpImage->kind().pImages[0])));
}

void UIAdjustmentPreviewMolecule::setLocation(POINT ptLocation) {
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pPreview != nullptr) m_pPreview->move(kptOffset, false);
  if (m_pStaticImage != nullptr) m_pStaticImage->move(kptOffset, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kptOffset, false);
}

void UIAdjustmentPreviewMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  if (m_pPreview != nullptr) m_pPreview->setShow(fShow);
  if (m_pStaticImage != nullptr) m_pStaticImage->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

int UIAdjustmentPreviewMolecule::needsToExist() {
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_oPreviewFeature, true) ? 2 : 0;
}

namespace {
uint32_t ExtraIdOf(const UIControlData* kp) {
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(kp);
  return kpImage != nullptr ? kpImage->getExtraId() : 0u;
}
}  // namespace

void UIAdjustmentPreviewMolecule::finishControls(HWND hwndParent, UIToolTips* pToolTips) {
  if (m_pPreview != nullptr && ExtraIdOf(m_pImageControlData) != 0)
    m_pPreview->setExtraId(static_cast<int>(ExtraIdOf(m_pImageControlData)));
  if (m_pStaticImage != nullptr && ExtraIdOf(m_pStaticImageData) != 0)
    m_pStaticImage->setExtraId(static_cast<int>(ExtraIdOf(m_pStaticImageData)));
  addToolTips(hwndParent, pToolTips);
}

bool UIAdjustmentPreviewMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && m_pPreview != nullptr && m_pPreview->getHwnd() != nullptr &&
      reinterpret_cast<HWND>(krMessage.lParam) == m_pPreview->getHwnd() && ExtraIdOf(m_pImageControlData) != 0)
    return false;
  if (handleControlMessage(krMessage, m_pPreview)) return true;
  return m_pStaticImage != nullptr && handleControlMessage(krMessage, m_pStaticImage);
}

void UIAdjustmentPreviewMolecule::addToolTips(HWND hwndParent, UIToolTips* pToolTips) {
  if (pToolTips == nullptr || pToolTips->getWindow() == nullptr) return;
  const std::pair<const UIControlData*, UIControl*> kaControls[] = {{m_pImageControlData, m_pPreview},
                                                                     {m_pStaticImageData, m_pStaticImage}};
  for (const auto& kr : kaControls) {
    const auto* kpImage = dynamic_cast<const UIImageControlData*>(kr.first);
    if (kpImage == nullptr || !kpImage->hasKind() || kpImage->kind().uToolTipText == 0 || kr.second == nullptr) continue;
    const CXString kcsTip = TextResourceLoader::LoadStringW(kpImage->kind().uToolTipText);
    TOOLINFOW oTool{};
    oTool.cbSize = sizeof(oTool);
    oTool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    oTool.hwnd = hwndParent;
    oTool.uId = reinterpret_cast<UINT_PTR>(kr.second->getHwnd());
    oTool.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(kcsTip));
    SendMessageW(pToolTips->getWindow(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&oTool));
  }
}
