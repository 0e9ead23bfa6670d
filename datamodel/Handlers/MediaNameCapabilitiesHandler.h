#pragma once
// Offers the media-name features ("kvnd-use-media-by-name",
// "kvnd-media-or-media-key-name", "kvnd-named-paper-list-origin") in every
// media-col context where "media" is supported, with the two list origins
// and a by-name default of false, and takes them away again from a context
// parent whose "media" loses support. The effective and application
// collections are left alone. Works on capabilities and defaults only.
// Also owns the rule that maps a setting at or below a media collection to
// its media-col context, which other media handlers use.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class FeatureChangeNotification;
class ICapabilitiesIntegrator;
class SettingIdentifier;
class SharedFeatureIdIndexedSets;

class HUBMODEL_API MediaNameCapabilitiesHandler : public IObserver, public DataSource {
 public:
  MediaNameCapabilitiesHandler();
  ~MediaNameCapabilitiesHandler() override;
  MediaNameCapabilitiesHandler(const MediaNameCapabilitiesHandler&) = delete;
  MediaNameCapabilitiesHandler& operator=(const MediaNameCapabilitiesHandler&) = delete;

  // IObserver: each change of "media"'s support adds or removes the name features of its context.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // The setting without its last feature, and without one more unless that
  // feature was "media" or "media-col": X/media, X/media-col and
  // X/media-col/Y all give X. The root stays the root. Needs no model.
  static SettingIdentifier GetMediaColContext(const SettingIdentifier& kroSetting);
  static SettingIdentifier GetMediaColContextFromNotification(
      const FeatureChangeNotification* kpoNotification);
  bool IsFeatureIdAContextParent(const SettingIdentifier& kroSetting) const;
  bool IsMediaNameSupported(const SharedFeatureIdIndexedSets& kroSets) const;
  bool IsMediaOrMediaKeyNameSupported(const SharedFeatureIdIndexedSets& kroSets) const;
  bool IsMediaOrMediaKeyNameOriginSupported(const SharedFeatureIdIndexedSets& kroSets) const;
  bool IsUseMediaByNameSupported(const SharedFeatureIdIndexedSets& kroSets) const;
  // The last feature is "kvnd-effective-col" or "kvnd-application-col".
  bool IsFeaturePartOfEffectiveApplicationOrFitToCollection(const SettingIdentifier& kroSetting) const;
  void RemoveSupportForFeatureCapabilty(const SettingIdentifier& kroSetting);
  void AddSupportForMediaNameRelatedFeatures(const SharedFeatureIdIndexedSets& kroSets,
                                             const SettingIdentifier& kroContext);
  void AddSupportedValuesForMediaOrMediaKeyNameOrigin(const SettingIdentifier& kroContext);
  // The by-name supplemental default false; for a back-cover pad also its
  // media-col specified and the pad printing unspecified in the defaults.
  void AddDefaultValuesForMediaNameRelatedFeatures(const SettingIdentifier& kroContext);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
