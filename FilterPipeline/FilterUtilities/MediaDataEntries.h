#pragma once
// The model's media colours and media types as Print Schema options of the
// PageMediaColor and PageMediaType features: option name, whether it is a
// Print Schema keyword (else a private one), display name, and for colours
// the ARGB value, for types the option's scored properties. Values made at
// run time map to "CustomColor_" / "CustomType_" and the CRC-32 of their
// display name, so one name always gives one option. The scored-property and
// colour texts are static literals the entries point to, never own.
#include "CXString.h"
#include "DataModelIds.h"
#include "FiltkitExport.h"

// The option of a value made at run time: the stem ("CustomColor_",
// "CustomType_") and the decimal CRC-32 of the name's UTF-16 bytes (low byte
// first, no terminator). One name gives one option on every machine.
FILTKIT_API CXString GetRunTimeMediaOptionName(LPCWSTR pszStem, const CXString& krcsDisplayName);

class FILTKIT_API MediaColorDataEntry {
 public:
  MediaColorDataEntry();
  MediaColorDataEntry(const MediaColorDataEntry& kroOther);
  MediaColorDataEntry& operator=(const MediaColorDataEntry& kroOther);
  ~MediaColorDataEntry();

  // A new entry for the value; this object is not used. A null pointer
  // throws OrdanComException(E_POINTER); a value the thread's dictionary
  // lacks fails as the dictionary does.
  MediaColorDataEntry GetMediaColorAndPrintSchemaMappings(const DataModelIds::tagValueEnum* kpeValue) const;

  CXString m_strDisplayName;
  DataModelIds::tagValueEnum m_eValue;
  CXString m_strMsOptionName;  // local name, no prefix
  bool m_bIsMsKeyword;
  LPCWSTR m_pszRgbColor;  // "#AARRGGBB" or empty
};

class FILTKIT_API MediaTypeDataEntry {
 public:
  MediaTypeDataEntry();
  MediaTypeDataEntry(const MediaTypeDataEntry& kroOther);
  MediaTypeDataEntry& operator=(const MediaTypeDataEntry& kroOther);
  ~MediaTypeDataEntry();

  // A new entry for the value, named krcsDisplayName unless that is empty
  // (then the value's display string); this object is not used. Four
  // stationery types are Print Schema keywords only inside the Universal
  // Print connector, asked anew on every call. A null pointer throws
  // OrdanComException(E_POINTER).
  MediaTypeDataEntry GetMediaTypeAndPrintSchemaMappings(const DataModelIds::tagValueEnum* kpeValue,
                                                        const CXString& krcsDisplayName) const;
  // Stores the pointers, not copies: the texts must outlive the entry.
  void SetScoredProperties(LPCWSTR pszBackCoating, LPCWSTR pszFrontCoating, LPCWSTR pszMaterial, LPCWSTR pszPrePrinted,
                           LPCWSTR pszPrePunched, LPCWSTR pszRecycled, int32_t iIntegerProperty);

  CXString m_strDisplayName;
  DataModelIds::tagValueEnum m_eValue;
  CXString m_strMsOptionName;
  bool m_bIsMsKeyword;
  // Values of the option's scored properties "BackCoating", "FrontCoating",
  // "Material", "PrePrinted", "PrePunched", "Recycled"; empty: not written.
  LPCWSTR m_pszBackCoating;
  LPCWSTR m_pszFrontCoating;
  LPCWSTR m_pszMaterial;
  LPCWSTR m_pszPrePrinted;
  LPCWSTR m_pszPrePunched;
  LPCWSTR m_pszRecycled;
  int32_t m_iIntegerProperty;  // carried only, never written into a ticket
};
