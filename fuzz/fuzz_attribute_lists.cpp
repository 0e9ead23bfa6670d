// Imports untrusted bytes as a raw list, an indexed list or name spaces (the
// first byte chooses), then reads everything that was read: every record of
// every list, nested lists included, with display strings, typed reads and
// a write-and-read-back of each record and list. Failures must come as
// exceptions of the family; a record read must write back and read back as
// an equal record.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValue.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "Dimension.h"
#include "DriverVersion.h"
#include "OrdanException.h"
#include "UtcTime.h"

namespace {

// Bounds the recursion between VisitRecord and WalkRawList: a record at depth 64 still gets its
// own checks, but a list inside it is not opened, so deeply nested input cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Aborts rather than throws, so that the handlers for OrdanException below cannot swallow a broken
// invariant.
void Check(bool fOk) {
  if (!fOk) std::abort();
}

void WalkRawList(const AttributeBytesRawList& kroList, int iDepth);

// Everything a caller may ask of one record that was read.
void VisitRecord(const AttributeBytes& kroRecord, int iDepth) {
  kroRecord.GetDumpDisplayString(true);
  const ByteBuffer bufState = kroRecord.GetAttributeBytesState();
  const AttributeBytes oAgain(bufState);
  Check(oAgain == kroRecord);
  // The ordering must agree with equality: of two equal records, neither sorts before the other.
  Check(!(oAgain < kroRecord) && !(kroRecord < oAgain));
  const AttributeBytesValue& kroValue = kroRecord.GetAttributeBytesValue();
  if (kroValue.IsList() && iDepth < kMaxDepth) {
    AttributeBytesRawList oNested;
    // Nothing is caught here or around the call in WalkRawList, so a throw while opening a nested
    // list passes through all the outer walks and ends the input.
    kroValue.GetListValue().GetValue(oNested);
    WalkRawList(oNested, iDepth + 1);
  }
}

void WalkRawList(const AttributeBytesRawList& kroList, int iDepth) {
  // Either answer will do, a throw included; the walk goes on regardless.
  try {
    kroList.LengthIsExactlyOne();
  } catch (const OrdanException&) {
  }
  AttributeBytesRawListIterator oIterator = kroList.GetRawListIterator();
  while (kroList.IsValidRawListIterator(oIterator)) {
    OdqSharedPtr<AttributeBytes> spRecord;
    try {
      // This call also moves the iterator on, which is what ends the loop. After a throw a retry
      // would meet the same record again, so the handler returns, which also skips the whole-list
      // comparison below.
      spRecord = kroList.GetNextAttributeBytesFromRawListIterator(oIterator);
    } catch (const OrdanException&) {
      return;  // a damaged record ends the walk; the iterator stayed
    }
    VisitRecord(*spRecord, iDepth);
  }
  const AttributeBytesRawList oAgain(kroList.GetAttributeBytesRawListState());
  Check(oAgain == kroList);
}

// Asks for the value in each form whatever its real type, so mismatched reads are exercised too.
// The answers and fFound are ignored.
void ReadTyped(const AttributeBytesIndexedList& kroList, const AttributeBytesId& kroId) {
  bool fFound = false;
  CXString csNew;
  kroList.GetOptionValue(kroId, &fFound);
  kroList.GetOptionValueOrNewIdByAnyId(kroId, csNew, &fFound);
  // The pointer form of the cast gives null for other kinds of id, which then skip the reads that
  // need a feature id.
  const AttributeBytesFeatureId* kpoFeature = dynamic_cast<const AttributeBytesFeatureId*>(&kroId);
  if (kpoFeature != nullptr) {
    LONG lLow = 0, lHigh = 0;
    ByteBuffer bufBlob;
    Dimension oWidth, oHeight;
    kroList.GetNewOptionValueId(*kpoFeature, &fFound);
    kroList.GetStringValue(*kpoFeature, &fFound);
    kroList.GetIntegerValue(*kpoFeature, &fFound);
    kroList.GetBooleanValue(*kpoFeature, &fFound);
    kroList.GetRangeOfIntegerValue(*kpoFeature, lLow, lHigh, &fFound);
    kroList.GetDimensionValue(*kpoFeature, &fFound);
    kroList.GetDataBlobValue(*kpoFeature, bufBlob, &fFound);
    kroList.GetDateTimeValue(*kpoFeature, &fFound);
    // Caught on the spot so that the collection read below still runs; a throw from the reads
    // above leaves the function.
    try {
      kroList.GetPaperSizeValues(*kpoFeature, oWidth, oHeight, &fFound);
    } catch (const OrdanException&) {
    }
  }
  AttributeBytesIndexedList oCollection;
  try {
    kroList.GetCollection(kroId, oCollection);
  } catch (const OrdanException&) {
  }
}

void WalkIndexedList(const AttributeBytesIndexedList& kroList) {
  for (AttributeBytesIndexedListIterator oIterator = kroList.GetIndexedListIterator();
       kroList.IsValidIndexedListIterator(oIterator); kroList.IncrementIndexedListIterator(oIterator)) {
    const AttributeBytes& kroRecord = kroList.GetAttributeBytesRefFromIndexedListIterator(oIterator);
    VisitRecord(kroRecord, 0);
    ReadTyped(kroList, kroRecord.GetAttributeBytesId());
    // Compares addresses, not contents: looking up a record's id must lead back to that very
    // record, so two records under one id would fail here.
    Check(kroList.GetAttributeBytesPtr(kroRecord.GetAttributeBytesId()) == &kroRecord);
  }
  kroList.GetListOfValues();
  kroList.GetListOfFeatures();
  ByteBuffer bufState;
  kroList.GetAttributeBytesIndexedListState(bufState);
  const AttributeBytesIndexedList oAgain(bufState);
  // Only the number of records is compared, not their contents.
  Check(oAgain.GetNumberOfAttributeBytes() == kroList.GetNumberOfAttributeBytes());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Date-time values go through the local-time conversions.
  setenv("TZ", "UTC0", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  // An empty input has no mode byte; the upper limit is 1048576 bytes, mode byte included.
  if (cbData == 0 || cbData > 1u << 20) return 0;
  // For example, a first byte of 7 gives 1, the indexed list.
  const BYTE bMode = pData[0] % 3;
  const ByteBuffer bufState(pData + 1, static_cast<DWORD>(cbData - 1));
  // An OrdanException from any branch counts as a refusal of the input; other exception types are
  // not caught here.
  try {
    if (bMode == 0) {
      const AttributeBytesRawList oList(bufState);
      WalkRawList(oList, 0);
      AttributeBytesIndexedList oIndexed;
      oIndexed.ImportFromOtherList(oList);
      WalkIndexedList(oIndexed);
    } else if (bMode == 1) {
      const AttributeBytesIndexedList oList(bufState);
      WalkIndexedList(oList);
      AttributeBytesRawList oRaw;
      oRaw.ImportFromIndexedList(oList);
      WalkRawList(oRaw, 0);
    } else {
      DriverVersion oVersion;
      const AttributeBytesNameSpaces oSpaces(bufState, &oVersion);
      oVersion.GetDumpDisplayString();
      for (DWORD dwIndex = 0; dwIndex < oSpaces.GetNumberOfNameSpaces(); ++dwIndex) {
        AttributeBytesRawList oList;
        // Covers the fetch alone, so a bad name space costs only itself, while a throw from the
        // walk below ends the input.
        try {
          oSpaces.GetNameSpaceByIndex(dwIndex, oList);
        } catch (const OrdanException&) {
          continue;  // a record whose value is no list
        }
        WalkRawList(oList, 0);
      }
      ByteBuffer bufAgain;
      oSpaces.GetAttributeBytesNameSpacesState(bufAgain);
      // Name spaces skipped by the loop above still count on both sides.
      Check(AttributeBytesNameSpaces(bufAgain, nullptr).GetNumberOfNameSpaces() ==
            oSpaces.GetNumberOfNameSpaces());
    }
  } catch (const OrdanException&) {
  }
  return 0;
}
