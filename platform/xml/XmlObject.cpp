/*
 * Counts references atomically, starting from one; the Release that reaches zero deletes the
 * object.
 */
#include "XmlObject.h"

XmlObject::~XmlObject() = default;

ULONG XmlObject::AddRef() { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG XmlObject::Release() {
  const ULONG left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}
