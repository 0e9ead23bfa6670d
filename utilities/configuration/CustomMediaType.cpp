#include "CustomMediaType.h"

_CustomMediaType::_CustomMediaType() : id(0), visible(false), sortOrder(0) {}
