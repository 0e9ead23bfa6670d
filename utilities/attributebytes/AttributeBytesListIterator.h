#pragma once
// Base of the iterators of the attribute-bytes lists. Each list accepts only
// iterators of its own class.
#include "ToolbaseExport.h"

class TOOLBASE_API AttributeBytesListIterator {
 public:
  AttributeBytesListIterator();
  virtual ~AttributeBytesListIterator();

 protected:
  AttributeBytesListIterator(const AttributeBytesListIterator& kroOther);
  AttributeBytesListIterator& operator=(const AttributeBytesListIterator& kroOther);
};
