/*
 * Shows a label and a framed explanation beside a spin and a radio child, and rewrites both texts
 * when the copies selection changes. doConstruction finds the two children, initialize creates the
 * windows, and activate registers the observer and fills in the texts. From then on a value change
 * leads through ProcessNotification to UpdateUI, which reads the selection afresh. The children
 * handle the input; this class only passes window messages on to them.
 */
#include "UICopiesSelectionMolecule.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DebugMessageCategories.h"
#include "DialogConversion.h"
#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OdqSharedPtr.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "RangeCapability.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIRadioBaseMolecule.h"
#include "UIServices.h"
#include "UISpinMolecule.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace copiesselection {
namespace DM = DataModelIds;
constexpr int32_t kKind = 53;
constexpr DWORD kGroupBox = 0x7;  // BS_GROUPBOX
}  // namespace copiesselection

namespace cps = copiesselection;

UICopiesSelectionMolecule::UICopiesSelectionMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  // The qualified name spells out that this class's version runs: during construction a virtual
  // call would not reach a further derived class anyway.
  UICopiesSelectionMolecule::doConstruction();
}

// These three windows were created in initialize and belong to this object. The font they were
// given does not: WM_SETFONT hands over no ownership.
UICopiesSelectionMolecule::~UICopiesSelectionMolecule() {
  for (HWND h : {m_hwndLabel, m_hwndExplanation, m_hwndFrame})
    if (h != nullptr) DestroyWindow(h);
}

void UICopiesSelectionMolecule::doConstruction() {
  UIMolecule::m_size = SIZE{220, 110};
  for (const auto& krap : getChildren()) {
    // Borrowed pointers, since the children list keeps the ownership. If there are several of a
    // type the last one wins, and if there is none the pointer stays null, which is why later uses
    // test it.
    if (auto* pSpin = dynamic_cast<UISpinMolecule*>(krap.get())) m_pSpin = pSpin;
    if (auto* pRadio = dynamic_cast<UIRadioButtonMolecule*>(krap.get())) m_pRadio = pRadio;
  }
}

int UICopiesSelectionMolecule::needsToExist() { return 1; }

void UICopiesSelectionMolecule::commit() {}

void UICopiesSelectionMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  UIMolecule::m_location = ptLocation;
  UIMolecule::m_width = iWidth;
  // With a location of (10, 20) and a width of 100 the spin goes to (11, 26), 100 wide, and the
  // radio group to (9, 50), where its width is 210 whatever iWidth says. The label, explanation
  // and frame are not moved here.
  if (m_pSpin != nullptr) m_pSpin->setLocationAndWidth(POINT{ptLocation.x + 1, ptLocation.y + 6}, iWidth);
  if (m_pRadio != nullptr) m_pRadio->setLocationAndWidth(POINT{ptLocation.x - 1, ptLocation.y + 30}, 210);
}

void UICopiesSelectionMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  // The label takes this id, the explanation the next and the frame the one after. Without a
  // generator they are 0, 1 and 2.
  const int32_t kiBase =
      UIMolecule::m_pControlIdGenerator != nullptr
          ? UIMolecule::m_pControlIdGenerator->getBaseControlId(DM::FEAT_MS_COPIES, cps::kKind, -1, -1)
          : 0;
  // Takes a rectangle in dialog units and converts it before working out width and height. Without
  // the conversion service the same numbers are used as pixels. The result is null if the window
  // could not be created, so users of the handles test them.
  const auto Make = [&](const char16_t* pszClass, DWORD dwStyle, RECT rc, int iId) {
    if (UIMolecule::m_pServices != nullptr && UIMolecule::m_pServices->getDialogConversion() != nullptr)
      rc = UIMolecule::m_pServices->getDialogConversion()->dialogUnitsToPixels(rc);
    HWND h = CreateWindowExW(0, pszClass, u"", dwStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                             hwndParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(iId)), nullptr, nullptr);
    if (h != nullptr && hFont != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    return h;
  };
  int cTexts = 0;
  for (const auto& krapControl : UIMolecule::m_pMoleculeData->getControls()) {
    // A control of another kind is reported but not counted, so it does not shift which text
    // becomes the label and which the explanation.
    if (krapControl->getKind() != 12) {
      reportUnknownControl(u"UICopiesSelectionMolecule");
      continue;
    }
    // Fixed places of the page, not offsets from the molecule.
    if (cTexts == 0) {
      m_hwndLabel = Make(u"STATIC", WS_CHILD | WS_VISIBLE, RECT{58, 22, 118, 35}, kiBase);
    } else if (cTexts == 1) {
      // The second text yields two windows, the frame and the explanation inside it. A third or
      // later text is counted but creates nothing.
      m_hwndFrame = Make(u"BUTTON", WS_CHILD | WS_VISIBLE | cps::kGroupBox, RECT{6, 71, 198, 118}, kiBase + 2);
      m_hwndExplanation = Make(u"STATIC", WS_CHILD | WS_VISIBLE, RECT{12, 80, 192, 116}, kiBase + 1);
    }
    ++cTexts;
  }
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

SettingIdentifier UICopiesSelectionMolecule::selection() {
  return makeSettingIdentifier(getContext(), DM::FEAT_COPIES_SELECTION);
}

void UICopiesSelectionMolecule::activate() {
  for (const auto& krap : getChildren()) krap->activate();
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(cps::DM::SETTINGS_CURRENT), selection(),
                                                     cps::DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  // The windows were created with empty text and notifications come only with later changes, so
  // the present selection has to be shown here.
  UpdateUI();
}

void UICopiesSelectionMolecule::deactivate() {
  for (const auto& krap : getChildren()) krap->deactivate();
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(cps::DM::SETTINGS_CURRENT), selection(),
                                                       cps::DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UICopiesSelectionMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // The texts depend on the selection's value, so a change of state alone is just logged.
  forEachFeatureChange(kroNotification, [this](bool fValueChanged) {
    if (fValueChanged)
      UpdateUI();
    else
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a state change notification");
  });
}

void UICopiesSelectionMolecule::UpdateUI() {
  // Both strings start empty, so whatever a case does not set is erased from the window: the
  // printer's default leaves the label blank, and an unknown value blanks both.
  CXString csLabel, csExplanation;
  switch (accountingsupport::Option(UIMolecule::m_pFeatureServices, selection())) {
    case DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES:
      csExplanation = TextResourceLoader::LoadStringW(2980);
      csLabel = TextResourceLoader::LoadStringW(2639);
      break;
    case DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES: {
      csExplanation = TextResourceLoader::LoadStringW(1524);
      int iLow = 0, iHigh = 0;
      const SettingIdentifier koCopies = makeSettingIdentifier(getContext(), DM::FEAT_COPIES);
      OdqUniquePtr<RangeCapability> apRange;
      // An unsupported copies feature is not asked for its range; apRange then stays null and
      // kfValues false.
      if (accountingsupport::Supported(UIMolecule::m_pFeatureServices, koCopies))
        apRange = UIMolecule::m_pFeatureServices->GetIntegerFeature(koCopies).GetRangeCapabilities();
      const bool kfValues = apRange && apRange->GetNumberOfValues() >= 1;
      X_ASSERT_AS((apRange && apRange->GetNumberOfValues() >= 1), "(apRange->GetNumberOfValues() >= 1)",
                  u"(apRange->GetNumberOfValues() >= 1)");
      if (kfValues) apRange->GetRangeValues(iLow, iHigh);
      // An upper limit of 99999 selects text 2769. Another limit, such as 999, or no range at all
      // selects 2756.
      csLabel = TextResourceLoader::LoadStringW(kfValues && iHigh == 99999 ? 2769 : 2756);
      break;
    }
    case DM::VAL_COPIES_SELECTION_PRINTER_DEFAULT_COPIES:
      csExplanation = TextResourceLoader::LoadStringW(834);
      break;
    default:
      break;
  }
  if (m_hwndLabel != nullptr) SetWindowTextW(m_hwndLabel, csLabel.GetLpcwstr());
  if (m_hwndExplanation != nullptr) SetWindowTextW(m_hwndExplanation, csExplanation.GetLpcwstr());
}

bool UICopiesSelectionMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  // The spin is asked first, and a message it takes does not reach the radio group.
  if (m_pSpin != nullptr && m_pSpin->handleMessage(krMessage)) return true;
  if (m_pRadio != nullptr && m_pRadio->handleMessage(krMessage)) return true;
  return false;
}

void UICopiesSelectionMolecule::dump() const {
  const std::vector<const UIMessageHandler*> kvChildren{m_pSpin, m_pRadio};
  dumpFrame("UICopiesSelectionMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &kvChildren, {});
}
