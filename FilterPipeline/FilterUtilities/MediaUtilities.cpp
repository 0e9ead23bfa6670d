#include "MediaUtilities.h"

#include "CXString.h"
#include "OrdanAssert.h"

namespace {

namespace DM = DataModelIds;

constexpr DM::tagValueEnum MuValue(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

constexpr DM::tagValueEnum kMuPortrait = MuValue(5010);
constexpr DM::tagValueEnum kMuLandscape = MuValue(5011);
constexpr DM::tagValueEnum kMuTrue = MuValue(5111);
constexpr DM::tagValueEnum kMu1Up = MuValue(7240);
constexpr DM::tagValueEnum kMu2Up = MuValue(7241);
constexpr DM::tagValueEnum kMu4Up = MuValue(7242);
constexpr DM::tagValueEnum kMu6Up = MuValue(7243);
constexpr DM::tagValueEnum kMu9Up = MuValue(7244);
constexpr DM::tagValueEnum kMu16Up = MuValue(7245);

}  // namespace

DataModelIds::tagValueEnum MediaUtilities::GetEffectiveOrientation(DataModelIds::tagValueEnum eOrientation,
                                                                   DataModelIds::tagValueEnum eNUp,
                                                                   DataModelIds::tagValueEnum eBooklet, LONG lWidth,
                                                                   LONG lHeight) {
  if (eBooklet == kMuTrue || DoesNupNeedInternalRotate90(eNUp, lWidth, lHeight))
    return eOrientation == kMuPortrait ? kMuLandscape : kMuPortrait;
  return eOrientation;
}

bool MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::tagValueEnum eNUp, LONG lWidth, LONG lHeight) {
  switch (static_cast<int32_t>(eNUp)) {
    case 7241:
      return true;
    case 7243:
      return static_cast<double>(lWidth) * 0.5 > static_cast<double>(lHeight) / 3.0;
    case 5001:
    case 7240:
    case 7242:
    case 7244:
    case 7245:
      return false;
    default:
      X_UNREACHABLE(u"Invalid FEAT_PAGE_LAYOUT value, %u. No matching case in switch statement.",
                    static_cast<DWORD>(eNUp));
      return false;
  }
}

DataModelIds::tagValueEnum MediaUtilities::GetValueEnumFromNUpCount(int iPagesPerSheet) {
  switch (iPagesPerSheet) {
    case 1:
      return kMu1Up;
    case 2:
      return kMu2Up;
    case 4:
      return kMu4Up;
    case 6:
      return kMu6Up;
    case 9:
      return kMu9Up;
    case 16:
      return kMu16Up;
    default:
      X_UNREACHABLE(u"Invalid N-up value, %u. No matching case in switch statement.",
                    static_cast<DWORD>(iPagesPerSheet));
      return kMu1Up;
  }
}

DataModelIds::tagValueEnum MediaUtilities::GetValueEnumFromPageOrientation(LPCWSTR pszOrientation) {
  const CXString csOrientation(pszOrientation != nullptr ? pszOrientation : u"");
  if (csOrientation.Compare(u"Portrait") == 0) return kMuPortrait;
  if (csOrientation.Compare(u"Landscape") == 0) return kMuLandscape;
  X_ASSERT(0, u"Illegal value, %s, for bstrNewPageOrientationOption.", csOrientation.GetLpcwstr());
  return kMuPortrait;
}
