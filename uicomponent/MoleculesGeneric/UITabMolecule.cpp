/*
 * Builds one page molecule per usable tab in doConstruction, creates the tab control and all page
 * controls in initialize, then passes calls on to the pages. Layout has to come before initialize,
 * which reads the stored location and width. m_currentTab indexes m_tabPages and picks the page
 * that gets focus, validation, activation and messages. The tab control's two selection
 * notifications drive a switch: the first validates and leaves the old page, the second enters the
 * new one.
 */
#include "UITabMolecule.h"

#include "DataModelFeatureServices.h"
#include "OrdanDebugMsg.h"
#include "PropertySheets.h"
#include "UICompositeMolecule.h"
#include "UIControlIdGenerator.h"
#include "UIEventProcessor.h"
#include "UIPickOneControlData.h"
#include "UIServices.h"
#include "UITabControl.h"
#include "UiListNotifications.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace {
namespace DM = DataModelIds;
constexpr int kiPageOffset = 10;
constexpr int kiWatermarkOffAction = 49;
}  // namespace

UITabMolecule::UITabMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit), m_tabFeatureId(DM::FEAT_ANY) {
  UITabMolecule::doConstruction();
}

// The tab control, the page records and the page molecules are owned here through raw pointers, so
// each molecule is deleted before the record that points to it.
UITabMolecule::~UITabMolecule() {
  delete m_pTabControl;
  for (UITabPage* p : m_tabPages) {
    delete p->page;
    delete p;
  }
}

void UITabMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITabMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pTabControl != nullptr) m_pTabControl->dump();
}

void UITabMolecule::doConstruction() {
  // The constructor already runs this, so a second call returns here instead of adding the pages
  // twice.
  if (m_pTabControlData != nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    // There is no break: if several controls have kind 32, the last one supplies the data, feature
    // and height.
    if (krap->getKind() != 32) continue;
    m_pTabControlData = static_cast<const UITabControlData*>(krap.get());
    m_tabFeatureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    m_size.cy = m_pTabControlData->getHeight();
  }
  X_ASSERT((m_pTabControlData), u"(m_pTabControlData)");
  if (m_pTabControlData == nullptr) return;
  for (const auto& krapTab : m_pTabControlData->getTabs()) {
    if (krapTab->getMoleculeData() == nullptr) continue;
    _UIMoleculeInitStruct oInit{krapTab->getMoleculeData(), m_pControlIdGenerator, m_pEventProcessor, m_pServices,
                                m_pDataUpdater, m_pFeatureServices, m_pStringGenerator, m_pProductData, getContext(),
                                m_pContainer};
    auto* pPage = new UICompositeMolecule(oInit);
    // Only a result of exactly 1 keeps a page. Tab indices therefore count kept pages, not defined
    // tabs: if the second of three is dropped, the third gets index 1.
    if (pPage->needsToExist() == 1)
      m_tabPages.push_back(new UITabPage{pPage, krapTab->getTitle(), krapTab->getHelpId()});
    else
      delete pPage;
  }
}

int UITabMolecule::needsToExist() {
  // A molecule bound to no feature skips the support check and depends on its pages alone; a bound
  // one also needs feature services that support its feature.
  if (m_tabFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY &&
      (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_tabFeatureId, true)))
    return 0;
  return m_tabPages.empty() ? 0 : 1;
}

void UITabMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hWndParent = hwndParent;
  const int kiId = m_pControlIdGenerator->getBaseControlId(m_tabFeatureId.GetLeafFeatureEnum(), 32, -1, -1);
  m_pTabControl = new UITabControl(hwndParent, kiId, *m_pServices, hFont, m_location, SIZE{m_width, m_size.cy}, true, 0);
  // The tab index equals the position in m_tabPages, which lets a selection index be used directly
  // on the vector later.
  for (size_t i = 0; i < m_tabPages.size(); ++i) m_pTabControl->addTab(static_cast<int>(i), m_tabPages[i]->title);
  m_pTabControl->selectTab(m_currentTab);
  // No action is carried out here. The loop walks the definition's tabs, including those whose
  // page was dropped, and asserts on any action code other than 49.
  if (m_pTabControlData != nullptr)
    for (const auto& krapTab : m_pTabControlData->getTabs())
      if (const UIContainerData* kp = krapTab->getContainer())
        for (const auto& krapAction : kp->getPreLaunchActions())
          if (krapAction->record().iCode != kiWatermarkOffAction)
            X_ASSERT((false), u"Unhandled sub tab pre-launch action %d", krapAction->record().iCode);
  // Every page gets its controls now, so a later switch only has to hide one page and show
  // another.
  for (size_t i = 0; i < m_tabPages.size(); ++i) {
    m_tabPages[i]->page->initialize(hwndParent, hFont, hBoldFont, pToolTips);
    if (static_cast<int>(i) != m_currentTab) m_tabPages[i]->page->setShow(false);
  }
}

void UITabMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  m_location = pt;
  m_width = iWidth;
  // With pt {10, 20} the pages start at {10, 30}. The tab control takes the stored values when
  // initialize creates it.
  for (UITabPage* p : m_tabPages) p->page->setLocationAndWidth(POINT{pt.x, pt.y + kiPageOffset}, iWidth);
}

void UITabMolecule::setLocation(POINT pt) {
  // The tab control moves by a difference while pages take absolute positions: going from {10, 20}
  // to {15, 50} moves it by {5, 30} and puts the pages at {15, 60}. The difference must be taken
  // before m_location is overwritten.
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pTabControl != nullptr) m_pTabControl->move(kDelta, false);
  for (UITabPage* p : m_tabPages) p->page->setLocation(POINT{pt.x, pt.y + kiPageOffset});
}

void UITabMolecule::setThemeEnabled(bool fEnabled) {
  for (UITabPage* p : m_tabPages) p->page->setThemeEnabled(fEnabled);
}

bool UITabMolecule::validateData() {
  // Checking the current page is enough for a switch, since a page is left by tab only after it
  // has validated. No pages counts as valid.
  return m_tabPages.empty() || m_tabPages[static_cast<size_t>(m_currentTab)]->page->validateData();
}

void UITabMolecule::commitData() {}

void UITabMolecule::activate() {
  if (m_tabPages.empty()) return;
  UITabPage* p = m_tabPages[static_cast<size_t>(m_currentTab)];
  p->page->setToolTips(m_pToolTips);
  p->page->activate();
  // A page without a help id leaves the event processor's current one in place.
  if (!p->helpId.IsEmpty() && m_pEventProcessor != nullptr) m_pEventProcessor->setHelpId(p->helpId);
}

void UITabMolecule::deactivate() {
  if (!m_tabPages.empty()) m_tabPages[static_cast<size_t>(m_currentTab)]->page->deactivate();
}

void UITabMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  if (m_pTabControl != nullptr) m_pTabControl->setShow(fShow);
  // Only the current page follows, so showing the molecule again does not reveal the pages of
  // unselected tabs.
  if (!m_tabPages.empty()) m_tabPages[static_cast<size_t>(m_currentTab)]->page->setShow(fShow);
}

void UITabMolecule::setFocus() {
  if (!m_tabPages.empty()) m_tabPages[static_cast<size_t>(m_currentTab)]->page->setFocus();
}

void UITabMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  // Hidden pages are included, because their settings can be reached by switching tabs.
  for (UITabPage* p : m_tabPages) p->page->collectReachableTargets(roFeatures);
}

bool UITabMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_NOTIFY && m_pTabControl != nullptr && krMessage.lParam != 0) {
    const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
    if (static_cast<int>(kpHeader->idFrom) == m_pTabControl->getId()) {
      // Sent before the selection changes, so m_currentTab still names the page being left.
      if (kpHeader->code == TCN_SELCHANGING) {
        if (validateData()) {
          if (!m_tabPages.empty()) {
            m_tabPages[static_cast<size_t>(m_currentTab)]->page->deactivate();
            m_tabPages[static_cast<size_t>(m_currentTab)]->page->setShow(false);
          }
          krMessage.result = FALSE;
        } else {
          // A dialog procedure hands its result to the sender through DWLP_MSGRESULT; TRUE there
          // makes the tab control keep its old selection.
          SetWindowLongPtrW(krMessage.hwnd, DWLP_MSGRESULT, TRUE);
          krMessage.result = TRUE;
        }
        return true;
      }
      if (kpHeader->code == TCN_SELCHANGE) {
        const int kiSelection = m_pTabControl->getCurrentlySelectedTabIndex();
        // An index outside m_tabPages changes nothing, which keeps m_currentTab valid for the
        // unchecked indexing elsewhere.
        if (kiSelection >= 0 && static_cast<size_t>(kiSelection) < m_tabPages.size()) {
          m_currentTab = kiSelection;
          UITabPage* p = m_tabPages[static_cast<size_t>(m_currentTab)];
          // Show comes before activate: a text molecule sets its own visibility when activated,
          // and a later show could reveal a text whose feature is hidden.
          p->page->setShow(true);
          p->page->setToolTips(m_pToolTips);
          p->page->activate();
          if (!p->helpId.IsEmpty() && m_pEventProcessor != nullptr) m_pEventProcessor->setHelpId(p->helpId);
          InvalidateRect(m_hWndParent, nullptr, FALSE);
        }
        return true;
      }
    }
  }
  // Anything not consumed above goes to the current page first; pages of other tabs don't see it.
  if (!m_tabPages.empty() && m_tabPages[static_cast<size_t>(m_currentTab)]->page->handleMessage(krMessage)) return true;
  return handleControlMessage(krMessage, m_pTabControl);
}

void UITabMolecule::ProcessNotification(const INotification&, unsigned int) {}
