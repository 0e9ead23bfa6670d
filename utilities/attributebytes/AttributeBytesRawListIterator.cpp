#include "AttributeBytesRawListIterator.h"

AttributeBytesRawListIterator::AttributeBytesRawListIterator(DWORD dwPosition) : m_dwPosition(dwPosition) {}

AttributeBytesRawListIterator::AttributeBytesRawListIterator(const AttributeBytesRawListIterator&) = default;

AttributeBytesRawListIterator& AttributeBytesRawListIterator::operator=(
    const AttributeBytesRawListIterator&) = default;

AttributeBytesRawListIterator::~AttributeBytesRawListIterator() = default;
