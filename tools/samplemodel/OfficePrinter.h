#pragma once
// The main job's office printer, learned from its device as a printer's
// initialisation learns it: a PostScript printer of the office product
// (tools/samplemodel/data/OfficeProduct) whose device settings name the
// device's address; the device interface identifies the device over SNMP,
// the auto-configuration sets the installable options, and the product's
// capabilities document with the device's answers becomes the model's
// device data. The configured model's state and device settings are stored
// with the printer, so that the plug-ins' models of it (sheets, printjob)
// start from what was learned. The device must answer at its address
// (ORDAN_DEVLINK_LOOPBACK_PEERS, see SimulatedOfficeDevice.h).
#include <filesystem>
#include <memory>
#include <string>

#include "PlatformTypes.h"

class DeviceInterface;
class ProductData;

namespace officeprinter {

constexpr char16_t kszPrinter[] = u"Ordan Office C5540 MFP";
constexpr char16_t kszDriver[] = u"Ordan C55 PS";

// What the device taught the model, for the main job's one line.
struct LearnedOptions {
  std::u16string strTrays;     // installable-input-paper-trays-actual
  std::u16string strFinisher;  // installable-output-delivery-unit-actual
  std::u16string strPunch;     // installable-hole-punch-unit-actual
  std::u16string strFold;      // installable-tri-fold-actual
  std::u16string strBooklet;   // installable-booklet-module-actual
  std::u16string strDuplex;    // installable-duplex-unit-actual
  std::u16string strHardDrive; // installable-hard-drive-actual
  std::u16string strFax;       // installable-fax-out-actual
  std::u16string strColor;     // the colour modes offered
  std::string Line() const;
};

// Null when ORDAN_DEVLINK_LOOPBACK_PEERS maps the office device's address
// to a loopback port where the device listens, else what is missing and
// how to start the device.
const char* OfficeDeviceMissing();

// The printer, its driver (the plug-ins from the driver folder given), the
// product data and languages from the build's folder; the port is the job
// file. Null, with the reason, when a step fails.
HANDLE InstallOfficePrinter(const std::u16string& krstrDriverFolder, const std::filesystem::path& krBuiltFolder,
                            const std::filesystem::path& krJobFile, std::string& rstrWhy);

// The device's interface as a printer's initialisation opens it, once on
// this thread: it identifies the device at its address. Null, with the
// reason, when the device is not the product's model (or does not answer).
std::unique_ptr<DeviceInterface> OpenOfficeDevice(HANDLE hPrinter, const char16_t* pszPrinter, ProductData& roProduct,
                                                  std::string& rstrWhy);

// Learns the printer (of the office product, by that name) from its device
// and stores the configuration; with a path, the driver's capabilities
// document of the learned model is written there. False, with the reason,
// when the device is not identified as the product's model or the model
// cannot be stored.
bool LearnOfficePrinter(HANDLE hPrinter, const std::filesystem::path& krCapabilities, LearnedOptions& roLearned,
                        std::string& rstrWhy, const char16_t* pszPrinter = kszPrinter);

}  // namespace officeprinter
