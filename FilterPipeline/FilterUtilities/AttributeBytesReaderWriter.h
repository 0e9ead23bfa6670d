#pragma once
// A reader of attribute bytes that can also write its list back where it
// came from. It holds nothing of its own; the writing lives in the classes
// that know where the list came from.
#include "AttributeBytesReader.h"
#include "FiltkitExport.h"

class FILTKIT_API AttributeBytesReaderWriter : public AttributeBytesReader {
 public:
  AttributeBytesReaderWriter();
  ~AttributeBytesReaderWriter() override;
  AttributeBytesReaderWriter& operator=(const AttributeBytesReaderWriter& kroOther);

 protected:
  AttributeBytesReaderWriter(const AttributeBytesReaderWriter& kroOther);
};
