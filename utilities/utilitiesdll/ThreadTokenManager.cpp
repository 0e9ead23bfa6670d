#include "ThreadTokenManager.h"

#include "Identity.h"

bool ThreadTokenManager::IsThisThreadImpersonating() { return plat::Identity::IsThreadActingAsOther(); }
