#include "ICapabilitiesIntegrator.h"

ICapabilitiesIntegrator::~ICapabilitiesIntegrator() = default;
