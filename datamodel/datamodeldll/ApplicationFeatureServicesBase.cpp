#include "ApplicationFeatureServicesBase.h"

ApplicationFeatureServicesBase::~ApplicationFeatureServicesBase() = default;

CapabilitiesManager* ApplicationFeatureServicesBase::GetCapabilitiesManager() { return m_pCapabilitiesManager; }

// The tray mapping's stored records copy the entry as it stands.
static_assert(sizeof(_tag_InputBinRec) == 56, "an input-bin entry is 56 bytes");
