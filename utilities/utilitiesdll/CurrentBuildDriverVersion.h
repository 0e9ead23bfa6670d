#pragma once
// The driver version of the running build, written into the headers of
// persisted settings.
#include "DriverVersion.h"
#include "ToolbaseExport.h"

extern TOOLBASE_API const DriverVersion gkoCurrentBuildDriverVersion;
