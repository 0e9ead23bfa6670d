#pragma once
// The printer's input trays as a list in the advanced paper dialogs: a row
// per tray (in the sorter's order, trays a context restriction hides left
// out) with a fill-level icon, the tray's name and its paper size, colour
// and type. A click on a row makes the job print from that tray with its
// paper; what a selection means, and how the list follows the job, is the
// two variants' own. The rows are drawn by the molecule so that a selected
// tray whose paper does not match the job stands out.
#include <memory>
#include <vector>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class ITextControl;
class ListOfFeaturesRef;
class UIControlData;
class UIListViewControl;
class UISummaryControlData;
class UITextControl;
class UITraySorter;
struct tagNMLVCUSTOMDRAW;
struct _IMAGELIST;
typedef _IMAGELIST* HIMAGELIST;

class PANELKIT_API UITraySummaryMolecule : public UIMolecule {
 public:
  // The list's images (bitmaps 251-256, 282, 348) and row bitmaps (341-348) by index.
  enum : int { kiImageEmpty = 0, kiImageUnknown = 6, kiImageMismatch = 7, kcImages = 8 };

  explicit UITraySummaryMolecule(const _UIMoleculeInitStruct& krInit);
  ~UITraySummaryMolecule() override;
  UITraySummaryMolecule(const UITraySummaryMolecule&) = delete;
  UITraySummaryMolecule& operator=(const UITraySummaryMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void commitData() override;
  void activate() override {}
  void deactivate() override {}
  int needsToExist() override;
  void doConstruction() override;
  void addEditedSettings(SetOfSettingIds& roSet);
  virtual void onTraySelected() = 0;

  // The level image of a tray's level and status.
  static int levelImageIndex(int iLevel, bool fNotReady);

  UIListViewControl* getListView() const { return m_apoList.get(); }
  int getListHeight() const { return m_nListHeight; }
  bool getSelectionMatches() const { return m_bSelectionMatches; }
  // The positions in the trays list of the listed rows, in row order.
  const std::vector<int>& getRowTrays() const { return m_viRowTrays; }

 protected:
  void populateTrayList();
  int getTrayLevelImageIndex(int iTray);
  bool isTrayRestricted(int iTrayValue);
  CXString getValueDisplayString(const SettingIdentifier& kroSetting, int iValue);
  LRESULT processCustomDraw(tagNMLVCUSTOMDRAW* pDraw);

  // The job's settings under the molecule's context.
  SettingIdentifier jobTray();
  SettingIdentifier jobSize();
  SettingIdentifier jobType();
  SettingIdentifier jobColour();
  int trayCount();
  // A value of the numbered tray (5001 when it has none).
  int trayOption(int iTray, std::initializer_list<int> ilFeatures);
  void observe(bool fRegister, bool fColour);
  void selectRow(int iRow);

  std::unique_ptr<UIListViewControl> m_apoList;
  std::unique_ptr<UITextControl> m_apoLabel;
  ITextControl* m_pLabel = nullptr;
  const UIControlData* m_pLabelData = nullptr;
  const UIControlData* m_pListData = nullptr;
  const UISummaryControlData* m_pSummaryData = nullptr;
  bool m_bBusy = false;
  int m_nListHeight = 13;
  bool m_bSelectionMatches = true;
  std::vector<HBITMAP> m_vhRowBitmaps;
  std::unique_ptr<UITraySorter> m_pTraySorter;
  std::vector<int> m_viRowTrays;
  HIMAGELIST m_hImages = nullptr;
  HWND m_hwndParent = nullptr;
  int m_iListId = 0;
};
