#pragma once
// One free-text, passcode or number feature in an edit box, with an
// optional label above it. The edit control filters what is typed; the
// molecule shows the feature's value, refuses what the feature does not
// accept before the page may be left (blank entries of a required feature,
// not four characters, reserved texts) and writes the text back as an
// integer, bytes or a string. A passcode (bytes) feature or a masked edit
// never reaches a debug line: the dump shows a mask.
#include <memory>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UIControlData;

class UIEditControl;
class UIEditControlData;
class UINeedsToExistOrObserveRequestProcessor;
class UITextControl;
class UITextControlData;

class UIImageControl;

class PANELKIT_API UIEditMolecule : public UIMolecule {
 public:
  // The option bits the edit molecules read; the edit control reads the rest.
  enum EditOptionEnum : DWORD {
    EDIT_OPT_NUMERIC = 0x1,
    EDIT_OPT_REQUIRED = 0x100,
    EDIT_OPT_EXCLUDED_CHARS = 0x400,
    EDIT_OPT_ALLOWED_CHARS = 0x800,
    EDIT_OPT_FORBIDDEN_TEXTS = 0x8000,
    EDIT_OPT_COMMIT_ON_CHANGE = 0x100000,
    EDIT_OPT_NO_BORDER = 0x400000,
    EDIT_OPT_MASK_STORED_VALUE = 0x800000,
    EDIT_OPT_WRITE_IF_CHANGED = 0x4000000,
    EDIT_OPT_FOUR_CHARACTERS = 0x8000000,
    EDIT_OPT_CONTROLLER_CHARS = 0x20000000,
  };

  explicit UIEditMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIEditMolecule() override;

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
  virtual UIEditControl* getEditControl() { return m_pEditControl.get(); }
  virtual void updateDataModel();
  virtual void showControls(bool fShow);

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateEditFromDataModel();
  CXString getValueAsString();
  void updateState();

  const SettingIdentifier& getFeatureId() const { return m_featureId; }
  // The required flag beside the descriptor's: a molecule that knows when its
  // code is required sets it (validation then refuses a blank text).
  void setRequired(bool fRequired) { m_iRequired = fRequired ? 1 : 0; }
  bool isVisible() const { return m_fVisible; }
  int getFeatureKind() const { return m_featureKind; }
  UITextControl* getLabel() const { return m_pLabel.get(); }
  // The text limit and characters the edit was made with.
  int getTextLimit() const { return m_iTextLimit; }
  const CXString& getCharacters() const { return m_csCharacters; }
  HFONT getEditFont() const { return m_hEditFont; }

 protected:
  std::unique_ptr<UIEditControl> m_pEditControl;
  std::unique_ptr<UITextControl> m_pLabel;
  const UIEditControlData* m_pEditControlData = nullptr;
  const UITextControlData* m_pLabelControlData = nullptr;
  SettingIdentifier m_featureId;
  int m_featureKind = 6;
  bool m_fHasLabel = false;
  bool m_fHasImage = false;
  bool m_fCommitOnEveryChange = false;
  bool m_fVisible = true;
  int m_iRequired = -1;  // -1: as the descriptor says
  std::unique_ptr<UINeedsToExistOrObserveRequestProcessor> m_pRequestProcessor;
  std::unique_ptr<UIImageControl> m_pImageControl;
  const UIControlData* m_pImageControlData = nullptr;

  // What a click on the picture does, by its definition's action.
  bool onImageClicked(const _UIWindowsMessage& krMessage);

 private:
  void createEdit(HWND hwndParent, HFONT hFont, int iId);
  int resolveTextLimit(int iLimit);
  CXString resolveCharacters(DWORD dwOptions);
  SettingIdentifier observedFeature() const;
  bool isMasked() const;

  int m_iTextLimit = 0;
  CXString m_csCharacters;
  HFONT m_hEditFont = nullptr;
  bool m_fWriting = false;
};
