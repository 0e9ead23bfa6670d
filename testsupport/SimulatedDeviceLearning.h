#pragma once
// A printer's device learned as a printer's initialisation learns it: the
// port names the device's address, the device interface identifies the
// device over SNMP as the product's model and the auto-configuration sets
// the installed options; the object is then the data source of the device's
// capabilities and defaults in the printer's model. Shared by the main
// job's office printer, its benchmark and the tests that learn a printer of
// each finisher kind. The device must answer at its address (see
// SimulatedOfficeDevice.h).
#include <memory>
#include <string>

#include "CXString.h"
#include "DeviceInterface.h"
#include "ProductData.h"
#include "SimulatedOfficeDevice.h"

namespace sampleproduct {

// The device interface of the fixture's device for the printer, asked once
// on this thread; null when the device is not identified as the product's
// model (*pfRanOutOfMemory, when given, then says whether that was for want
// of memory). The product must outlive it.
inline std::unique_ptr<DeviceInterface> LearnDevice(const SimulatedDeviceFixture& kroFixture, const char16_t* pszPrinter,
                                                    HANDLE hPrinter, ProductData& roProduct,
                                                    bool* pfRanOutOfMemory = nullptr) {
  const std::string kstrAddress = kroFixture.pszAddress;
  CXString csName(pszPrinter), csPort(std::u16string(kstrAddress.begin(), kstrAddress.end()).c_str());
  auto apo = std::make_unique<DeviceInterface>(csName, csPort, hPrinter, DeviceInterface::BIDI_ENABLED_ONCE, 2,
                                               &roProduct, nullptr, CXString(u"public"), CXString(u"private"), false);
  if (pfRanOutOfMemory != nullptr) *pfRanOutOfMemory = !apo->IsValid() && apo->RanOutOfMemory();
  if (!apo->IsValid()) apo.reset();
  return apo;
}

}  // namespace sampleproduct
