#pragma once
// The model's answer to the five events of the custom-size dialog: opening
// it to add or to edit a size fills the dialog's settings, saving a new or an
// edited size and deleting one keep five stores in step: the size's value of
// "kvnd-media-size-option", its page-size dictionary entry, the supported
// sizes, every setting that selects it, and the user's record of it (with
// its generated platform form id) in the per-user registry store.
//
// A size's name is the name of its registry key: a name with a backslash,
// an empty one, one longer than 31 units or the counter's own name ("Next
// Custom Form Id") is refused on save with ExceptionInvalidFormName, another
// size's name in other letter case (the same key) with
// ExceptionCustomSizeByTheSameNameExists, a side the record cannot keep
// (outside 1 to 32766000 thousandths of a millimetre, once rounded) with
// ExceptionInvalidPaperSizeData, and an edit or delete of a size the user
// did not make with ExceptionNotAOdqCustomSize; a refused event has written
// nothing. Made by the handler controller with the product's strings and the
// plug-in's application feature services.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ApplicationFeatureServicesBase;
class CXString;
class DataModelFeatureServices;
class ICapabilitiesIntegrator;
class PageSizeDictionary;
class PageSizeDictionaryEntry;
class ProductStringLoader;
class SettingIdentifier;
class StringFeatureRef;
class ValueId;

class HUBMODEL_API CustomSizeEventHandler : public IObserver, public DataSource {
 public:
  // Neither is owned; the services may be null (each event reports it).
  CustomSizeEventHandler(ProductStringLoader& roProductStringLoader,
                         ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~CustomSizeEventHandler() override;
  CustomSizeEventHandler(const CustomSizeEventHandler&) = delete;
  CustomSizeEventHandler& operator=(const CustomSizeEventHandler&) = delete;

  // IObserver: one of the five events, about the size option the dialog edits.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Whether a name can be a saved size's name: the key of its registry record.
  static bool IsUsableCustomSizeName(const CXString& krcsName);
  // The product text 713 and the first free number, "<text> <n>" (n from 1),
  // that no custom size of the dictionary not flagged for deletion is named
  // (letter case counts). Shared with the media handler.
  static CXString FirstFreeCustomPaperSizeName(PageSizeDictionary& roPageSizeDictionary,
                                               ProductStringLoader& roProductStringLoader);

 private:
  void ProcessCustomSizeInitEvent(const ValueId& kroValue, const PageSizeDictionaryEntry& kroEntry,
                                  const SettingIdentifier& kroEventSetting);
  void ProcessCustomSizeSaveNewOrSaveModifiedEvent(const ValueId& kroValue, const PageSizeDictionaryEntry& kroEntry,
                                                   int iEventId, const SettingIdentifier& kroEventSetting);
  void ProcessCustomSizeDeleteEvent(const ValueId& kroValue, const PageSizeDictionaryEntry& kroEntry,
                                    PageSizeDictionary& roPageSizeDictionary);
  // The first free name of the services' dictionary.
  CXString GetDefaultCustomPaperSizeName();
  StringFeatureRef GetCustomSizeNameFeature();
  DataModelFeatureServices& CurrentSettings() const;
  PageSizeDictionary* GetPageSizeDictionary();

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ProductStringLoader* m_pProductStringLoader;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
