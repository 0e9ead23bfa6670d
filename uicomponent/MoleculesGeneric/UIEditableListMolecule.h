#pragma once
// An edit box for a name-like feature fed from a list of earlier entries.
// The user types a value, or picks a stored entry from the menu the model
// opens; the chosen entry arrives as a change of the list selector (an
// option feature), is copied into the edit and written to the feature while
// the selector stays on it. Committing the user's own text sets the selector
// back to unspecified. On OK and Apply the model is asked to update its list
// of entries. Serves string, integer and option features.
#include <memory>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class IButtonControl;
class UIControl;
class UIControlData;
class UIEditControl;
class UIEditControlData;
class UIEditableListControlData;
class UIOptionCapabilityCache;
class UITextControl;
class UITextControlData;

class UIImageControl;

class PANELKIT_API UIEditableListMolecule : public UIMolecule {
 public:
  explicit UIEditableListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIEditableListMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override { return m_fHasImage; }
  bool needsColumnIndent() const override { return m_fHasImage; }
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void setFocus() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) override;
  void doConstruction() override;
  // The characters refused when the model names none to allow.
  virtual CXString getExcludedCharacters();
  virtual UIEditControl* getEditControl() { return m_pEditControl.get(); }
  IButtonControl* getButton() const { return m_pButton; }

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  bool validateEntry();
  void updateDataModel(bool fResetSelector);
  void updateEditFromDataModel();
  void resetToUnspecified();
  void updateState();

  const SettingIdentifier& getFeatureId() const { return m_featureId; }
  const SettingIdentifier& getSelectorFeatureId() const { return m_selectorFeatureId; }
  int getTextLimit() const { return m_iTextLimit; }
  DWORD getEditOptions() const { return m_dwOptions; }
  const CXString& getCharacters() const { return m_csCharacters; }

 protected:
  CXString unspecifiedText();
  int resolveTextLimit(int iLimit);
  CXString resolveCharacters(DWORD& rdwOptions);

  std::unique_ptr<UIEditControl> m_pEditControl;
  std::unique_ptr<UITextControl> m_pLabel;
  // The menu button right of the edit: asks the model for the menu of
  // stored entries.
  std::unique_ptr<UIControl> m_apoButtonControl;
  IButtonControl* m_pButton = nullptr;
  const UIControlData* m_pButtonControlData = nullptr;
  int m_buttonAction = 0;
  SettingIdentifier m_buttonFeatureId{DataModelIds::CAPTYPE_NO_MORE_ENUMS};  // nothing named until a button target is read
  const UIEditControlData* m_pEditControlData = nullptr;
  const UITextControlData* m_pLabelControlData = nullptr;
  const UIEditableListControlData* m_pListControlData = nullptr;
  SettingIdentifier m_featureId;
  SettingIdentifier m_selectorFeatureId;
  int m_featureKind = 3;
  std::unique_ptr<UIOptionCapabilityCache> m_pOptionFeatureHelper;
  bool m_fHasLabel = false;
  bool m_fHasImage = false;
  bool m_fHasButton = false;
  int m_buttonWidth = 10;
  int m_editHeight = 0;
  bool m_fVisible = true;
  bool m_fCommitOnEveryChange = false;
  std::unique_ptr<UIImageControl> m_pImageControl;
  const UIControlData* m_pImageControlData = nullptr;

  // The picture the image requester picks for the settings, when the
  // picture's definition asks for one.
  void updateImage();

 private:
  int m_iTextLimit = 0;
  DWORD m_dwOptions = 0;
  CXString m_csCharacters;
  bool m_fWriting = false;
};
