#pragma once
// The PCL paper sources: the user picks a source number in a list; the
// chosen source's medium is copied into a temporary collection on which a
// summary and a paper menu work, and every edit of that collection is
// copied back into the source list at once. Its container commit writes
// nothing: the children's changes reach the model as they are made.
#include "UICompositeMolecule.h"

class UIListBoxMolecule;
class UISummaryMolecule;

class PANELKIT_API UIPCLPaperTraysMolecule : public UICompositeMolecule {
 public:
  explicit UIPCLPaperTraysMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPCLPaperTraysMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void commit() override;

  void loadPaperSource();
  void storePaperSource();
  UIListBoxMolecule* getListChild() const { return m_pListChild; }
  UISummaryMolecule* getSummaryChild() const { return m_pSummaryChild; }
  UIMolecule* getMenuChild() const { return m_pMenuChild; }

 private:
  void observeCollection(bool fRegister);
  UIListBoxMolecule* m_pListChild = nullptr;
  UISummaryMolecule* m_pSummaryChild = nullptr;
  UIMolecule* m_pMenuChild = nullptr;
  // A load made while a bundle is delivered changes the temporary collection
  // in a transaction of its own, whose bundle comes afterwards: that echo is
  // the load's copy, not an edit, and is not stored back.
  bool m_fLoadEchoPending = false;
  bool m_fInNotification = false;
};
