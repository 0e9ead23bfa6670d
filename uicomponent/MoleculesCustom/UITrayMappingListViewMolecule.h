#pragma once
// The tray mappings of a document printer in the tray-mapping dialog: which
// device tray stands for each tray the document names. A mapping is built
// in steps (a document tray, then a device tray), select-all maps every
// document tray at once, a manual entry names a tray the printer does not
// list, and the mappings go to the media handler when the dialog is
// confirmed. The list is the molecule's mappings in order.
#include <memory>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "UIMolecule.h"
#include "ValueId.h"

class UIControlData;
class UIListViewControl;

class PANELKIT_API UITrayMappingListViewMolecule final : public UIMolecule {
 public:
  struct Mapping {
    CXString documentTrayName;
    CXString deviceTrayName;
    int binId = 0;
    DataModelIds::tagValueEnum deviceTray = DataModelIds::VAL_UNSPECIFIED;
  };
  struct DocumentTray {
    CXString name;
    int binId = 0;
    ValueId value;
  };
  static constexpr int kiAllRows = -2;

  explicit UITrayMappingListViewMolecule(const _UIMoleculeInitStruct& krInit);
  ~UITrayMappingListViewMolecule() override;
  UITrayMappingListViewMolecule(const UITrayMappingListViewMolecule&) = delete;
  UITrayMappingListViewMolecule& operator=(const UITrayMappingListViewMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override { return 1; }
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  UIListViewControl* getListView() const { return m_pListView.get(); }
  const std::vector<Mapping>& getMappings() const { return m_vMappings; }
  const std::vector<DocumentTray>& getDocumentTrays() const { return m_vDocumentTrays; }
  int getSelectedRow() const { return m_nSelectedRow; }

  void ProcessRemoveTrayMapping(bool fAll);
  void ProcessRemoveUnsupportedTrayMappings();
  void ProcessManualTrayEntry();

 private:
  bool loadMappings();
  void refreshList(int iRow);
  void resetCurrentMapping();
  void makeRowCurrent(int iRow);
  void onSelectionChanged();
  void updateSelectionCount();
  int addOrUpdateMapping(int iRow, int iBinId, const CXString& krcsName);
  ValueId findDocumentTrayValue(int iBinId, const CXString& krcsName) const;
  bool isBinMapped(int iBinId) const;
  void storeDocumentTrays(const void* pvTrays);
  void observeTrays(bool fRegister, bool fDocument, bool fDevice);
  void observeEvents(bool fRegister);
  void writeOption(int iFeature, int iValue);
  int readOption(int iFeature);
  void writeBoolean(int iFeature, bool f);
  bool readBoolean(int iFeature);
  bool confirmRemapping();
  // The document-tray choice written back without hearing of it.
  void restoreDocumentTrayChoice();
  void onPrinterChanged(int iPrinter);
  // False when the bundle's further changes are not to be looked at.
  bool onDocumentTrayChanged(int iTray);
  void onDeviceTrayChanged(int iTray);
  int firstSelectedRow() const;

  std::unique_ptr<UIListViewControl> m_pListView;
  const UIControlData* m_pListData = nullptr;
  int m_nListHeight = 168;
  ValueId m_documentTrayChoice;
  bool m_bUpdating = false;
  bool m_bManualEntryCancelled = false;
  std::vector<Mapping> m_vMappings;
  std::vector<DocumentTray> m_vDocumentTrays;
  int m_nSelectedRow = -1;
  HWND m_hwndParent = nullptr;
  int m_iListId = 0;
};
