/*
 * Draws the scaling preview with two image controls: initialize creates them, updateImage reads
 * scale, anchor and orientation from the model and passes picture, size and position on, and
 * updateVisibility shows or hides both. activate registers the observers and does a first refresh;
 * after that ProcessNotification picks which of the two updates to run, until deactivate
 * unregisters. Both updates cope with controls that do not exist yet, and they read the model
 * afresh instead of keeping scale or anchor here.
 */
#include "UIPaperScaleImageMolecule.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DialogConversion.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InfoButton.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "UiDialogs.h"
#include "MediaHandler.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIPaperMoleculeSupport.h"
#include "UIScaledImageControl.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace {
constexpr DWORD kdwScaleImageStyle = 14;

// The pictures are loaded by number from the module this code is linked into, found through the
// address of one of its own functions. The numbers used in updateImage must therefore be resources
// of that same module.
HINSTANCE ScaleImageModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UIPaperScaleImageMolecule::anchorCell)));
}
}  // namespace

// Virtual calls do not reach a derived class from a constructor; the qualified name makes plain
// that this class's own doConstruction runs.
UIPaperScaleImageMolecule::UIPaperScaleImageMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  UIPaperScaleImageMolecule::doConstruction();
}

UIPaperScaleImageMolecule::~UIPaperScaleImageMolecule() {
  delete m_pInfoButton;
  // The info button pointer is inherited, so it is nulled to keep the base destructor, which runs
  // next, from seeing a deleted object.
  m_pInfoButton = nullptr;
  delete m_pPageImage;
  delete m_pSheetImage;
}

void UIPaperScaleImageMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  // Remembers the control data of kind 28 without owning it; the molecule data must outlive this
  // pointer. If there are several, the last one wins, and it alone supplies m_size. Without it
  // m_size stays as the base left it.
  for (const auto& krap : m_pMoleculeData->getControls())
    if (krap->getKind() == 28) m_pImageControlData = krap.get();
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(m_pImageControlData);
  if (kpImage != nullptr && kpImage->hasKind()) m_size = SIZE{kpImage->kind().iWidth, kpImage->kind().iHeight};
}

// Cells count row by row in a grid of three columns, so a cell is row * 3 + column: bottom right
// is 2 * 3 + 2 = 8. The default gives cell 0 to every value not named here, which covers top left
// and also an option that could not be read.
int UIPaperScaleImageMolecule::anchorCell(int iValue) {
  switch (iValue) {
    case DM::VAL_ANCHOR_POINT_LEFT: return 3;
    case DM::VAL_ANCHOR_POINT_BOTTOM_LEFT: return 6;
    case DM::VAL_ANCHOR_POINT_TOP_RIGHT: return 2;
    case DM::VAL_ANCHOR_POINT_RIGHT: return 5;
    case DM::VAL_ANCHOR_POINT_BOTTOM_RIGHT: return 8;
    case DM::VAL_ANCHOR_POINT_TOP: return 1;
    case DM::VAL_ANCHOR_POINT_CENTER: return 4;
    case DM::VAL_ANCHOR_POINT_BOTTOM: return 7;
    default: return 0;
  }
}

void UIPaperScaleImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  // The sheet gets this id and the page the next one, so with no generator they are 20 and 21.
  // handleMessage tells a click on the page by that id.
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 67, -1, -1) : 20;
  const bool kfMirrored = TextResourceLoader::IsRightToLeftLanguage();
  if (m_pMoleculeData == nullptr || m_pServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 28) {
      reportUnknownControl(u"UIPaperScaleImageMolecule");
      continue;
    }
    const auto* kpImage = dynamic_cast<const UIImageControlData*>(krap.get());
    // A second control of this kind, or a second initialize, replaces the earlier pair instead of
    // leaking it.
    delete m_pSheetImage;
    delete m_pPageImage;
    m_pSheetImage = new UIImageControl(hwndParent, kiBase, *m_pServices, hFont, m_location, m_size, true, false, !kfMirrored);
    m_pPageImage = new UIScaledImageControl(hwndParent, kiBase + 1, *m_pServices, hFont, m_location, m_size, true, !kfMirrored);
    m_pPageImage->setScale(1.0f);
    // Starting geometry only; updateImage sets the area and offset that belong to the orientation.
    // Without a conversion the dialog units are used as pixels.
    const DialogConversion* kp = m_pServices->getDialogConversion();
    m_pPageImage->setSheetArea(kp != nullptr ? kp->dialogUnitsToPixels(SIZE{24, 30}) : SIZE{24, 30});
    const RECT krcUnit = kp != nullptr ? kp->dialogUnitsToPixels(RECT{0, 0, 1, 1}) : RECT{0, 0, 1, 1};
    // This rectangle is not four edges: left and top are the offset, right and bottom the pixel
    // width and height of one dialog unit.
    m_pPageImage->setOffsetAndUnit(RECT{0, 0, krcUnit.right - krcUnit.left, krcUnit.bottom - krcUnit.top});
    if (kpImage != nullptr && kpImage->hasKind() && kpImage->kind().uToolTipText != 0 && pToolTips != nullptr &&
        pToolTips->getWindow() != nullptr) {
      TOOLINFOW oTool{};
      oTool.cbSize = sizeof(oTool);
      oTool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      oTool.hwnd = hwndParent;
      oTool.uId = reinterpret_cast<UINT_PTR>(m_pPageImage->getHwnd());
      oTool.hinst = nullptr;
      // The tip text lives only to the end of this block. SendMessageW returns after the tooltip
      // window has handled the message, so the pointer is valid while it is read.
      const CXString kcsTip = TextResourceLoader::LoadStringW(kpImage->kind().uToolTipText);
      oTool.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(kcsTip));
      SendMessageW(pToolTips->getWindow(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&oTool));
    }
  }
}

// One list serves both directions, so each registration has its matching removal. It is rebuilt on
// each call from getContext(), which must give the same path at activate and deactivate. The two
// size options are watched because the automatic scale, by which updateImage divides, is worked
// out from the media.
void UIPaperScaleImageMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  const SettingIdentifier aoSettings[] = {
      UIPaperMolecules::fromTop({DM::FEAT_MS_ORIENTATION}),
      UIPaperMolecules::fromTop({DM::FEAT_ANCHOR_POINT}),
      UIPaperMolecules::fromTop({DM::FEAT_SCALING_FIT_TO}),
      UIPaperMolecules::inContext(
          getContext(), {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}),
      UIPaperMolecules::inContext(getContext(), {DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                                 DM::FEAT_MEDIA_SIZE_OPTION})};
  for (const SettingIdentifier& kro : aoSettings) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

void UIPaperScaleImageMolecule::activate() {
  // Registering comes before the first refresh, which is needed because values already set in the
  // model may bring no notification.
  observe(true);
  updateImage();
  updateVisibility();
}

void UIPaperScaleImageMolecule::deactivate() { observe(false); }

void UIPaperScaleImageMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  // A bundle can mix kinds of change, so each one is looked at. New current values redraw the
  // picture; a changed capability state only affects visibility.
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const int kiInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (kiInstance == DM::SETTINGS_CURRENT) {
      updateImage();
    } else if (kiInstance == DM::SETTINGS_CAPABILITIES &&
               kp->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateVisibility();
    }
  }
}

void UIPaperScaleImageMolecule::updateImage() {
  DataModelFeatureServices* p = m_pFeatureServices;
  // The page stays at 1.0 unless the feature is supported, not cleared, readable and there is a
  // media handler. Otherwise the factor is the set scale over the automatic one: 50 against an
  // automatic 100 draws the page at 0.5, and 100 against 100 at 1.0.
  float fScale = 1.0f;
  if (p != nullptr) {
    const SettingIdentifier koScale = UIPaperMolecules::fromTop({DM::FEAT_SCALING_FIT_TO});
    const OdqUniquePtr<FeatureRef> kapo = p->IsFeatureSupported(koScale, true) ? p->GetFeature(koScale) : nullptr;
    const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
    const bool kfCleared = kapoCaps && kapoCaps->GetInterpretedState().IsCleared();
    MediaHandler* pMedia = UIPaperMolecules::mediaHandler(p);
    int iScale = 0;
    if (!kfCleared && kapo && pMedia != nullptr && p->GetIntegerFeature(koScale).GetValue(iScale, DM::E_UNSUPPORTED_OK)) {
      const int kiAuto = pMedia->CalculateAutoScale();
      // No automatic scale (0, or -1 for an empty document side): drawn unscaled.
      if (kiAuto > 0) fScale = static_cast<float>(iScale) / static_cast<float>(kiAuto);
    }
  }
  const int kiAnchor =
      anchorCell(UIPaperMolecules::optionValue(p, UIPaperMolecules::fromTop({DM::FEAT_ANCHOR_POINT})));
  const int kiOrientation =
      UIPaperMolecules::optionValue(p, UIPaperMolecules::fromTop({DM::FEAT_MS_ORIENTATION}));
  // These landscape figures also serve an orientation that is neither portrait nor landscape; it
  // differs only in its page picture, 11290. Each offset rectangle is one dialog unit wide and
  // high, so a single conversion yields both the pixel offset and the pixel size of a unit.
  SIZE sizeArea{78, 55};
  RECT rcOffset{2, 11, 3, 12};
  if (kiOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT) {
    sizeArea = SIZE{59, 72};
    rcOffset = RECT{11, 2, 12, 3};
    m_iSheetImageId = 11268;
    m_iPageImageId = 11265;
  } else {
    m_iSheetImageId = 11267;
    m_iPageImageId = kiOrientation == DM::VAL_MS_ORIENTATION_LANDSCAPE ? 11266 : 11290;
  }
  // The picture ids are stored before this test, so their getters follow the orientation even
  // while no controls exist.
  if (m_pSheetImage == nullptr || m_pPageImage == nullptr) return;
  m_pSheetImage->setImage(ScaleImageModule(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(m_iSheetImageId));
  const DialogConversion* kpConversion = m_pServices != nullptr ? m_pServices->getDialogConversion() : nullptr;
  const RECT krcPixels = kpConversion != nullptr ? kpConversion->dialogUnitsToPixels(rcOffset) : rcOffset;
  m_pPageImage->setScale(fScale);
  m_pPageImage->setAnchor(kiAnchor);
  m_pPageImage->setSheetArea(kpConversion != nullptr ? kpConversion->dialogUnitsToPixels(sizeArea) : sizeArea);
  m_pPageImage->setOffsetAndUnit(RECT{krcPixels.left, krcPixels.top, krcPixels.right - krcPixels.left,
                                      krcPixels.bottom - krcPixels.top});
  m_pPageImage->setImage(ScaleImageModule(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(m_iPageImageId));
}

void UIPaperScaleImageMolecule::setShow(bool fShow) {
  UIMolecule::setShow(fShow);
  for (UIControl* p : {static_cast<UIControl*>(m_pSheetImage), static_cast<UIControl*>(m_pPageImage)})
    if (p != nullptr && p->getHwnd() != nullptr) ShowWindow(p->getHwnd(), fShow ? SW_SHOW : SW_HIDE);
}

void UIPaperScaleImageMolecule::updateVisibility() {
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier koAnchor = UIPaperMolecules::fromTop({DM::FEAT_ANCHOR_POINT});
  const OdqUniquePtr<FeatureRef> kapo = m_pFeatureServices->GetFeature(koAnchor);
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
  // Only a state of hidden hides the preview; a missing feature or missing capabilities leave it
  // shown.
  setShow(!(kapoCaps && kapoCaps->GetInterpretedState().IsHidden()));
}

bool UIPaperScaleImageMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(m_pImageControlData);
  // When the control data asks for clicks, a command from the page picture is reported as not
  // handled, so the caller can act on it. Other messages are offered to the page first and then to
  // the sheet.
  if (krMessage.message == WM_COMMAND && m_pPageImage != nullptr &&
      static_cast<int>(LOWORD(krMessage.wParam)) == m_pPageImage->getId() && kpImage != nullptr && kpImage->hasKind() &&
      kpImage->kind().bClick != 0)
    return false;
  if (m_pPageImage != nullptr && handleControlMessage(krMessage, m_pPageImage)) return true;
  return m_pSheetImage != nullptr && handleControlMessage(krMessage, m_pSheetImage);
}

void UIPaperScaleImageMolecule::dump() const {
  dumpFrame("UIPaperScaleImageMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {m_pPageImage, m_pSheetImage});
}
