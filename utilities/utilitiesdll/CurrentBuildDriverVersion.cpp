#include "CurrentBuildDriverVersion.h"

// The file version of the deliverables: 5979.300.0.0.
const DriverVersion gkoCurrentBuildDriverVersion(5979, 300, 0, 0);

const WCHAR gkszCurrentBuildDriverVersionText[] = u"5.979.3.0N 2023.12.14";
