#pragma once
// The base of the list molecules whose entries do not come from a
// feature's options: a multiple-selection list box whose entries the
// derived molecule supplies, the number of selected entries kept in an
// integer feature (written on every change, 0 included), a refill when the
// model announces a change of the list's source feature (event 21014), and
// no leaving the page with nothing selected unless the definition allows it.
#include <list>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class ITextControl;
class UIControlData;
class UIListBoxControl;
class UINonDataModelListControlData;
struct _UIOptionDataStruct;

class PANELKIT_API UINonDataModelListMolecule : public UIMolecule {
 public:
  explicit UINonDataModelListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UINonDataModelListMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  virtual void populateList(bool fOnActivation) = 0;
  virtual void refreshList();
  virtual void handleDoubleClick();

  void updateSelectionCount();
  UIListBoxControl* getListBox() const { return m_pListBoxControl; }

 protected:
  SettingIdentifier countFeature();
  SettingIdentifier sourceFeature();

  UIListBoxControl* m_pListBoxControl = nullptr;
  ITextControl* m_pLabel = nullptr;
  const UINonDataModelListControlData* m_pNonDataModelListControlData = nullptr;
  const UIControlData* m_pListControlData = nullptr;
  const UIControlData* m_pLabelControlData = nullptr;
  bool m_bHasLabel = false;
  CXString m_text;
  int m_listControlId = -1;
  std::list<_UIOptionDataStruct*> m_itemData;
  HWND m_hWndParent = nullptr;
};
