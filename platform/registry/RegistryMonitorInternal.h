#pragma once
// What the registry calls tell the activity monitor.
#include "RegistryMonitor.h"

namespace platreg {

bool IsRegistryQueryWatched();
void NotifyRegistryQuery(const RegistryQueryRecord& record);
bool IsRegistryWriteWatched();
void NotifyRegistryWrite(const RegistryWriteRecord& record);

}  // namespace platreg
