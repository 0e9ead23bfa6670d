#include "IDefaultValuesProvider.h"

IDefaultValuesProvider::~IDefaultValuesProvider() = default;
