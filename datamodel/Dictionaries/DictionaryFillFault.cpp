#include "DictionaryFillFault.h"

#include <new>

namespace {
thread_local int tlnRowsLeft = -1;
}

void DictionaryFillFault::ArmForTesting(int nRowsBeforeFailure) { tlnRowsLeft = nRowsBeforeFailure; }

void DictionaryFillFault::Disarm() { tlnRowsLeft = -1; }

void DictionaryFillFault::BeforeRow() {
  if (tlnRowsLeft < 0) return;
  if (tlnRowsLeft == 0) {
    tlnRowsLeft = -1;
    throw std::bad_alloc();
  }
  --tlnRowsLeft;
}
