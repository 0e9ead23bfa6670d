#pragma once
// The base of the molecules that offer an option feature's values as the
// entries of one list control (a drop-down combo box or a list box): the
// label, the filling of the list from the definition and the capability
// (texts, order, which entries exist and can be chosen), the selection both
// ways, the option's action after a choice, the model's notifications and
// the showing and enabling of the group. The kinds create the list control.
// Unbound (the feature wildcard), it shows the definition's texts in their
// order and neither reads nor writes the model. Entries' item data are
// _UIOptionDataStruct records owned here until the molecule goes.
#include <vector>

#include "UIPickOneMolecule.h"

class IButtonControl;
class IComboListControl;
class ITextControl;
struct _UIOptionDataStruct;

class UIImageControl;

class PANELKIT_API UIComboListBaseMolecule : public UIPickOneMolecule {
 public:
  explicit UIComboListBaseMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIComboListBaseMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  // False only for the account-id list left empty where accounting asks for
  // an account.
  bool validateData() override;
  void activate() override;
  void deactivate() override;
  void setShow(bool fShow) override;
  void setFocus() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) override;
  using UIPickOneMolecule::collectReachableTargets;
  HBITMAP getItemBitmap(const tagDRAWITEMSTRUCT* kpItem) override;
  SIZE getItemBitmapSize(const tagDRAWITEMSTRUCT* kpItem) override;
  void enableControls(bool fEnable) override;
  bool updateState() override;
  bool removeWhenHidden() override;
  bool hasTooFewOptions() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  virtual int getSortOrder();
  virtual IComboListControl* getComboListControl();
  virtual bool handleControlCommand(const _UIWindowsMessage& krMessage, int iControlId, int iCode) = 0;
  virtual void createControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iControlId) = 0;
  virtual void showControls(bool fShow);
  virtual void updateOptionButton(int iValueEnum);
  virtual const UIOptionData* findOptionData(int iValueEnum) = 0;
  virtual bool includesUnlistedOptions() = 0;

  void addOptions();
  // The value shown: 1 when the user-defined entry stands for it, 0 unbound.
  int setCurrentSelection();
  void setSelectionInDataModel(HWND hwnd, int iValueEnum, bool fUserClicked);
  void processOptionAction(HWND hwnd, bool fUserClicked);
  void updateOptionImage(int iValueEnum);
  void handleValueChangeNotification();
  void updateOptionStates();
  void updateUnspecifiedState();

  int getLastValidSelection() const { return m_lastValidSelection; }
  IButtonControl* getOptionButton() const { return m_pOptionButton; }
  static constexpr int kRestrictionBitmapId = 304;

 protected:
  // The dialogs and sheets of option actions 27, 29, 30, 37 and 75 (the
  // action, its parameter, the parent window).
  virtual void launchOptionDialog(int iAction, int iParameter, HWND hwnd);
  bool isBound() const;
  int listControlId() const;

  ITextControl* m_pLabel = nullptr;
  IButtonControl* m_pOptionButton = nullptr;
  IComboListControl* m_pListControl = nullptr;
  const UIControlData* m_pLabelControlData = nullptr;
  const UIControlData* m_pOptionButtonControlData = nullptr;
  bool m_bHasLabel = false;
  bool m_bHasImage = false;
  bool m_bHasOptionButton = false;
  bool m_bVisible = true;
  bool m_bFirstActivation = true;
  HBITMAP m_hRestrictionBitmap = nullptr;
  std::vector<_UIOptionDataStruct*> m_itemData;
  int m_lastValidSelection = -1;
  int m_iBaseId = 0;
  HWND m_hwndParent = nullptr;
  // One picture per image definition, in definition order.
  std::vector<UIImageControl*> m_vImageControls;
  std::vector<const UIControlData*> m_vImageControlData;
  // Pictures of the media-colour kind follow the separator sheets' colour.
  bool m_fObservesMediaColor = false;
  SettingIdentifier m_mediaColorId{DataModelIds::FEAT_ANY};

 private:
  bool isMediaColorNotification(const INotification& kro) const;
  bool cycleFromImage(const _UIWindowsMessage& krMessage);
};
