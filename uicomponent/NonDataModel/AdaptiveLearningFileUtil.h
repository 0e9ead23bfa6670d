#pragma once
// The adaptive-learning memory of one printer model for one user: the
// settings combinations the driver saw ("Driver"), the ones the user saved
// ("Saved") and the suggestions declined ("CDeclined", "RDeclined"), kept
// in "%APPDATA%\Ordan\Odq<product id>ALDrvTemp.dat" as tagged records in
// the ANSI code page. Reads and writes hold the named mutex
// "ODQUIALTMP_PersistentDriverData"; a write first re-reads a file another
// process changed, so that its records survive, then writes a file beside
// the old one and renames it over it. Seen and declined-repeated records
// expire after 604800 s, declined-complex ones after 1209600 s. A
// combination whose text holds one of the record tags is never recorded.
// Portion: what the adaptive-learning handler needs of it.
#include <cstdint>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "CXString.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class PANELKIT_API AdaptiveLearningFileUtil {
 public:
  struct KeyLess {
    bool operator()(const CXString& kroA, const CXString& kroB) const { return kroA.Compare(kroB) < 0; }
  };
  using RecordMap = std::map<CXString, CXString, KeyLess>;
  using PendingMap = std::map<int, std::pair<CXString, CXString>>;
  using SettingsMap = std::map<int, CXString>;

  static constexpr int kiActionAdd = 0, kiActionRemove = 1;
  static constexpr int64_t kllSeenSeconds = 604800, kllDeclinedComplexSeconds = 1209600;

  AdaptiveLearningFileUtil();
  ~AdaptiveLearningFileUtil();
  AdaptiveLearningFileUtil(const AdaptiveLearningFileUtil&) = delete;
  AdaptiveLearningFileUtil& operator=(const AdaptiveLearningFileUtil&) = delete;

  void ReadFromPersistentFile();
  void WriteIntoPersistentFile();
  static bool IsDateExpired(const CXString& krcsKey, const CXString& krcsListType);
  static CXString joinEntries(const SettingsMap& kroMap);
  bool IsSettingKnown(const SettingsMap& kroMap) const;
  bool QueueDriverRemoval(const SettingsMap& kroMap);
  void LoadRecordsAndIndex();
  void BuildDriverIndex();
  bool PurgeExpiredRecords();
  // The file of this product id.
  CXString GetFileName() const;
  // The named lock of that file, the account's own as the file is.
  CXString FileMutexName() const;
  // The local time now as a record key.
  static CXString MakeKey();
  // Starts the loader thread (LoadRecordsAndIndex) and joins it.
  void StartLoading();
  void JoinLoader();

  std::thread m_oLoaderThread;
  CXString m_csProductId;
  RecordMap m_mapDriver;
  RecordMap m_mapSaved;
  RecordMap m_mapRDeclined;
  RecordMap m_mapCDeclined;
  PendingMap m_mapPendingDriver;
  PendingMap m_mapPendingDeclined;
  PendingMap m_mapPendingSaved;
  std::map<CXString, std::vector<CXString>, KeyLess> m_mapDriverIndex;
  int64_t m_llFileSize = 0;
  FILETIME m_ftFileTime{0, 0};
  size_t m_nDriverCount = 0;
  size_t m_nSavedCount = 0;
  size_t m_nDeclinedCount = 0;
  CXString m_csDeclinedList;

 private:
  static bool isDateExpiredAt(const CXString& krcsKey, const CXString& krcsListType, int64_t llNow);
  void parse(const std::u16string& krstrText);
  void merge(const PendingMap& kroPending, RecordMap& roRecords) const;
  bool isKnownText(const CXString& krcsText) const;
};
