#pragma once
// Answers in which contexts (job root, collections, items of lists of
// collections) a feature is supported without walking the capabilities each
// time. It watches supported-features changes of the capabilities, keeps
// every context it has seen with its concrete contexts (one per item of the
// list of collections the context lies in, following the item count of the
// current settings), and for each feature asked about once the set of
// contexts that support it. Contexts are never forgotten; a failed check
// skips the element or context in question.
#include <map>
#include <set>
#include <vector>

#include "DataSource.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class FeatureChangeObserverManager;
class ICapabilitiesIntegrator;

class HUBMODEL_API FeatureContextTracker : public IObserver, public DataSource {
 public:
  typedef OdqSharedPtr<SettingIdentifier> SharedContext;
  typedef std::set<SharedContext> SharedContextSet;
  typedef std::map<FeatureId, SharedContextSet> TrackedFeaturesMap;
  typedef std::map<SharedContext, std::set<SettingIdentifier>> AllContextsMap;

  // Registrations go to the model's feature-change observer manager.
  explicit FeatureContextTracker(FeatureChangeObserverManager& roFeatureChanges);
  ~FeatureContextTracker() override;
  FeatureContextTracker(const FeatureContextTracker&) = delete;
  FeatureContextTracker& operator=(const FeatureContextTracker&) = delete;

  // IObserver: a bundle of capability and list-size changes.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  CXString GetDumpDisplayString(bool fVerbose) override;

  // DataSource: watches supported-features changes of every context.
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;

  // The registration RegisterForIntegrateSourceDataChanges makes.
  void RegisterForSupportedFeaturesChanges();
  // The capabilities asked when a context changes or a feature is first
  // tracked, for a model without a manager (IntegrateSourceData takes the
  // manager's).
  void UseCapabilitiesIntegrator(ICapabilitiesIntegrator& roCapabilitiesIntegrator);

  // Empties the vector; FEAT_ANY gives every concrete context of every
  // context seen, any other feature the concrete contexts of its contexts.
  void GetAllContextsForFeature(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvContexts);
  // Appends the feature's concrete contexts (fExpand) or its contexts with
  // item indexes zeroed; the feature is tracked from the first ask.
  void GetContextHelper(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvContexts, bool fExpand);
  // Scans the known contexts once for the feature's support.
  TrackedFeaturesMap::iterator StartTrackingFeature(const FeatureId& kroFeature);

 private:
  friend class DataModelFeatureServices;

  void ProcessSupportedFeaturesChange(const SettingIdentifier& kroSetting);
  // Follows the item count of the list a context lies in.
  void ExpandListContexts(const SettingIdentifier& kroListSetting);

  TrackedFeaturesMap m_oTrackedFeatures;
  AllContextsMap m_oAllContexts;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  FeatureChangeObserverManager& m_roFeatureChanges;
};
