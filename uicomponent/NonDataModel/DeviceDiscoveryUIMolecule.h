#pragma once
// The printer-selection panel that a host program places in one of its own
// dialogs. Portion: the owner services its discovered printers use (the
// host window that receives their change messages, the page-size
// dictionary, the finisher checks, the default units, the cloud sign-in
// state) and the element store and display-list manager it keeps.
#include <memory>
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
class DeviceListElement;
class FinisherDatabase;
class PageSizeDictionary;
class PopupMenu;
class PopupMenuData;
class RegistryKey;
class UIToolTips;
struct tagDRAWITEMSTRUCT;

class PANELKIT_API DeviceDiscoveryUIMolecule {
 public:
  // The change message of a list element whose gathered data changed
  // (lParam the element).
  static constexpr UINT kuElementChangedMessage = 0x8000 + 0x66;

  DeviceDiscoveryUIMolecule();
  virtual ~DeviceDiscoveryUIMolecule();
  DeviceDiscoveryUIMolecule(const DeviceDiscoveryUIMolecule&) = delete;
  DeviceDiscoveryUIMolecule& operator=(const DeviceDiscoveryUIMolecule&) = delete;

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
  static CXString AddressLine(DeviceListElement* pElement);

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
