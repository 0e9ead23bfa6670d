#include "UIMoleculePicture.h"

#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UIImageControl.h"
#include "UIDescriptors.h"
#include "UIImageControlData.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "TextResourceLoader.h"
#include "UiPaint.h"
#include "UiWindows.h"

HINSTANCE UIMoleculePicture::module() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UIMoleculePicture::module)));
}

const UIImageControlData* UIMoleculePicture::imageData(const UIControlData* kp) {
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(kp);
  return kpImage != nullptr && kpImage->hasKind() ? kpImage : nullptr;
}

UIImageControl* UIMoleculePicture::create(const UIControlData* kpData, int iId, HWND hwndParent,
                                          UIServices& roServices, HFONT hFont, POINT ptMolecule, bool fStretch,
                                          bool fOffset, UIToolTips* pToolTips, bool fShowFirst) {
  const UIImageControlData* kpImage = imageData(kpData);
  if (kpImage == nullptr) return nullptr;
  const UIImageRecord& kr = kpImage->kind();
  const int kiLeft = ptMolecule.x - kr.iWidth - 4 - (fOffset ? kr.iExtraOffset : 0);
  auto* p = new UIImageControl(hwndParent, iId, roServices, hFont, POINT{kiLeft, ptMolecule.y},
                               SIZE{kr.iWidth, kr.iHeight}, true, fStretch, kr.bKeepUnmirrored != 0);
  if (kr.bCycle != 0 || kr.iAction != 0) p->setCursor(static_cast<CursorType>(kr.iCursor));
  if (pToolTips != nullptr && kpData->getToolTipId() != 0 && p->getHwnd() != nullptr)
    pToolTips->AddToolAndTipMessage(p->getHwnd(), TextResourceLoader::GetInstance(),
                                    static_cast<INT_PTR>(kpData->getToolTipId()));
  if (fShowFirst) showFirst(*p, kr);
  return p;
}

void UIMoleculePicture::showFirst(UIImageControl& ro, const UIImageRecord& kr) {
  const long long kllFirst = kr.iImageCount > 0 && kr.pImages != nullptr ? kr.pImages[0] : 0;
  show(ro, kr, kllFirst);
}

void UIMoleculePicture::show(UIImageControl& ro, const UIImageRecord& kr, long long llImage) {
  ro.setImage(module(), static_cast<ImageType>(kr.iImageType), MAKEINTRESOURCEW(static_cast<ULONG_PTR>(llImage)));
}

bool UIMoleculePicture::isClick(UINT uMsg, WPARAM wParam, const UIImageControl* kp) {
  if (uMsg != WM_COMMAND || kp == nullptr) return false;
  const int kiCode = HIWORD(wParam);
  return (kiCode == 0 || kiCode == 1) && LOWORD(wParam) == kp->getId();
}

void UIMoleculePicture::enable(UIImageControl* p, bool fEnable) {
  if (p == nullptr || p->getHwnd() == nullptr) return;
  EnableWindow(p->getHwnd(), fEnable ? TRUE : FALSE);
  InvalidateRect(p->getHwnd(), nullptr, TRUE);
}

void UIMoleculePicture::collectTargets(const UIMoleculeData* kpMolecule, std::set<int>& rsiDialogs,
                                       std::set<int>& rsiSheets) {
  if (kpMolecule == nullptr) return;
  for (const auto& krap : kpMolecule->getControls()) {
    if (krap->getKind() != 18) continue;
    const UIImageControlData* kpImage = imageData(krap.get());
    if (kpImage == nullptr) continue;
    const UIImageRecord& kr = kpImage->kind();
    if (kr.iAction == 27 || kr.iAction == 28) rsiDialogs.insert(static_cast<int>(kr.llActionParameter));
    else if (kr.iAction == 37) rsiSheets.insert(static_cast<int>(kr.llActionParameter));
  }
}

void UIMoleculePicture::collectParametersAsDialogs(const UIMoleculeData* kpMolecule, std::set<int>& rsiDialogs) {
  if (kpMolecule == nullptr) return;
  for (const auto& krap : kpMolecule->getControls()) {
    if (krap->getKind() != 18) continue;
    if (const UIImageControlData* kpImage = imageData(krap.get()))
      rsiDialogs.insert(static_cast<int>(kpImage->kind().llActionParameter));
  }
}
