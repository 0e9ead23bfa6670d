#pragma once
// The background forms a user printed with, per user and printer, newest
// first in "MRU0"-"MRU9" under the printer's "UseBackgroundForm" key, each
// name with the settings that went with it (an attribute-bytes state in the
// value named by the form). The handler offers the names as the options of
// kvnd-priv-mru-existing-bg-form, loads a form's settings when it is picked
// (validated against the capabilities), stores them back when they change
// and runs the background-form dialog. A name that drops out of a full list
// loses its stored settings.
#include <cstdint>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SharedFeatureIdIndexedSets.h"

class ProductData;
class SettingIdentifier;
class UIEventProcessor;
class ValueId;
class DataModelFeatureServices;

struct UsedSettingsTableRow {
  int32_t iRecordedFeature;
  int32_t iListFeature;
  int32_t iParentFeature;
  int32_t iMaxEntries;
  const char16_t* pszSubKey;
  int32_t iExcludedNameId;
};

class PANELKIT_API UIUsedBGFSettingsHandler : public DataSource, public IObserver {
 public:
  static constexpr int32_t kiRowCount = 1;
  static const UsedSettingsTableRow UsedSettingsTable[kiRowCount];

  UIUsedBGFSettingsHandler();
  ~UIUsedBGFSettingsHandler() override;
  UIUsedBGFSettingsHandler(const UIUsedBGFSettingsHandler&) = delete;
  UIUsedBGFSettingsHandler& operator=(const UIUsedBGFSettingsHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpaces, AttributeBytesRawList& roList) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void setEventProcessor(UIEventProcessor* pEventProcessor) { m_pEventProcessor = pEventProcessor; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

  void LoadRequestedDataModelSettingsIntoByteBuffer(ByteBuffer& rbufOut);
  // Bytes of any kind: a state that does not parse changes nothing.
  void LoadRequestedSetting(const ByteBuffer& krbufSettings);
  // The per-user key of the row under the printer's key.
  CXString usedSettingsKey(const UsedSettingsTableRow& kroRow) const;
  // Puts the name in slot 0: a name in the list moves up, shifting only
  // those above it; a new one pushes the others down and the oldest out.
  void UpdateMruList(const SettingIdentifier& kroSetting, const CXString& krcsName);

 private:
  void forEachCapabilityRegistration(DataModelObserverInterfaces& ro, bool fRegister);
  void PopulateMruOptions(const UsedSettingsTableRow& kroRow);
  void AddSupportedMruFeatures(int32_t iFeature);
  CXString GetSettingDisplayString(const SettingIdentifier& kroSetting) const;
  void RecordSettingInMru(const SettingIdentifier& kroSetting);
  bool IsNameInMru(const CXString& krcsName) const;
  ValueId GetMruValueForName(const CXString& krcsName) const;
  void ApplyMruSelectionToDialogFeatures();
  void storeSettingsUnder(const CXString& krcsName);
  CXString slot(int iSlot) const;
  void processDialog(HWND hwnd);
  void processCurrentChange(int iLeaf);
  DataModelFeatureServices* services() const;

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  UIEventProcessor* m_pEventProcessor = nullptr;
  bool m_fOptionsLoaded = false;
  bool m_fSkipNextFormNameChange = true;
  SharedFeatureIdIndexedSets m_oJobMembers;
  int32_t m_iRowCount = kiRowCount;
  uint8_t m_abyDeclared[kiRowCount] = {};
  bool m_fDialogRunning = false;
};
