#pragma once
// The subnets that join every discovery of the printer-selection panel,
// per user and printer ("Subnets" of the user's versioned printer data),
// each as gateway + " / " + mask. The stored form is the saved searches'
// one: a 32-bit count, then per entry a 16-bit byte length and its UTF-16LE
// units, little-endian throughout.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "PanelkitExport.h"

class PANELKIT_API SubnetList {
 public:
  explicit SubnetList(bool fReadOnly);
  SubnetList(const SubnetList&) = default;
  SubnetList& operator=(const SubnetList&) = default;
  ~SubnetList();

  // Remembers the printer and appends the stored entries in stored order; a
  // failed registry request leaves the list as it was.
  void Initialize(const CXString& krcsPrinterName);
  const std::vector<CXString>& GetSubnets() const { return m_vSubnets; }
  // Appends and stores a subnet no entry equals (exact comparison).
  void AddSubnet(const CXString& krcsSubnet);
  void ResetSubnetList(const std::vector<CXString>& krvSubnets);

  // The stored form's entries. The reader never reads past the bytes: an
  // entry whose length runs past them ends the list, a count larger than
  // the entries present gives those present; a trailing zero unit of an
  // entry is dropped, an odd last byte ignored.
  static std::vector<CXString> ParseEntries(const ByteBuffer& krbufValue);
  // Entries longer than 65,535 bytes do not fit the 16-bit length and are
  // left out, so that what is written always reads back.
  static ByteBuffer FormatEntries(const std::vector<CXString>& krvEntries);

 protected:
  void PersistSubnets();

 private:
  std::vector<CXString> m_vSubnets;
  CXString m_sPrinterName;
  bool m_bReadOnly;
};
