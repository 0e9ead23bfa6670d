/*
 * Builds a molecule out of child molecules and passes size, placement, focus, validation and
 * visibility between it and them. The constructors create the children and work out the size from
 * the definition; placement then hands out positions, and initialize lets the children make their
 * windows. Children sit either in a stack, placed here one after another, or in columns, placed by
 * UILayoutManager; the container definition pointer tells the two apart. The branch variant picks
 * one column definition by a feature's value, and the group box variant insets its stack and draws
 * a frame around it.
 */
#include "UICompositeMolecule.h"

#include <algorithm>

#include "DataModelFeatureServices.h"
#include "InfoButton.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "UIColumn.h"
#include "UIDescriptors.h"
#include "UIGroupBoxControl.h"
#include "UILayoutManager.h"
#include "UIPickOneControlData.h"
#include "UITab.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {
namespace DM = DataModelIds;
// Read from each child's own record. A child with 8 adds nothing to the stack's size and does not
// move the point for the next child.
constexpr int kiAlignBelow = 6, kiAlignBeside = 7, kiAlignIgnored = 8;
}  // namespace

UICompositeMolecule::UICompositeMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit),
      UIMoleculeContainer(krInit.pFeatureServices, krInit.pStringGenerator, krInit.pEventProcessor, krInit.pServices,
                          krInit.oContext, krInit.pProductData, 0) {
  // A virtual call in a constructor does not reach a derived class, so each derived constructor
  // runs its own doConstruction after this one has finished.
  UICompositeMolecule::doConstruction();
}

UICompositeMolecule::~UICompositeMolecule() = default;

UIControlIdGenerator* UICompositeMolecule::childControlIdGenerator() {
  return m_pControlIdGenerator != nullptr ? m_pControlIdGenerator : UIMoleculeContainer::childControlIdGenerator();
}

// Only buildColumns sets the pointer, so a column kind without a container definition, or a branch
// without a match, counts as not having columns.
bool UICompositeMolecule::hasColumnLayout() const { return m_pContainerData != nullptr; }

// Keeps a pointer to krData, which must therefore outlive this molecule's use of its columns. The
// height is that of the tallest column: columns of 40 and 65 give 65.
void UICompositeMolecule::buildColumns(const UIContainerData& krData) {
  m_pContainerData = &krData;
  m_iLayoutOffset1 = krData.record().iLayoutOffset1;
  m_iLayoutOffset2 = krData.record().iLayoutOffset2;
  int iWidth = 0, iHeight = 0;
  for (const auto& krapColumn : krData.getColumns()) {
    auto apoColumn = std::make_unique<UIColumn>();
    int iColumnHeight = 0;
    for (const auto& krapMolecule : krapColumn->getMolecules()) {
      UIMolecule* p = createMolecule(*krapMolecule, *apoColumn, this);
      // A definition for which no molecule was created takes no room. One 20 high with 3 above and
      // 2 below adds 25 to its column.
      if (p != nullptr)
        iColumnHeight += p->getSize().cy + krapMolecule->record().iSpaceAbove + krapMolecule->record().iSpaceBelow;
    }
    iHeight = std::max(iHeight, iColumnHeight);
    // The molecules were created with a reference to this column; moving the unique_ptr leaves the
    // column itself at the same address.
    m_vColumns.push_back(std::move(apoColumn));
  }
  // The column definitions carry no widths of their own: the container's.
  iWidth = krData.getWidth();
  m_size = SIZE{iWidth, iHeight};
  m_iWidth = iWidth;
  m_iHeight = iHeight;
}

void UICompositeMolecule::doConstruction() {
  const int kiKind = m_pMoleculeData->getKind();
  if (kiKind == 2 || kiKind == 3 || kiKind == 76 || kiKind == 79) {
    if (m_pMoleculeData->getContainer() != nullptr) buildColumns(*m_pMoleculeData->getContainer());
    return;
  }
  // Neither columns nor a stack are made for this kind here; UIBranchMolecule builds its columns
  // in its own doConstruction.
  if (kiKind == 4) return;
  UIColumn oStack;
  for (const auto& krapChild : m_pMoleculeData->getChildren()) createMolecule(*krapChild, oStack, m_pDataUpdater);
  SIZE size{0, 0};
  // Holds the spacing of the child before and is added only when another child follows, so the
  // last child's spacing stays out of the size. Two children set below each other, 20 and 30 high
  // with spacing 5, give 20 + 5 + 30 = 55.
  int iGap = 0;
  for (const auto& krap : m_vMolecules) {
    const UIMoleculeRecord& krRecord = krap->getMoleculeData()->record();
    const SIZE kChild = krap->getSize();
    if (krRecord.iAlignment == kiAlignBelow) {
      size.cx = std::max(size.cx, kChild.cx);
      size.cy += iGap + kChild.cy;
      iGap = krRecord.iSpacing;
    } else if (krRecord.iAlignment == kiAlignBeside) {
      size.cy = std::max(size.cy, kChild.cy);
      size.cx += iGap + kChild.cx;
      iGap = krRecord.iSpacing;
    } else if (krRecord.iAlignment != kiAlignIgnored) {
      X_ASSERT((false), u"Invalid alignment type for UICompositeMolecule");
    }
  }
  m_size = size;
}

// The first child that handles the message ends the search; later children do not see it.
bool UICompositeMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  for (const auto& krap : m_vMolecules)
    if (krap->handleMessage(krMessage)) return true;
  return false;
}

void UICompositeMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UICompositeMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Molecules:");
  for (const auto& krap : m_vMolecules) krap->dump();
}

// In a stack a child's alignment decides where the next child goes, not where it goes itself. From
// y 100, a child 20 high with alignment 6 and spacing 5 puts the next at y 125. With columns the
// width is not used.
void UICompositeMolecule::placeChildren(POINT pt, const int* kpiWidth) {
  if (hasColumnLayout()) {
    UILayoutManager::layoutMolecules(*this, UILayoutManager::LAYOUT_PAGE_MODE, &pt);
    return;
  }
  for (const auto& krap : m_vMolecules) {
    if (kpiWidth != nullptr)
      krap->setLocationAndWidth(pt, *kpiWidth);
    else
      krap->setLocation(pt);
    const UIMoleculeRecord& krRecord = krap->getMoleculeData()->record();
    if (krRecord.iAlignment == kiAlignBeside)
      pt.x += krRecord.iSpacing + krap->getSize().cx;
    else if (krRecord.iAlignment == kiAlignBelow)
      pt.y += krap->getSize().cy + krRecord.iSpacing;
  }
}

void UICompositeMolecule::setLocation(POINT pt) {
  m_location = pt;
  placeChildren(pt, nullptr);
}

void UICompositeMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  m_location = pt;
  m_width = iWidth;
  placeChildren(pt, &iWidth);
}

void UICompositeMolecule::setThemeEnabled(bool fEnabled) {
  for (const auto& krap : m_vMolecules) krap->setThemeEnabled(fEnabled);
}

void UICompositeMolecule::setToolTips(UIToolTips* pToolTips) {
  m_pToolTips = pToolTips;
  for (const auto& krap : m_vMolecules) krap->setToolTips(pToolTips);
}

void UICompositeMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwnd = hwndParent;
  for (const auto& krap : m_vMolecules) krap->initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

// Stops at the first child that refuses, so the children after it are not asked.
bool UICompositeMolecule::validateData() {
  for (const auto& krap : m_vMolecules)
    if (!krap->validateData()) return false;
  return true;
}

void UICompositeMolecule::commitData() {
  for (const auto& krap : m_vMolecules) krap->commitData();
}

void UICompositeMolecule::commit() { commitData(); }

void UICompositeMolecule::activate() {
  for (const auto& krap : m_vMolecules) krap->activate();
}

void UICompositeMolecule::deactivate() {
  for (const auto& krap : m_vMolecules) krap->deactivate();
}

void UICompositeMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  for (const auto& krap : m_vMolecules) krap->setShow(fShow);
}

void UICompositeMolecule::setFocus() {
  if (!m_vMolecules.empty()) m_vMolecules.front()->setFocus();
}

void UICompositeMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  for (const auto& krap : m_vMolecules) krap->collectReachableTargets(roFeatures);
}

// Runs upwards to the enclosing container, unlike the operations that go down to the children.
void UICompositeMolecule::handleLostFocus() {
  if (m_pContainer != nullptr) m_pContainer->handleLostFocus();
}

int UICompositeMolecule::needsToExist() {
  if (m_vMolecules.empty()) {
    const int kiHeight = m_pContainerData != nullptr ? m_pContainerData->getHeight() : m_size.cy;
    return kiHeight == 0 ? 0 : 2;
  }
  // A 0 outranks a 1 found earlier: answers 1, 2, 0 give 0, while 2, 1, 2 give 1.
  int iAnswer = 2;
  for (const auto& krap : m_vMolecules) {
    const int ki = krap->needsToExist();
    if (ki == 0) return 0;
    if (ki == 1) iAnswer = 1;
  }
  return iAnswer;
}

// Branch --------------------------------------------------------------------

UIBranchMolecule::UIBranchMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UIBranchMolecule::doConstruction();
}

// m_apoChosen belongs to this class and is destroyed before the base's members, so the base's own
// cleanup of children and columns would come too late.
UIBranchMolecule::~UIBranchMolecule() {
  // The children refer to the chosen definition: they go first.
  m_vColumns.clear();
  m_vMolecules.clear();
}

void UIBranchMolecule::doConstruction() {
  const UIMoleculeRecord& krRecord = m_pMoleculeData->record();
  // A definition already chosen makes a repeated call do nothing, so the columns are not built
  // twice.
  if (m_apoChosen || krRecord.pBranches == nullptr || krRecord.iBranchCount <= 0 ||
      UIMolecule::m_pFeatureServices == nullptr)
    return;
  // The first branch's feature is the switch for all rows; the other rows contribute only their
  // value and container.
  const SettingIdentifier koSwitch = makeSettingIdentifierFromPath(getContext(), krRecord.pBranches[0].pFeature);
  ValueId oValue(DM::VAL_UNSPECIFIED);
  // If the feature is not supported the value stays VAL_UNSPECIFIED, which can still match a
  // branch listed with that value.
  if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koSwitch, true))
    UIMolecule::m_pFeatureServices->GetOptionFeature(koSwitch).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  for (int32_t i = 0; i < krRecord.iBranchCount; ++i) {
    const UIBranchRecord& krBranch = krRecord.pBranches[i];
    // The first row with the value and a container wins; a matching row without a container is
    // passed over and the search goes on.
    if (krBranch.iValue != oValue.GetValueEnum() || krBranch.pContainer == nullptr) continue;
    m_apoChosen = std::make_unique<UIContainerData>(krBranch.pContainer);
    buildColumns(*m_apoChosen);
    const CXString csHelp = m_apoChosen->getHelpKey();
    if (!csHelp.IsEmpty())
      if (auto* pTab = dynamic_cast<UITab*>(m_pContainer)) pTab->overrideHelpId(csHelp);
    break;
  }
}

void UIBranchMolecule::setLocation(POINT pt) {
  m_location = pt;
  if (hasColumnLayout()) UILayoutManager::layoutMolecules(*this, UILayoutManager::LAYOUT_PAGE_MODE, &pt);
}

void UIBranchMolecule::setLocationAndWidth(POINT pt, int) { setLocation(pt); }

// Without a matching branch the answer is 0, whereas the base would answer 2 for an empty molecule
// with a height.
int UIBranchMolecule::needsToExist() {
  if (!m_apoChosen || m_vMolecules.empty()) return 0;
  return UICompositeMolecule::needsToExist();
}

// Group box -----------------------------------------------------------------

UIGroupBoxMolecule::UIGroupBoxMolecule(const _UIMoleculeInitStruct& krInit)
    : UICompositeMolecule(krInit), m_groupBoxFeatureId(DM::FEAT_ANY) {
  UIGroupBoxMolecule::doConstruction();
}

UIGroupBoxMolecule::~UIGroupBoxMolecule() { delete m_pGroupBox; }

void UIGroupBoxMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIGroupBoxMolecule dump");
  UICompositeMolecule::dump();
  if (m_pGroupBox != nullptr) m_pGroupBox->dump();
}

// Replaces the stack size the base constructor computed. The first control of kind 20 gives the
// height, or -1 to derive it: two children 20 high with 2 below and spacing 3 make 10 + 25 + 25 =
// 60. The width stays 0 until setLocationAndWidth.
void UIGroupBoxMolecule::doConstruction() {
  m_size.cx = 0;
  m_width = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 20) continue;
    m_pGroupBoxControlData = krap.get();
    m_groupBoxFeatureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    const int kiHeight = static_cast<const UIGroupBoxControlData*>(krap.get())->kind().iHeight;
    if (kiHeight != -1) {
      m_size.cy = kiHeight;
    } else {
      int iHeight = 10;
      for (const auto& krapChild : m_vMolecules)
        iHeight += krapChild->getSize().cy + krapChild->getMoleculeData()->record().iSpaceBelow +
                   krapChild->getMoleculeData()->record().iSpacing;
      m_size.cy = iHeight;
    }
    return;
  }
  m_size.cy = 0;
}

// Insets the children by 7 at each side and 10 at the top, the same 10 the derived height starts
// with. At (100, 50) with width 200 the first child gets (107, 60) and width 186. initialize takes
// the frame's position and width from the values stored here, so this has to run first.
void UIGroupBoxMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  m_location = pt;
  m_width = iWidth;
  POINT ptChild{pt.x + 7, pt.y + 10};
  for (const auto& krap : m_vMolecules) {
    krap->setLocationAndWidth(ptChild, iWidth - 14);
    ptChild.y += krap->getSize().cy + krap->getMoleculeData()->record().iSpaceBelow +
                 krap->getMoleculeData()->record().iSpacing;
  }
}

// Shifts everything by the distance from the old location, which keeps the children's insets. The
// difference must be taken before m_location is overwritten. Moving from (10, 10) to (10, 40)
// takes a child at (17, 20) to (17, 50).
void UIGroupBoxMolecule::setLocation(POINT pt) {
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pGroupBox != nullptr) m_pGroupBox->move(kDelta, false);
  for (const auto& krap : m_vMolecules) {
    const POINT kOld = krap->getLocation();
    krap->setLocation(POINT{kOld.x + kDelta.x, kOld.y + kDelta.y});
  }
}

void UIGroupBoxMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  const int kiId = m_pControlIdGenerator->getBaseControlId(m_groupBoxFeatureId.GetLeafFeatureEnum(), 25, -1, -1);
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 20) {
      X_ASSERT((false), u"Unknown control type in UIPageLayoutMolecule");
      continue;
    }
    m_pGroupBox = new UIGroupBoxControl(hwndParent, kiId, *UIMolecule::m_pServices, hFont, m_location,
                                        SIZE{m_width, m_size.cy});
    SetWindowTextW(m_pGroupBox->getHwnd(),
                   UIDecodeTextField(static_cast<const UIGroupBoxControlData*>(krap.get())->kind().text));
  }
}

// A feature on the frame decides alone, without asking the children. Otherwise the ranking differs
// from the base: one child answering 1 settles it, and a 0 does not veto, so 0, 2, 0 give 2. No
// children give 0.
int UIGroupBoxMolecule::needsToExist() {
  if (m_groupBoxFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    return UIMolecule::m_pFeatureServices != nullptr &&
                   UIMolecule::m_pFeatureServices->IsFeatureSupported(m_groupBoxFeatureId, true)
               ? 1
               : 0;
  int iAnswer = 0;
  for (const auto& krap : m_vMolecules) {
    const int ki = krap->needsToExist();
    if (ki == 1) return 1;
    if (ki == 2) iAnswer = 2;
  }
  return iAnswer;
}

void UIGroupBoxMolecule::setShow(bool fShow) {
  // The frame exists only after initialize; before that just the children take the state.
  if (m_pGroupBox != nullptr) m_pGroupBox->setShow(fShow);
  UICompositeMolecule::setShow(fShow);
}
