#pragma once
// A byte position in a raw list: the offset of the next record.
#include "AttributeBytesListIterator.h"
#include "PlatformTypes.h"

class TOOLBASE_API AttributeBytesRawListIterator : public AttributeBytesListIterator {
 public:
  AttributeBytesRawListIterator(const AttributeBytesRawListIterator& kroOther);
  AttributeBytesRawListIterator& operator=(const AttributeBytesRawListIterator& kroOther);
  ~AttributeBytesRawListIterator() override;

 protected:
  explicit AttributeBytesRawListIterator(DWORD dwPosition);

 private:
  friend class AttributeBytesRawList;
  DWORD m_dwPosition;
};
