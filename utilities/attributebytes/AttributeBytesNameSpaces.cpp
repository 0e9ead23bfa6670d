#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesNameSpaces.h"

#include "AttributeBytes.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CurrentBuildDriverVersion.h"
#include "DriverVersion.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

namespace {

// "ABNS" read as one little-endian number.
constexpr DWORD kdwNameSpacesSignature = 0x534E4241;

}  // namespace

AttributeBytesNameSpaces::AttributeBytesNameSpaces() = default;

AttributeBytesNameSpaces::AttributeBytesNameSpaces(const ByteBuffer& kbufNameSpacesState,
                                                   DriverVersion* poVersion) {
  const DriverVersion oVersion = ImportAttributeBytesNameSpacesState(kbufNameSpacesState);
  if (poVersion != nullptr) *poVersion = oVersion;
}

AttributeBytesNameSpaces::AttributeBytesNameSpaces(const AttributeBytesNameSpaces& kroOther)
    : m_oNameSpacesIndexedList(kroOther.m_oNameSpacesIndexedList) {}

AttributeBytesNameSpaces& AttributeBytesNameSpaces::operator=(const AttributeBytesNameSpaces& kroOther) {
  m_oNameSpacesIndexedList = kroOther.m_oNameSpacesIndexedList;
  return *this;
}

AttributeBytesNameSpaces::~AttributeBytesNameSpaces() = default;

bool AttributeBytesNameSpaces::IsEmpty() const { return m_oNameSpacesIndexedList.IsEmpty(); }

DWORD AttributeBytesNameSpaces::GetNumberOfNameSpaces() const {
  return m_oNameSpacesIndexedList.GetNumberOfAttributeBytes();
}

bool AttributeBytesNameSpaces::Exists(const AttributeBytesNameSpacesId& kroId) const {
  return m_oNameSpacesIndexedList.GetAttributeBytesPtr(kroId) != nullptr;
}

void AttributeBytesNameSpaces::GetNameSpaceAttributes(const AttributeBytesNameSpacesId& kroId,
                                                      AttributeBytesRawList& roRawList) const {
  GetAttributeBytesRawList(m_oNameSpacesIndexedList.GetAttributeBytesRef(kroId), roRawList);
}

void AttributeBytesNameSpaces::GetNameSpaceByIndex(DWORD dwIndex, AttributeBytesRawList& roRawList) const {
  const DWORD dwCount = GetNumberOfNameSpaces();
  if (dwIndex >= dwCount)
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid index (%ld) supplied! There are only %ld items.",
            static_cast<LONG>(dwIndex), static_cast<LONG>(dwCount));
  AttributeBytesIndexedListIterator oIterator = m_oNameSpacesIndexedList.GetIndexedListIterator();
  for (DWORD dwStep = 0; dwStep < dwIndex; ++dwStep)
    m_oNameSpacesIndexedList.IncrementIndexedListIterator(oIterator);
  GetAttributeBytesRawList(m_oNameSpacesIndexedList.GetAttributeBytesRefFromIndexedListIterator(oIterator),
                           roRawList);
}

void AttributeBytesNameSpaces::SetNameSpaceAttributes(const AttributeBytesNameSpacesId& kroId,
                                                      AttributeBytesRawList oRawList) {
  const AttributeBytesListValue oValue(0, oRawList);
  m_oNameSpacesIndexedList.SetAttributeBytes(kroId, oValue);
}

void AttributeBytesNameSpaces::DeleteNameSpaceAttributes(const AttributeBytesNameSpacesId& kroId) {
  m_oNameSpacesIndexedList.DeleteAttributesBytes(kroId);
}

void AttributeBytesNameSpaces::GetAttributeBytesNameSpacesState(ByteBuffer& rbufState) const {
  ByteBuffer bufState = ByteBuffer::createFromLongValue(static_cast<LONG>(kdwNameSpacesSignature));
  bufState.append(gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer());
  ByteBuffer bufIndexedList;
  m_oNameSpacesIndexedList.GetAttributeBytesIndexedListState(bufIndexedList);
  bufState.append(bufIndexedList);
  rbufState = std::move(bufState);
}

DriverVersion AttributeBytesNameSpaces::ImportAttributeBytesNameSpacesState(
    const ByteBuffer& kbufNameSpacesState) {
  const BYTE* kpbCursor = kbufNameSpacesState.getLpbyte();
  DWORD dwRemaining = kbufNameSpacesState.getDword();
  const LONG lSignature = ByteBuffer::WalkBufferToGetLong(kpbCursor, dwRemaining);
  if (static_cast<DWORD>(lSignature) != kdwNameSpacesSignature)
    X_THROW(ExceptionMissingOrBadAttributeBytesFormat,
            u"Import request ignored. This expected signature is missing or doesn't match.");
  const DriverVersion oVersion = DriverVersion::WalkBufferToGetDriverVersion(kpbCursor, dwRemaining);
  X_DEBUG_MSG(DebugMessageCategories(), u"State data is version %s",
              oVersion.GetDumpDisplayString().GetLpcwstr());
  // The indexed list replaces its content only once the whole state is read.
  m_oNameSpacesIndexedList.ImportAttributeBytesIndexedListState(ByteBuffer(kpbCursor, dwRemaining));
  return oVersion;
}

void AttributeBytesNameSpaces::Dump(bool) const {}

void AttributeBytesNameSpaces::GetAttributeBytesRawList(const AttributeBytes& kroAttributeBytes,
                                                        AttributeBytesRawList& roRawList) const {
  kroAttributeBytes.GetAttributeBytesValue().GetListValue().GetValue(roRawList);
}

#undef ORDAN_FILE_CATEGORIES
