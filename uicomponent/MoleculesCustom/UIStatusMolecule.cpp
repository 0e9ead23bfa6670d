/*
 * Shows the device's state as a row of small pictures with tooltips: one for alerts, one per
 * colorant present and one per input tray, beside a button. The controls are not made at
 * initialization but on the first run of updateStatus, which then reads alerts, colorants and
 * trays anew from the feature services on each call. Change notifications lead back into
 * updateStatus, so creation and refresh share one path. A level becomes a picture by adding a
 * level bucket to a base index and looking that up in the control's image record; the same level
 * also picks the tooltip wording. The control pointers stay null until creation, so code that
 * touches them has to test them first.
 */
#include "UIStatusMolecule.h"

#include <string>

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DialogConversion.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEntryControlData.h"
#include "UIEventProcessor.h"
#include "UIFeatureObserverData.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIServices.h"
#include "UISummaryGenerator.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UITraySorter.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"

namespace {

namespace SmDM = DataModelIds;

constexpr int kiStatusMoleculeKind = 36;
// Record kinds as getKind reports them. delayedInitialize picks the cast for a control record by
// these values, and the positions of the image and text records decide their role.
constexpr int kiRecordImage = 18, kiRecordSummary = 10, kiRecordBitmapButton = 15, kiRecordText = 12;
// Records with this image set carry a second run of pictures, which setLevelImage reaches by
// adding 7 for the listed products.
constexpr int kiAlternativeBlackSet = 55;

// The cast is unchecked, so callers have to pass feature numbers that the data model knows.
FeatureId SmFeat(int i) { return FeatureId(static_cast<SmDM::tagFeatureEnum>(i)); }
CXString SmText(int iId) { return TextResourceLoader::LoadStringW(static_cast<UINT>(iId)); }

// Folds a failed read into VAL_UNSPECIFIED, so callers can compare the result directly with an
// enum value and need no separate failure path.
int SmOption(const OptionFeatureRef& kro) {
  ValueId o;
  if (!kro.GetValue(o, SmDM::E_UNSUPPORTED_OK)) return SmDM::VAL_UNSPECIFIED;
  return static_cast<int>(o.GetValueEnum());
}

// When the feature is not specified, ri is left untouched. Callers therefore set it to a default,
// such as level 0, before the call.
bool SmInteger(const IntegerFeatureRef& kro, int& ri) { return kro.IsSpecified() && kro.GetValue(ri, SmDM::E_UNSUPPORTED_OK); }

bool SmString(const StringFeatureRef& kro, CXString& rcs) {
  return kro.IsSpecified() && kro.GetValue(rcs, SmDM::E_UNSUPPORTED_OK);
}

// "...%d%%..." with the number's place given to a text.
CXString SmWithText(const CXString& krcsFormat, const CXString& krcsText) {
  // The percent sign goes together with the number: "Name: %d%%" with the text "Full" gives "Name:
  // Full". The format must contain exactly this sequence, because the argument passed below is a
  // string pointer and needs a %s to receive it.
  CXString cs = krcsFormat;
  cs.Replace(u"%d%%", u"%s");
  return CXString::FormatString(cs.GetLpcwstr(), krcsText.GetLpcwstr());
}

// The format needs one integer place; a literal percent sign in it has to be doubled.
CXString SmWithLevel(const CXString& krcsFormat, int iLevel) {
  return CXString::FormatString(krcsFormat.GetLpcwstr(), iLevel);
}

// Maps the id of a colorant's level text to the id of its bare name. Zero means the id is not a
// colorant text, which buildColorantToolTipText takes as the sign to format the level plainly. The
// alternative flag matters for 2444 alone.
int SmColorantName(int iTextId, bool fAlternative) {
  switch (iTextId) {
    case 3063: return 2430;
    case 682: return 1658;
    case 1650: return 2771;
    case 2444: return fAlternative ? 663 : 3856;
    default: return 0;
  }
}

// Gives null for a null record, for a record of another type and for an image record without a
// kind, so callers need just one test.
const UIImageRecord* SmImageKind(const UIControlData* kp) {
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(kp);
  return kpImage != nullptr && kpImage->hasKind() ? &kpImage->kind() : nullptr;
}

HINSTANCE SmPanelkitModule() {
  // The function passes its own address, so the module found is the one this code is linked into.
  // showImage loads its pictures from there, not from whichever program hosts the panel.
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&SmPanelkitModule)));
}

}  // namespace

UIStatusMolecule::UIStatusMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) { doConstruction(); }

// The controls were created with new in delayedInitialize and belong to this object. The record
// pointers are not deleted, since they point into the molecule data. Controls that were never
// created are null, which delete accepts.
UIStatusMolecule::~UIStatusMolecule() {
  delete m_pButton;
  delete m_oStatus.pControl;
  for (LevelImage& ro : m_aoColorants) delete ro.pControl;
  for (LevelImage& ro : m_vTrays) delete ro.pControl;
  delete m_pText;
}

void UIStatusMolecule::doConstruction() {
  m_size = SIZE{0, 11};
  // The sorter needs the feature services by reference, so without them none is made and
  // updateTrays returns at once. The second test keeps an existing sorter if this runs again.
  if (m_pFeatureServices != nullptr && !m_apoTraySorter) m_apoTraySorter = std::make_unique<UITraySorter>(*m_pFeatureServices);
}

// Builds a path below the molecule's context by pushing the features in the order given.
// {FEAT_INPUT_TRAYS_COL, FEAT_TRAY_LEVEL} means the level within the tray collection, so swapping
// the entries names a different setting.
SettingIdentifier UIStatusMolecule::current(std::initializer_list<int> il) const {
  SettingIdentifier o = m_context.GetFeatureIdWithContextRef();
  for (int i : il) o.PushFeature(SmFeat(i));
  return o;
}

// Without product data the code is empty, and the product list lookups are then made with that
// empty string.
CXString UIStatusMolecule::productCode() {
  return m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
}

// Missing services or an unsupported feature give VAL_UNSPECIFIED, so the comparisons with a
// particular family fail and the general behaviour applies.
int UIStatusMolecule::family() {
  if (m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(current({SmDM::FEAT_PRINTER_CONTROLLER_FAMILY}), true))
    return SmDM::VAL_UNSPECIFIED;
  return SmOption(m_pFeatureServices->GetOptionFeature(current({SmDM::FEAT_PRINTER_CONTROLLER_FAMILY})));
}

// Both delayedInitialize and updateTrays ask this. They have to agree, because the first decides
// how many tray images exist and the second which tray goes into which image.
bool UIStatusMolecule::manualTrayIsSkipped() {
  return family() == SmDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI &&
         !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_STATUS_FERROW_KEEPS_MANUAL_TRAY,
                                           productCode());
}

// Stores the handles before anything else because updateStatus passes them on to
// delayedInitialize. If the device is not yet connected with data, no control is created here; a
// later notification can still do it through the same call.
void UIStatusMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pToolTips = pToolTips;
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier koConnection = current({SmDM::FEAT_DEVICE_CONNECTION});
  if (m_pFeatureServices->IsFeatureSupported(koConnection, true) &&
      SmOption(m_pFeatureServices->GetOptionFeature(koConnection)) ==
          SmDM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA)
    updateStatus();
}

// The LevelImage takes over the new control and the destructor frees it. Call this once per image,
// as an earlier pointer would be overwritten. Without a usable record the size falls back to 11 by
// 10 dialog units.
void UIStatusMolecule::createLevelImage(LevelImage& roImage, const UIControlData& kroRecord, POINT ptLocation, int iId) {
  const UIImageRecord* kp = SmImageKind(&kroRecord);
  const SIZE kSize = kp != nullptr ? SIZE{kp->iWidth, kp->iHeight} : SIZE{11, 10};
  const bool kfKeepUnmirrored = kp != nullptr && kp->bKeepUnmirrored != 0;
  roImage.pControl = new UIImageControl(m_hwndParent, iId, *m_pServices, m_hFont, ptLocation, kSize, true, false,
                                        kfKeepUnmirrored);
  // Index 0 gives the control a first picture until updateStatus chooses the one that fits the
  // level.
  showImage(roImage, &kroRecord, 0);
  // The tool is registered with an empty text here because setTip later updates an existing tip
  // and does not add one.
  if (m_pToolTips != nullptr && roImage.pControl->getHwnd() != nullptr)
    m_pToolTips->AddToolAndTipMessage(roImage.pControl->getHwnd(), CXString());
}

// Creates the controls from left to right, with pt holding the place of the next one. updateStatus
// calls it a single time, guarded by m_fDelayedInitialized; a second run would append more tray
// images and replace the other control pointers.
void UIStatusMolecule::delayedInitialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pToolTips = pToolTips;
  // The ids are offsets from this base: the button has the base itself, the status image +1,
  // colorants +2 to +5, trays from +7 up to +16 at most, and the text +100. Raising the limit on
  // tray images or adding a control must keep these ranges apart.
  const int kiBase =
      m_pControlIdGenerator != nullptr
          ? m_pControlIdGenerator->getBaseControlId(SmDM::FEAT_ALERT_STATUS_COL, kiStatusMoleculeKind, 0, 0)
          : 1000;
  // Which colorants the device has.
  bool afPresent[4] = {false, false, false, false};
  if (m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(current({SmDM::FEAT_COLORANT_HOUSING_COL}), true)) {
    const ListOfValuesRef koList =
        m_pFeatureServices->GetListOfValues(current({SmDM::FEAT_COLORANT_HOUSING_COL}));
    for (unsigned int i = 0; i < koList.GetNumItems(); ++i) {
      const int kiColorant =
          SmOption(koList.GetListOfFeatures(i).GetOptionFeature(SmFeat(SmDM::FEAT_COLORANT)));
      switch (kiColorant) {
        case SmDM::VAL_COLORANT_BLACK:
        case SmDM::VAL_COLORANT_BLACK1:
        case SmDM::VAL_COLORANT_BLACK2:
        // White shares the black slot, as do the two separate blacks. updateStatus makes the same
        // assignment, so a colorant added here needs its counterpart there.
        case SmDM::VAL_COLORANT_WHITE:
          afPresent[kiBlack] = true;
          break;
        case SmDM::VAL_COLORANT_CYAN:
          afPresent[kiCyan] = true;
          break;
        case SmDM::VAL_COLORANT_MAGENTA:
          afPresent[kiMagenta] = true;
          break;
        case SmDM::VAL_COLORANT_YELLOW:
          afPresent[kiYellow] = true;
          break;
        // An entry whose colorant cannot be read arrives here too, as VAL_UNSPECIFIED. It sets no
        // flag, so it gets no image.
        default: {
          const CXString kcs = ValueId(static_cast<SmDM::tagValueEnum>(kiColorant)).GetValueName();
          X_ASSERT((false), u"Unsupported colorant (%s) in UIStatusMolecule::delayedInitialize, need to add support!",
                   kcs.GetLpcwstr());
        }
      }
    }
  }
  const auto& krvControls = m_pMoleculeData->getControls();
  const int kx0 = m_location.x, ky0 = m_location.y;
  POINT pt{kx0 + 2, ky0};
  size_t nFirst = 0, nEnd = krvControls.size();
  int iStatusWidth = 0;
  // An image at the front of the list is the status picture. It is made before the text because
  // its width decides where the text and the images after it begin.
  if (!krvControls.empty() && krvControls.front()->getKind() == kiRecordImage) {
    m_pStatusRecord = krvControls.front().get();
    createLevelImage(m_oStatus, *m_pStatusRecord, pt, kiBase + 1);
    iStatusWidth = m_oStatus.pControl->getDimensionInDialogUnits().cx;
    pt.x += iStatusWidth + 1;
    nFirst = 1;
  }
  // A text at the end of the list changes the layout to two rows: the text sits beside the status
  // image and the other images start nine units lower. With a status image 11 units wide, the text
  // begins at x + 14 and the next image at x + 20, y + 9.
  if (nEnd > nFirst && krvControls.back()->getKind() == kiRecordText) {
    m_pTextRecord = krvControls.back().get();
    const auto* kpText = dynamic_cast<const UITextControlData*>(m_pTextRecord);
    const int kiStyle = kpText != nullptr ? kpText->kind().iStyle : 0;
    // The value 0x1 equals SS_CENTER, so style 1 centres the text and other styles align it left.
    m_pText = new UITextControl(m_hwndParent, kiBase + 100, *m_pServices, m_hFont, m_hBoldFont, pt, SIZE{m_width, 8}, true,
                                kiStyle == 1 ? 0x1 : static_cast<int>(SS_LEFT));
    if (kpText != nullptr && m_pText->getHwnd() != nullptr)
      SetWindowTextW(m_pText->getHwnd(), UIDecodeTextField(kpText->kind().text).GetLpcwstr());
    pt = POINT{kx0 + 9 + iStatusWidth, ky0 + 9};
    --nEnd;
  }
  // Counts image records by position, since their role follows from it: 0 status, 1 to 4
  // colorants, 5 trays. If the front image was already used as the status picture, counting goes
  // on at 1 so that the later roles do not shift.
  int iImage = nFirst == 1 ? 1 : 0;
  for (size_t n = nFirst; n < nEnd; ++n) {
    const UIControlData& kro = *krvControls[n];
    switch (kro.getKind()) {
      case kiRecordSummary:
        // Kept for updateTrays, which takes the wording for media type and media colour from this
        // record.
        m_pSummaryData = dynamic_cast<const UISummaryControlData*>(&kro);
        break;
      case kiRecordBitmapButton: {
        const auto* kpButton = dynamic_cast<const UIBitmapButtonControlData*>(&kro);
        if (kpButton == nullptr) break;
        const UIBitmapButtonRecord& kr = kpButton->kind();
        // The control is four units wider than its bitmap and starts that much further left, so
        // its right edge meets the molecule's. With a width of 200 and a bitmap of 16 it starts at
        // 180 and is 20 wide.
        m_pButton = new UIBitmapButtonControl(
            m_hwndParent, kiBase, *m_pServices, m_hFont, static_cast<ULONG_PTR>(kr.enabledBitmap),
            static_cast<ULONG_PTR>(kr.disabledBitmap), POINT{kx0 + m_width - kr.iBitmapWidth - 4, ky0 + 8},
            SIZE{kr.iBitmapWidth + 4, kr.iBitmapHeight + 4}, true);
        if (kr.toolTipText != 0 && m_pButton->getHwnd() != nullptr) {
          const CXString kcsText = UIDecodeTextField(kr.toolTipText);
          if (!kcsText.IsEmpty()) SetWindowTextW(m_pButton->getHwnd(), kcsText.GetLpcwstr());
          if (m_pToolTips != nullptr) m_pToolTips->AddToolAndTipMessage(m_pButton->getHwnd(), kcsText);
        }
        break;
      }
      case kiRecordImage: {
        const int k = iImage++;
        if (k == 0) {
          m_pStatusRecord = &kro;
          createLevelImage(m_oStatus, kro, pt, kiBase + 1);
          pt.x += m_oStatus.pControl->getDimensionInDialogUnits().cx + 1;
        } else if (k >= 1 && k <= 4) {
          // The position gives the slot directly, so the four colorant records must be in the same
          // order as the slot constants. The record is remembered even when the device lacks the
          // colorant.
          const int kiColorant = k - 1;
          m_apColorantRecords[kiColorant] = &kro;
          // A missing colorant gets no control and takes no room, so the following images move up
          // to the left. Its null control makes later updates of that slot return early.
          if (afPresent[kiColorant]) {
            createLevelImage(m_aoColorants[kiColorant], kro, pt, kiBase + 2 + kiColorant);
            pt.x += m_aoColorants[kiColorant].pControl->getDimensionInDialogUnits().cx + (kiColorant == kiBlack ? 5 : 1);
          }
        } else if (k == 5) {
          // One record serves all the tray images. They differ in the index into its pictures,
          // which updateTrays derives from the tray's name and level.
          m_pTrayRecord = &kro;
          int n = 0;
          if (m_pFeatureServices != nullptr &&
              m_pFeatureServices->IsFeatureSupported(current({SmDM::FEAT_INPUT_TRAYS_COL}), true)) {
            const ListOfValuesRef koTrays =
                m_pFeatureServices->GetListOfValues(current({SmDM::FEAT_INPUT_TRAYS_COL}));
            n = static_cast<int>(koTrays.GetNumItems());
            // Takes off one tray at most, in step with updateTrays, which leaves the manual tray
            // without an image.
            if (manualTrayIsSkipped()) {
              for (unsigned int i = 0; i < koTrays.GetNumItems(); ++i)
                if (SmOption(koTrays.GetListOfFeatures(i).GetOptionFeature(SmFeat(SmDM::FEAT_TRAY_NAME))) ==
                    SmDM::VAL_MEDIA_MANUAL) {
                  --n;
                  break;
                }
            }
          }
          // Limits the row to the room available: a colour device shows seven trays, others ten.
          // Twelve trays with the manual one skipped make 11, which becomes 7 or 10; eight trays
          // on a device without colour stay eight. updateTrays applies the same limits.
          if (n > 7) {
            if (m_pProductData != nullptr && m_pProductData->IsColorCapable()) n = 7;
            else if (n > 10) n = 10;
          }
          for (int i = 0; i < n; ++i) {
            m_vTrays.emplace_back();
            createLevelImage(m_vTrays.back(), kro, pt, kiBase + 7 + i);
            pt.x += m_vTrays.back().pControl->getDimensionInDialogUnits().cx + 1;
          }
          m_iTrayImageCount = n < 1 ? 0 : n;
        } else {
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Attempting to add Status image control that molecule doesn't understand");
        }
        break;
      }
      default:
        reportUnknownControl(u"UIStatusMolecule");
    }
  }
  m_ptLayoutEnd = pt;
  // Without the summary record updateTrays has no source for the names of media types, and the
  // tray tips remain empty for trays whose type is known.
  X_ASSERT((m_pSummaryData != 0));
}

// The three collections watched are the ones updateStatus reads. deactivate has to name the same
// paths, settings instance and priority, or a registration would be left behind.
void UIStatusMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(SmDM::SETTINGS_CURRENT);
  for (int i : {SmDM::FEAT_ALERT_STATUS_COL, SmDM::FEAT_COLORANT_HOUSING_COL, SmDM::FEAT_INPUT_TRAYS_COL})
    m_pFeatureServices->RegisterObserver(*this, koCurrent, current({i, 1}), SmDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  CXString cs;
  // Posted rather than handled on the spot, so activation finishes before handleMessage opens the
  // dialog from the message loop.
  if (isPrintingRestricted(cs) && m_hwndParent != nullptr) PostMessageW(m_hwndParent, kuiRestrictedMessage, 0, 0);
}

void UIStatusMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(SmDM::SETTINGS_CURRENT);
  for (int i : {SmDM::FEAT_ALERT_STATUS_COL, SmDM::FEAT_COLORANT_HOUSING_COL, SmDM::FEAT_INPUT_TRAYS_COL})
    m_pFeatureServices->UnregisterObserver(*this, koCurrent, current({i, 1}), SmDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

// Each control is tested because this may run on a molecule whose controls were not created, or
// where the device lacks a colorant or the button.
void UIStatusMolecule::hideAllControls() {
  if (m_pButton != nullptr) m_pButton->setShow(false);
  if (m_oStatus.pControl != nullptr) m_oStatus.pControl->setShow(false);
  for (LevelImage& ro : m_aoColorants)
    if (ro.pControl != nullptr) ro.pControl->setShow(false);
  for (LevelImage& ro : m_vTrays)
    if (ro.pControl != nullptr) ro.pControl->setShow(false);
  if (m_pText != nullptr) m_pText->setShow(false);
}

void UIStatusMolecule::showAllControls() {
  if (m_pButton != nullptr) m_pButton->setShow(true);
  if (m_oStatus.pControl != nullptr) m_oStatus.pControl->setShow(true);
  for (LevelImage& ro : m_aoColorants)
    if (ro.pControl != nullptr) ro.pControl->setShow(true);
  for (LevelImage& ro : m_vTrays)
    if (ro.pControl != nullptr) ro.pControl->setShow(true);
  if (m_pText != nullptr) m_pText->setShow(true);
}

// Printing counts as restricted if a particular operation carries a button message, if the job
// type is none, or if no tray option is free of such a message. The first check that holds ends
// the search.
bool UIStatusMolecule::isPrintingRestricted(CXString& rcsMessage) {
  if (m_pFeatureServices == nullptr) return false;
  const SettingIdentifier koOperations = current({SmDM::FEAT_OPERATIONS});
  if (m_pFeatureServices->IsFeatureSupported(koOperations, true)) {
    OdqUniquePtr<const OptionCapability> apo = m_pFeatureServices->GetOptionFeature(koOperations).GetOptionCapabilities();
    if (apo) {
      // The message is filled in before it is known whether the operation is blocked, so it can
      // hold text even when the result is false. updateStatus clears it in that case. The two
      // later checks add no text of their own.
      rcsMessage = apo->GetCombinedOptionCbrButtonMsg();
      for (int i = 0; i < apo->GetNumberOfValues(); ++i) {
        const OptionWithState& kro = apo->GetOptionWithState(static_cast<unsigned int>(i));
        if (kro.GetValueId().GetValueEnum() == SmDM::VAL_OPERATIONS_2 && kro.GetInterpretedState().HasCbrBtnMsg())
          return true;
      }
    }
  }
  const SettingIdentifier koJobType = current({SmDM::FEAT_JOB_TYPE});
  if (m_pFeatureServices->IsFeatureSupported(koJobType, true) &&
      SmOption(m_pFeatureServices->GetOptionFeature(koJobType)) == SmDM::VAL_JOB_TYPE_NONE)
    return true;
  const SettingIdentifier koTray = current({SmDM::FEAT_PRIV_UI_TRAY});
  if (m_pFeatureServices->IsFeatureSupported(koTray, true)) {
    OdqUniquePtr<const OptionCapability> apo = m_pFeatureServices->GetOptionFeature(koTray).GetOptionCapabilities();
    // An empty tray list restricts nothing. Otherwise one selectable tray is enough: with one
    // blocked tray and one free tray the loop stops at the free one and the check fails. The
    // unspecified entry is no real tray and is passed over.
    if (apo && apo->GetNumberOfValues() > 0) {
      bool fAll = true;
      for (int i = 0; i < apo->GetNumberOfValues() && fAll; ++i) {
        const OptionWithState& kro = apo->GetOptionWithState(static_cast<unsigned int>(i));
        if (kro.GetValueId().GetValueEnum() == SmDM::VAL_UNSPECIFIED) continue;
        fAll = kro.GetInterpretedState().HasCbrBtnMsg();
      }
      if (fAll) return true;
    }
  }
  return false;
}

// Turns a level into an offset from 0 to 7 within a group of pictures. Levels 1 to 24 give 1, 60
// gives 3, 98 gives 4 and 99 already gives 5. Negative levels are codes: -3 shares the picture of
// 99 and 100, -5 that of 1 to 24. What fits nowhere, such as -1, -2 or 101, gives 6.
int UIStatusMolecule::levelBucket(int iLevel, int iState) {
  // Tested before the level, so an open tray shows as open however much it holds.
  if (iState == SmDM::VAL_TRAY_STATUS_OPEN) return 7;
  if (iLevel == -3) return 5;
  if (iLevel == -5) return 1;
  if (iLevel == 0) return 0;
  if (iLevel >= 1 && iLevel <= 24) return 1;
  if (iLevel >= 25 && iLevel <= 49) return 2;
  if (iLevel >= 50 && iLevel <= 74) return 3;
  if (iLevel >= 75 && iLevel <= 98) return 4;
  if (iLevel == 99 || iLevel == 100) return 5;
  return 6;
}

void UIStatusMolecule::showImage(LevelImage& roImage, const UIControlData* kpRecord, int iIndex) {
  const UIImageRecord* kp = SmImageKind(kpRecord);
  // An index outside the record leaves the current picture in place. This matters because the
  // index is computed from levels and tray names, and a record may have fewer pictures than the
  // arithmetic can reach.
  if (roImage.pControl == nullptr || kp == nullptr || iIndex < 0 || iIndex >= kp->iImageCount || kp->pImages == nullptr)
    return;
  const int64_t kiImage = kp->pImages[iIndex];
  // An image number of zero or an image type below 100 is ignored as well, and the control keeps
  // what it shows.
  if (kiImage == 0 || kp->iImageType < 100) return;
  roImage.iShownImage = kiImage;
  // Resource numbers are 16 bits wide, so just the low word of the record's value is used.
  roImage.pControl->setImage(SmPanelkitModule(), static_cast<ImageType>(kp->iImageType),
                             MAKEINTRESOURCEW(static_cast<WORD>(kiImage)));
}

void UIStatusMolecule::setLevelImage(LevelImage& roImage, const UIControlData* kpRecord, int iLevel, int iState, int iBase) {
  if (roImage.pControl == nullptr) return;
  // The base selects the group, 0 for colorants and a multiple of 8 for trays. Tray 3 at level 60
  // gives 16 + 3 = 19.
  int iIndex = iBase + levelBucket(iLevel, iState);
  const UIImageRecord* kp = SmImageKind(kpRecord);
  // Colorants are passed without a tray state, so their offsets end at 6 and the alternative
  // pictures start at 7. Level 60 then gives 3 + 7 = 10.
  if (kp != nullptr && kp->iImageSet == kiAlternativeBlackSet &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_STATUS_ALTERNATIVE_BLACK_SET, productCode()))
    iIndex += 7;
  showImage(roImage, kpRecord, iIndex);
}

void UIStatusMolecule::setTip(LevelImage& roImage, const CXString& krcsText) {
  if (roImage.pControl == nullptr) return;
  // The text is stored in the LevelImage first, so the pointer handed over below refers to a
  // string that outlives this call and not to the caller's temporary.
  roImage.csTip = krcsText;
  if (m_pToolTips != nullptr && roImage.pControl->getHwnd() != nullptr)
    m_pToolTips->UpdateTipMessage(roImage.pControl->getHwnd(), nullptr,
                                  reinterpret_cast<INT_PTR>(roImage.csTip.GetLpcwstr()));
}

// Chooses the wording for a level from the text given by iTextId. Level 40 is shown as a number,
// 100 and 0 as words in place of the number, -3 and -2 as the colorant's name with a state, and -1
// as a general text without a name.
CXString UIStatusMolecule::buildColorantToolTipText(int iLevel, int iTextId, const CXString& krcsProductCode) {
  // Serves just to see whether the id is a known colorant text. The name itself is looked up again
  // below, once it is clear whether the alternative applies.
  const int kiName = SmColorantName(iTextId, false);
  if (kiName == 0) return SmWithLevel(SmText(iTextId), iLevel);
  const bool kfAlternative =
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_STATUS_ALTERNATIVE_BLACK_SET, krcsProductCode);
  // For the listed products the format is put together from name 663, so that the number forms use
  // the same name as the state forms, which get it from SmColorantName.
  const CXString kcsFormat =
      iTextId == 2444 && kfAlternative ? SmText(663) + CXString(u": ") + CXString(u"%d%%") : SmText(iTextId);
  if (iLevel == -3 || iLevel == -2)
    return SmText(SmColorantName(iTextId, kfAlternative)) + CXString(u":  ") + SmText(iLevel == -3 ? 2519 : 3316);
  // Has to come before the test for 25 and above, which would otherwise show 100 as a plain
  // number.
  if (iLevel == 100) return SmWithText(kcsFormat, SmText(1605));
  if (iLevel == 0) return SmWithText(kcsFormat, SmText(3717));
  if (iLevel == -1) return SmText(2218);
  if (iLevel >= 25) return SmWithLevel(kcsFormat, iLevel);
  // Levels 1 to 24 come here. The level is first set into text 2407, and that result takes the
  // place of the number and its percent sign in the colorant's text.
  return SmWithText(kcsFormat, SmWithLevel(SmText(2407), iLevel));
}

void UIStatusMolecule::updateColorantToolTip(LevelImage& roImage, int iLevel, int iTextId) {
  // Leaves before any texts or product lists are looked up for a colorant the device does not
  // have.
  if (roImage.pControl == nullptr) return;
  setTip(roImage, buildColorantToolTipText(iLevel, iTextId, productCode()));
}

// Gives the index of the first picture of a tray's group; each group has eight, one per result of
// levelBucket. Tray 1 begins at 0, tray 3 at 16 and the bypass kinds at 72. An unknown name also
// gives 0 and so looks like tray 1.
int UIStatusMolecule::trayGroupBase(int iTrayName, int iPaperPath, const CXString& krcsProductCode) {
  // This is 8 * 9, the same group as below. The paper path wins over the name, so a numbered tray
  // that feeds through the bypass gets the bypass pictures.
  if (iPaperPath == SmDM::VAL_TRAY_PAPER_PATH_BYPASS_TRAY) return 72;
  int iGroup = 0;
  if (iTrayName == SmDM::VAL_MEDIA_TRAY_1) {
    iGroup = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_STATUS_TRAY_1_BYPASS_PICTURE, krcsProductCode) ? 9 : 0;
  } else if (iTrayName >= SmDM::VAL_MEDIA_TRAY_2 && iTrayName <= SmDM::VAL_MEDIA_TRAY_8) {
    // Relies on trays 1 to 8 having consecutive values in the data model: tray 2 gives group 1 and
    // tray 8 group 7. The range tests that follow depend on consecutive values in the same way.
    iGroup = iTrayName - SmDM::VAL_MEDIA_TRAY_1;
  } else if (iTrayName == SmDM::VAL_MEDIA_TRAY_9 || (iTrayName >= SmDM::VAL_MEDIA_TRAY1_FEED1 && iTrayName <= SmDM::VAL_MEDIA_TRAY4_FEED2) || (iTrayName >= SmDM::VAL_MEDIA_TRAY1_FEED3 && iTrayName <= SmDM::VAL_MEDIA_TRAY4_FEED3) ||
             (iTrayName >= SmDM::VAL_MEDIA_TRAY1_FEED4 && iTrayName <= SmDM::VAL_MEDIA_TRAY4_FEED4) || iTrayName == SmDM::VAL_MEDIA_TRAY1_FEED5 || iTrayName == SmDM::VAL_MEDIA_TRAY1_FEED6 ||
             iTrayName == SmDM::VAL_MEDIA_TRAY1_FEED7 || iTrayName == SmDM::VAL_MEDIA_TRAY1_FEED8) {
    iGroup = 8;
  } else if (iTrayName == SmDM::VAL_MEDIA_BYPASS_TRAY || iTrayName == SmDM::VAL_MEDIA_POST_FUSER_INSERTER ||
             iTrayName == SmDM::VAL_MEDIA_MANUAL || iTrayName == SmDM::VAL_MEDIA_WRAP_COVER_INSERTER ||
             (iTrayName >= SmDM::VAL_MEDIA_TRAY1_INSERT_A && iTrayName <= SmDM::VAL_MEDIA_TRAY4_INSERT_B) ||
             (iTrayName >= SmDM::VAL_MEDIA_TRAY_A1_1 && iTrayName <= SmDM::VAL_MEDIA_TRAY_T2)) {
    iGroup = 9;
  }
  return 8 * iGroup;
}

// The order of the checks is the rule here: not ready comes first, then the family with its own
// wording, then states that make the level meaningless, and last the level itself. A tray without
// a name, size or type gets no text at all.
CXString UIStatusMolecule::buildTrayToolTipText(bool fImage, const CXString& krcsTrayName, int iLevel,
                                                const CXString& krcsSize, const CXString& krcsType, int iFormatId,
                                                int iStatus, const CXString& krcsColour, bool fAssumedFull, int iFamily) {
  if (!fImage || krcsTrayName.IsEmpty() || krcsSize.IsEmpty() || krcsType.IsEmpty()) return CXString();
  const CXString kcsFormat = SmText(iFormatId);
  auto plain = [&](const CXString& krcsLevel) {
    return CXString::FormatString(kcsFormat.GetLpcwstr(), krcsTrayName.GetLpcwstr(), krcsLevel.GetLpcwstr(),
                                  krcsSize.GetLpcwstr(), krcsType.GetLpcwstr());
  };
  // Adds a fifth place to the format. The colour takes the fourth and the type moves to the new
  // last one, so the two stand side by side. An empty colour leaves its place blank.
  auto colour = [&](const CXString& krcsLevel, const CXString& krcsArgument) {
    const CXString kcs = kcsFormat + CXString(u" %s");
    return CXString::FormatString(kcs.GetLpcwstr(), krcsTrayName.GetLpcwstr(), krcsLevel.GetLpcwstr(),
                                  krcsSize.GetLpcwstr(), krcsArgument.GetLpcwstr(), krcsType.GetLpcwstr());
  };
  // The comma belongs to the colour, so it disappears together with it; with a colour the text
  // reads like "Blue, Plain".
  const CXString kcsColourArgument = krcsColour.IsEmpty() ? CXString() : krcsColour + CXString(u",");
  if (iStatus == SmDM::VAL_TRAY_STATUS_NOT_READY)
    return krcsColour.IsEmpty() ? plain(SmText(3906)) : colour(SmText(3906), krcsColour);
  // This family gets no percentages and no colour. A level of 40 falls through to text 3316, the
  // same as an unknown one, and 101 reads like a tray that is not ready.
  if (iFamily == SmDM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
    const int kiText = iLevel == -3 ? 2519 : iLevel == -5 ? 3260 : iLevel == 0 ? 3717 : iLevel == 101 ? 3906 : 3316;
    return plain(SmText(kiText));
  }
  // In these states the tray cannot be used as it is, so one common text replaces the level, even
  // if the device still reports a number.
  if (iStatus == SmDM::VAL_TRAY_STATUS_DISABLED || iStatus == SmDM::VAL_TRAY_STATUS_JAMMED || iStatus == SmDM::VAL_TRAY_STATUS_MISSING ||
      iStatus == SmDM::VAL_TRAY_STATUS_OPEN || iStatus == SmDM::VAL_TRAY_STATUS_STOCK_MISMATCH)
    return plain(SmText(3906));
  if (iLevel == -3) return colour(SmText(2519), kcsColourArgument);
  if (iLevel == 0) return colour(SmText(3717), kcsColourArgument);
  if (iLevel == 100) {
    // Keeps a reported 100 apart from one that updateTrays put in for a ready tray of unknown
    // level. The reported one gets text 1605, the assumed one a different wording that depends on
    // the family.
    const int kiText = fAssumedFull ? (iFamily == SmDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ? 4408 : 2519) : 1605;
    return colour(SmText(kiText), kcsColourArgument);
  }
  // No number is known here, so the tray's status supplies the wording where the family reports a
  // usable one; 3316 is the general text. The second family is given its own text for -1 but not
  // for -2.
  if (iLevel == -1 || iLevel == -2) {
    int iText = 3316;
    if (iFamily == SmDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI && iStatus == SmDM::VAL_TRAY_STATUS_LOW)
      iText = 4943;
    else if (iLevel == -1 && iFamily == SmDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE &&
             (iStatus == SmDM::VAL_TRAY_STATUS_LOW || iStatus == SmDM::VAL_TRAY_STATUS_NOT_LOW))
      iText = 4408;
    return plain(SmText(iText));
  }
  const CXString kcsLevel = CXString::FormatString(u"%d%%", iLevel);
  return krcsColour.IsEmpty() ? plain(kcsLevel) : colour(kcsLevel, kcsColourArgument);
}

void UIStatusMolecule::updateStatus() {
  if (m_pFeatureServices == nullptr) return;
  bool fOneTouch = false;
  if (m_pFeatureServices->IsFeatureSupported(current({SmDM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED}), true))
    m_pFeatureServices->GetBooleanFeature(current({SmDM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED}))
        .GetValue(fOneTouch, SmDM::E_UNSUPPORTED_OK);
  // The controls are made here and not in initialize, because their number depends on the
  // colorants and trays, which can be read once the device has delivered its data. initialize must
  // have stored the window and fonts before this.
  if (!m_fDelayedInitialized) {
    delayedInitialize(m_hwndParent, m_hFont, m_hBoldFont, m_pToolTips);
    m_fDelayedInitialized = true;
  }
  // Comes after the creation, since before it there would be nothing to hide. The pictures and
  // tips are still brought up to date below.
  if (fOneTouch) hideAllControls();

  // The alerts.
  CXString csStatus;
  // Index into the status pictures: 0 for no relevant alert, 1 warning, 2 critical, 4 restricted.
  // With -1 the picture and its tip stay as they were.
  int iIndex = -1;
  if (isPrintingRestricted(csStatus)) {
    iIndex = 4;
  } else {
    // isPrintingRestricted can leave a message behind even when it returns false, and the alert
    // texts must start from empty.
    csStatus = CXString();
    int iBest = SmDM::VAL_ALERT_SEVERITY_LEVEL_INFO;
    if (m_pFeatureServices->IsFeatureSupported(current({SmDM::FEAT_ALERT_STATUS_COL}), true)) {
      const ListOfValuesRef koAlerts =
          m_pFeatureServices->GetListOfValues(current({SmDM::FEAT_ALERT_STATUS_COL}));
      for (unsigned int i = 0; i < koAlerts.GetNumItems(); ++i) {
        const ListOfFeaturesRef koAlert = koAlerts.GetListOfFeatures(i);
        // Alerts from the scanner do not affect the printing state shown here.
        if (SmOption(koAlert.GetOptionFeature(SmFeat(SmDM::FEAT_ALERT_FUNCTIONAL_AREA))) == SmDM::VAL_ALERT_FUNCTIONAL_AREA_SCAN)
          continue;
        CXString csText;
        // The brief text is preferred, the detailed one is the fallback, and an alert with neither
        // still counts towards the severity.
        if (!SmString(koAlert.GetStringFeature(SmFeat(SmDM::FEAT_ALERT_TEXT_BRIEF)), csText) &&
            !SmString(koAlert.GetStringFeature(SmFeat(SmDM::FEAT_ALERT_TEXT_DETAILED)), csText))
          csText = CXString();
        // An alert without a severity says nothing about the device's state.
        const int kiSeverity = SmOption(koAlert.GetOptionFeature(SmFeat(SmDM::FEAT_ALERT_SEVERITY_LEVEL)));
        if (kiSeverity == SmDM::VAL_UNSPECIFIED || kiSeverity == SmDM::VAL_ALERT_SEVERITY_LEVEL_INFO) continue;
        // A smaller value is more severe. A worse alert throws away the texts gathered so far, and
        // equal ones are added: warning A, critical B, warning C, critical D end as B and D on two
        // lines.
        if (kiSeverity < iBest) {
          csStatus = CXString();
          iBest = kiSeverity;
        }
        if (kiSeverity == iBest) {
          CXString csTrimmed = csStatus;
          csTrimmed.TrimLeft();
          csTrimmed.TrimRight();
          // The line break is added when there is already visible text, so a first alert without
          // wording does not leave a blank line at the top.
          if (!csTrimmed.IsEmpty()) csStatus += CXString(u"\n");
          csStatus += csText;
        }
      }
    }
    if (iBest == SmDM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL)
      iIndex = 2;
    else if (iBest == SmDM::VAL_ALERT_SEVERITY_LEVEL_WARNING)
      iIndex = 1;
    else if (iBest == SmDM::VAL_ALERT_SEVERITY_LEVEL_INFO) {
      iIndex = 0;
      // Reached when no alert was worse than informational. Those were skipped in the loop, so a
      // fixed text takes the place of theirs.
      csStatus = SmText(4026);
    }
  }
  if (m_oStatus.pControl != nullptr && iIndex >= 0) {
    showImage(m_oStatus, m_pStatusRecord, iIndex);
    setTip(m_oStatus, csStatus);
  }

  // The colorants.
  if (m_pFeatureServices->IsFeatureSupported(current({SmDM::FEAT_COLORANT_HOUSING_COL}), true)) {
    const ListOfValuesRef koList =
        m_pFeatureServices->GetListOfValues(current({SmDM::FEAT_COLORANT_HOUSING_COL}));
    int iSum = 0;
    bool fPair = false;
    for (unsigned int i = 0; i < koList.GetNumItems(); ++i) {
      const ListOfFeaturesRef ko = koList.GetListOfFeatures(i);
      const int kiColorant = SmOption(ko.GetOptionFeature(SmFeat(SmDM::FEAT_COLORANT)));
      // An unreported level stays 0, so the colorant is shown as empty.
      int iLevel = 0;
      SmInteger(ko.GetIntegerFeature(SmFeat(SmDM::FEAT_COLORANT_LEVEL)), iLevel);
      int iSlot = -1, iText = 0;
      switch (kiColorant) {
        case SmDM::VAL_COLORANT_CYAN:
          iSlot = kiCyan;
          iText = 3063;
          break;
        case SmDM::VAL_COLORANT_MAGENTA:
          iSlot = kiMagenta;
          iText = 682;
          break;
        case SmDM::VAL_COLORANT_YELLOW:
          iSlot = kiYellow;
          iText = 1650;
          break;
        case SmDM::VAL_COLORANT_BLACK:
        case SmDM::VAL_COLORANT_WHITE:
          iSlot = kiBlack;
          iText = 2444;
          break;
        case SmDM::VAL_COLORANT_BLACK1:
        case SmDM::VAL_COLORANT_BLACK2:
          // Two separate blacks share one picture. They are added up here and shown after the
          // loop, when both have been seen.
          iSum += iLevel;
          fPair = true;
          break;
        default: break;
      }
      if (iSlot < 0) continue;
      setLevelImage(m_aoColorants[iSlot], m_apColorantRecords[iSlot], iLevel, SmDM::VAL_UNSPECIFIED, 0);
      updateColorantToolTip(m_aoColorants[iSlot], iLevel, iText);
    }
    // Shows the average, rounded toward zero: 80 and 41 give 60. The division by two assumes that
    // the list holds both blacks. Two equal codes survive it, as -3 and -3 give -3 again.
    if (fPair) {
      setLevelImage(m_aoColorants[kiBlack], m_apColorantRecords[kiBlack], iSum / 2, SmDM::VAL_UNSPECIFIED, 0);
      updateColorantToolTip(m_aoColorants[kiBlack], iSum / 2, 2444);
    }
  }
  updateTrays();
}

// Called from updateStatus, which has already checked the feature services and created the images.
// It sets the picture of each tray and builds one text that all the tray images share.
void UIStatusMolecule::updateTrays() {
  if (!m_apoTraySorter ||
      !m_pFeatureServices->IsFeatureSupported(current({SmDM::FEAT_INPUT_TRAYS_COL}), true))
    return;
  // The sorted list holds positions in the tray collection. Below, k is such a position and reads
  // the data, while i is the place on screen and picks the image; mixing them up would show a
  // level on the wrong tray.
  const std::list<int32_t> klSorted = m_apoTraySorter->getSortedTrayList(true);
  const ListOfValuesRef koTrays = m_pFeatureServices->GetListOfValues(current({SmDM::FEAT_INPUT_TRAYS_COL}));
  const int kiTrays = static_cast<int>(koTrays.GetNumItems());
  m_iTrayImageCount = kiTrays;
  const bool kfSkipManual = manualTrayIsSkipped();
  const int kiFamily = family();
  const CXString kcsProduct = productCode();
  const bool kfColour = m_pProductData != nullptr && m_pProductData->IsColorCapable();
  // The number of visible trays is settled before the main loop, since the first tray already
  // needs to know which limit applies.
  int iShown = kiTrays;
  if (kfSkipManual)
    for (int32_t k : klSorted)
      if (SmOption(koTrays.GetListOfFeatures(static_cast<unsigned int>(k))
                       .GetOptionFeature(SmFeat(SmDM::FEAT_TRAY_NAME))) == SmDM::VAL_MEDIA_MANUAL) {
        --iShown;
        break;
      }
  ListOfFeaturesRef oMediaContext = m_context;
  std::unique_ptr<UIFeatureObserverData> apoType, apoColour;
  // Copies the value texts of a summary item into the form the string generator takes. It gives
  // null if there is no summary record or it has no item for the feature, so the results have to
  // be tested before use.
  auto observerData = [this](int iFeature) -> std::unique_ptr<UIFeatureObserverData> {
    const UISummaryItemRecord* kp =
        m_pSummaryData != nullptr ? m_pSummaryData->findItemForFeature(m_context, iFeature) : nullptr;
    if (kp == nullptr) return nullptr;
    std::vector<UIFeatureObserverData::ValueEntry> v;
    for (int32_t i = 0; i < kp->iValueTextCount && kp->pValueTexts != nullptr; ++i)
      v.push_back(UIFeatureObserverData::ValueEntry{kp->pValueTexts[i].iValue, kp->pValueTexts[i].text,
                                                    kp->pValueTexts[i].iStringRequest});
    return std::make_unique<UIFeatureObserverData>(std::move(v));
  };
  apoType = observerData(SmDM::FEAT_MEDIA_TYPE);
  apoColour = observerData(SmDM::FEAT_MEDIA_COLOR);
  const bool kfColourSupported = m_pFeatureServices->IsFeatureSupported(
      current({SmDM::FEAT_EFFECTIVE_COL, SmDM::FEAT_MEDIA_COL, SmDM::FEAT_MEDIA_COLOR}), true);
  CXString csJoined;
  bool fFirstLine = true;
  int i = 0;
  for (int32_t k : klSorted) {
    const ListOfFeaturesRef koTray = koTrays.GetListOfFeatures(static_cast<unsigned int>(k));
    int iLevel = 0;
    SmInteger(koTray.GetIntegerFeature(SmFeat(SmDM::FEAT_TRAY_LEVEL)), iLevel);
    const int kiStatus = SmOption(koTray.GetOptionFeature(SmFeat(SmDM::FEAT_TRAY_STATUS)));
    // Remembers that a full level was assumed and not reported, which the tooltip words
    // differently.
    bool fAssumedFull = false;
    if (kiStatus == SmDM::VAL_TRAY_STATUS_NOT_READY) {
      iLevel = 0;
    } else if (iLevel == -1) {
      if (kiStatus == SmDM::VAL_TRAY_STATUS_READY) {
        iLevel = 100;
        fAssumedFull = true;
      } else if (kiStatus == SmDM::VAL_TRAY_STATUS_EMPTY) {
        iLevel = 0;
      }
    }
    const int kiName = SmOption(koTray.GetOptionFeature(SmFeat(SmDM::FEAT_TRAY_NAME)));
    if (kfSkipManual && kiName == SmDM::VAL_MEDIA_MANUAL) {
      // The loop goes on without advancing i, so the next tray takes this place and no gap appears
      // in the row.
      --m_iTrayImageCount;
      continue;
    }
    const int kiBase = trayGroupBase(
        kiName, SmOption(koTray.GetOptionFeature(SmFeat(SmDM::FEAT_TRAY_PAPER_PATH))), kcsProduct);
    if (iShown < 8) {
      // The images were created once, while the tray count is read anew each time. The size test
      // covers a tray that was added since and has no image.
      if (i < static_cast<int>(m_vTrays.size())) setLevelImage(m_vTrays[static_cast<size_t>(i)], m_pTrayRecord, iLevel, kiStatus, kiBase);
    } else if (kfColour) {
      if (i < 7 && i < static_cast<int>(m_vTrays.size())) setLevelImage(m_vTrays[static_cast<size_t>(i)], m_pTrayRecord, iLevel, kiStatus, kiBase);
      // Caps the count to match the images, which also limits the tooltip lines below to the trays
      // that have a picture.
      m_iTrayImageCount = 7;
    } else if (iShown <= 10) {
      if (i < static_cast<int>(m_vTrays.size())) setLevelImage(m_vTrays[static_cast<size_t>(i)], m_pTrayRecord, iLevel, kiStatus, kiBase);
    } else {
      if (i < 10 && i < static_cast<int>(m_vTrays.size())) setLevelImage(m_vTrays[static_cast<size_t>(i)], m_pTrayRecord, iLevel, kiStatus, kiBase);
      m_iTrayImageCount = 10;
    }
    const CXString kcsName = m_pStringGenerator != nullptr ? m_pStringGenerator->GetInputTrayDisplayString(kiName, false)
                                                           : ValueId(static_cast<SmDM::tagValueEnum>(kiName)).GetDisplayString();
    const ListOfFeaturesRef koEffectiveMedia = koTray.GetListOfFeatures(SmFeat(SmDM::FEAT_EFFECTIVE_COL))
                                                   .GetListOfFeatures(SmFeat(SmDM::FEAT_MEDIA_COL));
    int iSize = SmOption(koEffectiveMedia.GetOptionFeature(SmFeat(SmDM::FEAT_MEDIA_SIZE_OPTION)));
    // With the wrong stock loaded the reported size does not describe the paper, so it is treated
    // as unknown.
    if (kiStatus == SmDM::VAL_TRAY_STATUS_STOCK_MISMATCH) iSize = SmDM::VAL_UNSPECIFIED;
    CXString csSize;
    if (iSize == SmDM::VAL_UNSPECIFIED) {
      csSize = SmText(3202);
    } else {
      csSize = UISummaryGenerator::pageSizeName(m_pFeatureServices, ValueId(static_cast<SmDM::tagValueEnum>(iSize)));
    }
    const int kiType = SmOption(koEffectiveMedia.GetOptionFeature(SmFeat(SmDM::FEAT_MEDIA_TYPE)));
    CXString csType;
    if (!apoType) X_ASSERT_AS((false), "kpFeatureObserverData");
    if (kiType == SmDM::VAL_UNSPECIFIED) {
      csType = SmText(3202);
    } else if (apoType && m_pStringGenerator != nullptr) {
      const CXString kcs = m_pStringGenerator->generateString(oMediaContext, apoType.get(), static_cast<SmDM::tagValueEnum>(kiType));
      // If no text is found the type stays empty, and buildTrayToolTipText then returns nothing
      // for this tray.
      if (!kcs.IsEmpty()) csType = kcs;
    }
    CXString csColour;
    if (kfColourSupported) {
      const int kiColour = SmOption(koTray.GetListOfFeatures(SmFeat(SmDM::FEAT_MEDIA_COL))
                                        .GetOptionFeature(SmFeat(SmDM::FEAT_MEDIA_COLOR)));
      if (kiColour != SmDM::VAL_UNSPECIFIED && apoColour && m_pStringGenerator != nullptr)
        csColour = m_pStringGenerator->generateString(oMediaContext, apoColour.get(), static_cast<SmDM::tagValueEnum>(kiColour));
    }
    CXString csLine;
    if (i < m_iTrayImageCount)
      csLine = buildTrayToolTipText(true, kcsName, iLevel, csSize, csType,
                                    kiFamily == SmDM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS ? 3673 : 4487, kiStatus, csColour,
                                    kiFamily != SmDM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS && fAssumedFull, kiFamily);
    if (fFirstLine) {
      csJoined = csLine;
      fFirstLine = false;
    } else {
      csJoined += CXString(u" \n") + csLine;
    }
    ++i;
  }
  // Done after the loop because the text is complete only then. Every tray image gets the full
  // list, so pointing at any of them shows all the trays.
  for (int n = 0; n < m_iTrayImageCount && n < static_cast<int>(m_vTrays.size()); ++n) setTip(m_vTrays[static_cast<size_t>(n)], csJoined);
}

void UIStatusMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  const NotificationBundle* pNotificationBundle = kpBundle;
  X_ASSERT(( pNotificationBundle != 0 ));
  if (kpBundle == nullptr || m_pFeatureServices == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_ASSERT(( pNotification ));
    if (pNotification == nullptr) continue;
    if (pNotification->GetSettingsInstanceId().GetSettingsEnum() != SmDM::SETTINGS_CURRENT) continue;
    // While no tray level is specified the device has not delivered its data, so no refresh is
    // made and no controls are created.
    const OdqUniquePtr<FeatureRef> kapo =
        m_pFeatureServices->GetFeature(current({SmDM::FEAT_INPUT_TRAYS_COL, SmDM::FEAT_TRAY_LEVEL}));
    if (kapo && kapo->IsSpecified()) updateStatus();
    // One refresh per bundle is enough, because updateStatus reads everything again whichever
    // feature changed. Notifications for other settings instances are passed over before this
    // point.
    return;
  }
}

void UIStatusMolecule::setLocation(POINT ptLocation) {
  // The controls move by a distance and not to a place, so the offset must be taken before
  // m_location is overwritten.
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pButton != nullptr) m_pButton->move(kptOffset, false);
  if (m_oStatus.pControl != nullptr) m_oStatus.pControl->move(kptOffset, false);
  for (LevelImage& ro : m_aoColorants)
    if (ro.pControl != nullptr) ro.pControl->move(kptOffset, false);
  for (LevelImage& ro : m_vTrays)
    if (ro.pControl != nullptr) ro.pControl->move(kptOffset, false);
  if (m_pText != nullptr) m_pText->move(kptOffset, false);
}

bool UIStatusMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_PAINT) {
    // The frame starts at the cyan image, or at the black one on a device without cyan. If neither
    // exists, or there is no button to end at, no frame is drawn.
    UIImageControl* pAnchor = m_aoColorants[kiCyan].pControl != nullptr ? m_aoColorants[kiCyan].pControl
                                                                        : m_aoColorants[kiBlack].pControl;
    if (pAnchor != nullptr && m_pButton != nullptr && m_hwndParent != nullptr) {
      bool fOneTouch = false;
      if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(
                                               current({SmDM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED}), true))
        m_pFeatureServices->GetBooleanFeature(current({SmDM::FEAT_PRIV_UI_ONE_TOUCH_ACTIVATED}))
            .GetValue(fOneTouch, SmDM::E_UNSUPPORTED_OK);
      const POINT kptImage = pAnchor->getLocationInDialogUnits();
      const POINT kptButton = m_pButton->getLocationInDialogUnits();
      // In dialog units, from the anchor image to just before the button. An image at (20, 9) and
      // a button at x 180 give a frame from (16, 8) to (178, 20), which is then converted to
      // pixels.
      RECT rc{kptImage.x - 4, kptImage.y - 1, kptButton.x - 2, kptImage.y + 11};
      if (const DialogConversion* kp = m_pServices->getDialogConversion()) rc = kp->dialogUnitsToPixels(rc);
      PAINTSTRUCT ps{};
      // BeginPaint marks the window's area as painted, without which WM_PAINT would keep coming.
      // The drawing itself uses a separate context of the parent window, which is not clipped to
      // the area being repainted.
      BeginPaint(krMessage.hwnd, &ps);
      HDC hdc = GetDC(m_hwndParent);
      // In one-touch mode the pen has the colour of the dialog face, so the line covers an earlier
      // frame and leaves none to be seen.
      HPEN hPen = CreatePen(PS_SOLID, 1, fOneTouch ? GetSysColor(COLOR_BTNFACE) : RGB(128, 128, 128));
      HGDIOBJ hOldPen = SelectObject(hdc, hPen);
      // Stroked as a path: the frame is not filled.
      BeginPath(hdc);
      RoundRect(hdc, rc.left, rc.top, rc.right, rc.bottom, 8, 8);
      EndPath(hdc);
      StrokePath(hdc);
      // The old pen goes back first, since a pen must not be deleted while it is selected into a
      // context.
      SelectObject(hdc, hOldPen);
      DeleteObject(hPen);
      ReleaseDC(m_hwndParent, hdc);
      EndPaint(krMessage.hwnd, &ps);
    }
  } else if (krMessage.message == WM_COMMAND && m_pButton != nullptr &&
             static_cast<int>(LOWORD(krMessage.wParam)) == m_pButton->getId() && HIWORD(krMessage.wParam) == BN_CLICKED) {
    if (m_pEventProcessor != nullptr) m_pEventProcessor->launchTrackwell(krMessage.hwnd, true);
    return true;
  } else if (krMessage.message == kuiRestrictedMessage) {
    if (m_pEventProcessor != nullptr)
      m_pEventProcessor->displayConditionalDialog(static_cast<DialogId>(kiRestrictedDialog), getContext(), m_hwndParent);
    // The message was posted by activate for this molecule, so it counts as handled even when
    // there is no event processor to show the dialog.
    return true;
  }
  // Painting also ends here, so the base handling still sees WM_PAINT after the frame has been
  // drawn.
  return handleControlMessage(krMessage, m_pButton);
}

void UIStatusMolecule::dump() const {
  // These entries are null as long as the controls have not been created, and a missing colorant
  // stays null afterwards.
  std::vector<const UIMessageHandler*> v{m_pButton, m_oStatus.pControl};
  for (const LevelImage& kro : m_aoColorants) v.push_back(kro.pControl);
  dumpFrame("UIStatusMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, v);
}
