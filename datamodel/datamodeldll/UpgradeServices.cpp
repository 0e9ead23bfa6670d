#include "UpgradeServices.h"

UpgradeServices::~UpgradeServices() = default;
