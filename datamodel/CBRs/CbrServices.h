#pragma once
// The per-model owner of the context-based restrictions (CBRs): it keeps
// them in a settings instance of their own (SETTINGS_CBRS, with its own
// feature-change observer manager), imports the restrictions document the
// device interface downloaded, and answers whether any restriction is
// configured. It explains a restricted value to the user (as the engine's
// generator of CBR messages) and lists every restriction for the user
// interface. The data-model manager makes it on first use.
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "IConstraintMsgGenerator.h"
#include "IObserver.h"
#include "PlatformTypes.h"

class ByteBuffer;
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

  // Imports the restrictions document into the CBR settings (an unparsable
  // document is reported and what was read stays), hands the web-link user
  // restrictions to the data source and delivers the import's notifications.
  void ImportCbrXmlData(const ByteBuffer& kroCbrXmlData);
  // True when the CBR settings hold at least one restriction.
  bool IsCBRConfigured();

  // One entry per restricted feature of the current list (features of
  // equal display names share one); replaces the report's contents.
  void GetCbrReportForUi(CbrReportType& rvReport) const;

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

  CbrServices(const CbrServices& kroOther) = delete;
  CbrServices& operator=(const CbrServices& kroRightHandSide) = delete;

  // IObserver: learns the device's creation time of an imported document.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  std::unique_ptr<CbrTranslator> CreateCbrTranslator(Settings& roDestination) const;
  std::unique_ptr<Settings> CreateCbrSpecificSettings(FeatureChangeObserverManager& roFeatureChanges,
                                                      EventObserverManager& roEvents) const;
  // Within 210 seconds of a whole hour a device clock delta is taken as
  // whole hours (time-zone difference only); otherwise it stays.
  LONG GetRoundedDeviceTimeDelta(const LONG& krlDeltaInSeconds) const;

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
  std::unique_ptr<CbrList> m_apoCbrList;
};
