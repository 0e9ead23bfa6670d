#include "AttributeBytesReaderWriter.h"

AttributeBytesReaderWriter::AttributeBytesReaderWriter() = default;

AttributeBytesReaderWriter::AttributeBytesReaderWriter(const AttributeBytesReaderWriter& kroOther)
    : AttributeBytesReader(kroOther) {}

AttributeBytesReaderWriter::~AttributeBytesReaderWriter() = default;

AttributeBytesReaderWriter& AttributeBytesReaderWriter::operator=(const AttributeBytesReaderWriter& kroOther) {
  AttributeBytesReader::operator=(kroOther);
  return *this;
}
