#pragma once
// The finishing panel of finishers that staple and punch one job: staple,
// punch and Z-fold combo boxes with the position radios of each kind. It
// binds no control of its own; it keeps the finishing features consistent -
// which kind was chosen first, each new kind's default position, the second
// choice cut to the positions that fit the first, the radios that apply and
// the fold the Z-fold asks for.
#include "UICompositeMolecule.h"

class UIComboBoxMolecule;
class UIRadioButtonMolecule;

class PANELKIT_API UIMultiFinishingMolecule : public UICompositeMolecule {
 public:
  explicit UIMultiFinishingMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIMultiFinishingMolecule() override;
  UIMultiFinishingMolecule(const UIMultiFinishingMolecule&) = delete;
  UIMultiFinishingMolecule& operator=(const UIMultiFinishingMolecule&) = delete;

  void dump() const override {}
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void activate() override;
  void deactivate() override;
  // The panel shares the Paper/Output page of every product: without a
  // staple or punch kind to offer (both combos dropped) it would only be an
  // empty block there.
  int needsToExist() override { return m_pStaple != nullptr || m_pPunch != nullptr ? 1 : 0; }
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateFinishingOptions();

  // The main radios, and the subsets (index 1 to 4) of 1-staple and the
  // three punch kinds.
  enum Radio { R_1_STAPLE, R_2_STAPLES, R_4_STAPLES, R_CENTER, R_2_HOLE, R_3_HOLE, R_4_HOLE, R_COUNT };
  UIRadioButtonMolecule* radio(Radio e) const { return m_apRadios[e]; }
  // iGroup: 0 1-staple, 1 2-hole, 2 3-hole, 3 4-hole.
  UIRadioButtonMolecule* subset(int iGroup, int iIndex) const { return m_aapSubsets[iGroup][iIndex - 1]; }
  UIComboBoxMolecule* zFoldCombo() const { return m_pZFold; }
  int selectionOrder() const { return m_iOrder; }

 private:
  SettingIdentifier inContext(std::initializer_list<int> il) const;
  int value(int iFeature);
  void setValue(int iFeature, int iValue);
  int keyword(int iFeature, const char16_t* kpszKeyword) const;
  // The value stays when it is one of the two, else becomes the first.
  void keepOrSet(int iFeature, int iCurrent, int iKeep1, int iKeep2);
  std::vector<UIMolecule*> referenced() const;

  UIComboBoxMolecule* m_pStaple = nullptr;
  UIComboBoxMolecule* m_pPunch = nullptr;
  UIComboBoxMolecule* m_pZFold = nullptr;
  UIRadioButtonMolecule* m_apRadios[R_COUNT] = {};
  UIRadioButtonMolecule* m_aapSubsets[4][4] = {};
  int m_iOrder = 0;
};
