/*
 * Keeps molecules on the frame window of a property sheet rather than on a page. initialize comes
 * first: it reads the geometry, builds the molecules and reports whether there is something to
 * show. The window is taken over at the first WM_INITDIALOG that reaches handleMessage; later
 * messages for that frame are offered to the molecules in turn. Entering and leaving one-touch
 * mode create nothing: they move, show or hide the molecules that exist, depending on two settings
 * read afresh from the feature services.
 */
#include "UIOffTab.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "UIDescriptors.h"
#include "UILayoutManager.h"
#include "UIMolecule.h"
#include "UIStatusMolecule.h"
#include "UiDialogs.h"

namespace {

constexpr int32_t kTopOffTab = 1;
constexpr int32_t kTopOffTabPrinterDisplayGrowth = 18;
constexpr int kButtonMolecule = 19;
constexpr int kSummaryMolecule = 15;
constexpr int kDeviceStatusMolecule = 36;

SettingIdentifier OffTabSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }

}  // namespace

UIOffTab::UIOffTab(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                   UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
                   ProductData* pProductData, int32_t iBaseId)
    : UIMoleculeContainer(pFeatureServices, pStringGenerator, pEventProcessor, pServices, std::move(oFeaturePath),
                          pProductData, iBaseId) {}

UIOffTab::~UIOffTab() = default;

// Gives 0 until initialize has stored the container data.
int32_t UIOffTab::getId() const { return m_pContainerData != nullptr ? m_pContainerData->getNumber() : 0; }

bool UIOffTab::initialize(const UIContainerData& krData) {
  // Only the address is kept and getId reads through it later, so the container data has to
  // outlive the off-tab.
  m_pContainerData = &krData;
  m_iNumber = krData.getNumber();
  m_iWidth = krData.getWidth();
  m_iHeight = krData.getHeight();
  // The top off-tab alone grows, and only where the printer display setting is supported: a record
  // height of 40 becomes 58.
  if (m_iNumber == kTopOffTab && m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(OffTabSetting(u"kvnd-mpd-printer-display"), true))
    m_iHeight += kTopOffTabPrinterDisplayGrowth;
  m_iLayoutOffset1 = krData.record().iLayoutOffset1;
  m_iLayoutOffset2 = krData.record().iLayoutOffset2;
  buildMolecules(krData);
  return isVisible();
}

bool UIOffTab::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_INITDIALOG) {
    // Every page of the sheet gets its own WM_INITDIALOG. Once the frame is known the later ones
    // are turned away, or the molecule windows would be created again.
    if (m_hwnd != nullptr) return false;
    // The first page's WM_INITDIALOG: the off-tab lives on the sheet's frame.
    m_hwnd = GetParent(krMessage.hwnd);
    // Layout comes first, then the windows, then activation; all of it happens once per off-tab.
    UILayoutManager::layoutMolecules(*this, UILayoutManager::LAYOUT_PAGE_MODE, &m_ptOrigin);
    makeMoleculeWindows(m_hwnd);
    activate();
    dump();
    krMessage.result = TRUE;
    return true;
  }
  // Before the first page appears m_hwnd is null, and a message with a null window would pass the
  // comparison; the second test refuses it.
  if (krMessage.hwnd != m_hwnd || m_hwnd == nullptr) return false;
  for (const auto& krap : m_vMolecules)
    if (krap->handleMessage(krMessage)) return true;
  return false;
}

void UIOffTab::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIOffTab dump");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"HWND    = %lx", static_cast<long long>(reinterpret_cast<intptr_t>(m_hwnd)));
  UIMoleculeContainer::dump();
}

// Missing services, an unsupported setting and a value that cannot be read all count as not
// activated.
bool UIOffTab::oneTouchActivated() {
  if (m_pFeatureServices == nullptr) return false;
  const SettingIdentifier oSetting = OffTabSetting(u"kvnd-priv-ui-one-touch-activated");
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return false;
  bool f = false;
  m_pFeatureServices->GetBooleanFeature(oSetting).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  return f;
}

bool UIOffTab::savedSettingsConfigured() {
  bool fConfigured = false;
  const SettingIdentifier oSetting = OffTabSetting(u"kvnd-device-configure-saved-settings");
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(oSetting, true))
    m_pFeatureServices->GetBooleanFeature(oSetting).GetValue(fConfigured, DataModelIds::E_UNSUPPORTED_OK);
  return fConfigured;
}

// Hides each molecule, then brings back the button molecule when one-touch is active and saved
// settings are configured.
void UIOffTab::enterOneTouchMode() {
  const bool fOneTouch = oneTouchActivated();
  for (const auto& krap : m_vMolecules) {
    krap->setShow(false);
    if (fOneTouch && krap->getKind() == kButtonMolecule && savedSettingsConfigured()) {
      // Only x changes: a button at (120, 8) moves to (5, 8). leaveOneTouchMode relies on the
      // unchanged y.
      krap->setLocation(POINT{5, krap->getLocation().y});
      krap->setShow(true);
    }
    // setShow does not reach all controls of the status molecule, so they are hidden through its
    // own method.
    if (krap->getKind() == kDeviceStatusMolecule)
      if (auto* pStatus = dynamic_cast<UIStatusMolecule*>(krap.get())) pStatus->hideAllControls();
  }
}

// Checks the setting again: while one-touch is still active the molecules keep their one-touch
// look, and only otherwise does the normal set return.
void UIOffTab::leaveOneTouchMode() {
  const bool fOneTouch = oneTouchActivated();
  POINT ptButton{0, 0};
  for (const auto& krap : m_vMolecules) {
    const int iKind = krap->getKind();
    auto* pStatus = iKind == kDeviceStatusMolecule ? dynamic_cast<UIStatusMolecule*>(krap.get()) : nullptr;
    // Noted while the loop passes, so the button molecule has to come before the summary molecule
    // in m_vMolecules; otherwise the summary would get y 0.
    if (iKind == kButtonMolecule) ptButton = krap->getLocation();
    if (fOneTouch) {
      if (iKind == kButtonMolecule) {
        krap->setShow(savedSettingsConfigured());
      } else if (pStatus != nullptr) {
        pStatus->hideAllControls();
      } else {
        krap->setShow(false);
      }
      continue;
    }
    // The status molecule's own showing reaches its info button only: its
    // pictures, caption and button come back one by one.
    if (pStatus != nullptr) pStatus->showAllControls();
    // The summary takes the button's row: with the button at y 12 it goes to (30, 12).
    if (iKind == kSummaryMolecule) krap->setLocation(POINT{30, ptButton.y});
    // Outside one-touch mode the button gives way and the other molecules are shown.
    krap->setShow(iKind != kButtonMolecule);
  }
}
