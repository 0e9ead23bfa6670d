#pragma once
// The interface side of the secure-print and saved-job passcodes: a
// per-user passcode store (its own PasscodeManager, read at construction),
// the model's passcode feature and its display features kept in step with
// it, the passcode dialogs, and the check that the two typings of a
// passcode agree and obey the device's rules. Passcodes are never shown in
// the clear: displays give their name and one "*" per character.
#include <memory>

#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "UiTypes.h"

class ByteBuffer;
class CXString;
class DataModelFeatureServices;
class PasscodeManager;
class UIEventProcessor;

class PANELKIT_API UIPasscodeHelper {
 public:
  // The passcode feature: job-password (secure print) or
  // job-save-disposition/save-info/save-password (saved jobs).
  UIPasscodeHelper(UIEventProcessor* pEventProcessor, DataModelFeatureServices* pFeatureServices,
                   const SettingIdentifier& kroPasscodeFeature, HWND hwndParent);
  virtual ~UIPasscodeHelper();
  UIPasscodeHelper(const UIPasscodeHelper&) = delete;
  UIPasscodeHelper& operator=(const UIPasscodeHelper&) = delete;

  // kvnd-priv-ui-selected-passcode-display from the selected entry: its
  // name, a blank and its masked passcode; empty when none is selected or
  // the passcode breaks the rules.
  void refreshSelectedPasscodeDisplay();
  // The user chose the stored passcode of that index.
  void processPasscodeSelection(int iIndex);
  // A new named passcode (dialog 262, 267 for saved jobs); an edit of the
  // selected one (263, 268).
  void handleAddRequest();
  void handleEditRequest();
  // The secure-print dialogs by the store's management mode.
  bool displaySecurePrintDialog();
  // A saved-job dialog (72, 83), then the passcode stored when the job is
  // protected.
  bool displaySavedJobDialog(int32_t iDialogId);
  // Dialog 66; unless fKeepStore, job-password becomes the one passcode.
  bool displaySinglePasscodeDialog(bool fKeepStore);
  // True when the dialog being closed with OK may close: the first typing
  // (krbufEntry) and the passcode feature's value agree and obey the rules,
  // or a passcode was suggested and accepted (dialog 89).
  bool validatePasscodeConfirmationAndNotifyUserOfProblems(const ByteBuffer& krbufEntry,
                                                           const ByteBuffer& krbufPasscode, int32_t iDialogId);

  // The passcode (ASCII bytes) obeys the minimum, maximum and characters
  // the device gives for the passcode feature.
  bool obeysPasscodeRules(const ByteBuffer& krbufPasscode) const;
  // The same for any passcode feature (its number) of the model.
  static bool obeysPasscodeRules(DataModelFeatureServices* pFeatureServices, int32_t iPasscodeFeature,
                                 const ByteBuffer& krbufPasscode);
  PasscodeManager& getPasscodeManager() { return *m_apoStore; }
  const SettingIdentifier& getPasscodeFeature() const { return m_oPasscodeFeature; }

 private:
  bool showDialog(int32_t iDialogId) const;
  int32_t passcodeFeatureNumber() const;
  ByteBuffer passcodeValue() const;
  void setPasscodeValue(const ByteBuffer& krbufPasscode);
  CXString jobTypeWord() const;

  std::unique_ptr<PasscodeManager> m_apoStore;
  SettingIdentifier m_oPasscodeFeature;
  UIEventProcessor* m_pEventProcessor;
  DataModelFeatureServices* m_pFeatureServices;
  HWND m_hwndParent;
};
