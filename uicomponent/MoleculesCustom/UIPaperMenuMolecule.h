#pragma once
// The paper selection pop-up of the property sheets and of the special-page
// and named-paper dialogs: the generic menu molecule showing a paper menu,
// whose loaded-tray entries write size, type, fit size and colour of the
// tray's medium at once. At the job level any paper choice returns the
// advanced paper state to normal; a recently used custom type is the media
// type as well; the menu's own delete of a custom size becomes the model's
// custom-size delete event.
#include <memory>

#include "UIMenuMolecule.h"

class UIPaperTrayItemBuilder;
class UISummaryControlData;

class PANELKIT_API UIPaperMenuMolecule : public UIMenuMolecule {
 public:
  explicit UIPaperMenuMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPaperMenuMolecule() override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  // The settings the molecule edits (the menu's, then colour, type, size and
  // the advanced paper state).
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  using UIMenuMolecule::collectReachableTargets;
  void processUserSelection(HWND hwndOwner, const UIMenuItemBaseData* kpItem) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  std::unique_ptr<UIPopupMenu> createTemporaryMenu() override;

  // Where the menu opens: 13 lower with a button, 9 more with a label.
  POINT menuLocation() const;
  UIPaperTrayItemBuilder* getTrayItemBuilder() const { return m_apoTrayItemBuilder.get(); }
  const UISummaryControlData* getSummaryData() const { return m_pSummaryData; }

 private:
  void writeOption(const SettingIdentifier& kroSetting, int iValue);

  std::unique_ptr<UIPaperTrayItemBuilder> m_apoTrayItemBuilder;
  const UISummaryControlData* m_pSummaryData = nullptr;
};
