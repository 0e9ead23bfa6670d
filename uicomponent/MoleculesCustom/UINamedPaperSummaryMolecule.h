#pragma once
// The named papers of the active list (the printer's or the user's) in a
// report list: a row per paper, a column per paper property the user wants
// to see, filtered by a text, the job's paper and the papers the printer
// cannot fully honour marked by their pictures. The list and every change
// to it belong to the named-paper services; the molecule shows them, keeps
// the counts and the selection's state in private features for the buttons
// and carries out the named-paper commands that reach it as events.
#include <memory>

#include "CXString.h"
#include "SelectedNamedPaperItems.h"
#include "SettingIdentifier.h"
#include "UICompositeMolecule.h"
#include "UIListViewControl.h"
#include "UiImageLists.h"

class CActivityIndicator;
class ListOfFeaturesRef;
class NamedPaperItem;
class NamedPaperServices;
class UIButtonMolecule;
class UIControlData;
class UITextControl;
struct UIListColumnRecord;
struct UISummaryRecord;

// The list view of the named papers; a row's tip names why the printer
// cannot honour the paper and then all its cells.
class PANELKIT_API UINamedPaperListViewControl final : public UIListViewControl {
 public:
  using UIListViewControl::UIListViewControl;
  ~UINamedPaperListViewControl() override;
  CXString createToolTipText(int iRow) override;
};

class PANELKIT_API UINamedPaperSummaryMolecule final : public UICompositeMolecule {
 public:
  static constexpr int kMaxColumns = 12;

  explicit UINamedPaperSummaryMolecule(const _UIMoleculeInitStruct& krInit);
  ~UINamedPaperSummaryMolecule() override;
  UINamedPaperSummaryMolecule(const UINamedPaperSummaryMolecule&) = delete;
  UINamedPaperSummaryMolecule& operator=(const UINamedPaperSummaryMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool isDataValid();
  bool validateData() override { return isDataValid(); }
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateButtonState();
  SelectedNamedPaperItems getSelectedItems();
  void processEditEvent();
  void processAddToMyListEvent();
  void processSelectEvent();
  void addOptionFeatureColumnData(const ListOfFeaturesRef& kroItemFeatures, const SettingIdentifier& kroColumn, int iRow,
                                  int iColumn, bool fNameOnly);
  void addPaperSizeColumnData(const ListOfFeaturesRef& kroItemFeatures, const SettingIdentifier& kroColumn, int iRow,
                              int iColumn, bool fNameOnly);
  bool isColumnPreferred(int iFeature);

  UINamedPaperListViewControl* getListView() const { return m_apoList.get(); }
  UITextControl* getCountText() const { return m_apoCountText.get(); }
  int getColumnCount() const { return m_iColumnCount; }
  const SettingIdentifier& getColumnSetting(int i) const { return m_aoColumns[i]; }
  bool isReacting() const { return m_fReacting; }
  bool hasActivityIndicator() const { return m_apoActivity != nullptr; }
  UICompositeMolecule* getListComposite() const { return m_pListComposite; }
  UIButtonMolecule* getListButton() const { return m_pListButton; }

 private:
  void createListView();
  bool addColumn(int iIndex, const UIListColumnRecord& krEntry);
  void populateListView();
  void displayNewEditDialog(const SelectedNamedPaperItems& kroItems, int iDialog, bool fNew);
  void refreshList();
  void showListChildren();
  void observe(bool fRegister);
  NamedPaperServices* papers() const;
  int optionValue(int iFeature) const;
  bool boolValue(int iFeature) const;
  void setIntegerIfDifferent(DataModelIds::tagFeatureEnum eFeature, int iValue);

  std::unique_ptr<UINamedPaperListViewControl> m_apoList;
  std::unique_ptr<UITextControl> m_apoCountText;
  const UIControlData* m_pColumnData = nullptr;
  const UISummaryRecord* m_pSummaryData = nullptr;
  UICompositeMolecule* m_pListComposite = nullptr;
  UIButtonMolecule* m_pListButton = nullptr;
  HWND m_hwndParent = nullptr;
  HFONT m_hFont = nullptr;
  UIToolTips* m_pTips = nullptr;
  bool m_fReacting = true;
  bool m_fColumnsChanged = false;
  CXString m_csFilter;
  SettingIdentifier m_aoColumns[kMaxColumns];
  int m_iColumnCount = 0;
  int m_iBaseId = 0;
  std::unique_ptr<CActivityIndicator> m_apoActivity;
  HIMAGELIST m_hImages = nullptr;
};
