#pragma once
// The reference an import is measured against: libxml2's streaming reader
// reading every node's and attribute's name and value. Frees the reader.
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cstddef>

inline size_t WalkEveryNode(xmlTextReaderPtr reader) {
  size_t cNodes = 0;
  while (xmlTextReaderRead(reader) == 1) {
    benchmark::DoNotOptimize(xmlTextReaderConstLocalName(reader));
    benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
    while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
      benchmark::DoNotOptimize(xmlTextReaderConstLocalName(reader));
      benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
    }
    ++cNodes;
  }
  xmlFreeTextReader(reader);
  return cNodes;
}
