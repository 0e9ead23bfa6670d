#pragma once
// One name space's list of a stored settings state (untrusted, as a private
// DEVMODE's item is), imported into an indexed list. A job reads the same
// state through many readers in several modules; the list is a function of
// the state's bytes and the name space alone, so the last few imported are
// kept for the process and a read of the same bytes gets a copy, sharing
// the records (which are never changed in place). Safe on any thread.
#include "ByteBuffer.h"
#include "OdqSharedPtr.h"
#include "ToolbaseExport.h"

class AttributeBytesIndexedList;
class AttributeBytesNameSpacesId;

namespace PersistentAttributesLists {

// The list replaces the content of roList; a name space the state does not
// hold gives an empty list. A damaged state throws as PersistentAttributes
// does, roList and the kept lists unchanged. The buffer must not be changed
// afterwards: the kept entry holds it.
TOOLBASE_API void ImportNameSpaceList(const OdqSharedPtr<ByteBuffer>& krspState,
                                      const AttributeBytesNameSpacesId& kroNameSpaceId,
                                      AttributeBytesIndexedList& roList);

}  // namespace PersistentAttributesLists
