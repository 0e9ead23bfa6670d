#pragma once
// The driver version of the running build, written into the headers of
// persisted settings.
#include "DriverVersion.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

extern TOOLBASE_API const DriverVersion gkoCurrentBuildDriverVersion;
// The build's displayable version and date ("5.979.3.0N 2023.12.14"): the
// driver's version text in job tickets and print events.
extern TOOLBASE_API const WCHAR gkszCurrentBuildDriverVersionText[];
