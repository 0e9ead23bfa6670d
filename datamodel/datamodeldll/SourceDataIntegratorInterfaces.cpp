/*
 * Defines the integrator interface's destructor and a default Dump that does nothing.
 */
#include "SourceDataIntegratorInterfaces.h"

SourceDataIntegratorInterfaces::~SourceDataIntegratorInterfaces() = default;

void SourceDataIntegratorInterfaces::Dump() const {}
