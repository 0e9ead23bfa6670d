#pragma once
// The named paper services' private members and state, for the tests.
#include "NamedPaperItemList.h"
#include "NamedPaperServices.h"
#include "SettingIdentifier.h"

class NamedPaperServicesTestAccess {
 public:
  // Members without a public caller of their own.
  static void InitializePaths(NamedPaperServices& ro) { ro.InitializeNamedPaperDvcfPaths(); }
  static void ValidateNamedPapersImported(NamedPaperServices& ro) { ro.ValidateNamedPapersImported(); }
  static void ValidateUserPapersAgainstCurrentDevice(NamedPaperServices& ro) {
    ro.ValidateUserPapersAgainstCurrentDevice();
  }
  static void CopyNamedPaperSettings(NamedPaperServices& ro, const SettingIdentifier& kroSource,
                                     const SettingIdentifier& kroDestination) {
    ro.CopyNamedPaperSettings(kroSource, kroDestination);
  }
  // The shown list, built and read first when it is due.
  static NamedPaperItemList& ActiveList(NamedPaperServices& ro) { return ro.GetOrCreateNamedPaperItemList(); }
  // The shown list object as it stands (null: built on next use).
  static const NamedPaperItemList* ActiveListObject(const NamedPaperServices& ro) { return ro.m_poActivePaperList; }
  static NamedPaperItemList* UserList(const NamedPaperServices& ro) { return ro.m_apoUserPaperList.get(); }
  static NamedPaperItemList* PrinterList(const NamedPaperServices& ro) { return ro.m_apoPrinterPaperList.get(); }
  static void ShowList(NamedPaperServices& ro, bool fUser) {
    ro.m_fUserPaperListActive = fUser;
    ro.m_poActivePaperList = nullptr;
  }

  static bool UserPapersChanged(const NamedPaperServices& ro) { return ro.m_fUserPapersChanged; }
  static bool UserListActive(const NamedPaperServices& ro) { return ro.m_fUserPaperListActive; }
  static bool ListStale(const NamedPaperServices& ro) { return ro.m_fPaperListStale; }
  static bool IsPaperLoaded(const NamedPaperServices& ro) { return ro.m_fPaperLoaded; }
  static bool IsMediaSupported(const NamedPaperServices& ro) { return ro.m_fMediaSupported; }
};
