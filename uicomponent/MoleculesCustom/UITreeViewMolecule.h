#pragma once
// The molecule of an advanced page's hosted tab that stands for the page's
// tree: it holds the page's tree window, its text and tree-view control
// descriptors and a counter; its size comes from those descriptors. It
// makes no window of its own (the platform draws the tree).
#include "UIMolecule.h"

class UIControlData;

// Control kind 27 (tree view): width and height in dialog units.
struct UITreeViewControlRecord {
  int32_t iWidth;
  int32_t iHeight;
};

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
  const UIControlData* getTextControlData() const { return m_pTextData; }
  const UIControlData* getTreeViewControlData() const { return m_pTreeData; }
  int getCounter() const { return m_iCounter; }

 private:
  HWND m_hwndTree;
  int m_iCounter = 0;
  const UIControlData* m_pTextData = nullptr;
  const UIControlData* m_pTreeData = nullptr;
};
