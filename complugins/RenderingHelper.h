#pragma once
// Two per-job rules of the job-ticket generator that read the printer's
// stored device settings, so that what was learned from the device (a
// black-and-white-only device, a device that hides job names) overrides what
// the application asked for; and the job's own colour-or-monochrome rule,
// which the PCL halftone and the watermark follow too. No state of its own;
// exceptions of the printer, driver or registry reads reach the caller.
#include "CXString.h"
#include "PlatformTypes.h"

class MsDevmodeValueMapper;
class XDevmode;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

class RenderingHelper {
 public:
  // Whether the job may print in colour: the document-name colour code when
  // the device asks for one, then a black-and-white-only device, then an XPS
  // or PDF driver, then the DEVMODE's dmColor. Without a DEVMODE: reported,
  // true.
  static bool IsOkToPrintInColor(HANDLE hPrinter, const DEVMODEW* pDm, const CXString& krcsDocumentName);
  // The same rule where the job's settings hold the platform colour mode
  // (colour, monochrome or custom monochrome): it stands for dmColor, which
  // a DEVMODE handed to a part may not share. Any other value leaves dmColor
  // to say.
  static bool IsOkToPrintInColor(HANDLE hPrinter, LONG lColorMode, const DEVMODEW* pDm,
                                 const CXString& krcsDocumentName);
  // At print time: the colour mode the job's settings answer.
  static bool IsOkToPrintInColor(HANDLE hPrinter, MsDevmodeValueMapper* pSettings, const CXString& krcsDocumentName);
  // Whether the job asks for monochrome: the colour mode (a value
  // enumerator) where it says colour or monochrome, else dmColor. Neither
  // (no mode, no DEVMODE) asks for colour.
  static bool AsksForMonochrome(LONG lColorMode, const DEVMODEW* pDm);
  // The same, with the colour mode the features answer (the job's settings
  // where they are bound to them) and their DEVMODE's dmColor.
  static bool AsksForMonochrome(MsDevmodeValueMapper& roSettings);
  // The job name for the ticket: the user name and a per-user index (001 to
  // 999, then 1 again) when the device hides job names, else the document
  // name with every CR and LF made a blank.
  static CXString GetJobName(XDevmode& rXDevmode, HANDLE hPrinter, CXString csDocumentName);
  // A job text (a job, user or account name) as the ticket carries it: every
  // CR and LF made a blank, so that no text adds a line to what carries it.
  static CXString OneLine(CXString csText);
};
