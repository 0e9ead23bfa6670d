#pragma once
// Colour capabilities of data-service printers: get-printer-attributes
// answers that the model's document import merges. A download object and a
// data source of the model. Cache "QlnkDevCaps": per non-empty answer, oldest
// first, a 4-byte length and its bytes, then a 4-byte zero end mark; a cut or
// forged cache gives the complete records before the cut.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataSource.h"
#include "OdqSharedPtr.h"
#include "ThreadedBidi.h"

class SourceDataIntegratorInterfaces;

class HUBMODEL_API DeviceCapabilitiesQlnk : public ThreadedBidi, public DataSource {
 public:
  static const char16_t kszRequestedAttributes[];

  DeviceCapabilitiesQlnk();
  ~DeviceCapabilitiesQlnk() override;

  bool ProceedWithBidi() override;
  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override;
  bool UpdateDataModelWithCachedBidiInfo() override;
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void Dump() const override;

  // One request with the built path; on success one more answer.
  static bool RunDeviceCapabilitiesQlnkDownloadQuery(DeviceCapabilitiesQlnk* pDeviceCapabilitiesQlnkObj,
                                                     const CXString& krcsPath);

 private:
  friend class QlnkTestAccess;
  static DWORD RunDeviceCapabilitiesQlnkDownload(LPVOID pv);
  void ImportAnswer(const ByteBuffer& krbufAnswer);

  std::vector<OdqSharedPtr<ByteBuffer>> m_vDownloadedAnswers;
  std::vector<OdqSharedPtr<ByteBuffer>> m_vCachedAnswers;
  CXString m_sLanguage;
  DataModelObserverInterfaces* m_pObserverInterfaces;
  std::atomic<SourceDataIntegratorInterfaces*> m_pSourceDataIntegratorInterfaces;
};
