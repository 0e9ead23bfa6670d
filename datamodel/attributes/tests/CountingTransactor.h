#pragma once
// A transactor that counts the change brackets its values open and close.
#include "Transactor.h"

class CountingTransactor : public Transactor {
 public:
  void BeginChange() override { ++m_iBegins; }
  void EndChange() override { ++m_iEnds; }
  int m_iBegins = 0;
  int m_iEnds = 0;
};
