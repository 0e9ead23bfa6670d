#pragma once
// The list of a management dialog with its edit and delete buttons: kind
// 105 manages the saved settings (the user's, and for administrators the
// shared ones), kind 106 the one-touch presets. Editing hands the entry's
// name, description and icon to the edit dialog; deleting asks first and
// then asks the saved-settings manager to remove the entry.
#include <deque>
#include <memory>

#include "CXString.h"
#include "UIMolecule.h"

class UIButtonControl;
class UIListBoxControl;

class PANELKIT_API UIOneTouchEditPresetsListMolecule : public UIMolecule {
 public:
  // What each line carries.
  struct ItemData {
    int32_t iIndex;
    uint8_t bDisabled;
    uint8_t bUnused;
    int64_t llFeature;  // 220, 565 or 2464
  };

  explicit UIOneTouchEditPresetsListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIOneTouchEditPresetsListMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override {}
  void setShow(bool fShow) override;
  void doConstruction() override;

  // The list of saved settings (220) or one-touch presets (2464).
  void fillList(int iFeature);
  void editRequest(HWND hwnd);
  void deleteRequest(HWND hwnd);
  UIListBoxControl* getList() const { return m_apoList.get(); }
  UIButtonControl* getEditButton() const { return m_apoEdit.get(); }
  UIButtonControl* getDeleteButton() const { return m_apoDelete.get(); }
  const CXString& getApplicationDefaultsText() const { return m_csAppDefaults; }
  const ItemData* itemData(int iLine) const;

 private:
  // The stored "icon<tab>description" of an entry; false when none is stored.
  bool readDescription(const CXString& krcsName, int64_t llFeature, CXString& rcsIcon, CXString& rcsDescription);
  void drawEntry(const tagDRAWITEMSTRUCT& kr);
  void selectionChanged();

  CXString m_csAppDefaults;
  std::unique_ptr<UIListBoxControl> m_apoList;
  bool m_fShown = true;
  int m_iSelected = -1;
  int m_iTextHeight = 0, m_iItemHeight = 0, m_iHalfTextHeight = 0;
  HWND m_hwndDialog = nullptr;
  HFONT m_hFont = nullptr;
  int m_iKind = 105;
  int m_iBase = 0;
  std::unique_ptr<UIButtonControl> m_apoEdit;
  std::unique_ptr<UIButtonControl> m_apoDelete;
  std::deque<ItemData> m_vItems;  // the lines point at their entries: addresses stay
};
