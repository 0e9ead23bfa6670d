#pragma once
// The model's settings as the DEVMODE snapshot of a print ticket carries
// them: the data-model entry (key 1) of the property bag in the driver's
// private part of that DEVMODE (the part XDevmode writes), presented as an
// indexed list that the typed readers work on, and written back on commit.
//
// Reads never fail as a call: no DEVMODE, a DEVMODE without the private part,
// a part whose CRC-32 does not match (checked before anything in it is
// parsed), a bag without entry 1 or entry-1 data that does not parse all
// give an empty list. The bag walk never reads or writes past the 5956-byte
// part. A commit either writes the new settings whole (private part, CRC,
// cleared settings hash, ticket snapshot) or, reporting why, changes nothing.
#include <memory>

#include "AttributeBytesReaderWriter.h"
#include "ByteBuffer.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"

class AttributeBytesIndexedList;
class AttributeBytesNameSpacesId;
class PersistentAttributes;
class PrintTicketXmlDocument;
struct OEMDEV;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

// Most bytes the serialised settings of entry 1 may take.
constexpr DWORD ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE = 5400;

class FILTKIT_API PrintTicketAttributeBytesReaderWriter : public AttributeBytesReaderWriter {
 public:
  PrintTicketAttributeBytesReaderWriter();
  // The ticket is not owned and must outlive this object.
  PrintTicketAttributeBytesReaderWriter(PrintTicketXmlDocument* pPrintTicket, bool fBypassCache);
  ~PrintTicketAttributeBytesReaderWriter() override;
  PrintTicketAttributeBytesReaderWriter(const PrintTicketAttributeBytesReaderWriter&) = delete;
  // Copies ticket, flag, name space and DEVMODE; the cached list and the
  // persistent attributes move over from the source.
  PrintTicketAttributeBytesReaderWriter& operator=(PrintTicketAttributeBytesReaderWriter& roOther);

  // The data-model document-properties name space.
  const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override;
  AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override;
  void Dump() const override;
  // Another name space than the document properties is read (after a note),
  // but only one is kept: switching re-parses the bag. The list is one object
  // for this object's life (emptied and refilled by a new read), so a
  // reference handed out never dangles.
  virtual const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef(
      AttributeBytesNameSpacesId oNameSpaceId) const;
  virtual AttributeBytesIndexedList& GetAttributeBytesIndexedListRef(AttributeBytesNameSpacesId oNameSpaceId);

  // The private part behind the core driver's data. Its 16-bit offset from
  // the start of the driver-extra area is taken from byte 114 of the area
  // (when dmDriverExtra exceeds 116), else from byte 8 (when it exceeds 10).
  // A candidate counts only when all 5956 bytes of the part lie inside
  // dmDriverExtra, and only then are its size (5956) and signature read.
  // Null when no candidate counts; a null DEVMODE throws
  // ExceptionInvalidArgumentNullPointer. The caller vouches for dmSize +
  // dmDriverExtra bytes behind the pointer.
  static OEMDEV* GetOemDevmodeFromDevmode(DEVMODEW* pPublicDevmode);

  // Back to the unread state; the DEVMODE stays, so the next read parses it.
  void ClearCachedIndexedList();
  // Writes the cached document-properties list (with the device
  // capabilities name space, all others dropped) into the private part and
  // the DEVMODE into the ticket's snapshot. Refused, with a failed check and
  // nothing changed: nothing read, another name space cached, settings over
  // 5400 bytes, no private part, or new entry-1 data that would not fit the
  // part (or push bag bytes out of it).
  void CommitChangesToPrintTicket();
  // Null while no DEVMODE is held.
  DEVMODEW* GetPublicDevmodePtr();
  // A new DEVMODE; back to the unread state.
  void SetDevmode(ByteBuffer& rbufDevmode);

 protected:
  // Replaces entry 1's data in place (the bag behind it moving with it),
  // clears the settings hash (entry 23) and recomputes the CRC-32. True when
  // written; false, with a report and the DEVMODE as it was, when there is
  // no private part, no entry 1 to hold the data, or the data would not fit.
  bool WritePersistedAttributesToDevmodePropertyBag(ByteBuffer bufNewData);

  LONG m_LastNameSpaceId = -1;
  std::unique_ptr<PersistentAttributes> m_apoPersistentAttributes;

 private:
  // The private part inside the held DEVMODE, when the DEVMODE holds what
  // its size fields claim and the part lies wholly in its driver-extra area.
  BYTE* LocatePrivatePart(ByteBuffer& rbufDevmode);
  // Parses entry 1 into m_apoPersistentAttributes; false (and none held)
  // when there is no entry 1 or it does not parse.
  bool ReadPersistentAttributes(const BYTE* kpbPart);
  static bool WriteEntryIntoPart(BYTE* pbPart, const ByteBuffer& krbufNewData);

  PrintTicketXmlDocument* m_pPrintTicket = nullptr;
  std::unique_ptr<AttributeBytesIndexedList> m_apoCachedList;
  bool m_fBypassCache = false;
  ByteBuffer m_bufDevmode;
};
