#pragma once
// The per-model owner of the context-based restrictions (CBRs): it keeps
// them in a settings instance of their own (SETTINGS_CBRS, with its own
// feature-change observer manager), imports the restrictions document the
// device interface downloaded, and answers whether any restriction is
// configured. Each import builds the list of CBR instances and adds the
// constraints of the applicable ones, with itself registered as the
// engine's generator of their messages: it explains a restricted value to
// the user and lists every restriction for the user interface. The
// constraints point at their instances without owning them, so every list
// whose instances carry constraints is kept until the services go. The
// data-model manager makes it on first use.
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "IConstraintMsgGenerator.h"
#include "IObserver.h"
#include "PlatformTypes.h"

class ByteBuffer;
class CbrConstraintServices;
class CbrDataSource;
class CbrList;
class CbrTranslator;
class DataModelObserverInterfaces;
class EventObserverManager;
class FeatureChangeObserverManager;
class FeatureId;
class FeaturePolicies;
class IAttributeFilterCreator;
class IConstraintsIntegratorMkII;
class ProductStringLoader;
class Settings;
class SourceDataIntegratorInterfaces;
class TranslatorUpgradeServices;
class UtcTime;

class HUBMODEL_API CbrServices : public IConstraintMsgGenerator, public IObserver {
 public:
  // Display name of a restricted feature, then its description.
  typedef std::vector<std::pair<CXString, CXString>> CbrReportType;

  // None is owned; all belong to the model and outlive the services.
  CbrServices(CbrDataSource& roCbrDataSource, SourceDataIntegratorInterfaces& roSourceDataIntegratorInterfaces,
              IConstraintsIntegratorMkII& roConstraintsIntegrator, EventObserverManager& roEventObserverManager,
              IAttributeFilterCreator& roAttributeFilterCreator, const FeaturePolicies& kroFeaturePolicies,
              DataModelObserverInterfaces& roDataModelObserverInterfaces,
              TranslatorUpgradeServices& roTranslatorUpgradeServices, ProductStringLoader& roProductStringLoader);
  ~CbrServices() override;

  // Imports the restrictions document into the CBR settings, hands the
  // web-link user restrictions to the data source, delivers the import's
  // notifications, replaces the CBR list and adds the constraints of its
  // active instances. All or nothing: a document that cannot be read is
  // reported and leaves settings, list and constraints as they were.
  void ImportCbrXmlData(const ByteBuffer& kroCbrXmlData);
  // True when the CBR settings hold at least one restriction.
  bool IsCBRConfigured();

  // One entry per restricted feature of the current list (features of
  // equal display names share one); replaces the report's contents.
  void GetCbrReportForUi(CbrReportType& rvReport) const;
  // The features whose values the active restrictions take from the user,
  // each once, in the list's order.
  std::vector<FeatureId> GetRestrictedFeatures() const;

  // IConstraintMsgGenerator: the message for the CBR instances behind a
  // restricted feature or value, widened by the other contexts of the same
  // restrictions; requests of other types are reported and skipped.
  CXString GenerateMessage(const VecRequestType& krvRequests) override;
  // Equal only to itself; ordered by message type, then address.
  bool IsEqual(const IConstraintMsgGenerator& kroOther) const override;
  bool LessThan(const IConstraintMsgGenerator& kroOther) const override;
  void Dump(bool) const override {}

  const Settings& GetCbrSettings() const { return *m_apoCbrSettings; }

 private:
  friend class CbrServicesTest;

  // Copies of the settings and of the list (sharing its instances); no
  // constraint services until first needed.
  CbrServices(const CbrServices& kroOther);
  // Takes the other's settings and list; the own constraint services go
  // (the next use registers the generator again).
  CbrServices& operator=(const CbrServices& kroRightHandSide);

  // IObserver: learns the device's creation time of an imported document.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  std::unique_ptr<CbrTranslator> CreateCbrTranslator(Settings& roDestination) const;
  std::unique_ptr<Settings> CreateCbrSpecificSettings(FeatureChangeObserverManager& roFeatureChanges,
                                                      EventObserverManager& roEvents) const;
  // Within 210 seconds of a whole hour a device clock delta is taken as
  // whole hours (time-zone difference only); otherwise it stays.
  LONG GetRoundedDeviceTimeDelta(const LONG& krlDeltaInSeconds) const;
  // Made, and this object registered as the engine's CBR message
  // generator, on first use.
  CbrConstraintServices& GetCbrConstraintServices() const;
  // Makes the list current; the one it replaces is kept when its instances
  // may carry constraints.
  void ReplaceCbrList(std::unique_ptr<CbrList> apoCbrList);

  // Null (reported) only if the list was lost.
  const CbrList* GetCbrList() const;
  // The restricted values, then, for the report or when an active instance
  // matched them now, the times and the applications.
  CXString GetCbrDescriptionForSingleFeature(const FeatureId& kroFeature, const CbrList& kroList,
                                             bool fForMessage) const;
  CXString GetRestrictedValuesDescription(const CbrList& kroList) const;
  CXString GetDateTimeContextDescription(const CbrList& kroList) const;
  CXString GetApplicationContextDescription(const CbrList& kroList) const;

  CbrDataSource& m_roCbrDataSource;
  SourceDataIntegratorInterfaces& m_roSourceDataIntegratorInterfaces;
  IConstraintsIntegratorMkII& m_roConstraintsIntegrator;
  EventObserverManager& m_roEventObserverManager;
  IAttributeFilterCreator& m_roAttributeFilterCreator;
  const FeaturePolicies& m_kroFeaturePolicies;
  DataModelObserverInterfaces& m_roDataModelObserverInterfaces;
  TranslatorUpgradeServices& m_roTranslatorUpgradeServices;
  ProductStringLoader& m_roProductStringLoader;
  std::unique_ptr<FeatureChangeObserverManager> m_apoFeatureChangeObserverManager;
  struct tm m_tmCheckTime;
  std::unique_ptr<UtcTime> m_apoDeviceCreationTime;
  std::unique_ptr<Settings> m_apoCbrSettings;
  mutable std::unique_ptr<CbrConstraintServices> m_apoCbrConstraintServices;
  // Earlier lists whose instances constraints point at.
  std::vector<std::unique_ptr<CbrList>> m_vapoConstrainedCbrLists;
  std::unique_ptr<CbrList> m_apoCbrList;
};
