#pragma once
// A user's stored passcodes for secure and saved jobs, in the per-user store
// "PrinterDriver": the entries in the value "PasscodeDatabase" of the key
// "UserPreferenceVerticalFeature", the entry in use for the printer in
// "PasscodeDatabaseIndex" of the printer's key (-1 when none) and the
// management mode from "PasscodeManagement". Passcodes are kept only as
// DataEncrypter's user-bound protection of their text: neither the entries
// nor the stored database hold one in the clear.
//
// "PasscodeDatabase": a 32-bit count, then per entry a 32-bit index, the name
// (UTF-16LE) and the encrypted passcode, each of the two as a ByteBuffer
// byte stream (16-bit byte count, then the bytes). A database that does not
// read whole, or that holds bytes past its last entry, loads as no entries.
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"

class DataModelFeatureServices;
class PasscodeUtility;
class WorkflowObject;

class PasscodeManager {
 public:
  enum ManagementModeEnum : int32_t {
    PM_EMPTY_DATABASE = 1,
    PM_NOT_CONFIGURED = 2,     // "PasscodeManagement" absent or negative
    PM_SINGLE_PASSCODE = 3,    // 0
    PM_MULTIPLE_PASSCODES = 4  // 1 or more
  };

  struct PasscodeData {
    int iIndex = 0;
    CXString csName;
    ByteBuffer bufPasscode;  // encrypted
  };

  // Loads at once. With feature services the printer is the model's
  // kvnd-printer-name, else the handle's. None of the three is owned.
  PasscodeManager(DataModelFeatureServices* poFeatureServices, WorkflowObject* poWorkflowObject, HANDLE hPrinter);
  // Over the model alone, as the user interface keeps it.
  explicit PasscodeManager(DataModelFeatureServices* poFeatureServices);
  ~PasscodeManager();
  PasscodeManager(const PasscodeManager&) = delete;
  PasscodeManager& operator=(const PasscodeManager&) = delete;

  // The passcode of the entry in use for the printer (entry 0 in
  // single-passcode mode when the printer names none), decrypted; empty when
  // none is stored, the feature is no passcode feature or decryption fails.
  void GetPasscode(CXString& rcsPasscode, DataModelIds::tagFeatureEnum ePasscodeFeature,
                   DataModelIds::tagValueEnum eControllerFamily);
  // Stores an encrypted passcode (DataEncrypter::EncryptString of its text)
  // under the management mode (0: the manager's own). Multi-passcode mode
  // (4) appends an entry at "PasscodeNextAvailableIndex" (default 1) and sets
  // "PasscodeManagement" 1; any other replaces entry 0 (or makes it) and sets
  // it 0. The entry in use goes to the printer's "PasscodeDatabaseIndex";
  // for job-password with the store-time flag the current system time goes
  // to "PasscodeTime" as an 8-byte FILETIME. fUnused is not read.
  void AddNewPasscode(const CXString& krcsName, const ByteBuffer& krbufEncryptedPasscode, int iManagementMode,
                      DataModelIds::tagFeatureEnum ePasscodeFeature, bool fUnused, bool fStoreTime);
  // As above for a passcode in the clear (ASCII bytes), which is encrypted
  // here; the time is stored for job-password.
  void AddNewPasscode(const CXString& krcsName, const ByteBuffer& krbufPasscode, int iManagementMode,
                      DataModelIds::tagFeatureEnum ePasscodeFeature);

  // The entries in order with their passcodes decrypted (ASCII bytes); an
  // entry that does not decrypt is left out. The copies hold passcodes in
  // the clear: never log or show them.
  void GetPasscodeList(std::vector<PasscodeData>& rvEntries) const;
  // False, and an empty entry, when no entry has the index or it does not
  // decrypt.
  bool GetPasscodeByIndex(int iIndex, PasscodeData& roEntry) const;
  // The entry's new name and passcode (ASCII bytes, encrypted here), then the
  // database written. No entry with the index: a failed check, and the
  // database is written as it stands.
  void EditPasscode(int iIndex, const CXString& krcsName, const ByteBuffer& krbufPasscode);
  // Removes the entry (the selection drops it; the last one resets
  // "PasscodeManagement" to -1, mode 2). The registry is written first: when
  // that fails it is reported and the entries, mode and selection stay.
  void DeletePasscode(int iIndex);
  // The selection, and the printer's "PasscodeDatabaseIndex"; a failing
  // write is reported, the selection in memory is kept.
  void SelectPasscode(int iIndex);

  // Writes the entries as "PasscodeDatabase". A failure is reported and
  // swallowed; the entries in memory stay as they are.
  void PersistPasscodeData();
  // Made on first use over the manager's model, or its workflow object and
  // printer handle.
  PasscodeUtility& GetPasscodeUtility();

  // A given name is kept; an empty one becomes text 2366 followed by the
  // index in decimal.
  static CXString FormatPasscodeName(const CXString& krcsName, int iIndex);
  // The database form of the entries; empty bytes when an entry does not fit
  // its 16-bit counts.
  static ByteBuffer SerializePasscodeDatabase(const std::vector<PasscodeData>& krvEntries);
  // False, rvEntries empty, for bytes that are not one whole database.
  static bool DeserializePasscodeDatabase(const ByteBuffer& krbufDatabase, std::vector<PasscodeData>& rvEntries);

  ManagementModeEnum GetManagementMode() const { return m_eManagementMode; }
  int GetDatabaseIndex() const { return m_iDatabaseIndex; }
  const CXString& GetPrinterName() const { return m_csPrinterName; }
  const std::vector<PasscodeData>& GetPasscodeEntries() const { return m_vPasscodeData; }
  // The entry's name as shown: FormatPasscodeName of its name and index.
  CXString GetPasscodeEntryName(size_t uiEntry) const;

 private:
  void LoadPasscodeDatabase();
  void LoadSettings();
  CXString GetPrinterKeyName() const;
  // Throwing writes (User's own writers swallow a failure).
  static void WriteDatabase(const std::vector<PasscodeData>& krvEntries);
  static void WriteLong(const CXString& krcsKey, const CXString& krcsValue, LONG lValue);

  DataModelFeatureServices* m_poFeatureServices;
  WorkflowObject* m_poWorkflowObject;
  HANDLE m_hPrinter;
  std::unique_ptr<PasscodeUtility> m_apoPasscodeUtility;
  CXString m_csPrinterName;
  ManagementModeEnum m_eManagementMode;
  int m_iDatabaseIndex;
  std::vector<PasscodeData> m_vPasscodeData;
};
