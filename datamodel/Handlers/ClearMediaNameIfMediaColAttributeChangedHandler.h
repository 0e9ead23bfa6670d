#pragma once
// Watches the attributes of every media collection (colour, weight,
// coating, grain and the like) once "media" is supported, gathers the
// contexts whose attributes changed in one bundle and handles each context
// once, then marks the job's effective size option specified. Whether a
// context's displayed name still fits is evaluated, but the name stays: a
// named paper copied into a collection writes its attributes after its name,
// and clearing here would wipe that name (the media handler keeps the
// clearing form).
#include <set>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class ICapabilitiesIntegrator;

class HUBMODEL_API ClearMediaNameIfMediaColAttributeChangedHandler : public IObserver, public DataSource {
 public:
  typedef std::set<OdqSharedPtr<const SettingIdentifier>, SharedPtrCompare<const SettingIdentifier>>
      ChangedSettingsSet;

  ClearMediaNameIfMediaColAttributeChangedHandler();
  ~ClearMediaNameIfMediaColAttributeChangedHandler() override;
  ClearMediaNameIfMediaColAttributeChangedHandler(const ClearMediaNameIfMediaColAttributeChangedHandler&) =
      delete;
  ClearMediaNameIfMediaColAttributeChangedHandler& operator=(
      const ClearMediaNameIfMediaColAttributeChangedHandler&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Drains the set inside one mass set, one context per pass. A name that
  // no longer fits its paper is cleared (in a transaction of its own) only
  // when asked: the media handler's retained form.
  static void HandleChangedContexts(DataModelFeatureServices& roServices, ChangedSettingsSet& rsetChanged,
                                    bool fClearName);

 private:
  // The value changes of the watched attributes, while "media" is supported.
  void RegisterForAttributeValueChanges();
  // The name of the context no longer describes its paper: it did not
  // change, is set, no "media" is chosen, and the context is no named paper
  // being edited.
  static bool DoesMediaNameNoLongerFit(DataModelFeatureServices& roServices, const SettingIdentifier& kroContext,
                                       const ChangedSettingsSet& krsetChanged);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
};
