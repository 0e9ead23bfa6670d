#include "PrintTicketAttributeBytesReaderWriter.h"

#include "Devmode.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OemDevmodeLayout.h"

OEMDEV* PrintTicketAttributeBytesReaderWriter::GetOemDevmodeFromDevmode(DEVMODEW* pPublicDevmode) {
  if (pPublicDevmode == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"GetOemDevmodeFromDevmode():  Invalid argument, NULL Pointer to Devmode.");
  return OemDevmodeLayout::FindInDriverExtra(reinterpret_cast<BYTE*>(pPublicDevmode) + pPublicDevmode->dmSize,
                                             pPublicDevmode->dmDriverExtra);
}
