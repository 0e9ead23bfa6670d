#pragma once
// The paper size menu button: the generic menu molecule whose menu is the
// paper size menu. A chosen size outside the device's media range is kept
// only when the user confirms it; a remove event aimed at it becomes a
// custom-size delete event. The paper size setup composite turns automatic
// scaling manual when an edit inside it leaves a scale that is not the
// automatic one.
#include "UICompositeMolecule.h"
#include "UIMenuMolecule.h"

class PANELKIT_API UIPaperSizeMenuMolecule : public UIMenuMolecule {
 public:
  explicit UIPaperSizeMenuMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPaperSizeMenuMolecule() override;
  void activate() override;
  void deactivate() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void processUserSelection(HWND hwndOwner, const UIMenuItemBaseData* kpItem) override;
  void createPopupMenu(const UIControlData* kpMenuDefinition, HWND hwndParent, HFONT hFont, HFONT hBoldFont) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // Where the menu opens.
  POINT menuLocation() const;
  // Before the molecule has its window the walk lays out a paper size menu
  // as well: its envelopes reach the warning.
  std::unique_ptr<UIPopupMenu> createTemporaryMenu() override;
};

class PANELKIT_API UIPaperSizeSetupMolecule : public UICompositeMolecule {
 public:
  explicit UIPaperSizeSetupMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPaperSizeSetupMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
};
