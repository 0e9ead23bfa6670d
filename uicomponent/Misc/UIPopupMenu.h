#pragma once
// An owner-drawn pop-up menu built from the menu sections of the UI
// definition. Every entry is filtered through the model (supported, hidden,
// disabled, current value, restriction marks); a section may start with a
// separator or a header and may move the values past its limit into a More
// submenu. The menu is rebuilt before each opening, so the command ids of an
// unchanged model repeat; tracking returns the data of the chosen entry.
// Derived menus override the virtual steps.
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "CXString.h"
#include "GdiTypes.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"
#include "UIOptionEntry.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class OptionCapability;
class SetOfSettingIds;
class UIControlIdGenerator;
class UIDataDrivenStringGenerator;
class UIMenuItemBaseData;
class UIMenuItemData;
class UIMenuSectionData;
class UINeedsToExistOrObserveRequestProcessor;
class UIPopupMenuItem;
class UIPopupMenuSubMenuItem;
class UIServices;

class PANELKIT_API UIPopupMenu {
 public:
  UIPopupMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections, HFONT hItemFont, HFONT hHeaderFont,
              POINT ptAnchor, UIControlIdGenerator* pIdGenerator, DataModelFeatureServices* pFeatureServices,
              UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oPath, int iMenuNumber);
  virtual ~UIPopupMenu();
  UIPopupMenu(const UIPopupMenu&) = delete;
  UIPopupMenu& operator=(const UIPopupMenu&) = delete;

  // (Re)builds the whole menu.
  virtual void initialize();
  virtual void addMenuSections();
  // Rebuilds the menu and collects the settings it shows and the dialogs
  // and property sheets its entries open.
  virtual void collectObservedSettings(SetOfSettingIds& roSettings, std::set<int>& rsiDialogs,
                                       std::set<int>& rsiPropertySheets);
  virtual void dump();
  // Entries of paper trays; only the paper menus add them.
  virtual int addPaperTrayItems(const UIMenuItemBaseData* kpData, HMENU hMenu);
  virtual UIPopupMenuSubMenuItem* createSubMenuItem(const UIMenuItemData* kpData);
  // After a section's entries are initialised, before items are made. An
  // entry added without data is taken as new'd and deleted with the others.
  virtual void customizeOptions(UIOptionEntryList& rlEntries, bool fAddCapabilityValues);
  virtual void addMenuSection(const UIMenuSectionData* kpSection, bool& rfFirstSection, int& riItemsSinceSeparator);

  // The data of the chosen entry; null when dismissed.
  const UIMenuItemBaseData* displayMenu(UIServices& roServices);
  // The text of the first top-level item of that leaf feature and value.
  bool getItemText(const SettingIdentifier& kroFeature, int iValue, CXString& rcsText);
  bool ownsMenuId(int iId) const;
  bool hasItemId(int iId) const { return ownsMenuId(iId); }
  void addMenuId(int iId, bool fForce);
  void destroyItems();
  void appendMenuItem(UIPopupMenuItem* pItem);

  // Support rules, shared with the menu molecule.
  bool isItemSupported(const SettingIdentifier& kroFeature, const UIMenuItemBaseData* kpData);
  bool isItemAvailable(const SettingIdentifier& kroFeature, const UIMenuItemBaseData* kpData) {
    return isItemSupported(kroFeature, kpData);
  }
  bool isFeatureEnabled(const SettingIdentifier& kroFeature);
  bool isItemFeatureOn(const UIMenuItemBaseData* kpData);
  bool isCheckMarkAllowed(const SettingIdentifier& kroActionFeature);

  HMENU getMenuHandle() const { return m_hMenu; }
  HWND getOwnerWindow() const { return m_hwndOwner; }
  const std::vector<std::unique_ptr<UIPopupMenuItem>>& getItems() const { return m_vapoItems; }
  const std::vector<int>& getMenuIds() const { return m_viMenuIds; }
  const std::vector<UIPopupMenuSubMenuItem*>& getSubMenuItems() const { return m_vpSubMenuItems; }
  // The position an item's entry was appended at in its own menu
  // (separators and headers counted); -1 when it is not appended.
  int getItemPosition(const UIPopupMenuItem* kpItem) const;

 protected:
  // Appends the item's entry (resolving a pending separator or header) and
  // records its position; false when the platform refused it.
  bool appendItem(UIPopupMenuItem* pItem, HMENU hMenu);
  void resolvePending(HMENU hMenu);

  HWND m_hwndOwner;
  std::vector<const UIMenuSectionData*> m_vpSections;
  HFONT m_hItemFont;
  HFONT m_hHeaderFont;
  POINT m_ptAnchor;
  HMENU m_hMenu = nullptr;
  std::vector<std::unique_ptr<UIPopupMenuItem>> m_vapoItems;
  UIControlIdGenerator* m_pIdGenerator;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ListOfFeaturesRef m_oPath;
  std::vector<int> m_viMenuIds;
  std::vector<UIPopupMenuSubMenuItem*> m_vpSubMenuItems;
  int m_iMenuNumber;
  int m_iSubMenuCount = 0;
  std::unique_ptr<UINeedsToExistOrObserveRequestProcessor> m_apoRequestProcessor;

 private:
  // The pending mark of the section being built.
  UIPopupMenuItem* m_pPendingHeader = nullptr;
  bool m_fPendingSeparator = false;
  int* m_piCount = nullptr;
  // Entry positions per menu handle, in append order.
  std::vector<std::pair<const UIPopupMenuItem*, std::pair<HMENU, int>>> m_vPositions;
  std::vector<std::pair<HMENU, int>> m_vEntryCounts;
  int nextPosition(HMENU hMenu);
  // What one build asks of a feature, asked of the model once per build:
  // the model does not change while the menu is built.
  struct FeatureFacts {
    SettingIdentifier oFeature;
    bool fSupported = false;
    bool fHidden = false;
    bool fDisabled = false;
    // An option feature's capability, kept for its section's values.
    std::shared_ptr<const OptionCapability> spOptions;
  };
  const FeatureFacts& factsOf(const SettingIdentifier& kroFeature);
  std::deque<FeatureFacts> m_dFacts;  // references stay valid as it grows
  const FeatureFacts* m_pLastFacts = nullptr;  // the one asked for last (items of one feature ask in a row)
  int m_iAutomationMode = -1;  // unknown until the build asks
  // Kept from build to build so that a rebuild reuses them (see addMenuSection).
  std::vector<UIOptionEntry> m_vEntryStore;
  UIOptionEntryList m_lSpareNodes;
};
