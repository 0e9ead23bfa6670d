/*
 * Fits a page's existing tree window into a molecule's layout, with an optional text caption above
 * it. Construction picks the text and the tree control out of the molecule's descriptor, remembers
 * both and adds up their recorded sizes; initialize then creates the caption from the first and
 * moves the tree according to the second. Construction therefore has to come first, and the tree
 * window is moved here but not destroyed.
 */
#include "UITreeViewMolecule.h"

#include "DialogConversion.h"
#include "OrdanDebugMsg.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UiDialogs.h"

namespace {

constexpr int kiTreeMoleculeTextKind = 12, kiTreeMoleculeTreeKind = 27;
constexpr int32_t kiFeatJob = 2;  // kvnd-job
constexpr int32_t kiTreeMoleculeKind = 66;
constexpr int kiCaptionHeight = 8, kiCaptionGap = 9;

}  // namespace

UITreeViewMolecule::UITreeViewMolecule(const _UIMoleculeInitStruct& krInit, HWND hwndTree)
    : UIMolecule(krInit), m_hwndTree(hwndTree) {
  UITreeViewMolecule::doConstruction();
}

// The caption comes from a plain new in initialize and is owned here. The tree window belongs to
// the page, so it is left alone.
UITreeViewMolecule::~UITreeViewMolecule() { delete m_pCaption; }

void UITreeViewMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  m_pTextData = m_pTreeData = nullptr;
  SIZE oSize{};
  for (const auto& krapControl : m_pMoleculeData->getControls()) {
    if (!krapControl) continue;
    const void* kpKind = krapControl->record().pKindRecord;
    if (krapControl->getKind() == kiTreeMoleculeTextKind) {
      m_pTextData = krapControl.get();
      // The extra 1 is the space between caption and tree: a text of height 8 and a tree of height
      // 100 give 109, which agrees with the 9 units initialize moves the tree down.
      if (kpKind != nullptr) oSize.cy += static_cast<const UITextRecord*>(kpKind)->iHeight + 1;
    } else if (krapControl->getKind() == kiTreeMoleculeTreeKind) {
      m_pTreeData = krapControl.get();
      if (kpKind != nullptr) {
        oSize.cx = static_cast<const UITreeViewControlRecord*>(kpKind)->iWidth;
        oSize.cy += static_cast<const UITreeViewControlRecord*>(kpKind)->iHeight;
      }
    }
  }
  setSize(oSize);
}

void UITreeViewMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips*) {
  // Without a generator the caption's id falls back to 2 * 10 = 20.
  const int32_t kiBase = m_pControlIdGenerator != nullptr
                             ? m_pControlIdGenerator->getBaseControlId(kiFeatJob, kiTreeMoleculeKind, 0, 0)
                             : kiFeatJob * 10;
  int iTreeTop = m_location.y;
  const void* kpText = m_pTextData != nullptr ? m_pTextData->record().pKindRecord : nullptr;
  if (kpText != nullptr && m_pServices != nullptr && m_pCaption == nullptr) {
    const auto& krText = *static_cast<const UITextRecord*>(kpText);
    m_pCaption = new UITextControl(hwndParent, kiBase, *m_pServices, hFont, hBoldFont, m_location,
                                   SIZE{m_width, kiCaptionHeight}, true, krText.iStyle);
    m_pCaption->boldText(krText.bBold != 0);
    if (m_pCaption->getHwnd() != nullptr)
      SetWindowTextW(m_pCaption->getHwnd(), UIDecodeTextField(krText.text).GetLpcwstr());
    // Still in dialog units: a molecule at y 20 puts its caption at 20 and its tree at 29. Without
    // a caption the tree starts at 20.
    iTreeTop += kiCaptionGap;
  }
  const void* kpTree = m_pTreeData != nullptr ? m_pTreeData->record().pKindRecord : nullptr;
  if (kpTree == nullptr || m_hwndTree == nullptr || m_pServices == nullptr) return;
  const auto& krTree = *static_cast<const UITreeViewControlRecord*>(kpTree);
  // A recorded width of -1 means the full width of the molecule.
  const int kiWidth = krTree.iWidth == -1 ? m_width : krTree.iWidth;
  DialogConversion* pConversion = m_pServices->getDialogConversion();
  RECT rc{m_location.x, iTreeTop, m_location.x + kiWidth, iTreeTop + krTree.iHeight};
  if (pConversion != nullptr) {
    // The conversion has to be set up for this parent first, because the pixel size of a dialog
    // unit depends on the window's font.
    pConversion->initDialogConversions(hwndParent);
    rc = pConversion->dialogUnitsToPixels(rc);
  }
  // From here right and bottom hold width and height, the form MoveWindow takes: edges 10, 29,
  // 110, 129 become 10, 29, 100, 100.
  m_rcWindow = RECT{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
  MoveWindow(m_hwndTree, m_rcWindow.left, m_rcWindow.top, m_rcWindow.right, m_rcWindow.bottom, TRUE);
}

void UITreeViewMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITreeViewMolecule dump");
  UIMolecule::dump();
}

// One tree control is enough whatever else the descriptor holds; null entries are passed over, as
// in doConstruction.
bool UITreeViewMolecule::describesTree(const UIMoleculeData& krData) {
  for (const auto& krapControl : krData.getControls())
    if (krapControl && krapControl->getKind() == kiTreeMoleculeTreeKind) return true;
  return false;
}
