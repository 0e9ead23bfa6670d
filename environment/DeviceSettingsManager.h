#pragma once
// A printer's device settings as one attribute-bytes list. They are stored in
// the printer data ("OdqDeviceSettings") as a persistent-attributes state and
// may be cached in the printer's low-rights storage; the cache is read while
// the printer says it is valid. The list is read once per manager and kept.
#include <memory>
#include <string>

#include "AttributeBytesReader.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytesIndexedList;
class AttributeBytesRawList;
class ByteBuffer;
class Printer;

class TOOLBASE_API DeviceSettingsManager : public AttributeBytesReader {
 public:
  // The printer is not owned and must outlive the manager.
  explicit DeviceSettingsManager(Printer& roPrinter);
  ~DeviceSettingsManager() override;
  DeviceSettingsManager& operator=(const DeviceSettingsManager&) = delete;

  // The settings list, read on the first request (empty when nothing could
  // be read) and kept; changes made through the reference are kept too.
  const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override;
  AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override;
  void Dump() const override {}

  // The stored settings (the valid cache, else the printer data). A value
  // that does not decode counts as absent: a damaged cache falls back to the
  // printer data, damaged printer data gives false. The output is changed
  // only on success. The spooler never takes the cache, which lower-rights
  // processes can write.
  bool GetDeviceSettingsRawListForDataModel(AttributeBytesRawList& roRawList) const;
  // The stored bytes and their CRC-32; fSkipCache (implied in the spooler)
  // reads the printer data even while a valid cache exists; a cache that
  // does not decode is passed over. False (buffer emptied, CRC not
  // written) when neither holds bytes.
  bool GetDeviceSettingsDataFromStorage(ByteBuffer& rbufData, DWORD& rdwCrc, bool fSkipCache) const;
  // Who reads the settings and how (the printer, the identity's rights, the
  // process and where the read may look): the reads of two equal keys give
  // the same list while the registry keys they read hold. Empty when the
  // printer has no name.
  std::u16string ReaderKey() const;
  // The settings as GetAttributeBytesIndexedListRef keeps them, outside its
  // timed scope (for a reader that is not a measured step).
  AttributeBytesIndexedList& IndexedSettings();

  // Writes the kept list (nothing, after a failed check, when no list was
  // requested yet).
  void SaveUpdatedAttributeBytesIndexedList();
  // Drops the kept list and writes the given one: false when the printer's
  // data could not be written (an earlier cache is not used either way).
  bool SaveUpdatedDeviceSettingsFromDataModel(const AttributeBytesRawList& kroRawList);
  // Writes the settings a learning from the device gave. An installed
  // option (a member of "installable-options-actual-col") that the device
  // answers as it did at the printer's last learning keeps what the stored
  // settings hold, the choice of whoever may change the printer (and the
  // device's stapling goes with its finisher); one whose answer changed,
  // and all of a printer not learned so before, take the device's answer.
  // The device's answers are kept apart from the settings for the next
  // learning. False when the printer's data could not be written; the
  // settings are then as they were.
  bool SaveLearnedDeviceSettings(const AttributeBytesRawList& kroLearned);
  // Stores bytes in the printer data's form as the cache.
  void CacheUpdatedDeviceSettingsFromDataModel(ByteBuffer& rbufSettings);
  // The printer's clear without the default user's copy.
  bool ClearDeviceSettingsCacheIfExists();

 private:
  DeviceSettingsManager(const DeviceSettingsManager& kroOther);

  bool GetDeviceSettingsCrcOnly(DWORD& rdwCrc) const;
  bool SaveDeviceSettingsRawList(const AttributeBytesRawList& kroRawList);
  bool WriteDeviceSettingsDataToStorage(const ByteBuffer& krbufData) const;
  bool ReadPrinterDataSettings(ByteBuffer& rbufData) const;
  bool WritePrinterData(const char16_t* pszValue, const ByteBuffer& krbufData) const;
  void SetCrc(const ByteBuffer* pkbufData) const;
  void SetCrc(bool fValid, DWORD dwCrc) const;

  Printer& m_oPrinter;
  std::unique_ptr<AttributeBytesIndexedList> m_apoDeviceSettings;
  mutable bool m_fDeviceSettingsCrcValid;
  mutable DWORD m_dwDeviceSettingsCrc;
};
