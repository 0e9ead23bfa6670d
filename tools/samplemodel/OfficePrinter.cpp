/*
 * Installs the office printer, learns its configuration from the simulated device and stores it.
 * The handle from the installation goes into the learning, which opens the device and has the
 * model configured through a callback; that callback writes the device's address and name into the
 * settings and copies the installed options out for a one-line report. DevlinkPeers carries the
 * loopback mapping: it is loaded from the environment in the check for a missing device and
 * recorded in the platform root once the model is stored. Failures come back as null or false with
 * a reason, except in that check, where null means that nothing is missing.
 */
#include "OfficePrinter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


#include <memory>
#include <vector>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DeviceInterface.h"
#include "DevlinkPeers.h"
#include "DvcfTranslator.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionFeatureRef.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "SampleMainPrinter.h"
#include "SamplePrinterConfiguration.h"
#include "SampleProductData.h"
#include "SettingIdentifier.h"
#include "SimulatedDeviceLearning.h"
#include "SimulatedOfficeDevice.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace officeprinter {

namespace {

// For report text only: each UTF-16 unit from 0x80 up becomes one '?', so a character made of a
// surrogate pair gives two.
std::string Narrow(const std::u16string& krstr) {
  std::string str;
  for (char16_t ch : krstr) str.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
  return str;
}

// Expects non-null ASCII text: each byte is widened by itself, and multi-byte sequences are not
// decoded.
std::u16string Wide(const char* psz) {
  std::u16string str;
  for (; *psz != '\0'; ++psz) str.push_back(static_cast<char16_t>(*psz));
  return str;
}

// The keyword of an installed option as the model's current settings hold it.
std::u16string InstalledOption(DataModelFeatureServices& roServices, const char16_t* pszFeature) {
  // The path is built from keywords, outermost first: the collection of installed options, then
  // the option itself.
  SettingIdentifier oId(DM::CAPTYPE_NO_MORE_ENUMS);
  oId.PushFeature(FeatureId(CXString(u"installable-options-actual-col")));
  oId.PushFeature(FeatureId(CXString(pszFeature)));
  ValueId o(DM::VAL_UNSPECIFIED);
  // A setting without a value and one left unspecified both read "(none)", so the report shows a
  // word there and not a gap.
  if (!roServices.GetOptionFeature(oId).GetValue(o, DM::E_UNSUPPORTED_OK) || o.GetValueEnum() == DM::VAL_UNSPECIFIED)
    return u"(none)";
  // The conversion to the returned string copies the characters within this statement, so the
  // result does not depend on the name object.
  return o.GetValueName().GetLpcwstr();
}

}  // namespace

// The words "and bypass" are fixed text, not learned. An option that is not set prints as
// "(none)", but with no colour modes nothing follows "colour".
std::string LearnedOptions::Line() const {
  return "learned from " + std::string(sampleproduct::kszOfficeDeviceAddress) + ": trays " + Narrow(strTrays) +
         " and bypass; finisher " + Narrow(strFinisher) + " (punch " + Narrow(strPunch) + ", fold " +
         Narrow(strFold) + ", booklet " + Narrow(strBooklet) + "); two-sided " + Narrow(strDuplex) +
         "; hard drive " + Narrow(strHardDrive) + "; LAN fax " + Narrow(strFax) + "; colour " + Narrow(strColor);
}

// The caller owns the returned handle and has to close it. The driver is added first because the
// printer is created with its name. When a later step fails, only the handle is closed here; the
// driver and printer already added are not removed.
HANDLE InstallOfficePrinter(const std::u16string& krstrDriverFolder, const std::filesystem::path& krBuiltFolder,
                            const std::filesystem::path& krJobFile, std::string& rstrWhy) {
  HANDLE hPrinter = sampleproduct::AddPostScriptDriver(krstrDriverFolder, kszDriver, sampleproduct::kszOfficeProductId)
                        ? sampleproduct::AddPostScriptPrinter(kszPrinter, kszDriver, sampleproduct::kszOfficeProductId,
                                                              sampleproduct::kszOfficeModel, krJobFile)
                        : nullptr;
  if (hPrinter == nullptr) {
    rstrWhy = "the office printer cannot be added";
    return nullptr;
  }
  if (!sampleproduct::InstallPackage(hPrinter, sampleproduct::SimulatedOfficeDevice::ProductPackage()) ||
      !sampleproduct::InstallLanguages(hPrinter, krBuiltFolder)) {
    ClosePrinter(hPrinter);
    rstrWhy = "the office printer's product data or languages cannot be installed";
    return nullptr;
  }
  return hPrinter;
}

namespace {

// Whether something listens on the loopback port (the device's web server):
// a device named but not running would only show when its learning times
// out, after the run had begun its work.
bool LoopbackPortListens(int iPort) {
  // A socket that cannot be created counts as nobody listening. SOCK_CLOEXEC keeps the descriptor
  // from passing to a program started by exec.
  const int kfd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (kfd < 0) return false;
  sockaddr_in oAddress{};
  oAddress.sin_family = AF_INET;
  oAddress.sin_port = htons(uint16_t(iPort));
  oAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Connects and closes without sending a byte. On loopback a port without a listener refuses at
  // once, so the probe does not wait; success shows that something listens, not that it is the
  // office device.
  const bool kfListens = connect(kfd, reinterpret_cast<const sockaddr*>(&oAddress), sizeof oAddress) == 0;
  close(kfd);
  return kfListens;
}

}  // namespace

const char* OfficeDeviceMissing() {
  // Loaded before the lookup below, which needs the mappings to find the device's address; a port
  // of 0 there means that none names it.
  DevlinkPeers::LoadMappingsFromEnvironment();
  const int kiPort = DevlinkPeers::LoopbackPortOf(Wide(sampleproduct::kszOfficeDeviceAddress));
  if (kiPort == 0)
    return "ORDAN_DEVLINK_LOOPBACK_PEERS names no office device (scripts/run.sh starts it: build/bin/officedevice)";
  if (!LoopbackPortListens(kiPort))
    return "the office device that ORDAN_DEVLINK_LOOPBACK_PEERS names does not answer: it is not running (start "
           "build/bin/officedevice PEERS-FILE and use the file's line)";
  return nullptr;
}

std::unique_ptr<DeviceInterface> OpenOfficeDevice(HANDLE hPrinter, const char16_t* pszPrinter, ProductData& roProduct,
                                                  std::string& rstrWhy) {
  // LearnDevice returns null for either failure, and this flag tells them apart: a shortage of
  // memory must not be reported as a device that is absent or of another model.
  bool fRanOutOfMemory = false;
  std::unique_ptr<DeviceInterface> apoDevice =
      sampleproduct::LearnDevice(sampleproduct::kOfficeDevice, pszPrinter, hPrinter, roProduct, &fRanOutOfMemory);
  if (apoDevice) return apoDevice;
  if (fRanOutOfMemory) {
    rstrWhy = "there is not enough memory to learn the device";
    return nullptr;
  }
  rstrWhy = "the device at " + std::string(sampleproduct::kszOfficeDeviceAddress) +
            " is not identified as the office product's model (is it running?)";
  return nullptr;
}

// The callback fills roLearned before the model is stored and the mapping recorded, so its
// contents count only when this returns true.
bool LearnOfficePrinter(HANDLE hPrinter, const std::filesystem::path& krCapabilities, LearnedOptions& roLearned,
                        std::string& rstrWhy, const char16_t* pszPrinter) {
  // Checked before the device is opened, so an unknown model fails without asking the device.
  // Declared before the device, which is opened with a reference to it, and so destroyed after it.
  ProductData oProduct(hPrinter, CXString(sampleproduct::kszOfficeModel), ProductData::MT_MODEL_NAME, CXString());
  if (!oProduct.IsValidated()) {
    rstrWhy = "the office product's data do not know its model";
    return false;
  }
  const std::u16string kstrAddress = Wide(sampleproduct::kszOfficeDeviceAddress);
  const std::unique_ptr<DeviceInterface> kapoDevice = OpenOfficeDevice(hPrinter, pszPrinter, oProduct, rstrWhy);
  if (kapoDevice == nullptr) return false;
  DeviceInterface& oDevice = *kapoDevice;
  // Captures locals and parameters by reference, so it may run only during this call, as it does
  // inside ConfigurePrinterModel below.
  auto fnLearned = [&](DataModelManager& roModel) {
    // The downcast is not checked at run time: it relies on the model's feature services being a
    // DataModelFeatureServices.
    auto& roServices = static_cast<DataModelFeatureServices&>(roModel.GetFeatureServices());
    // The device's address in the device settings, as the port would name
    // a network device's: the job-status monitor asks it there.
    roServices.GetOptionFeature(SettingIdentifier(FeatureId(CXString(u"kvnd-device-bidi-communication"))))
        .SetValue(ValueId(FeatureId(CXString(u"kvnd-device-bidi-communication")), CXString(u"bidi-communication-manual")),
                  true, false);
    // This is the device's own address, not the loopback port it is mapped to; a process that uses
    // it needs the mapping recorded at the end.
    roServices.GetStringFeature(SettingIdentifier(FeatureId(CXString(u"kvnd-device-bidi-ip-address"))))
        .SetValue(CXString(kstrAddress.c_str()));
    // What the device calls itself, as the device settings keep it for the
    // printer sheet and the printer's description.
    roServices.GetStringFeature(SettingIdentifier(FeatureId(CXString(u"kvnd-dev-printer-make-and-model"))))
        .SetValue(oDevice.GetModelName());
    roLearned.strTrays = InstalledOption(roServices, u"installable-input-paper-trays-actual");
    roLearned.strFinisher = InstalledOption(roServices, u"installable-output-delivery-unit-actual");
    roLearned.strPunch = InstalledOption(roServices, u"installable-hole-punch-unit-actual");
    roLearned.strFold = InstalledOption(roServices, u"installable-tri-fold-actual");
    roLearned.strBooklet = InstalledOption(roServices, u"installable-booklet-module-actual");
    roLearned.strDuplex = InstalledOption(roServices, u"installable-duplex-unit-actual");
    roLearned.strHardDrive = InstalledOption(roServices, u"installable-hard-drive-actual");
    roLearned.strFax = InstalledOption(roServices, u"installable-fax-out-actual");
    std::vector<ValueId> vModes;
    // The one field built by appending. With modes x and y it becomes "x/y"; without the clearing,
    // a reused object would end as "x/y/x/y". It stays empty when no supported values are found.
    roLearned.strColor.clear();
    if (roModel.GetCapabilitiesIntegrator().GetSupportedValues(SettingIdentifier(FeatureId(CXString(u"color-effects-type"))), vModes))
      for (const ValueId& kro : vModes)
        roLearned.strColor += (roLearned.strColor.empty() ? u"" : u"/") + std::u16string(kro.GetValueName().GetLpcwstr());
    // An empty path means that no document is wanted. The export comes before the decision to
    // store, so the file's presence does not prove that the model was stored.
    if (!krCapabilities.empty()) {
      const std::u16string kstrPath = plat::ToWindowsPath(krCapabilities.string());
      roModel.GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER)
          ->ExportFile(CXString(kstrPath.c_str()), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    }
    // A download that ran out of memory left the model without what it
    // would have learned: not stored.
    return !oDevice.RanOutOfMemory();
  };
  const bool kfStored = sampleproduct::ConfigurePrinterModel(hPrinter, nullptr, true, &oDevice, fnLearned);
  // Asked before kfStored: a shortage makes the callback return false, and the general message
  // below would then hide the cause.
  if (oDevice.RanOutOfMemory()) {
    rstrWhy = "there is not enough memory to learn the device";
    return false;
  }
  if (!kfStored) {
    rstrWhy = "the office printer's learned model cannot be stored";
    return false;
  }
  // A later process of the root (a job from a plain shell) reaches the
  // device where this one did, on loopback, never at its address.
  if (!DevlinkPeers::RecordMappingsInRoot()) {
    rstrWhy = "the loopback mapping of the office device cannot be recorded in the platform root";
    return false;
  }
  return true;
}

}  // namespace officeprinter
