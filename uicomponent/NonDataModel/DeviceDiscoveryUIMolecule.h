#pragma once
// The printer-selection panel that a host program places in one of its own
// dialogs: five contexts (My Printers, discovery, walk-up, address search,
// cloud) chosen by a row of bitmap buttons, a store of discovered printers
// and the host's questions about the user's pick. The host forwards every
// message of its dialog to HandleMessage and passes WM_DESTROY before it
// destroys the panel (the discovery threads call back until then).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CXString.h"
#include "CriticalResource.h"
#include "DataModelIds.h"
#include "DeviceDiscoveryTypes.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "UiTypes.h"
#include "ValueId.h"
#include "devicestatus.h"

class ApplicationFeatureServicesBase;
class DeviceDiscovery;
class DeviceDisplayListManager;
class DeviceElementStore;
class DeviceListElement;
class PrintingDevice;
class SubnetList;
class UIAnimatedGifControl;
class UIBitmapButtonControl;
class UIButtonControl;
class UIEditControl;
class UIListBoxControl;
class UIServices;
class UITextControl;
class WebControl;
class XCloudAPIResponse;
class XCloudPrintAPI;
class UIControl;
class UIHyperlinkTextControl;
struct _UIOptionDataStruct;
class FinisherDatabase;
class PageSizeDictionary;
class PopupMenu;
class PopupMenuData;
class RegistryKey;
class UIToolTips;
struct tagDRAWITEMSTRUCT;

// One model the discovery and the address search look for.
struct _ModelToDiscover {
  CXString sModelName;
  CXString sField2;
  CXString sField3;
  CXString sField4;
  CXString sSysObjectId;
  DWORD dwValue = 0;
};
using ModelsToDiscover = std::vector<_ModelToDiscover>;

// What the host gives the panel; pointers may be null.
struct _DDUIInitStruct {
  HANDLE hPrinter = nullptr;
  HWND hWndParent = nullptr;
  RECT rcArea{0, 0, 0, 0};
  CXString sModelId;
  const ModelsToDiscover* pModelsToDiscover = nullptr;
  int ePDLs = 0;
  DWORD dwUIFlags = 0;
  DWORD dwDiscoveryFlags = 0;
  bool bNoExtendSearch = false;
  PrintSelectionContext eInitialContext = CONTEXT_MY_PRINTERS;
  CXString sLocationName;
  std::vector<PrintingDevice>* pMyPrinters = nullptr;
  const PrintingDevice* pCurrentDevice = nullptr;
  // The key below which "Preferences" and "SearchData" are opened.
  RegistryKey* poBaseKey = nullptr;
  bool bSelectFirst = false;
  bool bAddressEnterKey = false;
  bool bAllowMakerOnlyChoice = false;
  bool bAcceptUnidentifiedAddress = false;
  bool bAcceptAnyModel = false;
  CXString sSearchCriteria;
  CXString sInitialSearchText;
  CXString sWebPageUrl;
  CXString sHelpPath;
  CXString sAddressOptionText;
  SubnetList* pSubnetList = nullptr;
  CXString sCommunity;
  bool bReadOnly = false;
  CXString sCloudParam1;
  CXString sCloudParam2;
  DWORD dwCloudParam = 0;
};

class PANELKIT_API DeviceDiscoveryUIMolecule {
 public:
  // The change message of a list element whose gathered data changed
  // (lParam the element).
  static constexpr UINT kuElementChangedMessage = 0x8000 + 0x66;
  // The messages of the panel to and from its host window.
  static constexpr UINT kuEnterKeyMessage = 0x8000 + 5;
  static constexpr UINT kuMouseMoveMessage = 0x8000 + 6;
  static constexpr UINT kuDeviceFoundMessage = 0x8000 + 0x65;
  static constexpr UINT kuDiscoveryEndedMessage = 0x8000 + 0x67;
  static constexpr UINT kuDoubleClickMessage = 0x8000 + 0x68;
  static constexpr UINT kuDiscoverySelectionMessage = 0x8000 + 0x69;
  static constexpr UINT kuAddressSelectionMessage = 0x8000 + 0x6A;
  static constexpr UINT kuUnidentifiedAddressMessage = 0x8000 + 0x6B;
  static constexpr UINT kuWalkupFoundMessage = 0x8000 + 0x6C;
  static constexpr UINT kuWalkupReadyMessage = 0x8000 + 0x6D;
  static constexpr UINT kuCloudSelectionMessage = 0x8000 + 0x6E;
  // The offered contexts of _DDUIInitStruct::dwUIFlags.
  static constexpr DWORD kdwMyPrinters = 0x01, kdwDiscovery = 0x02, kdwWalkup = 0x04, kdwNoContext = 0x08,
                         kdwAddressSearch = 0x10, kdwCloud = 0x20;

  DeviceDiscoveryUIMolecule();
  virtual ~DeviceDiscoveryUIMolecule();
  DeviceDiscoveryUIMolecule(const DeviceDiscoveryUIMolecule&) = delete;
  DeviceDiscoveryUIMolecule& operator=(const DeviceDiscoveryUIMolecule&) = delete;

  // Builds the panel's controls on the host window and starts discovery.
  void Initialize(UIServices& roServices, _DDUIInitStruct& roInit);
  // 1 when the message was the panel's; rbResult is the owner-draw result.
  int HandleMessage(int& rbResult, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The new panel rectangle in dialog units.
  void SetSize(RECT rcArea);
  void SendDeviceListElementNotification(DeviceListElement* pElement);
  static void DeviceDiscoveryCallback(void* pContext, int iKind, PrintingDevice* pDeviceFound);

  PrintSelectionContext GetSelectedContext() const { return static_cast<PrintSelectionContext>(m_iCurrentContext); }
  // The printer the user picked: the selected row's, the typed address's
  // or the walk-up device; null without one. Waits for its gathering.
  PrintingDevice* GetSelectedDevice();
  bool IsSelectedDeviceColor();
  bool UserEnteredDeviceIp() const { return m_bUserEnteredDeviceIp; }
  bool UserSearchedManuallyByIp() const { return m_bSearchedByIp; }
  bool IsMyPrintersListDirty() const { return m_bMyPrintersDirty; }
  // The My Printers devices, the selected one first (the elements own them).
  void GetMyPrintersAsPrintingDevices(std::vector<PrintingDevice*>& rvDevices);
  void AddSelectedPrinterToMyPrinterList(PrintingDevice* pDevice);
  void UpdateLocationName(const CXString& krcsName);
  void SetApplicationFeatureServicesBase(ApplicationFeatureServicesBase* p) { m_pApplicationFeatureServices = p; }
  ApplicationFeatureServicesBase* GetApplicationFeatureServicesBase() const { return m_pApplicationFeatureServices; }
  bool IsCloudPrintingSupported() const { return m_bCloudPrintingSupported; }

  // Null (after a failed check) while the panel has none.
  PageSizeDictionary* GetPageSizeDictionary();
  // Whether the finisher unit staples or punches, by the finisher database
  // of the panel's printer, built on the first call from that call's model.
  bool doesSupportStapling(DataModelIds::tagValueEnum eFinisher, const CXString& krcsModel);
  bool doesSupportPunching(DataModelIds::tagValueEnum ePuncher, const CXString& krcsModel);
  // The default length unit, fixed by the locale on first use.
  ValueId GetDefaultUnits();
  ApplicationFeatureServicesBase* GetApplicationFeatureServices() const { return m_pApplicationFeatureServices; }
  // The list geometry from the height h of "A" in the normal font (13 when
  // the font cannot be selected): top margin h / 2, icons h + 3, items of
  // 2 (h / 2) + 3 h and, in the detailed view, 2 (h / 2) + 6 (h + 3).
  bool SetMaxItemandTextHeight(HWND hwnd);
  // One line per tray of the element: name, level, size and media (empty
  // unless its status is 0, 1 or 3).
  CXString GenerateTrayTooltip(DeviceListElement* pElement);
  // The level text of a tray of that status and level.
  static CXString TrayLevelText(DataModelIds::tagValueEnum eStatus, int iLevel);
  // The toner lines of the element (colours only for a colour model), empty
  // unless its status is 0, 1 or 3.
  CXString GenerateTonerTooltip(DeviceListElement* pElement);
  // Names, model, address, location, capabilities and status, then the toner
  // and tray lines; the cloud pseudo-printer shows its account instead.
  CXString GenerateFullTooltip(DeviceListElement* pElement);
  // The address line of an item: DNS name and " (" address ")", or the USB
  // text or the address alone.
  static CXString OutputDNSOrIPLine(DeviceListElement* pElement);

  // One text line of a list item.
  struct ItemTextLine {
    CXString sText;
    bool bBold;
  };
  // The text lines of an item by the view's sort order and amount of detail
  // (none without view data or for the never offered features order).
  std::vector<ItemTextLine> GetItemTextLines(DeviceListElement* pElement, const _ViewData* pView);
  // Draws them in the item's text column; answers the number of lines.
  int DrawTextItems(const tagDRAWITEMSTRUCT& krItem, DeviceListElement* pElement, const _ViewData* pView);

  // WM_DRAWITEM and WM_MEASUREITEM of the panel's owner-drawn buttons and
  // lists: 1 (and rbHandled 1) when handled, else 0.
  int HandleOwnerDrawMessage(int& rbHandled, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Draws a list item: picture, status badge, text lines and, in the
  // detailed view, the toner and tray icons. False for an item without an
  // element.
  bool ListDrawItem(const tagDRAWITEMSTRUCT& krItem);
  // Draws the icon of a level from the set at base id in the icon row and
  // widens the rectangle over it; false when the bitmap is missing.
  bool ShowTonerOrTrayIcon(int iLevel, const tagDRAWITEMSTRUCT& krItem, int iBaseId, int iLineIndex, int iXOffset,
                           RECT& rRect);
  // The tip of the current list under the mouse (list client coordinates):
  // the printer's over its picture, the toner's or the trays' over their
  // icons; rebuilt only when the item or the region changes.
  void ProcessListBoxMouseMove(int x, int y);
  // The view data of a list control id (null for another id).
  _ViewData* ViewDataOfList(UINT uControlId);

  // The bitmap of a level within a toner or tray set of seven (base + index).
  static int LevelIconIndex(int iLevel);
  // The level a tray's icon shows.
  static int ShownTrayLevel(const DeviceStatus::_TrayState& kroTray);
  // The base id of each tray's icon set, 0 where none is drawn: an
  // unrecognised tray takes the set of the last recognised one before it.
  // The product code picks the one model whose tray 1 is drawn as bypass.
  static std::vector<int> TrayIconSets(const std::vector<DeviceStatus::_TrayState>& krvTrays,
                                       const CXString& krcsProductCode);

  // Stores the view preferences under "Preferences"; nothing when read-only.
  // A failing write is ignored and ends the storing.
  void PersistViewData();
  // The question and caption before a My Printers entry is deleted: the
  // display name, else the device name, in a message of at most 259
  // characters; the caption without its "&".
  static CXString DeleteEntryQuestion(DeviceListElement* pElement);
  static CXString DeleteEntryCaption();
  // Tells the user that the typed address (box 2066 in the address-search
  // context, else 2056) names no printer port, and gives the box the focus.
  void NotifyUserOfInvalidPort();
  // MB_RTLREADING for a right-to-left language, else 0.
  static UINT MessageBoxFlags();
  // Model names equal word by word once every "Ordan" word is left out
  // (a double blank makes an empty word that counts).
  static bool CompareModelName(const CXString& krcsWanted, const CXString& krcsDevice);
  // The device's dotted identifier begins with the wanted one, part by part.
  static bool CompareSysObjectID(const CXString& krcsWanted, const CXString& krcsDevice);

  // The user's answers to the compatibility-pack prompt, kept per model.
  // A failed read gives the default (show: true, never check: false), a
  // failed write is ignored.
  bool ShowDCPPromptDialog(const CXString& krcsModel);
  bool NeverCheckForDCPUpdate(const CXString& krcsModel);
  void SaveShowDCPPromptDialogSetting(const CXString& krcsModel, bool bValue);
  void SaveNeverCheckForDCPUpdateSetting(const CXString& krcsModel, bool bValue);
  // The key name of the model's settings.
  CXString GetDCPPromptPath(const CXString& krcsModel);
  // Whether a compatibility pack was installed from the panel.
  bool GetWasUpdatedWithDCP() const { return m_bWasUpdatedWithDCP; }

  // The host window: the parent of the controls and the target of every
  // message the panel and its elements post.
  HWND m_hWndParent = nullptr;
  HANDLE m_hPrinter = nullptr;
  PageSizeDictionary* m_pPageSizeDictionary = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServices = nullptr;
  ValueId m_oDefaultUnits;
  // The cloud print state: whether the panel offers it and who is signed in.
  bool m_bCloudPrintingSupported = false;
  // The fonts of the panel's texts and the list geometry (pixels).
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  int m_iLineHeight = 0;
  int m_iTopMargin = 0;
  int m_iIconSize = 0;
  int m_iSmallItemHeight = 0;
  int m_iLargeItemHeight = 0;
  CXString m_sCloudAccountEmail;
  CXString m_sCloudExpiration;
  // The lists' tooltip (each list a tool of it) and the item and kind
  // (1 printer, 2 toner, 3 trays) whose text it shows.
  std::unique_ptr<UIToolTips> m_apoToolTips;
  int m_iLastTooltipItem = -1;
  int m_iLastTooltipKind = 0;

  // The list context shown and the view settings of each context.
  int m_iCurrentContext = CONTEXT_MY_PRINTERS;
  bool m_bAllowMakerOnlyChoice = false;
  bool m_bReadOnly = false;
  _ViewData m_oMyPrintersViewData;
  _ViewData m_oDiscoveryViewData;
  _ViewData m_oAddressSearchViewData;
  _ViewData m_oCloudViewData;

  // Which list a changed view setting asks to be rebuilt.
  enum ListToRebuild { REBUILD_NONE, REBUILD_MY_PRINTERS, REBUILD_DISCOVERY };

  // Contexts, lists and the OK button.
  void UpdateUiContext(int iContext);
  void UpdateTheOkButton();
  void DisableEditAndDeleteButtons();
  void AddPrintersToMyPrintersList(bool bSelectCurrent);
  void ResetMyPrinterListContents();
  void ResetDiscoveryListContents();
  void RefreshDiscoveryListContents();
  void AddPrinterToDiscoveryList(DeviceListElement* pElement);
  void ClearListBoxAndDeleteDataItems(UIListBoxControl* pList, std::vector<_UIOptionDataStruct*>& rvRecords);
  void ShowDiscoveryIndicator();
  void HideDiscoveryIndicator();
  void HandleAdvancedSearchComplete();
  bool IsElementVisible(DeviceListElement* pElement, UIListBoxControl* pList);
  DeviceListElement* GetSelectedElement();
  // The commands of the panel's controls.
  void HandleFilterChange();
  void HandleManualDiscovery();
  void HandleManualSearch();
  void DeleteSelectedMyPrinter();
  void DeleteAllMyPrinters();
  void ExtendSearch(HWND hwnd);
  void AdvancedSearch(HWND hwnd);
  // Runs the view menu and rebuilds the list its choice changes.
  void RunViewMenu();
  void RebuildList(ListToRebuild e);
  // The printer-name dialog of the selected My Printers entry.
  void EditMyPrintersItem(HWND hwndOwner);
  static INT_PTR WalkupEditNameProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int WalkupEditNameHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void DeleteEditNameDlgControls() {}
  // The compatibility-pack prompt for the selected printer.
  void PromptUserAboutDCPUpdate(HWND hwndOwner);
  static INT_PTR UpdateDCPProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int UpdateDCPHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Owner-drawn parts nothing else calls: a bitmap button's draw, the
  // font of a line and one icon of the row.
  bool ButtonDrawItem(const tagDRAWITEMSTRUCT& krItem);
  HFONT SetBoldFont(HDC hdc, bool bBold);
  bool ShowUnknownIcon(int iBitmapId, const tagDRAWITEMSTRUCT& krItem, int iLineIndex, int& riSlot);

  // The rows of a list and the one of a list id (null for another).
  std::vector<_UIOptionDataStruct*>* RecordsOfList(UIListBoxControl* pList);
  UIListBoxControl* ListOfContext(int iContext) const;
  const std::vector<DeviceListElement*>* DisplayListOfContext(int iContext) const;
  void AddRow(UIListBoxControl* pList, std::vector<_UIOptionDataStruct*>& rvRecords, DeviceListElement* pElement,
              bool bAvailable, int iInsertAt = -1);
  static void SetContextButton(UIBitmapButtonControl* pButton, ULONG_PTR uBitmap, bool bPressed);
  void CreateActivityIndicator(HWND& rhwnd, UIAnimatedGifControl*& rpGif, SIZE sizePosition, int iId);
  POINT DialogPointToPixels(LONG x, LONG y) const;
  CXString TextOfControl(int iId) const;
  // Whether the cloud user is signed in.
  bool IsCloudSignedIn() const { return IsCloudAuthenticated(); }

  // The cloud sign-in: the service describes its form, the panel shows it
  // and sends it back until the user is signed in; the token is kept only
  // in encrypted form under "Preferences" ("CloudUserTokenData").
  bool IsCloudAuthenticated() const;
  CXString GetCloudAuthorizedUser() const;
  CXString GetCloudExpiration() const;
  // The sign-in differs from the one last shown.
  bool DidAuthenticationChange() const;
  // The sign-in shown becomes the current one.
  void RememberCloudState();
  void UpdateCloudStaticTextAndButton();
  void UpdateCloudPrinterList();
  // The sign-in loop: the form again until signed in or cancelled (then
  // the stored sign-in comes back).
  void LaunchCloudPrintDialog(HWND hwndParent);
  void LaunchCloudPrintErrorDialog(HWND hwndParent);
  void ReadPersistedCloudPrintingData();
  void OnCloudPrintOk();
  bool CommunicateWithCloudServer(bool bResetPassword);
  static INT_PTR CloudPrintProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static INT_PTR CloudPrintErrorProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int CloudPrintHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int CloudPrintErrorHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Completes Submit (id 1) or the password reset (the link id) of the form.
  void HandleButtonClick(HWND hwndForm, int iId);
  void ForgetCloudFormFields();
  // The height of a group title of that width (dialog units).
  static int CloudTitleHeight(int iWidth);
  // One editable field of the form on screen.
  struct CloudFormField {
    UITextControl* pLabel = nullptr;
    UIEditControl* pEdit = nullptr;
    CXString sInitialValue;
    bool bRequired = false;
    bool bSecret = false;
  };
  std::map<std::u16string, CloudFormField> m_mCloudFormFields;
  std::vector<std::unique_ptr<UIControl>> m_vCloudFormControls;
  int m_iCloudLinkId = -1;
  UIHyperlinkTextControl* m_pCloudLink = nullptr;
  std::unique_ptr<XCloudPrintAPI> m_apoCloudPrintAPI;
  std::unique_ptr<XCloudAPIResponse> m_apoCloudResponse;

  // The host window's services and the panel's rectangle (dialog units).
  UIServices* m_pServices = nullptr;
  RECT m_rcArea{0, 0, 0, 0};
  RECT m_rcBrowser{0, 0, 0, 0};
  bool m_bMyPrintersOffered = false;
  CXString m_sLocationName;
  std::unique_ptr<DeviceElementStore> m_apoElementStore;
  std::unique_ptr<DeviceDisplayListManager> m_apoDisplayListManager;
  DeviceDiscovery* m_pDeviceDiscovery = nullptr;
  SubnetList* m_pSubnetList = nullptr;
  std::vector<DeviceListElement*> m_vMyPrintersDisplay;
  std::vector<DeviceListElement*> m_vDiscoveryDisplay;
  std::vector<DeviceListElement*> m_vAddressSearchDisplay;
  std::vector<DeviceListElement*> m_vCloudDisplay;
  std::vector<_UIOptionDataStruct*> m_vMyPrintersRecords;
  std::vector<_UIOptionDataStruct*> m_vDiscoveryRecords;
  std::vector<_UIOptionDataStruct*> m_vAddressSearchRecords;
  std::vector<_UIOptionDataStruct*> m_vCloudRecords;
  PrintingDevice* m_pWalkupDevice = nullptr;
  const PrintingDevice* m_pCurrentDevice = nullptr;
  bool m_bExtendSearchOffered = true;
  bool m_bMyPrintersDirty = false;
  bool m_bDiscoveryRunning = false;
  bool m_bAcceptUnidentifiedAddress = false;
  bool m_bAcceptAnyModel = false;
  bool m_bSearchedByIp = false;
  bool m_bUserEnteredDeviceIp = false;
  bool m_bLastCloudSignedIn = false;
  int m_iDefaultSelection = -1;
  int m_iSavedSearchCount = -1;
  std::unique_ptr<RegistryKey> m_apoSearchDataKey;
  CXString m_sModelId;
  CXString m_sSearchCriteria;
  CXString m_sHelpPath;
  CXString m_sAddressOptionText;
  CXString m_sCommunity;
  CXString m_sWebPageUrl;
  CXString m_sInitialSearchText;
  CXString m_sLastManualDiscoveryAddress;
  bool m_bManualDiscoveryStarted = false;
  // How long the extend-search activity window stays at least.
  DWORD m_dwExtendSearchMinimumMs = 3000;
  HWND m_hwndDiscoveryIndicator = nullptr;
  HWND m_hwndWalkupIndicator = nullptr;
  UIAnimatedGifControl* m_pDiscoveryGif = nullptr;
  UIAnimatedGifControl* m_pWalkupGif = nullptr;
  HBITMAP m_hPromptBitmap = nullptr;
  UINT m_uMessageBoxFlags = 0;
  ModelsToDiscover m_vModelsToDiscover;
  WebControl* m_pWebControl = nullptr;
  // The controls, children of the host window.
  UIBitmapButtonControl* m_pMyPrintersButton = nullptr;
  UIBitmapButtonControl* m_pDiscoveryButton = nullptr;
  UIBitmapButtonControl* m_pAddressSearchButton = nullptr;
  UIBitmapButtonControl* m_pWalkupButton = nullptr;
  UIBitmapButtonControl* m_pCloudButton = nullptr;
  UIBitmapButtonControl* m_pEditButton = nullptr;
  UIBitmapButtonControl* m_pDeleteButton = nullptr;
  UIBitmapButtonControl* m_pDeleteAllButton = nullptr;
  UIListBoxControl* m_pMyPrintersList = nullptr;
  UIListBoxControl* m_pDiscoveryList = nullptr;
  UIListBoxControl* m_pAddressSearchList = nullptr;
  UIListBoxControl* m_pCloudList = nullptr;
  UIButtonControl* m_pExtendSearchButton = nullptr;
  UIButtonControl* m_pAdvancedSearchButton = nullptr;
  UIButtonControl* m_pViewButton = nullptr;
  UIButtonControl* m_pSearchButton = nullptr;
  UIButtonControl* m_pCloudSignInButton = nullptr;
  UITextControl* m_pHeading = nullptr;
  UITextControl* m_pAddressSearchCaption = nullptr;
  UITextControl* m_pWalkupCaption = nullptr;
  UITextControl* m_pWalkupHint = nullptr;
  UITextControl* m_pCloudCaption = nullptr;
  UIEditControl* m_pAddressBox = nullptr;
  UIEditControl* m_pSearchBox = nullptr;
  UIEditControl* m_pCloudStatusBox = nullptr;

 protected:
  // Opens "Preferences" under the base key (read access when read-only,
  // created when missing) and reads the view settings from it.
  void OpenPreferences(RegistryKey& roBaseKey, bool bReadOnly, bool bAllowMakerOnlyChoice);
  void InitializeViewData();
  // The view menu of the current context: sort orders, amount of detail
  // and, by context, unavailable printers and grouping or the maker's
  // devices only; the entries of the settings in effect are checked.
  std::vector<std::unique_ptr<PopupMenuData>> BuildViewMenuEntries() const;
  // Shows the view menu below the view button (2057) of the host window and
  // applies the choice; answers the list the caller rebuilds.
  ListToRebuild HandleViewMenu();
  // Applies a chosen view menu command to the current context's settings.
  ListToRebuild ApplyViewMenuChoice(int iCommand);
  // The order for the current context's list, whether or not it changes.
  ListToRebuild ProcessSortRequest(SortOrder eOrder);
  // The view settings of the current context's menu: My Printers' in that
  // context, the discovery list's otherwise.
  _ViewData& CurrentMenuViewData();
  const _ViewData& CurrentMenuViewData() const;

  void SetWasUpdatedWithDCP(bool b) { m_bWasUpdatedWithDCP = b; }

  std::unique_ptr<RegistryKey> m_apoPreferencesKey;
  // The view menu while it is shown: its owner-drawn entries' messages go to it.
  PopupMenu* m_pViewMenu = nullptr;
  bool m_bWasUpdatedWithDCP = false;
  // Creates the page-size dictionary when there is none (no product
  // string loader, every named size).
  void EnsurePageSizeDictionary();

  CriticalResource m_oCallbackLock;
  CriticalResource m_oFinisherLock;
  std::unique_ptr<FinisherDatabase> m_apoFinisherDatabase;
};
