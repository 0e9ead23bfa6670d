#pragma once
// One named paper size: its page-size value, the sheet's two sides (the width
// is never the longer), the units it is shown in, its display strings, the
// platform's paper number and form name, its margins and its page-size type,
// with the PostScript and Print Schema names. The default display string is
// made once, from the dimensions and units the entry was built with.
#include "CXString.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "HubmodelExport.h"
#include "ValueId.h"

class HUBMODEL_API PageSizeDictionaryEntry {
 public:
  // A wildcard type (25009) is reported; the sides are put in order.
  PageSizeDictionaryEntry(const ValueId& kroValue, const Dimension& kroWidth, const Dimension& kroLength,
                          const ValueId& kroDisplayUnits, const CXString& krcsOverrideDisplayString, int iMsId,
                          const CXString& krcsMsFormName, const Dimension& kroMargin1, const Dimension& kroMargin2,
                          const Dimension& kroMargin3, const Dimension& kroMargin4, DataModelIds::PageSizeTypeEnum eType,
                          const CXString& krcsAdobeName, const CXString& krcsMsPageMediaSizeOptionName,
                          bool fPredefinedMsOptionName, bool fLocalized);
  PageSizeDictionaryEntry(const PageSizeDictionaryEntry& kroOther);
  // Every field but the PostScript name, the option name and its flag.
  PageSizeDictionaryEntry& operator=(const PageSizeDictionaryEntry& kroOther);
  // Sides and margins in whole millimetres; the names of other systems take no part.
  bool operator==(const PageSizeDictionaryEntry& kroOther) const;
  virtual ~PageSizeDictionaryEntry();

  const Dimension& GetWidth() const { return m_oWidth; }
  const Dimension& GetLength() const { return m_oLength; }
  const ValueId& GetValueId() const { return m_oValueId; }
  const ValueId& GetDisplayUnits() const { return m_oDisplayUnits; }
  const CXString& GetDefaultDisplayString() const { return m_csDefaultDisplayString; }
  const CXString& GetOverrideDisplayString() const { return m_csOverrideDisplayString; }
  int GetMsId() const { return m_iMsId; }
  const CXString& GetMsFormName() const { return m_csMsFormName; }
  void GetMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const;
  DataModelIds::PageSizeTypeEnum GetType() const { return m_eType; }
  bool IsFlaggedForDeletion() const { return m_fFlaggedForDeletion; }
  const CXString& GetAdobeNameString() const { return m_csAdobeName; }
  const CXString& GetMsPageMediaSizeOptionName() const { return m_csMsPageMediaSizeOptionName; }
  bool IsPredefinedMsOptionName() const { return m_fPredefinedMsOptionName; }

  // The lesser side becomes the width.
  void SetDimensions(const Dimension& kroWidth, const Dimension& kroLength);
  void SetDisplayUnits(const ValueId& kroUnits) { m_oDisplayUnits = kroUnits; }
  void SetOverrideDisplayString(const CXString& krcs) { m_csOverrideDisplayString = krcs; }
  void SetMsId(int iMsId) { m_iMsId = iMsId; }
  void SetMsFormName(const CXString& krcs) { m_csMsFormName = krcs; }
  void SetMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3, const Dimension& kro4);
  void SetType(DataModelIds::PageSizeTypeEnum eType) { m_eType = eType; }
  void SetFlagForDeletion(bool f) { m_fFlaggedForDeletion = f; }
  void Dump() const {}

  // "<short> x <long> mm" or "<short> x <long>" (inches, snapped to tenths
  // within 19 thousandths), or the text resources 1859 and 1838 when
  // localized. Other units follow the platform's paper-size convention.
  static CXString GetPageSizeStringFromDimensions(const Dimension& kroWidth, const Dimension& kroLength,
                                                  const ValueId& kroUnits, bool fLocalized);

 private:
  Dimension m_oWidth;
  Dimension m_oLength;
  ValueId m_oValueId;
  ValueId m_oDisplayUnits;
  CXString m_csDefaultDisplayString;
  CXString m_csOverrideDisplayString;
  int32_t m_iMsId;
  CXString m_csMsFormName;
  Dimension m_aoMargins[4];
  DataModelIds::PageSizeTypeEnum m_eType;
  bool m_fFlaggedForDeletion;
  CXString m_csAdobeName;
  CXString m_csMsPageMediaSizeOptionName;
  bool m_fPredefinedMsOptionName;
};
