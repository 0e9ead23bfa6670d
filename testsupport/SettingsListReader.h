#pragma once
// Settings as a job, a DEVMODE's item 1 or a saved-settings list hand them
// to their readers: a list the test fills itself.
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"

namespace ordantest {

class SettingsListReader : public AttributeBytesReader {
 public:
  const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override { return m_oList; }
  AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override { return m_oList; }
  void Dump() const override {}
  AttributeBytesIndexedList m_oList;
};

}  // namespace ordantest
