#pragma once
// Blocks for the XML layer's many small, short-lived objects: the object the
// DOM hands out for each node it is asked about, and the wrappers that the
// system's XML classes put around them. A freed block waits on a list of its
// thread, by size, for the next object of that size, so that making and
// dropping a node object costs no heap call. The lists are bounded, and a
// thread's blocks go back to the heap when the thread ends; a block may be
// freed on any thread. Built with ORDAN_PLAIN_POOLS every block is a plain
// heap block, so that the sanitizers see each one.
//
// A class derived from this one has its objects made in the cache's blocks.
#include <cstddef>

#include "PlatxmlExport.h"

class PLATXML_API XmlBlockCache {
 public:
  // A block of at least `size` bytes; throws std::bad_alloc as new does.
  static void* Allocate(std::size_t size);
  // Takes back a block that Allocate gave for the same size.
  static void Release(void* block, std::size_t size) noexcept;

  static void* operator new(std::size_t size) { return Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { Release(block, size); }

 protected:
  XmlBlockCache() = default;
};
