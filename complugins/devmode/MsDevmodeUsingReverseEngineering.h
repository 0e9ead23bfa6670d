#pragma once
// Reads and writes the platform features of a DEVMODE when no core-driver
// helper is at hand: at fixed positions of the PostScript or GPD core
// driver's private data, which lies right behind the public DEVMODE
// (dmSize) and records its own size (PostScript: the word at 114, GPD: the
// word at 8). The positions are known for the sizes 708 and 724 (PostScript)
// and 560, 564 and 572 (GPD); another size, or one that dmDriverExtra does
// not cover, is reported and the positions are used all the same. A word is
// read or written only when it lies inside both the recorded size and
// dmDriverExtra; otherwise, and for a position the driver kind does not have
// (-1), ExceptionMicrosoftPrivateDevmodeOffsetOutOfBounds is thrown.
// Features the driver kind does not support throw
// ExceptionMicrosoftFeatureNotFound; public fields go through the base.
#include "MsDevmodeBase.h"

class MsDevmodeUsingReverseEngineering : public MsDevmodeBase {
 public:
  // One feature of a GPD offset table: its word lies at 48 plus the index.
  struct GpdFeatureOffset {
    DataModelIds::tagFeatureEnum eFeature;
    int iIndex;
  };

  // lContext is kept for the creator; this class does not use it. With
  // fAssertOnUntestedBaseDriverVersion clear, a private part of a version
  // not known to be safe is not reported.
  MsDevmodeUsingReverseEngineering(HANDLE hPrinter, DEVMODEW* pDm, LONG lContext,
                                   bool fAssertOnUntestedBaseDriverVersion = true);
  ~MsDevmodeUsingReverseEngineering() override;

  void Reinitialize(DEVMODEW* pDm) override;
  LONG GetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, bool fAsValueEnum) override;
  void SetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) override;
  // True for every feature the driver kind has a record for, so the base's
  // pruning removes nothing; false for one it cannot read or write.
  bool IsMsFeatureAvailable(DataModelIds::tagFeatureEnum eFeature) override;

  // The word at the position (with a mask: 1 when any mask bit is set).
  WORD GetMsPrivateDmFeatureValue_Helper(int iPosition, WORD wMask);
  // With a mask, sets the mask bits when the value's low 16 bits are not 0
  // and clears them otherwise; without, writes the low 16 bits.
  void SetMsPrivateDmFeatureValue_Helper(int iPosition, WORD wMask, LONG lValue);

  LONG GetContext() const { return m_lContext; }
  bool IsBaseDriverSafeForReverseEngineering() const { return m_fIsBaseDriverSafeForReverseEngineering; }
  WORD GetPrivateDmSize() const { return m_usPrivateDmSize; }
  // Null when the driver's PDL has no table.
  const GpdFeatureOffset* GetGpdOffsetTable() const { return m_pGpdOffsetTable; }

 private:
  enum class Where { Public, Word, NotSupported };
  struct Place {
    Where eWhere;
    int iPosition;  // -1: the driver kind has no position for it
    WORD wMask;
    bool fInverted;  // a set bit means off
  };
  Place PlaceOf(DataModelIds::tagFeatureEnum eFeature) const;
  void BindPrivateData();
  // The bytes a word may lie in: the recorded size, cut to dmDriverExtra.
  DWORD PrivateDmBound() const;
  [[noreturn]] void ThrowUnsupported(DataModelIds::tagFeatureEnum eFeature);

  LONG m_lContext;
  bool m_fIsBaseDriverSafeForReverseEngineering = false;
  BYTE* m_pPrivateDm = nullptr;
  WORD m_usPrivateDmSize = 0;
  const GpdFeatureOffset* m_pGpdOffsetTable = nullptr;
  bool m_fAssertOnUntestedBaseDriverVersion = true;
};
