#pragma once
// The finishing tests' printers learned from their simulated devices: each
// finisher kind's office device (tools/samplemodel/data) answers on loopback
// for the whole test program; a model's printer is added as the driver's
// set-up adds it (its product's identity and data package, a PostScript
// driver) and its device is learned as the main job learns its printer, so
// that the device's capabilities, defaults and installed units are the
// model's device data.
#include <map>
#include <memory>
#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
// The registry's types, which the sample product's set-up uses.
#include "Registry.h"
#include "../../../testsupport/PeerProgram.h"
#include "../../../testsupport/SampleProductData.h"
#include "../../../testsupport/SimulatedDeviceLearning.h"
#include "../../../testsupport/SimulatedOfficeDevice.h"
#include "../../../testsupport/SnmpdPeer.h"
#include "../../../testsupport/TestPrinter.h"
#include "DeviceInterface.h"
#include "DevlinkPeers.h"
#include "ICapabilitiesIntegrator.h"
#include "Identity.h"
#include "Spooler.h"

namespace learnedfinishertest {

// The fixture's device, started once; null when it cannot start (no snmpd).
inline sampleproduct::SimulatedOfficeDevice* RunningDevice(const sampleproduct::SimulatedDeviceFixture& kro) {
  static std::map<std::string, std::unique_ptr<sampleproduct::SimulatedOfficeDevice>> s_mDevices;
  std::unique_ptr<sampleproduct::SimulatedOfficeDevice>& rapo = s_mDevices[kro.pszDeviceFolder];
  if (!rapo && ordantest::SnmpdPeer::Installed()) {
    rapo = std::make_unique<sampleproduct::SimulatedOfficeDevice>(kro);
    if (!rapo->Start()) rapo.reset();
  }
  return rapo.get();
}

class LearnedFinisherDevice : public handlertest::ModelDevice {
 public:
  explicit LearnedFinisherDevice(const sampleproduct::SimulatedDeviceFixture& kro) : m_oFixture(kro) {}
  ~LearnedFinisherDevice() override {
    m_apoInterface.reset();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
  }
  std::unique_ptr<ProductData> Learn() override {
    sampleproduct::SimulatedOfficeDevice* po = RunningDevice(m_oFixture);
    if (po == nullptr) return nullptr;
    const std::string kstrAddress = m_oFixture.pszAddress;
    DevlinkPeers::MapAddressToLoopbackPort(std::u16string(kstrAddress.begin(), kstrAddress.end()), po->Port());
    // An administrator installs the printer: its driver's PostScript data
    // file is named by the product id.
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    const std::u16string kstrId = m_oFixture.pszProductId;
    if (ordantest::AddTestPrinterDriver(u"Ordan Office Driver", u"C:\\D\\x" + kstrId + u"Q06Z.ppd", u"C:\\D\\libtoolbase.so"))
      m_hPrinter = ordantest::AddTestPrinter(m_oFixture.pszModel, u"LPT1:", u"Ordan Office Driver");
    const bool kfInstalled = m_hPrinter != nullptr && sampleproduct::SetDriverText(m_hPrinter, u"xProdUID", kstrId) &&
                             sampleproduct::SetDriverText(m_hPrinter, u"xModelId", m_oFixture.pszModel) &&
                             sampleproduct::SetDriverText(m_hPrinter, u"xPDL", u"postscript") &&
                             sampleproduct::InstallPackage(m_hPrinter, m_oFixture.ProductPackage());
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
    if (!kfInstalled) return nullptr;
    auto apoProduct =
        std::make_unique<ProductData>(m_hPrinter, CXString(m_oFixture.pszModel), ProductData::MT_MODEL_NAME, CXString());
    if (!apoProduct->IsValidated()) return nullptr;
    m_apoInterface = sampleproduct::LearnDevice(m_oFixture, m_oFixture.pszModel, m_hPrinter, *apoProduct);
    return m_apoInterface ? std::move(apoProduct) : nullptr;
  }
  DataSource* Source() override { return m_apoInterface.get(); }

 private:
  sampleproduct::SimulatedDeviceFixture m_oFixture;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<DeviceInterface> m_apoInterface;
};

// For a handler model of the printer learned from the fixture's device.
inline std::function<std::unique_ptr<handlertest::ModelDevice>()> LearnFrom(const sampleproduct::SimulatedDeviceFixture& kro) {
  return [kro] { return std::make_unique<LearnedFinisherDevice>(kro); };
}

// The finisher kind the printer's product makes of the finishings its
// model offers, as the finishing handler chooses its manager:
// "multiple", "advanced", "simple" or "none".
inline std::string FinisherKind(handlertest::HandlerModel& ro) {
  std::vector<ValueId> v;
  ro.Model().GetCapabilitiesIntegrator().GetSupportedValues(handlertest::Path(u"finishings"), v);
  std::vector<DataModelIds::tagValueEnum> ve;
  for (const ValueId& kro : v) ve.push_back(kro.GetValueEnum());
  bool fAdvanced = false, fSimple = false, fStaple = false, fFourth = false, fPunch = false, fSixth = false;
  ro.Product().DetermineFinishingCapabilities(ve, fAdvanced, fSimple, fStaple, fFourth, fPunch, fSixth);
  return fAdvanced && fStaple && fPunch ? "multiple" : fAdvanced ? "advanced" : fSimple ? "simple" : "none";
}

}  // namespace learnedfinishertest

// A test on a learned printer needs snmpd for its device.
#define LEARNED_FINISHER_NEEDS_SNMPD()                                     \
  do {                                                                     \
    if (!::ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd"); \
  } while (0)
