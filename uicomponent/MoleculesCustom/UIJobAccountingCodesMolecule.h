#pragma once
// The job accounting codes: one composite of the accounting dialogs whose
// children (edits, combo boxes, a bitmap button) the variant of the device's
// accounting system binds by class and order, shows, masks, limits and
// requires from the model. The factory picks the variant from the device's
// accounting systems, as calculateDialogIdFromCapabilities picks the dialog
// (158 standard or the listed families, 159 network, 160 the family and
// billing types).
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "UICompositeMolecule.h"

class DataModelFeatureServices;
class UIComboBoxMolecule;
class UIEditMolecule;

class PANELKIT_API UIJobAccountingCodesMolecule : public UICompositeMolecule {
 public:
  explicit UIJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIJobAccountingCodesMolecule() override;

  // The variant for the device's accounting systems; null when it offers
  // none, or none this knows (a failed check).
  static UIMolecule* createDerivedClassFromCapabilities(const _UIMoleculeInitStruct& krInit);
  // 0 when the device reports no accounting system, or none this knows (a
  // failed check).
  static int32_t calculateDialogIdFromCapabilities(DataModelFeatureServices* pFeatureServices);

  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void setLocation(POINT ptLocation) override;
  void dump() const override;

  virtual void initializeChildren(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) = 0;
  virtual void updateControls() = 0;

 protected:
  // The accounting system as the molecule's context reads it (0: none read).
  int32_t accountingSystem();
  int32_t optionValue(int32_t iFeature);
  CXString stringValue(int32_t iFeature);
  int32_t controllerFamily();
  // True when an account-ID file is configured: IDs are picked from a list.
  bool hasAccountIdFile();
  static void initChild(UIMolecule* p, HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips);
  static void show(UIMolecule* p, bool fShow);
  static void place(UIMolecule* p, POINT pt, int iWidth);
  static void mask(UIEditMolecule* p, bool fMasked);
  static void limit(UIEditMolecule* p, int iLimit);
  void notifyValidation();

 private:
  std::vector<SettingIdentifier> observedSettings();
};
