#pragma once
// A DEVMODE as a core driver lays it out: the 220-byte public part, then the
// core driver's private data, which records its own size in a 16-bit word
// (the PostScript core driver at byte 114 of its data, the GPD core driver
// at byte 8), then whatever the driver's plug-ins keep behind it.
// dmDriverExtra covers both private parts. Words are little-endian.
#include <cstddef>
#include <memory>
#include <string>

#include "Devmode.h"
#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"

enum class CoreDriverKind { PostScript, Gpd };

class PLATCOREDRV_API CoreDriverDevmode {
 public:
  // The public fields get a printer's usual defaults (portrait A4, one copy,
  // 600 dpi, colour); the core part is zero but for its size word, which is
  // written when the part is long enough to hold it.
  CoreDriverDevmode(CoreDriverKind eKind, WORD cbCorePart, WORD cbPluginPart = 0);
  CoreDriverDevmode(const CoreDriverDevmode& kro);
  CoreDriverDevmode& operator=(const CoreDriverDevmode& kro);
  ~CoreDriverDevmode();

  static size_t SizeWordPosition(CoreDriverKind eKind) { return eKind == CoreDriverKind::PostScript ? 114 : 8; }

  DEVMODEW* Get() { return reinterpret_cast<DEVMODEW*>(m_pBytes.get()); }
  const DEVMODEW* Get() const { return reinterpret_cast<const DEVMODEW*>(m_pBytes.get()); }
  // The whole DEVMODE: public part and dmDriverExtra bytes.
  size_t Size() const { return m_cbTotal; }
  BYTE* CorePart() { return m_pBytes.get() + sizeof(DEVMODEW); }
  WORD CorePartSize() const { return m_cbCorePart; }

  // A word of the core part; positions past the part are ignored (read 0).
  void SetCoreWord(size_t position, WORD wValue);
  WORD CoreWord(size_t position) const;
  // Records another size in the size word than the part has.
  void SetRecordedSize(WORD cbRecorded) { SetCoreWord(SizeWordPosition(m_eKind), cbRecorded); }
  // Claims fewer private bytes than the buffer holds (never more).
  void SetDriverExtra(WORD cbDriverExtra);

 private:
  CoreDriverKind m_eKind;
  WORD m_cbCorePart;
  size_t m_cbTotal;
  std::unique_ptr<BYTE[]> m_pBytes;
};
