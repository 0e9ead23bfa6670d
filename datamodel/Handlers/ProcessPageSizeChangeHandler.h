#pragma once
// Keeps the two descriptions of every "media-col"'s paper in step in the
// current settings: its name ("kvnd-media-size-option") and its dimensions
// ("media-size" with "x-dimension" and "y-dimension"). A changed name brings
// the named size's dimensions; changed dimensions bring the best matching
// name; with no match both are cleared, or the name becomes Mixed_Sizes
// where one is required. A chosen size the option does not offer joins its
// supported values (a maker's named size as a transient size), and a size
// chosen for an effective paper goes over to the plain paper of its context
// when the user interface just selected that paper. Changes inside the media
// database are ignored. Made by the handler controller with the plug-in's
// application feature services.
#include <set>
#include <vector>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "PageSize.h"
#include "SettingIdentifier.h"

class ApplicationFeatureServicesBase;
class DataModelFeatureServices;
class ICapabilitiesIntegrator;

class HUBMODEL_API ProcessPageSizeChangeHandler : public IObserver, public DataSource {
 public:
  typedef std::vector<PageSize> PageSizeVector;

  // The page-size questions of a synchronisation, answered by its owner
  // (which reports missing application feature services under its own name).
  class PageSizeLookups {
   public:
    virtual ~PageSizeLookups() = default;
    virtual bool Exists(const ValueId& kroPageSize) = 0;
    virtual PageSize GetPageSize(const ValueId& kroPageSize) = 0;
    virtual PageSizeVector GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength) = 0;
    virtual PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                          const ValueId& kroMediaType, PageSizeVector* pvCandidates) = 0;
  };
  // Where synchronisations differ: this handler's sets all three; the media
  // handler's retained form none.
  struct PageSizeChangeForm {
    // Sides are searched only when both are greater than zero.
    bool fSearchOnlyPositiveSides;
    // A size chosen or cleared for an effective paper reaches its context's own paper.
    bool fFollowEffectivePaper;
    // A search by sides that finds nothing clears the size (else nothing changes).
    bool fClearWhenSearchFindsNothing;
  };

  // The services are the plug-in's, not owned; may be null (each use reports it).
  explicit ProcessPageSizeChangeHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~ProcessPageSizeChangeHandler() override;
  ProcessPageSizeChangeHandler(const ProcessPageSizeChangeHandler&) = delete;
  ProcessPageSizeChangeHandler& operator=(const ProcessPageSizeChangeHandler&) = delete;

  // IObserver: the paper changes of a bundle, once per context; dimensions
  // changed with the name of one context win.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // False for a null identifier (after a failed check), for one inside the
  // media database, and inside an effective collection for anything but its
  // paper.
  bool IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature) const;
  // False (after a failed check) for the job level, which has no parent.
  bool IsTheParentMediaSizeFeatureValid(const OdqSharedPtr<SettingIdentifier>& kshpoFeature) const;
  // Drains the set: one change per context.
  void ProcessChangedSizeSettings(std::set<SettingIdentifier> setChangedSizes);
  // The changed setting is one of the context's "media-size" and option.
  void ProcessPageSizeChange(const SettingIdentifier* kpoChanged, const SettingIdentifier* kpoMediaSize,
                             const SettingIdentifier* kpoMediaSizeOption);
  // The synchronisation of one context in the given form, shared with the
  // media handler; the capabilities integrator may be null (no size then
  // joins the supported sizes).
  static void SynchronizePageSize(DataModelFeatureServices& roServices, ICapabilitiesIntegrator* pCapabilitiesIntegrator,
                                  PageSizeLookups& roLookups, const PageSizeChangeForm& kroForm,
                                  const SettingIdentifier& kroChanged, const SettingIdentifier& kroMediaSize,
                                  const SettingIdentifier& kroOption);

  // Forwarded to the application feature services; without them a failed
  // check and false, a page size of nothing or no page sizes.
  bool Exists(const ValueId& kroPageSize);
  PageSize GetPageSize(const ValueId& kroPageSize);
  // Every page size of the dimensions, created when there is none.
  PageSizeVector GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength);
  // Without the regional fallback.
  PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroMediaType,
                                PageSizeVector* pvCandidates);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  [[maybe_unused]] SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
