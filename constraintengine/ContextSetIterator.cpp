/*
 * Steps through the vector a context set holds, comparing with its end at every call; a caller
 * tests IsAtEnd before each fetch.
 */
#include "ContextSetIterator.h"

#include "ContextSet.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"

ContextSetIterator::ContextSetIterator(const ContextSet& kroSet) : m_poSet(&kroSet), m_itPosition(kroSet.m_vContexts.begin()) {}

bool ContextSetIterator::IsAtEnd() const { return m_itPosition == m_poSet->m_vContexts.end(); }

const SettingIdentifier& ContextSetIterator::GetItemThenIncrement() {
  if (IsAtEnd())
    X_THROW(ExceptionIteratorOutOfBounds,
            u"Caller attempted to retrieve a Context from a ContextSet when the ContextSetIterator was beyond the end. "
            u"See ContextSetIterator in the Marrow online documentation for correct usage.");
  // The postfix increment advances the position but yields the element just passed.
  return *m_itPosition++;
}
