#pragma once
// The four-part version of the driver that wrote a piece of serialised data,
// shaped like the platform's file version: two 32-bit halves of two 16-bit
// words each, compared most significant first.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class CXString;

class TOOLBASE_API DriverVersion {
 public:
  DriverVersion();
  DriverVersion(unsigned short usComponent1, unsigned short usComponent2, unsigned short usComponent3,
                unsigned short usComponent4);
  DriverVersion(LONG lHigh, LONG lLow);
  DriverVersion(const DriverVersion& kroOther);
  DriverVersion& operator=(const DriverVersion& kroOther);
  ~DriverVersion();

  void GetWordComponents(unsigned short& rusComponent1, unsigned short& rusComponent2,
                         unsigned short& rusComponent3, unsigned short& rusComponent4) const;
  void GetLongComponents(LONG& rlHigh, LONG& rlLow) const;

  // Serialised form: the four components as little-endian words, 8 bytes.
  ByteBuffer GetVersionAsByteBuffer() const;
  // Reads the serialised form, advancing the cursor by 8; with fewer than 8
  // bytes left it throws ExceptionNotEnoughBytesForDesiredDataType and
  // consumes nothing.
  static DriverVersion WalkBufferToGetDriverVersion(const BYTE*& rpCursor, DWORD& rdwRemaining);

  bool operator<(const DriverVersion& kroOther) const;
  bool operator==(const DriverVersion& kroOther) const;

  // "a.b.c.d.e.f.g": component 1 as thousands and rest, components 2 and 3 as
  // hundreds and rest, component 4's hundreds only.
  CXString GetVersionDisplayString() const;
  // The display string with the components in decimal and hexadecimal.
  CXString GetDumpDisplayString() const;
  void Dump() const;

 private:
  unsigned short m_usComponent1;
  unsigned short m_usComponent2;
  unsigned short m_usComponent3;
  unsigned short m_usComponent4;
};
