#pragma once
// The special pages of the job in one list: front and back cover, inserts
// and exception pages, a row per page or range with its pages, its kind and
// a line about its settings. The page's buttons reach the molecule as
// events; it adds, edits (through the dialog of the page's kind and the
// printer's family), deletes, undoes and moves inserts through the special
// pages services, keeps the selection across the refreshes and publishes
// the counts and which buttons apply.
#include <list>
#include <memory>

#include "DataModelIds.h"
#include "SpecialPagesSummaryItemList.h"
#include "UIMolecule.h"
#include "UISpecialPagesDialogs.h"

class EventId;
class EventNotification;
class SelectedSpecialPageItems;
class UICoverSummaryGenerator;
class UIExceptionSummaryGenerator;
class UIInsertSummaryGenerator;
class UIListViewControl;
class UISummaryControlData;
class UIControlData;

class PANELKIT_API UISpecialPagesSummaryMolecule final : public UIMolecule {
 public:
  enum Family : int { kOther = 0, kQuillon, kFennick, kHalsted };

  explicit UISpecialPagesSummaryMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISpecialPagesSummaryMolecule() override;
  UISpecialPagesSummaryMolecule(const UISpecialPagesSummaryMolecule&) = delete;
  UISpecialPagesSummaryMolecule& operator=(const UISpecialPagesSummaryMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void doConstruction() override;
  void addEditedSettings(SetOfSettingIds& roSet);
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The dialog an add button's proposed id stands for.
  static int addDialogId(int iProposed, Family eFamily, bool fImageShift, bool fBothDifferent, bool fCoversSet);
  // The edit dialog of a kind (1, 4 covers, 2 exception, 3 insert) and selection size; 0 none.
  static int editDialogId(int iKind, Family eFamily, bool fImageShift, bool fBothDifferent, int iSelected);

  SelectedSpecialPageItems getSelectedItems(bool fRemember);
  void processAddEvent(const EventNotification& kroNotification);
  void processEditEvent();
  void processDeleteEvent();
  void processDeleteAllEvent();
  void processUndoEvent();
  void processMoveEvent(const EventId& kroEvent);
  bool displayAddOrEditDialog(SelectedSpecialPageItems& roSelection, int iDialog);

  UIListViewControl* getListView() const { return m_apoList.get(); }
  const SpecialPagesSummaryItemList& getItems() const { return m_oItems; }
  Family getFamily() const { return m_eFamily; }
  bool getBothCoversDifferent() const { return m_fBothDifferent; }

 private:
  void refreshList();
  void updateStateFeatures();
  void updateEnabledState();
  void observe(bool fRegister);
  void setBoolean(int iFeature, bool f, bool fRoot);
  void setInteger(int iFeature, int i, bool fOnlyWhenDifferent);
  void setString(int iFeature, const CXString& krcs);
  SettingIdentifier listFeature();
  void refreshAll();

  std::unique_ptr<UIListViewControl> m_apoList;
  std::unique_ptr<UIExceptionSummaryGenerator> m_apoExceptionSummary;
  std::unique_ptr<UIInsertSummaryGenerator> m_apoInsertSummary;
  std::unique_ptr<UICoverSummaryGenerator> m_apoCoverSummary;
  const UIControlData* m_pListData = nullptr;
  const UISummaryControlData* m_pSummaryData = nullptr;
  SpecialPagesSummaryItemList m_oItems;
  std::list<int> m_liRemembered;
  int m_iLastEvent = DataModelIds::EVENT_ANY;
  HWND m_hwndParent = nullptr;
  bool m_fRefreshOnNotification = true;
  Family m_eFamily = kOther;
  bool m_fBothDifferent = false;
  bool m_fImageShift = false;
  int m_iListId = 0;
};
