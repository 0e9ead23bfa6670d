#pragma once
// Keeps the three names of one context's paper consistent in the current
// settings: the paper chosen by name ("media"), the paper described by its
// attributes ("media-col", whose "media-key" names it) and the displayed
// name ("kvnd-media-or-media-key-name"), with "kvnd-use-media-by-name"
// saying which of the first two is in force. A change of any of them in any
// context decides which side won, marks the losing side unspecified and
// copies the winning name into the others. A changed "media-col/media-key"
// on its own is dropped without action: its siblings would fall inside the
// media-col.
#include <set>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class ICapabilitiesIntegrator;

class HUBMODEL_API MediaNameChangedSettingsHandler : public IObserver, public DataSource {
 public:
  // The changed settings of one bundle, each once, in identifier order.
  typedef std::set<OdqSharedPtr<const SettingIdentifier>, SharedPtrCompare<const SettingIdentifier>>
      ChangedSettingsSet;

  MediaNameChangedSettingsHandler();
  ~MediaNameChangedSettingsHandler() override;
  MediaNameChangedSettingsHandler(const MediaNameChangedSettingsHandler&) = delete;
  MediaNameChangedSettingsHandler& operator=(const MediaNameChangedSettingsHandler&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // False for a missing setting (reported), one inside "media-col-database",
  // and one inside "kvnd-effective-col" other than its size, dimensions,
  // media type or media-col.
  static bool IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature);
  // Handles the changed contexts one by one inside one mass set.
  void SynchronizeMediaNameFeatures(ChangedSettingsSet setChanged);

  // Where synchronisations differ: this handler's writes the displayed name
  // while "media" is supported; the media handler's retained form never
  // does, and a changed "media" always wins over the media-col.
  struct NameSyncForm {
    // "media" is supported: the displayed name and the media key follow each other.
    bool fWriteNames;
    bool fPaperCatalog;
    // A changed displayed name goes into "media" when the paper is chosen by name.
    bool fCopyNameToMedia;
    // A changed "media" unspecifies the media-col even when it is not specified.
    bool fMediaAlwaysWins;
  };
  // Drains the set, one context per pass, inside the caller's mass set.
  static void SynchronizeContexts(DataModelFeatureServices& roServices, ChangedSettingsSet& rsetChanged,
                                  const NameSyncForm& kroForm);

 private:
  // False when the name must not go into "media": a cover while the paper
  // catalogue is supported and the covers are the same.
  bool ComputeCopyNameToMedia(const SettingIdentifier& kroChanged);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  // "media" is supported at the job level; set at the start of each synchronisation.
  bool m_bIsMediaSupported = false;
  // The cover rule of the bundle's last change.
  bool m_bCopyNameToMedia = true;
};
