#include "DebugMessageHelperInterface.h"

DebugMessageHelperInterface::~DebugMessageHelperInterface() = default;
