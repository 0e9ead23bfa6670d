#pragma once
// Brings the custom media types of the configured source file
// (kvnd-custom_media-types-source) into the model: every visible type
// becomes a media-type value offered first in every media collection that
// can use it, before the media types already supported; the built-in
// custom1 to custom7 leave the job's, the effective and the tray media
// collections. Per printer and user it keeps the five custom types chosen
// most recently (registry key "<printer>\MRUCustomMediaType": "MRU0" to
// "MRU4" as "keyword|name", and the "Source" they belong to); a new source
// path wipes that list. A source path is read only when it names a regular
// file: a pipe or device would block the model's thread.
#include <vector>

#include "CXString.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "PlatformTypes.h"
#include "User.h"
#include "ValueId.h"

class CustomMediaTypesSourceManager;
class ICapabilitiesIntegrator;

class HUBMODEL_API CustomMediaTypesSourceHandler : public IObserver, public DataSource {
 public:
  // The printer handle of the plug-in's services (not owned; may be null or invalid).
  explicit CustomMediaTypesSourceHandler(HANDLE hPrinter);
  ~CustomMediaTypesSourceHandler() override;
  CustomMediaTypesSourceHandler(const CustomMediaTypesSourceHandler&) = delete;
  CustomMediaTypesSourceHandler& operator=(const CustomMediaTypesSourceHandler&) = delete;

  // IObserver. Changes of the source or of a chosen media type, once the
  // current settings are known.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Offers the three custom media type features and loads the default source.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // The media-type values of the visible custom types, in source order.
  const std::vector<ValueId>& GetCustomMediaTypeValues() const { return m_vCustomMediaTypes; }

 private:
  CustomMediaTypesSourceManager* GetCustomMediaTypesSourceManager(const CXString& krcsPath, bool fReload);
  void IntegrateCustomMediaTypes(const CXString& krcsPath);
  CXString GetMruRegistryKey();
  void ReadMruCustomMediaTypes(std::vector<ValueId>& rvValues);
  void WriteMruEntry(const ValueId& kroValue, int iPosition);
  void RemoveMruEntry(int iPosition);
  void AddToMruCustomMediaTypes(const ValueId& kroValue);
  void SynchronizeMruWithSource(const CXString& krcsPath, bool fSourceChanged);
  // The source of the current settings changed.
  void SourceChanged(const CXString& krcsPath);
  // The printer's name: from the handle first (fHandleFirst), else from the model.
  CXString GetPrinterName(bool fHandleFirst);

  User m_oUser;
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  CustomMediaTypesSourceManager* m_poCustomMediaTypesSourceManager = nullptr;
  HANDLE m_hPrinter;
  std::vector<ValueId> m_vCustomMediaTypes;
};
