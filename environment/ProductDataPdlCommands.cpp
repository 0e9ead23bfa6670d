// The PDL command file of a model: feature sets whose items hold groups of
// an instruction and its PDL set. The tags are plain text, matched exactly;
// reading never leaves the bounds of the feature set or item it is in.
#include "ByteBuffer.h"
#include "CriticalResource.h"
#include "OwnedCriticalResource.h"
#include "ProductData.h"

namespace {

const WCHAR kszDescription[] = u"<Description>";
const WCHAR kszDescriptionEnd[] = u"</Description>";
const WCHAR kszFeatureItem[] = u"<FeatureItem>";
const WCHAR kszFeatureItemEnd[] = u"</FeatureItem>";
const WCHAR kszInstruction[] = u"<Instruction>";
const WCHAR kszInstructionEnd[] = u"</Instruction>";
const WCHAR kszPdlSet[] = u"<PDLSet>";
const WCHAR kszPdlSetEnd[] = u"</PDLSet>";
const WCHAR kszPdl[] = u"<PDL>";
const WCHAR kszPdlEnd[] = u"</PDL>";
const WCHAR kszQualifier[] = u"<Qualifier>";
const WCHAR kszQualifierEnd[] = u"</Qualifier>";

template <size_t N>
constexpr int Length(const WCHAR (&)[N]) {
  return static_cast<int>(N - 1);
}

// The text between the tags, both found in [iFrom, iTo); false when either
// is missing there.
template <size_t N, size_t M>
bool Between(const CXString& krcsText, const WCHAR (&kszOpen)[N], const WCHAR (&kszClose)[M], int iFrom, int iTo,
             CXString& rcsValue) {
  const int iOpen = krcsText.Find(kszOpen, iFrom);
  if (iOpen < 0 || iOpen >= iTo) return false;
  const int iStart = iOpen + Length(kszOpen);
  const int iClose = krcsText.Find(kszClose, iStart);
  if (iClose < 0 || iClose + Length(kszClose) > iTo) return false;
  rcsValue = krcsText.Mid(iStart, iClose - iStart);
  return true;
}

}  // namespace

void ProductData::ParsePdlInstructions(const CXString& krcsText, bool fAddLineEnd) {
  CXString csRemaining = krcsText;
  CXString csFeatureSet;
  while (GetPDLXMLFeature(csRemaining, csFeatureSet)) {
    const int iEnd = csFeatureSet.GetLength();
    CXString csFeature;
    if (!Between(csFeatureSet, kszDescription, kszDescriptionEnd, 0, iEnd, csFeature)) continue;
    // Groups before the first item name no value: nobody can ask for them.
    CXString csItem;
    int iItem = csFeatureSet.Find(kszFeatureItem);
    while (iItem >= 0) {
      const int iItemStart = iItem + Length(kszFeatureItem);
      const int iNextItem = csFeatureSet.Find(kszFeatureItem, iItemStart);
      const int iBound = iNextItem >= 0 ? iNextItem : csFeatureSet.Find(kszFeatureItemEnd, iItemStart);
      if (iBound < 0) break;  // an item that is never closed ends the feature set
      CXString csName;
      if (Between(csFeatureSet, kszDescription, kszDescriptionEnd, iItemStart, iBound, csName)) csItem = csName;
      // Only groups wholly inside the item belong to it: an item without
      // its own instruction yields nothing rather than the next item's.
      int iPos = iItemStart;
      for (;;) {
        const int iInstruction = csFeatureSet.Find(kszInstruction, iPos);
        if (iInstruction < 0 || iInstruction >= iBound) break;
        const int iSetEnd = csFeatureSet.Find(kszPdlSetEnd, iInstruction);
        if (iSetEnd < 0 || iSetEnd + Length(kszPdlSetEnd) > iBound) break;
        const int iGroupEnd = iSetEnd + Length(kszPdlSetEnd);
        PdlInstruction oRecord;
        if (!Between(csFeatureSet, kszInstruction, kszInstructionEnd, iInstruction, iGroupEnd, oRecord.csInstruction)) {
          break;
        }
        const int iInstructionEnd = csFeatureSet.Find(kszInstructionEnd, iInstruction);
        CXString csPdl;
        Between(csFeatureSet, kszPdl, kszPdlEnd, iInstruction, iGroupEnd, csPdl);
        const int iPdlSet = csFeatureSet.Find(kszPdlSet, iInstructionEnd);
        if (iPdlSet >= 0 && iPdlSet < iSetEnd) {
          Between(csFeatureSet, kszQualifier, kszQualifierEnd, iPdlSet + Length(kszPdlSet), iSetEnd,
                  oRecord.csQualifier);
        }
        oRecord.csFeature = csFeature;
        oRecord.csItem = csItem;
        oRecord.eType = GetPDLType(csPdl);
        oRecord.csInstruction.Remove(u'"');
        if (fAddLineEnd && oRecord.eType != PDL_TYPE_PCL5 && oRecord.eType != PDL_TYPE_PCL6) {
          oRecord.csInstruction += u"\r\n";
        }
        m_lstPdlInstructions.push_back(oRecord);
        iPos = iGroupEnd;
      }
      iItem = iNextItem;
    }
  }
}

bool ProductData::GetPDLCommand(const CXString& krcsFeature, const CXString& krcsItem, PdlType eType,
                                ByteBuffer& rbufOut, void* pDevmode, const CXString& krcsQualifier,
                                bool fAddLineEnd) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  if (m_lstPdlInstructions.empty()) {
    ByteBuffer bufFile;
    if (LoadFile(PD_PDL, bufFile)) ParsePdlInstructions(bufFile.getAsStringValueFromAnsiBuffer(), fAddLineEnd);
  }
  return FindPDLInstruction(krcsFeature, krcsItem, eType, krcsQualifier, rbufOut, pDevmode);
}

bool ProductData::FindPDLInstruction(const CXString& krcsFeature, const CXString& krcsItem, PdlType eType,
                                     const CXString& krcsQualifier, ByteBuffer& rbufOut, void* pDevmode) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  for (const PdlInstruction& kroRecord : m_lstPdlInstructions) {
    if (kroRecord.eType != eType || kroRecord.csFeature.Compare(krcsFeature) != 0 ||
        kroRecord.csItem.Compare(krcsItem) != 0) {
      continue;
    }
    if (!kroRecord.csQualifier.IsEmpty() && kroRecord.csQualifier.Compare(krcsQualifier) != 0) continue;
    rbufOut.clear();
    ConvertAmpCommands(kroRecord.csInstruction, rbufOut, pDevmode);
    return true;
  }
  return false;
}
