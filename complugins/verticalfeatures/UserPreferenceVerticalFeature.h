#pragma once
// The user's preferences of the driver, kept in the per-user store
// "PrinterDriver", key "UserPreferenceVerticalFeature": read when the feature
// is made (defaults where the store cannot be read), put into the model's
// current settings as a data source, and written back from the model when the
// user interface reports OK (21002) or Apply (21004), and at no other event.
// The job-notes preferences are read and written only for the controller
// family kvnd-quillon (8432). Passcodes are never among what is written: they
// stay in the passcode manager's protected database.
#include <memory>

#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PlatformTypes.h"

class AttributeBytesIndexedList;
class PasscodeManager;
class WorkflowObject;

class UserPreferenceVerticalFeature : public IObserver, public DataSource {
 public:
  // The stored values, under their value names.
  struct Preferences {
    DataModelIds::tagValueEnum eUnit;             // "Unit"
    DataModelIds::tagValueEnum ePaperUnit;        // "PaperUnit"
    DataModelIds::tagValueEnum ePSPassThrough;    // "PSPassThrough"
    DataModelIds::tagValueEnum ePCLPassThrough;   // "PCLPassThrough"
    LONG lRefreshRate;                            // "RefreshRate"
    LONG lNamedPaperColumns;                      // "NamedPaperColumns"
    LONG lNamedPaperOptions;                      // "NamedPaperOptions"
    DataModelIds::tagValueEnum eNamedPaperList;   // "NamedPaperList"
    // Job notes: "JobNotesJobName", "JobNotesSenderName", "JobNotesRecipientName"
    // and whether each is used ("JobNotesUse..." of the same ending).
    CXString csJobNotesJobName;
    CXString csJobNotesSenderName;
    CXString csJobNotesRecipientName;
    bool fJobNotesUseJobName;
    bool fJobNotesUseSenderName;
    bool fJobNotesUseRecipientName;
  };
  // The values a user without stored preferences has.
  static Preferences GetDefaultPreferences();

  // The controller family (a value of kvnd-printer-controller-family).
  explicit UserPreferenceVerticalFeature(LONG lCreationValue);
  ~UserPreferenceVerticalFeature() override;
  UserPreferenceVerticalFeature(const UserPreferenceVerticalFeature&) = delete;
  UserPreferenceVerticalFeature& operator=(const UserPreferenceVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  LONG GetCreationValue() const { return m_lCreationValue; }
  bool IsQuillon() const { return m_fIsQuillon; }
  bool IsJobNotesEnabled() const { return m_fIsQuillon; }
  const Preferences& GetPreferences() const { return m_oPreferences; }
  const CXString& GetCurrentUserName() const { return m_csUserName; }
  // Empty until ReadStoredPasscodes.
  const CXString& GetJobPasscode() const { return m_csJobPasscode; }
  const CXString& GetSavePasscode() const { return m_csSavePasscode; }
  // The user's stored job-password and save-password passcodes, decrypted.
  void ReadStoredPasscodes();

  // Owned by the feature; made on first use over the model the feature was
  // given, or none.
  PasscodeManager* GetPasscodeManager();
  bool HasPasscodeManager() const { return m_apoPasscodeManager != nullptr; }
  // Gives the feature a manager made elsewhere (over a printer rather than a
  // model); it replaces any the feature had.
  void SetPasscodeManager(std::unique_ptr<PasscodeManager> apoManager);

  // Writes the held preferences to the store (the job notes only for 8432).
  void StoreUserPreferences();

  // Copies the user's stored passcode and (kvnd-quillon only) job-notes
  // overrides into the settings of a DEVMODE; true when something changed.
  // A passcode never goes in the clear: the job-password entry of a secure
  // print and the save-password entry of the first save-info of a saved job
  // are removed, and kvnd-job-password-backup gets the passcode's protected
  // form (settingssecrets::ProtectSecretText), which its readers decrypt.
  // Only entries the settings carry are replaced (the backup is added).
  bool ApplyUserDataToDevmodeSettings(AttributeBytesIndexedList& roSettings, WorkflowObject* poWorkflowObject,
                                      HANDLE hPrinter);

 private:
  void LoadUserPreferences();
  // The model's values of the preferences it carries into the held ones.
  void TakePreferencesFromModel();

  LONG m_lCreationValue;
  bool m_fIsQuillon;
  Preferences m_oPreferences;
  CXString m_csUserName;
  CXString m_csJobPasscode;
  CXString m_csSavePasscode;
  FeatureServices* m_poFeatureServices;
  std::unique_ptr<PasscodeManager> m_apoPasscodeManager;
};
