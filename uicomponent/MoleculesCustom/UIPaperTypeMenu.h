#pragma once
// The media type submenu of the paper menus: the fixed type entries of its
// menu data, with two placeholder sections filled at run time - the
// recently used custom types (filtered by the context's paper size) and
// the custom types the device reported - when the device supplies custom
// media types. Its separators are its own, not the generic menu's.
#include <memory>
#include <vector>

#include "CXString.h"
#include "UIPopupMenu.h"

// One candidate entry while a list is built.
class PANELKIT_API PaperTypeMenuData {
 public:
  PaperTypeMenuData(const CXString& krcsText, int iValue, bool fEnabled, bool fCurrent)
      : m_csText(krcsText), m_iValue(iValue), m_fEnabled(fEnabled), m_fCurrent(fCurrent) {}
  virtual ~PaperTypeMenuData();
  // True when this text compares greater (the lists keep capability order).
  virtual bool sortsAfter(const PaperTypeMenuData& kroOther) const;

  CXString m_csText;
  int m_iValue;
  bool m_fShown = true;
  bool m_fEnabled;
  bool m_fCurrent;
};

using PaperTypeMenuEntryList = std::vector<std::unique_ptr<PaperTypeMenuData>>;

class PANELKIT_API UIPaperTypeMenu : public UIPopupMenu {
 public:
  UIPaperTypeMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections, HFONT hItemFont, HFONT hHeaderFont,
                  POINT ptAnchor, UIControlIdGenerator* pIdGenerator, DataModelFeatureServices* pFeatureServices,
                  UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oPath, int iMenuNumber,
                  int iHideMixedSizes, bool fCustomTypes);
  ~UIPaperTypeMenu() override;
  void addMenuSections() override;
  virtual void addCustomMediaTypeItems(const UIMenuSectionData* kpSection, bool& rfFirstSection, int& riCount);
  virtual void addRecentMediaTypeItems(const UIMenuSectionData* kpSection, bool& rfFirstSection, int& riCount);
  int appendTypeItems(PaperTypeMenuEntryList& rvList, HMENU hMenu, const SettingIdentifier& kroSetting);

  // The action and dialog a media type's entry carries (0, 0 for none).
  static void typeAction(int iValue, int& riAction, int& riDialog);

 private:
  void appendSeparator();
  bool recentTypesOffered();

  bool m_fCustomTypes;
  [[maybe_unused]] int m_iHideMixedSizes;
  [[maybe_unused]] bool m_fSecondFlag = false;
};
