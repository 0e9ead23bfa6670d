#include "DictionaryFillFault.h"

#include <new>

namespace {
// Initial-exec: every row of a dictionary's fill reads it, and the dynamic
// TLS resolver cost more than the check (4 bytes fit the static block a
// library loaded later draws from).
thread_local int tlnRowsLeft __attribute__((tls_model("initial-exec"))) = -1;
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
