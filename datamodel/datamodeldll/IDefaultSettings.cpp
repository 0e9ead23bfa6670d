#include "IDefaultSettings.h"

IDefaultSettings::~IDefaultSettings() = default;
