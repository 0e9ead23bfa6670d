#pragma once
// Installable options of data-service printers: one get-printer-attributes
// request, whose whole answer the model imports, and the job-accounting
// setting derived from it ("kvnd-job-accounting-required-enabled": "on" when
// the device lists job-accounting-required among its unsupported
// attributes). A download object (cache "QlnkCaps": the normalised answer)
// and a data source of the model.
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataSource.h"
#include "ThreadedBidi.h"

class SourceDataIntegratorInterfaces;

class HUBMODEL_API AutoConfigQlnk : public ThreadedBidi, public DataSource {
 public:
  static const char16_t kszRequestedAttributes[];

  AutoConfigQlnk();
  ~AutoConfigQlnk() override;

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

  // The download's keyword repair: an output delivery unit keyword with
  // blanks is stored without them, and reported.
  static CXString RepairOutputDeliveryUnitKeyword(const CXString& krcsAnswer);

 private:
  friend class QlnkTestAccess;
  static DWORD RunAutoConfigQlnkDownload(LPVOID pvAutoConfigQlnk);
  bool Import(const ByteBuffer& krbufAnswer, const char16_t* pszMethod, bool fEmptyAnswer);

  ByteBuffer m_oQlnkAnswer;
  ByteBuffer m_oCachedQlnkAnswer;
  CXString m_sLanguage;
  DataModelObserverInterfaces* m_pObserverInterfaces;
  std::atomic<SourceDataIntegratorInterfaces*> m_pSourceDataIntegratorInterfaces;
};
