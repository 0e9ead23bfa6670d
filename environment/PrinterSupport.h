#pragma once
// What the printer's and the driver's sources share: the key of the driver's
// printer data, the categories their debug lines go to, and the text of the
// calling thread's last error.
#include "CXString.h"
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"

namespace printersupport {

inline constexpr char16_t kDriverDataKey[] = u"PrinterDriverData";
inline constexpr char16_t kWritingServersData[] =
    u"CODING ERROR: A Point and Print client is writing to PrinterDriverData which is owned by the server! This "
    u"interferes with Point and Print.";
// The information level of a printer or driver not read yet.
inline constexpr DWORD kNoLevel = 0xFFFFFFFF;

inline const DebugMessageCategories kUtils = DebugMessageCategories::utils;
inline const DebugMessageCategories kUtilsErrors =
    DebugMessageCategories::utils | DebugMessageCategories::errors;
inline const DebugMessageCategories kFlow =
    DebugMessageCategories::flow | DebugMessageCategories::utils | DebugMessageCategories::xmsg;

// The last error's display text, with its "Error n:" prefix.
CXString LastErrorText();

}  // namespace printersupport
