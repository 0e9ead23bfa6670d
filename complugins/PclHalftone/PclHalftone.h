#pragma once
// The halftone threshold array, its size and the tone reproduction curve
// (TRC, 256 bytes) handed to the watermark generator of a PCL job. A product
// that names a halftone settings file ("HALFTONES") is served from that file
// through the calling thread's PCL halftones cache; otherwise the built-in
// sets of its controller family apply (PclHalftoneSets.tsv). The printer's
// test values TestHalftone_* and TestTRC_* come last, and an empty result
// ends as the default array (256 x 256 for PCL XL, 128 x 128 for PCL 5).
// No state: a caller makes one on its stack per query.
//
// A set of the settings file whose array or output size exceeds 256 x 256
// (or is negative) is skipped with a report, so no file sizes an
// allocation beyond 64 KiB.
#include "CXString.h"
#include "GdiTypes.h"
#include "PlatformTypes.h"

class ByteBuffer;
class MsDevmodeValueMapper;
class MsFeatureManager;
class ProductData;
class XDevmode;
class XmlDomNode;

class PclHalftone {
 public:
  // The PDL bits of the driver capability word; PCL 5 wins where both are set.
  static constexpr ULONGLONG kullPcl5 = 0x80;
  static constexpr ULONGLONG kullPclXl = 0x40;
  static constexpr LONG klMaxDimension = 256;

  // What the selection depends on, as read from the job. Keywords of values
  // not set are the unspecified value's.
  struct JobInputs {
    bool fMonochrome = true;
    ULONGLONG ullCapability = 0;
    CXString csHalftoneChoice;    // kvnd-ms-uni-halftone ("ms-normal" when unspecified)
    CXString csResolution;        // kvnd-ms-resolution
    LONG lResolution = 0;         // its value number
    CXString csJobType;           // kvnd-job-type
    CXString csPrintQuality;      // print-quality-level
    CXString csFaxResolution;     // fax-out-col / output-quality
    int iRatedSpeed = 0;
    CXString csProductId;
    CXString csApplication;       // private item 2, extension included
    LONG lControllerFamily = 0;
    CXString csSettingsFile;      // product data "HALFTONES"
    bool IsFax() const;
  };

  PclHalftone();
  virtual ~PclHalftone();
  PclHalftone(const PclHalftone&) = delete;
  PclHalftone& operator=(const PclHalftone&) = delete;

  // All three outputs are replaced.
  void GetPclHalftone(ByteBuffer& rbufHalftone, HANDLE hPrinter, ProductData& roProductData, XDevmode& roDevmode,
                      MsFeatureManager& roFeatureManager, SIZE& rSize, ByteBuffer& rbufTrc);
  // The same from inputs already read (hPrinter may be null: no test values).
  void GetPclHalftone(ByteBuffer& rbufHalftone, HANDLE hPrinter, const JobInputs& kroInputs, SIZE& rSize,
                      ByteBuffer& rbufTrc);
  // Monochrome, resolution and halftone choice as the features answer them
  // (the job's settings where the features are bound to them).
  static JobInputs ReadJobInputs(HANDLE hPrinter, ProductData& roProductData, XDevmode& roDevmode,
                                 MsDevmodeValueMapper& roFeatureManager);

  // The first matching set of the settings file replaces the halftone and
  // the size (and the TRC when the set has one); otherwise nothing changes.
  // A missing file changes nothing; one that is not XML throws.
  void GetPclHalftoneFromFile(ByteBuffer& rbufHalftone, const CXString& krcsPath, const JobInputs& kroInputs,
                              SIZE& rSize, ByteBuffer& rbufTrc);
  // The same over a document already parsed (its document element).
  static void GetPclHalftoneFromDocument(ByteBuffer& rbufHalftone, XmlDomNode& roRoot, const JobInputs& kroInputs,
                                         SIZE& rSize, ByteBuffer& rbufTrc);
  // The printer's TestHalftone_* and TestTRC_* values, with their reports.
  void HandleTestPclHalftoneAndTRCOverride(HANDLE hPrinter, ByteBuffer& rbufHalftone, SIZE& rSize, ByteBuffer& rbufTrc);

  static CXString GetPclHalftoneCacheKey(const JobInputs& kroInputs);
  static CXString GetPclTrcCacheKey(const JobInputs& kroInputs);

  // The built-in sets, in the order of PclHalftoneSets.tsv; -1 is none.
  enum SetEnum : int {
    DEFAULT, QUILLON, PELLOR_1200_TIER1, PELLOR_1200_TIER2, PELLOR_1200_TIER3, PELLOR_TIERS_1_2, PELLOR_TIER3,
    PELLOR_FAX_STANDARD, PELLOR_FAX_FINE, PELLOR_FAX_SUPER_FINE, NO_SET = -1
  };
  // The chosen array of a set (none or no PCL bit, the latter reported):
  // the first cx x cy bytes, else empty with the size {0, 0}.
  static void GetPclHalftoneFromHalftoneSet(ByteBuffer& rbufHalftone, ULONGLONG ullCapability,
                                            const CXString& krcsChoice, int iSet, SIZE& rSize);
  static void GetPclHalftone_ForPellorPrint(ByteBuffer& rbufHalftone, const JobInputs& kroInputs, SIZE& rSize);
  static void GetPclHalftone_ForPellorFax(ByteBuffer& rbufHalftone, const JobInputs& kroInputs, SIZE& rSize);
  // The numbers of an array text in C notation, low 8 bits each, at most
  // cMax of them.
  static void ParseNumbers(const CXString& krcsText, size_t cMax, ByteBuffer& rbufOut);
};
