#include "AttributeBytesListIterator.h"

AttributeBytesListIterator::AttributeBytesListIterator() = default;

AttributeBytesListIterator::AttributeBytesListIterator(const AttributeBytesListIterator&) = default;

AttributeBytesListIterator& AttributeBytesListIterator::operator=(const AttributeBytesListIterator&) =
    default;

AttributeBytesListIterator::~AttributeBytesListIterator() = default;
