#include "UITreeViewMolecule.h"

#include "OrdanDebugMsg.h"
#include "UIDescriptors.h"

namespace {

constexpr int kiTreeMoleculeTextKind = 12, kiTreeMoleculeTreeKind = 27;

}  // namespace

UITreeViewMolecule::UITreeViewMolecule(const _UIMoleculeInitStruct& krInit, HWND hwndTree)
    : UIMolecule(krInit), m_hwndTree(hwndTree) {
  if (krInit.pDefinition == nullptr) return;
  SIZE oSize = getSize();
  for (const auto& krapControl : krInit.pDefinition->getControls()) {
    if (!krapControl) continue;
    const void* kpKind = krapControl->record().pKindRecord;
    if (krapControl->getKind() == kiTreeMoleculeTextKind) {
      m_pTextData = krapControl.get();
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

UITreeViewMolecule::~UITreeViewMolecule() = default;

void UITreeViewMolecule::initialize(HWND, HFONT, HFONT, UIToolTips*) {}
void UITreeViewMolecule::doConstruction() {}

void UITreeViewMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITreeViewMolecule dump");
  UIMolecule::dump();
}

bool UITreeViewMolecule::describesTree(const UIMoleculeData& krData) {
  for (const auto& krapControl : krData.getControls())
    if (krapControl && krapControl->getKind() == kiTreeMoleculeTreeKind) return true;
  return false;
}
