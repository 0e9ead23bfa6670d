/*
 * Tells the user that no suitable tray holds the requested paper, by showing, hiding and rewriting
 * up to four static texts. The base class makes the texts from the molecule's descriptor, observes
 * the paper settings between activate and deactivate, and calls updateMismatchDisplay on
 * activation and on changes to the current settings. Each variant's updateMismatchDisplay reads
 * the requested paper and the tray values afresh, so no mismatch result is kept between calls. One
 * variant looks for a match in any tray; the other checks the selected tray and also drives a
 * radio molecule. initialize has to run before activate, because texts that do not exist yet are
 * silently skipped.
 */
#include "UIPaperMismatchMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPickOneMolecule.h"
#include "UIRadioBaseMolecule.h"
#include "UITextControl.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

using UIPaperMolecules::inTray;

// Gives 0 when there are no services or the tray collection is unsupported, so the callers' tray
// loops simply do not run. Valid tray indexes are 0 to the result minus 1.
unsigned PmmTrayCount(DataModelFeatureServices* p) {
  const SettingIdentifier koTrays = UIPaperMolecules::fromTop({DM::FEAT_INPUT_TRAYS_COL});
  if (p == nullptr || !p->IsFeatureSupported(koTrays, true)) return 0;
  return p->GetListOfValues(koTrays).GetNumItems();
}
}  // namespace

// A virtual call from a constructor does not reach a derived override, so the call names its
// class. A derived class runs its own doConstruction from its own constructor.
UIPaperMismatchMolecule::UIPaperMismatchMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UIPaperMismatchMolecule::doConstruction();
}

// The texts are owned here through raw pointers. The entries of m_apTextData and m_pSummaryData
// point into the molecule data and must not be deleted.
UIPaperMismatchMolecule::~UIPaperMismatchMolecule() {
  for (UITextControl*& rp : m_apTexts) {
    delete rp;
    rp = nullptr;
  }
}

void UIPaperMismatchMolecule::doConstruction() { m_size = SIZE{0, 95}; }

// Makes one text control for each descriptor control of kind 12 and remembers the kind 10 control
// as summary data; other kinds are reported and skipped. Control ids run upwards from the
// generator's base, or from 20 without a generator.
void UIPaperMismatchMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips*) {
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 43, -1, -1) : 20;
  int iText = 0, iOffset = 0;
  if (m_pMoleculeData != nullptr && UIMolecule::m_pServices != nullptr) {
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() == 10) {
        m_pSummaryData = krap.get();
        continue;
      }
      if (krap->getKind() != 12) {
        reportUnknownControl(u"UIPaperMismatchMolecule");
        continue;
      }
      // The cast relies on the kind 12 check above. The record may still be null, which gives
      // height 8, normal weight and no initial text.
      const auto* kpText = static_cast<const UITextRecord*>(krap->record().pKindRecord);
      const int kiHeight = kpText != nullptr ? kpText->iHeight : 8;
      auto* p = new UITextControl(hwndParent, kiBase + iText, *UIMolecule::m_pServices, hFont, hBoldFont,
                                  POINT{m_location.x, m_location.y + iOffset}, SIZE{m_width, kiHeight}, true, 0);
      p->boldText(kpText != nullptr && kpText->bBold != 0);
      if (kpText != nullptr) SetWindowTextW(p->getHwnd(), static_cast<LPCWSTR>(UIDecodeTextField(kpText->text)));
      // Set once, after the first text, so all later texts share one position below it. With a
      // first height of 8, text 0 sits at y + 0 and texts 1 to 3 all at y + 9. They overlap, so
      // only one of them may be visible at a time.
      if (iText == 0) iOffset = kiHeight + 1;
      // The arrays hold four entries. A fifth text is deleted at once, so the index never runs
      // past 3.
      if (iText < 4) {
        m_apTexts[iText] = p;
        m_apTextData[iText] = krap.get();
      } else {
        delete p;  // made, not kept
      }
      ++iText;
    }
  }
  X_ASSERT((m_pSummaryData != 0), u"(m_pSummaryData != 0)");
}

// The texts move by the distance between the old and new location, so the offset has to be taken
// before m_location is overwritten.
void UIPaperMismatchMolecule::setLocation(POINT pt) {
  const POINT kptOffset{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  for (UITextControl* p : m_apTexts)
    if (p != nullptr) p->move(kptOffset, false);
}

void UIPaperMismatchMolecule::setLocationAndWidth(POINT pt, int iWidth) { UIMolecule::setLocationAndWidth(pt, iWidth); }

// Registers or unregisters from one shared list, with the same instance id and priority, so that
// deactivate takes back just what activate added. A setting added to the list is covered in both
// directions. The first three settings depend on the molecule's context; the tray choice and the
// alert status are addressed from the top.
void UIPaperMismatchMolecule::observe(bool fRegister) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  const SettingIdentifier aoSettings[] = {
      UIPaperMolecules::inContext(
          koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}),
      UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}),
      UIPaperMolecules::inContext(koContext,
                                  {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
      UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY}),
      UIPaperMolecules::fromTop({DM::FEAT_ALERT_STATUS_COL})};
  for (const SettingIdentifier& kro : aoSettings) {
    if (fRegister)
      UIMolecule::m_pFeatureServices->RegisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      UIMolecule::m_pFeatureServices->UnregisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

// The display is brought up to date before observing starts, since changes made while inactive
// were not notified.
void UIPaperMismatchMolecule::activate() {
  updateMismatchDisplay();
  observe(true);
}

void UIPaperMismatchMolecule::deactivate() { observe(false); }

// Registration covers any settings instance, so changes outside the current settings are filtered
// out here. One relevant change is enough: the refresh reads all values anew, and going on through
// the bundle would only repeat it.
void UIPaperMismatchMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT) {
      updateMismatchDisplay();
      return;
    }
  }
}

CXString UIPaperMismatchMolecule::getValueDisplayString(const SettingIdentifier&, int iValue) {
  // The summary data's value texts are not read here: the value's own display string.
  return ValueId(static_cast<DM::tagValueEnum>(iValue)).GetDisplayString();
}

// Joins the known parts with commas, then adds a blank and the message. A size "Letter", type
// "Plain" and colour "Blue" give "Letter, Plain, Blue" before the message; with the size
// unspecified or mixed the text starts at "Plain". With no part known, the blank still precedes
// the message.
CXString UIPaperMismatchMolecule::buildMismatchText(bool fWithColor, int iSize, int iType, int iColor,
                                                    const CXString& krcsMessage) {
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  std::u16string str;
  if (iSize != DM::VAL_UNSPECIFIED && iSize != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    str = static_cast<LPCWSTR>(UIPaperMolecules::pageSizeText(UIMolecule::m_pFeatureServices, iSize));
  // The separator depends on what is already there, so a left-out size or an empty size text
  // leaves no leading comma.
  auto add = [&str](const CXString& krcs) {
    if (!str.empty()) str += u", ";
    str += static_cast<LPCWSTR>(krcs);
  };
  if (iType != DM::VAL_UNSPECIFIED)
    add(getValueDisplayString(
        UIPaperMolecules::inContext(koContext,
                                    {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
        iType));
  if (fWithColor && iColor != DM::VAL_UNSPECIFIED)
    add(getValueDisplayString(
        UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}), iColor));
  str += u" ";
  str += static_cast<LPCWSTR>(krcsMessage);
  return CXString(str.c_str());
}

// Reads the message from the descriptor and not from the window. The window text is replaced by
// description plus message, so reading it back would pile up descriptions at each refresh. The
// index must be 0 to 3.
CXString UIPaperMismatchMolecule::descriptorText(int i) const {
  if (m_apTextData[i] == nullptr) return CXString();
  const auto* kp = static_cast<const UITextRecord*>(m_apTextData[i]->record().pKindRecord);
  return kp != nullptr ? UIDecodeTextField(kp->text) : CXString();
}

// A descriptor may supply fewer than four texts, hence the null check. The index itself is not
// checked, here or in setText.
void UIPaperMismatchMolecule::showText(int i, bool fShow) {
  if (m_apTexts[i] != nullptr) m_apTexts[i]->setShow(fShow);
}

void UIPaperMismatchMolecule::setText(int i, const CXString& krcs) {
  if (m_apTexts[i] != nullptr) SetWindowTextW(m_apTexts[i]->getHwnd(), static_cast<LPCWSTR>(krcs));
}

// The texts are not among the child molecules, so they are passed separately.
void UIPaperMismatchMolecule::dump() const {
  std::vector<const UIMessageHandler*> vChildren;
  for (const auto& krap : m_vMolecules) vChildren.push_back(krap.get());
  dumpFrame("UIPaperMismatchMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &vChildren,
            {m_apTexts[0], m_apTexts[1], m_apTexts[2], m_apTexts[3]});
}

UIPellorPaperMismatchMolecule::UIPellorPaperMismatchMolecule(const _UIMoleculeInitStruct& krInit)
    : UIPaperMismatchMolecule(krInit) {}

UIPellorPaperMismatchMolecule::~UIPellorPaperMismatchMolecule() = default;

// Hides both texts when a single tray meets the whole request, otherwise describes the requested
// paper in text 1 and shows it under text 0.
void UIPellorPaperMismatchMolecule::updateMismatchDisplay() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const int kiSize = UIPaperMolecules::effectiveSize(p, koContext);
  const int kiType = UIPaperMolecules::effectiveType(p, koContext);
  const int kiColor = UIPaperMolecules::paperColour(p, koContext);
  // A property that is unspecified, mixed or left to the system default puts no demand on a tray.
  const bool kfSize = kiSize != DM::VAL_UNSPECIFIED && kiSize != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
  const bool kfType = kiType != DM::VAL_UNSPECIFIED && kiType != DM::VAL_MEDIA_TYPE_SYSTEM_DEFAULT;
  const bool kfColor = kiColor != DM::VAL_UNSPECIFIED && kiColor != DM::VAL_MEDIA_COLOR_SYSTEM_DEFAULT;
  bool fHeld = false;
  const unsigned kuiTrays = PmmTrayCount(p);
  // All demands must be met by the same tray. For Letter with type and colour at system default,
  // the first Letter tray ends the search whatever its type; Letter in one tray and the wanted
  // type in another do not add up to a match.
  for (unsigned ui = 0; ui < kuiTrays && !fHeld; ++ui)
    fHeld = (!kfSize || UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION})) == kiSize) &&
            (!kfType || UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})) == kiType) &&
            (!kfColor || UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR})) == kiColor);
  if (fHeld) {
    showText(0, false);
    showText(1, false);
    return;
  }
  setText(1, buildMismatchText(true, kiSize, kiType, kiColor, descriptorText(1)));
  showText(0, true);
  showText(1, true);
}

UIGlinterNoPushPaperMismatchMolecule::UIGlinterNoPushPaperMismatchMolecule(const _UIMoleculeInitStruct& krInit)
    : UIPaperMismatchMolecule(krInit) {
  UIGlinterNoPushPaperMismatchMolecule::doConstruction();
}

UIGlinterNoPushPaperMismatchMolecule::~UIGlinterNoPushPaperMismatchMolecule() = default;

// Finds the resolution radio among the child molecules by its leaf feature; the last match wins.
// The pointer is borrowed, as m_vMolecules owns the molecule, and it stays null without a match,
// which is why later uses test it.
void UIGlinterNoPushPaperMismatchMolecule::doConstruction() {
  for (const auto& krap : m_vMolecules) {
    auto* p = dynamic_cast<UIRadioButtonMolecule*>(krap.get());
    if (p != nullptr && static_cast<int>(p->getFeatureId().GetLeafFeatureEnum()) ==
                            DM::FEAT_PRIV_UI_TYPE_MISMATCH_RESOLUTION)
      m_pTypeMismatchResolutionMolecule = p;
  }
  X_ASSERT((m_pTypeMismatchResolutionMolecule), u"(m_pTypeMismatchResolutionMolecule)");
}

// The offset is taken first because the base call overwrites m_location. Moving from (10, 20) to
// (10, 50) gives (0, 30), so a radio at (10, 55) goes to (10, 85).
void UIGlinterNoPushPaperMismatchMolecule::setLocation(POINT pt) {
  const POINT kptOffset{pt.x - m_location.x, pt.y - m_location.y};
  UIPaperMismatchMolecule::setLocation(pt);
  if (m_pTypeMismatchResolutionMolecule != nullptr) {
    const POINT kpt = m_pTypeMismatchResolutionMolecule->getLocation();
    m_pTypeMismatchResolutionMolecule->setLocation(POINT{kpt.x + kptOffset.x, kpt.y + kptOffset.y});
  }
}

// The radio is placed absolutely, 35 below the top, leaving room for the first text and the one
// shown under it.
void UIGlinterNoPushPaperMismatchMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  UIMolecule::setLocationAndWidth(pt, iWidth);
  if (m_pTypeMismatchResolutionMolecule != nullptr)
    m_pTypeMismatchResolutionMolecule->setLocationAndWidth(POINT{pt.x, pt.y + 35}, iWidth);
}

// The base makes only the texts and does not call the composite's initialize, so both calls are
// needed.
void UIGlinterNoPushPaperMismatchMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  UIPaperMismatchMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

void UIGlinterNoPushPaperMismatchMolecule::activate() {
  UIPaperMismatchMolecule::activate();
  if (m_pTypeMismatchResolutionMolecule != nullptr) m_pTypeMismatchResolutionMolecule->activate();
}

void UIGlinterNoPushPaperMismatchMolecule::deactivate() {
  UIPaperMismatchMolecule::deactivate();
  if (m_pTypeMismatchResolutionMolecule != nullptr) m_pTypeMismatchResolutionMolecule->deactivate();
}

// The radio sees each notification first, even those the base ignores. The base's refresh comes
// last and so decides whether the radio is shown.
void UIGlinterNoPushPaperMismatchMolecule::ProcessNotification(const INotification& kroNotification,
                                                               unsigned int uiPriority) {
  if (m_pTypeMismatchResolutionMolecule != nullptr)
    m_pTypeMismatchResolutionMolecule->ProcessNotification(kroNotification, uiPriority);
  UIPaperMismatchMolecule::ProcessNotification(kroNotification, uiPriority);
}

// Not symmetrical: false hides all four texts, true shows only the heading, text 0. Callers
// therefore clear with false, call true, and then show the one body text they need.
void UIGlinterNoPushPaperMismatchMolecule::showBlock(bool fShow) {
  if (!fShow)
    for (int i = 0; i < 4; ++i) showText(i, false);
  else
    showText(0, true);
}

// Picks one outcome for the requested size and type: all hidden, or the heading with exactly one
// of texts 1 to 3. Colour is not compared. The radio appears only when the type alone differs.
void UIGlinterNoPushPaperMismatchMolecule::updateMismatchDisplay() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const int kiSize = UIPaperMolecules::effectiveSize(p, koContext);
  const int kiType = UIPaperMolecules::effectiveType(p, koContext);
  const int kiTray =
      UIPaperMolecules::optionValue(p, UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY}));
  const bool kfSize = kiSize != DM::VAL_UNSPECIFIED && kiSize != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
  const bool kfType = kiType != DM::VAL_UNSPECIFIED;
  const unsigned kuiTrays = PmmTrayCount(p);
  auto showRadio = [this](bool f) {
    if (m_pTypeMismatchResolutionMolecule != nullptr) m_pTypeMismatchResolutionMolecule->setShow(f);
  };
  // With the automatic choice any tray will do, but one tray has to match both size and type.
  if (kiTray == DM::VAL_MEDIA_AUTOMATIC) {
    for (unsigned ui = 0; ui < kuiTrays; ++ui) {
      if ((!kfSize || UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION})) == kiSize) &&
          (!kfType || UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})) == kiType)) {
        showBlock(false);
        showRadio(false);
        return;
      }
    }
    setText(3, buildMismatchText(false, kiSize, kiType, DM::VAL_UNSPECIFIED, descriptorText(3)));
    showText(3, true);
    showText(1, false);
    showText(2, false);
    setText(0, TextResourceLoader::LoadStringW(2254));
    showBlock(true);
    showRadio(false);
    return;
  }
  // The tray count serves as the "not found" mark, since valid indexes end one below it. When no
  // tray carries the selected name there is nothing to compare, and everything is hidden.
  unsigned uiFound = kuiTrays;
  for (unsigned ui = 0; ui < kuiTrays && uiFound == kuiTrays; ++ui)
    if (UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_TRAY_NAME})) == kiTray) uiFound = ui;
  if (uiFound == kuiTrays) {
    showBlock(false);
    showRadio(false);
    return;
  }
  const int kiTraySize = UIPaperMolecules::optionValue(p, inTray(uiFound, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}));
  const int kiTrayType = UIPaperMolecules::optionValue(p, inTray(uiFound, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}));
  // A tray value that is unspecified counts as unreported, not as a mismatch, and a property that
  // was not requested sets no flag.
  bool fUnreported = false, fSizeMismatch = false, fTypeMismatch = false;
  if (kfSize) {
    if (kiTraySize == DM::VAL_UNSPECIFIED)
      fUnreported = true;
    else if (kiTraySize != kiSize)
      fSizeMismatch = true;
  }
  if (kfType) {
    if (kiTrayType == DM::VAL_UNSPECIFIED)
      fUnreported = true;
    else if (kiTrayType != kiType)
      fTypeMismatch = true;
  }
  // An unreported value outranks a mismatch. For Letter and Plain requested, a tray reporting A4
  // and no type sets both fUnreported and fSizeMismatch, and text 2 is shown. This text keeps its
  // descriptor wording, as nothing here rewrites it.
  if (fUnreported) {
    setText(0, TextResourceLoader::LoadStringW(2442));
    showBlock(false);
    showBlock(true);
    showText(2, true);
    showRadio(false);
  } else if (fTypeMismatch && !fSizeMismatch) {
    setText(0, TextResourceLoader::LoadStringW(2254));
    setText(1, buildMismatchText(false, kiSize, kiType, DM::VAL_UNSPECIFIED, descriptorText(1)));
    showBlock(false);
    showBlock(true);
    showText(1, true);
    showRadio(true);
  } else if (fSizeMismatch) {
    // String 541 serves when size and type both differ, or when there is no string generator; a
    // size mismatch alone takes the generated message.
    const CXString kcsMessage = fTypeMismatch || UIMolecule::m_pStringGenerator == nullptr
                                    ? TextResourceLoader::LoadStringW(541)
                                    : UIMolecule::m_pStringGenerator->generateString(koContext, CXString(), 29, 1);
    setText(0, TextResourceLoader::LoadStringW(2254));
    setText(3, buildMismatchText(false, kiSize, kiType, DM::VAL_UNSPECIFIED, kcsMessage));
    showBlock(false);
    showBlock(true);
    showText(3, true);
    showRadio(false);
  } else {
    showBlock(false);
    showRadio(false);
  }
}
