#pragma once
// The texts the user entered before in fifteen entries of the property
// sheet, offered again: each entry has a private option feature whose
// options are the entry's recently used texts on this printer (newest
// first), read from the per-user store when the printer becomes known,
// recorded when the sheet asks and cleared on request. A row's private
// feature becomes supported only when its entry is in use on the printer.
// In the spooler no store is opened.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "MRUReaderWriter.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SharedFeatureIdIndexedSets.h"

class SettingIdentifier;

struct MRUDataEntry {
  int32_t iDataFeature;
  int32_t iMRUFeature;
  int32_t iWatchedFeature;  // 1: none, the data feature is watched
  int32_t iExcludedTextId;  // -1: none
};

class PANELKIT_API UIMRUHandler : public DataSource, public IObserver {
 public:
  static constexpr int32_t kiRowCount = 15;
  static const MRUDataEntry m_saoRows[kiRowCount];

  UIMRUHandler();
  ~UIMRUHandler() override;
  UIMRUHandler(const UIMRUHandler&) = delete;
  UIMRUHandler& operator=(const UIMRUHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpaces, AttributeBytesRawList& roList) override;
  void Dump() const override {}
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  const MRUDataEntry* findMRUDataByMRU(int32_t iMRUFeature) const;
  void refreshMRUOptions(const MRUDataEntry& kroRow);
  void recordMRUValue(const SettingIdentifier& kroSetting, const CXString& krcsText);
  CXString getValueText(const SettingIdentifier& kroSetting) const;
  std::vector<CXString> getListValueNames(const SettingIdentifier& kroSetting) const;
  void enableSupportedRows(int32_t iFeature);
  bool isRowSupported(const MRUDataEntry& kroRow, bool fMedia);
  bool isRowInUse(int iRow) const { return m_abyRowInUse[iRow] != 0; }

 private:
  void forEachCapabilityRegistration(DataModelObserverInterfaces& ro, bool fRegister);
  int rowIndex(const MRUDataEntry& kroRow) const { return static_cast<int>(&kroRow - m_saoRows); }

  MRUReaderWriter m_oMRUReaderWriter;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  SharedFeatureIdIndexedSets m_oJobMembers;
  SharedFeatureIdIndexedSets m_oMediaMembers;
  bool m_fJobMembersRead = false;
  bool m_fMediaMembersRead = false;
  int32_t m_iRowCount = kiRowCount;
  uint8_t m_abyRowInUse[kiRowCount] = {};
};
