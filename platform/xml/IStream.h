#pragma once
// The platform's counted byte stream, as the shell's stream calls hand one
// out: an XmlStream that lives by AddRef/Release and answers IID_IUnknown,
// IID_ISequentialStream and IID_IStream, so that it travels in a VARIANT
// (VT_UNKNOWN) as the platform's streams do.
#include <string>

#include "ComBase.h"
#include "XmlObject.h"
#include "XmlStream.h"

PLATXML_API extern const IID IID_ISequentialStream;
PLATXML_API extern const IID IID_IStream;

class PLATXML_API IStream : public XmlObject, public XmlStream, public IUnknown {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return XmlObject::AddRef(); }
  ULONG Release() override { return XmlObject::Release(); }

 protected:
  IStream();
  ~IStream() override;
};

// A stream over bytes held in memory: reads from the start, writes append.
PLATXML_API XmlRef<IStream> CreateMemoryIStream(std::string bytes);
