/*
 * Combines model and integrator in one object, so that steps asking for capabilities, default
 * settings or a media handler all work on the same data. Observer registrations are noted in two
 * vectors that a test can inspect. Other integrator calls throw std::logic_error, do nothing or
 * return an empty pointer. The fixture enters its root, sets the fake clock forward, installs the
 * port monitor and only then adds the printer, on which Bound initialises new instances.
 */
#pragma once
// What the device-capability tests share: a small model that is also the
// integrator, and a fixture whose instances bind a printer of the spooler
// stand-in and keep their caches in the test's own root (written, outside the
// spooler, through the port-monitor broker).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "ApplicationFeatureServicesDouble.h"
#include "AttributeBytesListTranslator.h"
#include "ByteBuffer.h"
#include "DeviceCapabilitiesStandInPrinter.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "EventId.h"
#include "FeatureRefComponents.h"
#include "FeatureChangeId.h"
#include "FreshPlatformRoot.h"
#include "FreshProcessStatuses.h"
#include "Identity.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "MSDeviceCapabilities.h"
#include "OrdanPortMonitor.h"
#include "PlatformProcess.h"
#include "PlatformTime.h"
#include "PortMonitorBroker.h"
#include "PortMonitorTestScope.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"

namespace devcapstest {

// A small model that is also the integrator: registrations are recorded, and
// the update steps reach a media handler over the handler tests' services.
class DevcapsModel : public capabilitiestests::CapabilitiesTestModel, public SourceDataIntegratorInterfaces {
 public:
  using CapabilitiesTestModel::GetCapabilitiesRef;
  using CapabilitiesTestModel::RegisterObserver;
  // Keeps the instance, change and priority as plain numbers, in call order and with duplicates.
  // The observer and the setting are dropped, so nothing is ever notified through this
  // registration.
  void RegisterObserver(IObserver&, const SettingsInstanceId& kroInstance, const SettingIdentifier&,
                        const FeatureChangeId& kroChange, unsigned int uiPriority) override {
    vSettingRegistrations.push_back({kroInstance.GetSettingsEnum(), kroChange.GetFeatureChangeEnum(), uiPriority});
  }
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                        const FeatureChangeId& kroChange, unsigned int uiPriority) override {
    // The cast selects the const overload above, so both forms of the call end up in the same
    // vector.
    RegisterObserver(roObserver, kroInstance, static_cast<const SettingIdentifier&>(rroSetting), kroChange, uiPriority);
  }
  void RegisterObserver(IObserver&, const EventId& kroEvent, unsigned int uiPriority) override {
    vEventRegistrations.push_back({kroEvent.GetEventEnum(), uiPriority});
  }

  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override { return m_oCapabilities; }
  // Throwing makes a test fail visibly if a step reaches for a part that this model does not
  // provide.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { throw std::logic_error("unexpected"); }
  // Builds a new view on each call over the model's own members; m_oDefaults supplies the
  // settings.
  ListOfFeaturesRef GetDefaultSettings() override {
    return ListOfFeaturesRef(FeatureRefComponents(*this, m_oStandard, m_oCapabilities, m_oCapabilities, m_oDefaults),
                             SettingIdentifier());
  }
  // Imports are accepted and ignored, here and in the functions below, so they leave the model
  // unchanged.
  void ImportKmsfDocument(const ByteBuffer&, bool, const std::vector<CXString>&, const ValueId&,
                          AttributeTranslator::SourceOfTranslatorDataEnum,
                          AttributeTranslator::ImportListOfValuesActionEnum) override {}
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum) override {
    return OdqUniquePtr<DvcfTranslator>();
  }
  void ImportCBRs(const ByteBuffer&) override {}
  void ImportXmlConstraints(const CXString&) override {}
  void ImportXmlConstraints(const ByteBuffer&) override {}
  ListOfFeaturesRef GetSupplementalDefaultSettings() override { throw std::logic_error("unexpected"); }
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { throw std::logic_error("unexpected"); }
  // Unlike GetMediaHandlerRef, this getter is not expected to be used and throws.
  MediaHandler& GetMediaHandler() override { throw std::logic_error("unexpected"); }
  MediaHandler& GetMediaHandlerRef() override {
    // Built on the first request and reused afterwards, so all callers share one handler.
    if (!m_apoMedia) m_apoMedia = std::make_unique<MediaHandler>(m_oLoader, *this, m_oFeatureChanges, &m_oServices);
    return *m_apoMedia;
  }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override {
    throw std::logic_error("unexpected");
  }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override {
    throw std::logic_error("unexpected");
  }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { throw std::logic_error("unexpected"); }
  UpgradeServices& GetUpgradeServices() override { throw std::logic_error("unexpected"); }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DataModelIds::FeaturesParticipatingInFormatEnum) override {
    return OdqUniquePtr<AttributeBytesListTranslator>();
  }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DataModelIds::FeaturesParticipatingInFormatEnum) override {
    return OdqUniquePtr<AttributeBytesListTranslator>();
  }
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId&) override {
    return OdqUniquePtr<SpecialPagesServices>();
  }

  // Filled by position in RegisterObserver; keep the member order in step with the braced list
  // there.
  struct SettingRegistration {
    int32_t iInstance;
    int32_t iChange;
    unsigned int uiPriority;
  };
  struct EventRegistration {
    int32_t iEvent;
    unsigned int uiPriority;
  };
  std::vector<SettingRegistration> vSettingRegistrations;
  std::vector<EventRegistration> vEventRegistrations;

 private:
  ProductData m_oProduct;
  // Initialised from m_oProduct, so it must be declared after it.
  ProductStringLoader m_oLoader{m_oProduct};
  portiontests::ApplicationFeatureServicesDouble m_oServices{nullptr};
  // Declared last and so destroyed first, while the loader and services it was given still exist.
  std::unique_ptr<MediaHandler> m_apoMedia;
};

class DevcapsPrinterTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("devcaps", u"devcaps-admin", true));
    // The process kind is shared by the whole program. It is set here and again in TearDown, so a
    // test that switches it does not affect the next one.
    plat::SetProcessKind(plat::ProcessKind::Application);
    devcapstest::ResetDouble();
    // Every test starts with the throttle long expired.
    m_oClock.SetSystemFileTime(m_oClock.SystemFileTime() + (int64_t(1) << 40));
    // Outside the spooler the printer's low-rights storage is written through
    // the port monitor.
    portmonitortest::InstallPortMonitor();
    // Comes after the port monitor is installed, because adding the printer also stores its model
    // and installation state.
    m_hPrinter = AddDevcapsPrinter(u"Devcaps Printer", u"LPT1:", u"Model A", INSTALLSTATE_COMPLETED);
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void TearDown() override {
    // Removed while the root is still entered, the reverse of the order in SetUp.
    portmonitortest::RemovePortMonitor();
    plat::SetProcessKind(plat::ProcessKind::Application);
    m_oRoot.Leave();
  }
  // A bound instance whose caches live in this test's root.
  std::unique_ptr<MSDeviceCapabilities> Bound(HANDLE hPrinter = nullptr) {
    auto apoCaps = std::make_unique<MSDeviceCapabilities>();
    // A null argument stands for the fixture's own printer, so this helper cannot bind an instance
    // to a null handle.
    apoCaps->Initialize(hPrinter != nullptr ? hPrinter : m_hPrinter, 2, false);
    return apoCaps;
  }
  void Store(MSDeviceCapabilities& roCaps, LPCWSTR pszName, const ByteBuffer& krValue) {
    // A failed assertion returns from this helper only; the calling test records the failure but
    // runs on.
    ASSERT_TRUE(roCaps.SetCache(pszName, &krValue));
  }
  // Takes seconds and moves the clock in milliseconds, so 5 becomes 5000. The value must not be
  // negative, since the cast to an unsigned type would turn it into a huge step.
  void AdvanceSeconds(int iSeconds) { m_oClock.AdvanceMilliseconds(uint64_t(iSeconds) * 1000); }

  ordantest::FreshPlatformRoot m_oRoot;
  // SetUp moves this forward by 2^40 file-time units of 100 ns, about 30.5 hours.
  plat::FakeClock m_oClock;
  // Refers to m_oClock, so it must be declared after it; it is then also destroyed before the
  // clock goes away.
  plat::ScopedClockForTesting m_oUseClock{m_oClock};
  HANDLE m_hPrinter = nullptr;
};

}  // namespace devcapstest
