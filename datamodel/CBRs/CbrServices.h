#pragma once
// The per-model owner of the context-based restrictions (CBRs): it keeps
// them in a settings instance of their own (SETTINGS_CBRS, with its own
// feature-change observer manager), imports the restrictions document the
// device interface downloaded, and answers whether any restriction is
// configured. Turning the applicable restrictions into constraints and
// explaining them to the user come with the CBR list and its constraint
// services. The data-model manager makes it on first use.
#include <ctime>
#include <memory>

#include "HubmodelExport.h"
#include "IConstraintMsgGenerator.h"
#include "IObserver.h"
#include "PlatformTypes.h"

class ByteBuffer;
class CbrDataSource;
class CbrTranslator;
class DataModelObserverInterfaces;
class EventObserverManager;
class FeatureChangeObserverManager;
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

  // IConstraintMsgGenerator: equal only to itself; ordered by message type, then address.
  CXString GenerateMessage(const VecRequestType& krvRequests) override;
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
};
