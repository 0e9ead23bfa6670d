/*
 * Holds a version as four 16-bit components and moves it between three other forms: two 32-bit
 * numbers, eight bytes and display text. The first component weighs most in comparisons and fills
 * the upper half of the first number. The numbers and the bytes keep every bit, while the display
 * text drops part of the last component.
 */
#include "DriverVersion.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"

DriverVersion::DriverVersion() : m_usComponent1(0), m_usComponent2(0), m_usComponent3(0), m_usComponent4(0) {}

DriverVersion::DriverVersion(unsigned short usComponent1, unsigned short usComponent2,
                             unsigned short usComponent3, unsigned short usComponent4)
    : m_usComponent1(usComponent1),
      m_usComponent2(usComponent2),
      m_usComponent3(usComponent3),
      m_usComponent4(usComponent4) {}

// Each number holds two components, the earlier one in its upper half: 0x000A0001 gives 10 and 1.
// The casts to DWORD make the shift fill with zeros even for a negative number.
DriverVersion::DriverVersion(LONG lHigh, LONG lLow)
    : m_usComponent1(static_cast<unsigned short>(static_cast<DWORD>(lHigh) >> 16)),
      m_usComponent2(static_cast<unsigned short>(static_cast<DWORD>(lHigh) & 0xFFFFu)),
      m_usComponent3(static_cast<unsigned short>(static_cast<DWORD>(lLow) >> 16)),
      m_usComponent4(static_cast<unsigned short>(static_cast<DWORD>(lLow) & 0xFFFFu)) {}

DriverVersion::DriverVersion(const DriverVersion& kroOther) = default;
DriverVersion& DriverVersion::operator=(const DriverVersion& kroOther) = default;
DriverVersion::~DriverVersion() = default;

void DriverVersion::GetWordComponents(unsigned short& rusComponent1, unsigned short& rusComponent2,
                                      unsigned short& rusComponent3, unsigned short& rusComponent4) const {
  rusComponent1 = m_usComponent1;
  rusComponent2 = m_usComponent2;
  rusComponent3 = m_usComponent3;
  rusComponent4 = m_usComponent4;
}

// Reverses the constructor from two numbers. A first component of 32768 or more makes rlHigh
// negative: 40000 and 1 give 0x9C400001, which that constructor still splits into 40000 and 1. The
// shift is done on a DWORD, as the component would otherwise be promoted to a signed int.
void DriverVersion::GetLongComponents(LONG& rlHigh, LONG& rlLow) const {
  rlHigh = static_cast<LONG>(static_cast<DWORD>(m_usComponent1) << 16 | m_usComponent2);
  rlLow = static_cast<LONG>(static_cast<DWORD>(m_usComponent3) << 16 | m_usComponent4);
}

// Writes each component with its low byte first, so 0x1234 becomes 34 12. Order and size must stay
// in step with WalkBufferToGetDriverVersion.
ByteBuffer DriverVersion::GetVersionAsByteBuffer() const {
  ByteBuffer buf;
  buf.reserve(8);
  for (const unsigned short us : {m_usComponent1, m_usComponent2, m_usComponent3, m_usComponent4}) {
    buf.appendByte(static_cast<BYTE>(us & 0xFF));
    buf.appendByte(static_cast<BYTE>(us >> 8));
  }
  return buf;
}

DriverVersion DriverVersion::WalkBufferToGetDriverVersion(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  constexpr DWORD kdwSerialisedSize = 8;
  // Checks for all eight bytes before reading any, so a short buffer throws with cursor and count
  // unchanged.
  if (rdwRemaining < kdwSerialisedSize) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType,
            u"Cannot convert to the DriverVersion because the size of the source buffer is too small (%ld "
            u"bytes)! "
            u"It needs to be at least %ld bytes.",
            static_cast<LONG>(rdwRemaining), static_cast<LONG>(kdwSerialisedSize));
  }
  // Four separate statements fix the order of the reads; as arguments of one constructor call they
  // could be evaluated in any order.
  const unsigned short us1 = ByteBuffer::WalkBufferToGetWord(rpCursor, rdwRemaining);
  const unsigned short us2 = ByteBuffer::WalkBufferToGetWord(rpCursor, rdwRemaining);
  const unsigned short us3 = ByteBuffer::WalkBufferToGetWord(rpCursor, rdwRemaining);
  const unsigned short us4 = ByteBuffer::WalkBufferToGetWord(rpCursor, rdwRemaining);
  return DriverVersion(us1, us2, us3, us4);
}

// The first component that differs decides, by number and not as text: 1, 9, 0, 0 comes before 1,
// 10, 0, 0.
bool DriverVersion::operator<(const DriverVersion& kroOther) const {
  if (m_usComponent1 != kroOther.m_usComponent1) return m_usComponent1 < kroOther.m_usComponent1;
  if (m_usComponent2 != kroOther.m_usComponent2) return m_usComponent2 < kroOther.m_usComponent2;
  if (m_usComponent3 != kroOther.m_usComponent3) return m_usComponent3 < kroOther.m_usComponent3;
  return m_usComponent4 < kroOther.m_usComponent4;
}

bool DriverVersion::operator==(const DriverVersion& kroOther) const {
  return m_usComponent1 == kroOther.m_usComponent1 && m_usComponent2 == kroOther.m_usComponent2 &&
         m_usComponent3 == kroOther.m_usComponent3 && m_usComponent4 == kroOther.m_usComponent4;
}

// Splits the first component at 1000 and the others at 100, without leading zeros: 10022, 1234,
// 506, 789 shows as 10.22.12.34.5.6.7. The last two digits of the fourth component are left out,
// so different versions can show the same text and it is no substitute for operator==.
CXString DriverVersion::GetVersionDisplayString() const {
  CXString cs;
  cs.Format(u"%ld.%ld.%ld.%ld.%ld.%ld.%ld", static_cast<LONG>(m_usComponent1 / 1000),
            static_cast<LONG>(m_usComponent1 % 1000), static_cast<LONG>(m_usComponent2 / 100),
            static_cast<LONG>(m_usComponent2 % 100), static_cast<LONG>(m_usComponent3 / 100),
            static_cast<LONG>(m_usComponent3 % 100), static_cast<LONG>(m_usComponent4 / 100));
  return cs;
}

// Adds the four components in decimal and hexadecimal, which also reveals the digits that the
// display text leaves out.
CXString DriverVersion::GetDumpDisplayString() const {
  const CXString csDisplay = GetVersionDisplayString();
  CXString cs;
  cs.Format(u"%s [%ld, %ld, %ld, %ld (0x%lx, 0x%lx, 0x%lx, 0x%lx)]", csDisplay.GetLpcwstr(),
            static_cast<LONG>(m_usComponent1), static_cast<LONG>(m_usComponent2),
            static_cast<LONG>(m_usComponent3), static_cast<LONG>(m_usComponent4),
            static_cast<LONG>(m_usComponent1), static_cast<LONG>(m_usComponent2),
            static_cast<LONG>(m_usComponent3), static_cast<LONG>(m_usComponent4));
  return cs;
}

void DriverVersion::Dump() const {}
