#include "ApplicationFeatureServicesBase.h"

ApplicationFeatureServicesBase::~ApplicationFeatureServicesBase() = default;
