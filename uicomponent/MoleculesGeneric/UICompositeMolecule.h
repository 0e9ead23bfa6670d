#pragma once
// A molecule made of child molecules: at once a molecule and a molecule
// container. It creates the children of its definition (stacked below or
// beside each other, or in the columns of a container definition), places
// them and passes the molecule operations on to them. The children draw
// their control ids from the page's generator; stacked children write
// through the updater the composite received, column children through the
// composite's container part.
#include "UIMolecule.h"
#include "UIMoleculeContainer.h"

class PANELKIT_API UICompositeMolecule : public UIMolecule, public UIMoleculeContainer {
 public:
  explicit UICompositeMolecule(const _UIMoleculeInitStruct& krInit);
  ~UICompositeMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void setThemeEnabled(bool fEnabled) override;
  void setToolTips(UIToolTips* pToolTips) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  // 0 when a child answers 0; 1 when one answers 1; else 2. Without
  // children 0 for a zero height, else 2.
  int needsToExist() override;
  void setShow(bool fShow) override;
  void setFocus() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void commit() override;
  void handleLostFocus() override;
  UIControlIdGenerator* childControlIdGenerator() override;

  const std::vector<std::unique_ptr<UIMolecule>>& getChildren() const { return m_vMolecules; }

 protected:
  // Columns of the container definition, their molecules writing through
  // the container part; the size from the columns.
  void buildColumns(const UIContainerData& krData);
  bool hasColumnLayout() const;
  // The stacked children's placement from the point (with the width).
  void placeChildren(POINT ptLocation, const int* kpiWidth);
};

// One of several column layouts, chosen at construction by the switch
// feature's value; a later change does not rebuild it.
class PANELKIT_API UIBranchMolecule : public UICompositeMolecule {
 public:
  explicit UIBranchMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIBranchMolecule() override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  int needsToExist() override;
  void doConstruction() override;

 private:
  std::unique_ptr<UIContainerData> m_apoChosen;
};

class UIControlData;
class UIGroupBoxControl;

// A labelled frame around stacked children.
class PANELKIT_API UIGroupBoxMolecule : public UICompositeMolecule {
 public:
  explicit UIGroupBoxMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIGroupBoxMolecule() override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void doConstruction() override;

  UIGroupBoxControl* getGroupBox() const { return m_pGroupBox; }

 private:
  UIGroupBoxControl* m_pGroupBox = nullptr;
  const UIControlData* m_pGroupBoxControlData = nullptr;
  SettingIdentifier m_groupBoxFeatureId;
};
