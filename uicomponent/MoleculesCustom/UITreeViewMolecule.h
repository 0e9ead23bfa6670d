#pragma once
// The molecule of an advanced page's hosted tab that stands for the page's
// tree: it places the page's tree window inside the tab's layout, with an
// optional caption above it. The tree window belongs to the page and
// outlives the molecule; the platform draws the tree itself.
#include "UIDefinitionRecords.h"
#include "UIMolecule.h"

class UIControlData;
class UITextControl;

class PANELKIT_API UITreeViewMolecule : public UIMolecule {
 public:
  UITreeViewMolecule(const _UIMoleculeInitStruct& krInit, HWND hwndTree);
  ~UITreeViewMolecule() override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void doConstruction() override;
  void dump() const override;
  // A molecule descriptor with a tree-view control is this molecule's.
  static bool describesTree(const UIMoleculeData& krData);

  HWND getTreeWindow() const { return m_hwndTree; }
  // Where the tree was last placed: left, top, width, height in pixels.
  RECT getWindowRect() const { return m_rcWindow; }
  UITextControl* getCaption() const { return m_pCaption; }
  const UIControlData* getTextControlData() const { return m_pTextData; }
  const UIControlData* getTreeViewControlData() const { return m_pTreeData; }
  int getCounter() const { return m_iCounter; }

 private:
  HWND m_hwndTree;
  RECT m_rcWindow{};  // left, top, width, height
  UITextControl* m_pCaption = nullptr;
  const UIControlData* m_pTextData = nullptr;
  const UIControlData* m_pTreeData = nullptr;
  int m_iCounter = 0;
};
