#pragma once
// The platform's counted byte stream, as the shell's stream calls hand one
// out: an XmlStream that lives by AddRef/Release.
#include "XmlObject.h"
#include "XmlStream.h"

class PLATXML_API IStream : public XmlObject, public XmlStream {
 protected:
  IStream();
  ~IStream() override;
};
