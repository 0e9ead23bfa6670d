/*
 * Steps through a ValSet with a pointer to it and a position in its std::set, so adding values in
 * between keeps the iterator valid but erasing the element at that position invalidates it.
 */
#include "ValSetIterator.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "ValSet.h"

ValSetIterator::ValSetIterator(const ValSet& kroSet) : m_poSet(&kroSet), m_itPosition(kroSet.m_setValues.begin()) {}

bool ValSetIterator::IsBeyondEnd() const { return m_itPosition == m_poSet->m_setValues.end(); }

const ValueId& ValSetIterator::GetItemThenIncrement() {
  if (IsBeyondEnd())
    X_THROW(ExceptionIteratorOutOfBounds,
            u"Caller attempted to retrieve a Value from a ValSet when the ValSetIterator was beyond the end. See "
            u"ValSetIterator in the Marrow online documentation for correct usage.");
  return *m_itPosition++;
}
