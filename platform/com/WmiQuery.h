#pragma once
// The management-information queries the system makes, answered from the
// host's own facts: "Win32_OperatingSystem" ("Caption": the distribution's
// PRETTY_NAME of os-release) and "Win32_ComputerSystemProduct" ("UUID": the
// firmware's product UUID, else the machine id as a GUID; "IdentifyingNumber":
// the firmware's serial number, else empty). One object per class; other
// classes and properties give no object.
#include <string>
#include <vector>

#include "PlatcomExport.h"

namespace plat {

// "SELECT * FROM <class>" in WQL: for each object, the properties' values in
// the order asked (a missing one as empty). False when the query cannot run.
PLATCOM_API bool WmiSelectAll(const std::u16string& krstrQuery, const std::vector<std::u16string>& krvProperties,
                              std::vector<std::u16string>& rvValues);

// Tests: the objects of a class, each a list of (property, value); fFails
// makes every query fail. Reset goes back to the host's facts.
struct WmiObjectForTesting {
  std::vector<std::pair<std::u16string, std::u16string>> vProperties;
};
PLATCOM_API void SetWmiObjectsForTesting(const std::u16string& krstrClass, const std::vector<WmiObjectForTesting>& krvObjects);
PLATCOM_API void SetWmiFailsForTesting(bool fFails);
PLATCOM_API void ResetWmiForTesting();

}  // namespace plat
