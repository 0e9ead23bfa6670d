#pragma once
// The document set-up call that initialises the plug-in's fit-to-page procset
// with the output size, the scale and the anchor point. Written straight
// through the core driver's writer, not queued; nothing when the procset was
// not sent at the start of the prolog.
#include "PlatformTypes.h"

class IPrintOemDriverPS;
class MsDevmodeValueMapper;
class XOemPdevPs;
struct _DEVOBJ;

class OrdanPsFitToNewPaperSize {
 public:
  // The job's settings are those of the devmode feature manager's DEVMODE.
  static void Handle_PSINJECT_BEGINSETUP(IPrintOemDriverPS* pWriter, struct _DEVOBJ* pdevobj, XOemPdevPs* pPdev,
                                         MsDevmodeValueMapper* pDevmode);
};
