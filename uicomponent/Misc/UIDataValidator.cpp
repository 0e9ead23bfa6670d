#include "UIDataValidator.h"

bool UIDataValidator::validateOnApply(const _UIWindowsMessage&) { return true; }
