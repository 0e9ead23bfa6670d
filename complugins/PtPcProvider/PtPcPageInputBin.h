#pragma once
// The printer's input trays as "PageInputBin": published from the driver's
// answers to the bin queries, a ticket's tray written as dmDefaultSource, and
// dmDefaultSource written back as a tray option. The tray list is built on
// the first call that finds trays and kept for the handler's life (trays the
// device reports later are not seen). The model is not written.
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "PtPcFeature.h"

class MsCachedDeviceCapabilities;
struct _tag_BinEnumPair;

// One tray.
struct InputBinDataEntry {
  CXString csDisplayName;
  DataModelIds::tagValueEnum eModelValue = DataModelIds::VAL_UNSPECIFIED;
  // The paper source number (dmDefaultSource).
  WORD wBinNumber = 0;
  CXString csPrintSchemaName;
  // True: the keywords name space; false: the maker's private one.
  bool fKeyword = false;
};

class PtPcPageInputBin : public PtPcFeature {
 public:
  explicit PtPcPageInputBin(OrdanPtProvider* poProvider);
  ~PtPcPageInputBin() override;

  // E_FAIL (capabilities untouched) without trays.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // A tray the printer does not have writes 7 (DMBIN_AUTO); without trays
  // the DEVMODE stays. A null DEVMODE is E_INVALIDARG.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // E_FAIL without trays; a source no tray has leaves the ticket's tray.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;

  // The kept list, built while it is not (callers work on a copy).
  const std::vector<InputBinDataEntry>& GetInputBinDeviceCapabilitiesAndPrintSchemaMappings(
      MsCachedDeviceCapabilities& roCached);
  bool IsEnvelopeTrayInstalled();
  bool IsInserterInstalled();

  // The trays of the bin pairs and names, the n-th pair with the n-th name
  // (a count mismatch is reported, the smaller count used). In the print
  // connector service the envelope tray and the wrap-cover inserter go
  // when not installed.
  static std::vector<InputBinDataEntry> BuildInputBinList(
      const std::vector<_tag_BinEnumPair>& kvInputBinEnumPairs, const std::vector<CXString>& kvInputBinNames,
      bool fPrintConnector, bool fEnvelopeTrayInstalled, bool fInserterInstalled);
  // The option of a tray value: "AutoSelect" and "Manual" in the keywords
  // name space, any other the value's model keyword, private.
  static void NameTray(DataModelIds::tagValueEnum eValue, CXString& rcsName, bool& rfKeyword);

 private:
  bool IsInstalledOption(LONG lFeature, LONG lInstalledValue);
  std::vector<InputBinDataEntry> CopyOfInputBinData();

  std::vector<InputBinDataEntry> m_vInputBinData;
  bool m_fInputBinDataBuilt;
};
