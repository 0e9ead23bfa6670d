#pragma once
// The paper size menus' data: one candidate entry per size (its text,
// value, states and its order among its group), the groups by page-size
// type and unit system, the actions a group's entries carry, and the
// builder that lays a paper-size section, the fit-to-new-size menu or the
// change-document-size menu out as separators, value entries, an overflow
// submenu and action entries. The builder writes to a sink: the pop-up
// menu appends what it is told; tests record it.
#include <memory>
#include <set>
#include <vector>

#include "CXString.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class MediaHandler;
class UIDataDrivenStringGenerator;

// One candidate entry; freed once its menu entry exists.
class PANELKIT_API PaperSizeMenuData {
 public:
  PaperSizeMenuData(MediaHandler* pMedia, const CXString& krcsText, int iValue, bool fEnabled, bool fCurrent);
  // Virtual: the lists free the entries of the subclasses through this class.
  virtual ~PaperSizeMenuData();
  // True when this entry must be placed after the other one.
  virtual bool sortsAfter(const PaperSizeMenuData& kroOther) const;

  MediaHandler* m_pMediaHandler;
  CXString m_csText;
  int m_iValue;
  bool m_fEnabled;
  bool m_fCurrent;
  // Width and length in whole thousandths of a millimetre (looked up once).
  int m_iWidth = 0;
  int m_iLength = 0;
};

// Maker standard sizes shown in inches.
class PANELKIT_API PaperSizeMenuUSData : public PaperSizeMenuData {
 public:
  using PaperSizeMenuData::PaperSizeMenuData;
  bool sortsAfter(const PaperSizeMenuData& kroOther) const override;
};

// Maker standard sizes shown in other units.
class PANELKIT_API PaperSizeMenuMetricData : public PaperSizeMenuData {
 public:
  using PaperSizeMenuData::PaperSizeMenuData;
  bool sortsAfter(const PaperSizeMenuData& kroOther) const override;
};

using PaperSizeMenuEntryList = std::vector<std::unique_ptr<PaperSizeMenuData>>;

// One value entry as the menu appends it.
struct UIPaperSizeMenuEntry {
  SettingIdentifier oSetting;
  int iValue = DataModelIds::VAL_UNSPECIFIED;
  CXString csText;
  unsigned uState = 0;  // 0x8 checked, 0x3 grayed and disabled
  int iAction = 0;
  int iDialog = 0;
  int iSecondDialog = 0;
  // A dialog the entry would open were the user's don't-show-again box
  // clear; not launched, only reachable (its settings go back with Defaults).
  int iReachableDialog = 0;
};

// A fixed action entry of the two submenus.
struct UIPaperSizeFixedAction {
  unsigned uTextId;
  SettingIdentifier oSetting;
  SettingIdentifier oTarget;
  int iAction;
  int iDialog;
};

class PANELKIT_API IPaperSizeMenuSink {
 public:
  virtual ~IPaperSizeMenuSink();
  virtual void appendSeparator() = 0;
  virtual void appendValue(const UIPaperSizeMenuEntry& krEntry) = 0;
  // The overflow entry (text 472): what follows goes into its submenu.
  virtual void openMore() = 0;
  // The section's action item by its index among the section's items.
  virtual void appendSectionAction(int iItem, unsigned uState) = 0;
  virtual void appendFixedAction(const UIPaperSizeFixedAction& krAction, unsigned uState) = 0;
};

// What a paper-size section brings from the menu data.
struct UIPaperSizeSection {
  SettingIdentifier oSetting;  // the setting of its first item
  bool fOverflow = false;      // a limit of visible items applies
  int iLimit = 0;
  // The indices of its action items (kind 1) with their settings.
  std::vector<std::pair<int, SettingIdentifier>> vActionItems;
};

class PANELKIT_API UIPaperSizeMenuBuilder {
 public:
  enum ListEnum { LIST_SPECIAL, LIST_US, LIST_METRIC, LIST_ENVELOPE, LIST_CUSTOM, LIST_PLATFORM, LIST_TRANSIENT, LIST_MIXED, LIST_NONE };

  UIPaperSizeMenuBuilder(DataModelFeatureServices* pServices, UIDataDrivenStringGenerator* pStrings,
                         ListOfFeaturesRef oContext, IPaperSizeMenuSink& roSink, int iHideMixedSizes);

  // Whether a section's setting makes it a paper-size section.
  static bool isPaperSizeSetting(const SettingIdentifier& kroSetting);
  void addPaperSizeMenuSection(const UIPaperSizeSection& krSection);
  // Appends one group (ordered) and answers how many entries it appended;
  // with a section the section's limit may open the overflow submenu.
  int addPaperSizeGroup(const UIPaperSizeSection* kpSection, PaperSizeMenuEntryList& rvList,
                        const SettingIdentifier& kroSetting, bool fSeparatorBefore, bool fApplicationSize,
                        bool fMediaRangeCheck, bool fTrimCustom, bool fEnvelopeWarning,
                        bool fEnvelopeWarningOffered = false);
  // The two submenus' whole menus.
  void buildFitToNewSize();
  void buildChangeDocumentSize();

  // Orders a list by sortsAfter; entries it does not tell apart keep their order.
  static void orderEntries(PaperSizeMenuEntryList& rvList);
  // The action, dialog and second dialog of a group's entries.
  static void actionTriple(bool fApplicationSize, bool fEnvelopeWarning, bool fTrimCustom, bool fMediaRangeCheck,
                           int& riAction, int& riDialog, int& riSecond);
  bool envelopeWarningActive() const;
  // The printer's envelope warning, whatever the user's don't-show-again box says.
  bool envelopeWarningOffered() const;
  // Whether a size (whole thousandths of a millimetre) may be a wrap cover.
  static bool fitsWrapCover(int iWidth, int iLength) {
    return iLength <= 488000 && iLength >= 364000 && iWidth <= 330200 && iWidth >= 257000;
  }
  // A maker custom size: not one of the special values, of type 25003.
  bool isMakerCustomSize(int iValue) const;

 private:
  struct Lists {
    PaperSizeMenuEntryList a[LIST_NONE];
    bool fAllSizesMark = false;
    bool fTrimMark = false;
  };
  // Entries for the options of the setting into their lists.
  void fillLists(const SettingIdentifier& kroOptions, int iCurrent, bool fWrapCoverFilter, bool fTrimAsSize,
                 bool fSkipMixed, bool fMixedUsesApplicationText, Lists& roLists);
  void buildSubmenu(bool fChangeDocument);

  DataModelFeatureServices* m_pServices;
  UIDataDrivenStringGenerator* m_pStrings;
  MediaHandler* m_pMedia;
  ListOfFeaturesRef m_oContext;
  IPaperSizeMenuSink& m_roSink;
  int m_iHideMixedSizes;
  bool m_fOverflowOpen = false;
};

#include "UIPopupMenu.h"

// The paper size pop-up menu: its paper-size sections laid out by the
// builder, every other section the generic way.
class PANELKIT_API UIPaperSizeMenu : public UIPopupMenu, protected IPaperSizeMenuSink {
 public:
  UIPaperSizeMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections, HFONT hItemFont, HFONT hHeaderFont,
                  POINT ptAnchor, UIControlIdGenerator* pIdGenerator, DataModelFeatureServices* pFeatureServices,
                  UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oPath, int iMenuNumber,
                  int iHideMixedSizes);
  ~UIPaperSizeMenu() override;
  void addMenuSections() override;
  // Also the dialogs its entries reach only once the user clears a box.
  void collectObservedSettings(SetOfSettingIds& roSettings, std::set<int>& rsiDialogs,
                               std::set<int>& rsiPropertySheets) override;

 protected:
  int m_iHideMixedSizes;
  HMENU m_hCurrent = nullptr;
  const UIMenuSectionData* m_pCurrentSection = nullptr;
  std::set<int> m_siReachableDialogs;

 private:
  void appendSeparator() override;
  void appendValue(const UIPaperSizeMenuEntry& krEntry) override;
  void openMore() override;
  void appendSectionAction(int iItem, unsigned uState) override;
  void appendFixedAction(const UIPaperSizeFixedAction& krAction, unsigned uState) override;
  void appendOwnItem(UIPopupMenuItem* pItem);
};

// The sizes a document can be scaled to (feature 980).
class PANELKIT_API UIFitToNewSizeMenu : public UIPaperSizeMenu {
 public:
  using UIPaperSizeMenu::UIPaperSizeMenu;
  void addMenuSections() override;
};

// The sizes the application's document can be given.
class PANELKIT_API UIChangeDocumentSizeMenu : public UIPaperSizeMenu {
 public:
  using UIPaperSizeMenu::UIPaperSizeMenu;
  void addMenuSections() override;
};
