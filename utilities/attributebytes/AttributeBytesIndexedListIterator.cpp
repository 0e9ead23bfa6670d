#include "AttributeBytesIndexedListIterator.h"

AttributeBytesIndexedListIterator::AttributeBytesIndexedListIterator(
    AttributeBytesIndexedListMap::const_iterator itPosition)
    : m_itPosition(itPosition) {}

AttributeBytesIndexedListIterator::AttributeBytesIndexedListIterator(
    const AttributeBytesIndexedListIterator&) = default;

AttributeBytesIndexedListIterator& AttributeBytesIndexedListIterator::operator=(
    const AttributeBytesIndexedListIterator&) = default;

AttributeBytesIndexedListIterator::~AttributeBytesIndexedListIterator() = default;
