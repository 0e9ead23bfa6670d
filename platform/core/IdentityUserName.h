#pragma once
// The user name of the identity the calling thread acts as
// (plat::Identity::Current().UserName()), for a caller that needs only it:
// the rest of the identity is not copied.
#include <string>

#include "PlatformExport.h"

namespace plat {
PLATCORE_API std::u16string CurrentUserName();
}  // namespace plat
