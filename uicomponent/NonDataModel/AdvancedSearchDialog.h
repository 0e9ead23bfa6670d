#pragma once
// The modal dialog that extends the printer discovery to another subnet: a
// gateway with a subnet mask, the address of one printer on the subnet, or
// a search remembered from earlier. Each accepted search is remembered in
// the caller's key ("SearchData", the saved-search byte form of
// SubnetList), most recent first; the user may be asked whether the subnet
// joins every later discovery. The dialog is built at run time on an empty
// template: 101, or 150 (with context help) when a help path is given.
#include <memory>
#include <vector>

#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class RegistryKey;
class UIBitmapButtonControl;
class UIButtonControl;
class UIControl;
class UIEditControl;
class UIRadioButtonControl;
class UIServices;
class UITextControl;
class UIToolTips;

class PANELKIT_API AdvancedSearchDialog {
 public:
  static constexpr int kiTemplateId = 101, kiHelpTemplateId = 150;
  static constexpr int kiGatewayEdit = 504, kiMaskEdit = 505, kiPrinterEdit = 508, kiSavedCombo = 510,
                       kiDeleteButton = 511, kiGatewayRadio = 501, kiPrinterRadio = 506, kiSavedRadio = 509;

  AdvancedSearchDialog(UIServices* pServices, RegistryKey& roSearchKey, const CXString& krcsInitialCriteria,
                       const CXString& krcsHelpPath, CXString& rcsCommunityName, const CXString& krcsAddressOptionText,
                       bool fHasSubnetList, bool fReadOnly);
  ~AdvancedSearchDialog();
  AdvancedSearchDialog(const AdvancedSearchDialog&) = delete;
  AdvancedSearchDialog& operator=(const AdvancedSearchDialog&) = delete;

  // 1 for OK, 2 for Cancel.
  INT_PTR LaunchDialog(HWND hwndParent, HFONT hFont, HFONT hSecondFont);
  static INT_PTR AdvancedSearchProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int AdvancedSearchHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  void ProcessRadioSelection();
  void ParseSavedSearchCriteria(const CXString& krcsEntry);
  void ReadSavedSearchCriteria();
  void WriteSavedSearchCriteria(bool fAddCurrent);
  void UpdateOkButtonState();

  CXString GetGatewayString() const { return m_sGateway; }
  CXString GetSubnetMaskString() const { return m_sSubnetMask; }
  bool AddSubnetToDiscovery() const { return m_bAddSubnetToDiscovery; }
  const std::vector<CXString>& GetSavedSearches() const { return m_vSavedSearches; }

 private:
  void InitDialog(HWND hwnd);
  void OnOk();
  void OnDelete();
  void OnHelp();
  CXString TextOf(int iId) const;
  void DeleteControls();

  UIServices* m_pServices;
  std::vector<std::unique_ptr<UIControl>> m_vControls;
  UIEditControl* m_pGatewayEdit = nullptr;
  UIEditControl* m_pMaskEdit = nullptr;
  UIEditControl* m_pPrinterEdit = nullptr;
  UIBitmapButtonControl* m_pDeleteButton = nullptr;
  HWND m_hwndCombo = nullptr;
  std::unique_ptr<UIToolTips> m_apoToolTips;
  HWND m_hwndDialog = nullptr;
  HWND m_hwndParent = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hSecondFont = nullptr;
  CXString m_sGateway;
  CXString m_sSubnetMask;
  CXString m_sInitialCriteria;
  CXString m_sHelpPath;
  CXString m_sAddressOptionText;
  CXString m_sCommunityName;
  RegistryKey& m_roSearchKey;
  std::vector<CXString> m_vSavedSearches;
  bool m_bListModified = false;
  int m_iSelection = 1;
  bool m_bHasSubnetList;
  bool m_bAddSubnetToDiscovery = false;
  bool m_bReadOnly;
};
