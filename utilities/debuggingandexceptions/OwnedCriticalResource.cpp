/*
 * Ties the release to the object's lifetime, so early returns and exceptions also leave the
 * section.
 */
#include "OwnedCriticalResource.h"

#include "CriticalResource.h"

OwnedCriticalResource::OwnedCriticalResource(volatile CriticalResource& rvoResource)
    : m_pResource(&rvoResource) {
  m_pResource->acquireOwnership();
}

OwnedCriticalResource::~OwnedCriticalResource() { m_pResource->releaseOwnership(); }
