// The custom-size members the media handler computes itself: whether a size
// fits the device, bringing a custom size or a dimension into range, name
// clashes of custom sizes and the default units of a new custom size.
#include <algorithm>

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "MediaSettingWrites.h"
#include "Number.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

// One rounding serves the conversions of this file, so that a side and the bound it is compared
// with become whole numbers in the same way.
constexpr double kdCustomSizeRounding = 0.499999;

// Sizes and bounds are compared as whole numbers, so that tiny differences left by a change of
// units do not decide: 8.5 inches and 215.9 mm both become 850.
int HundredthsOfAnInch(const Dimension& kro) {
  return kro.GetValue(Dimension::UNITS_HUNDREDTHS_OF_INCHES).GetIntValue(kdCustomSizeRounding);
}

int ThousandthsOfAMillimetre(const Dimension& kro) {
  return kro.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(kdCustomSizeRounding);
}

// Equal once both are rounded to whole tenths of an inch.
bool EquivalentInTenths(const Dimension& kroA, const Dimension& kroB) {
  return Dimension::IsEquivalent(kroA, kroB, Dimension::UNITS_TENTHS_OF_INCHES, 0, kdCustomSizeRounding);
}

// One side against one range: within it in hundredths of an inch, or
// equivalent to a bound it lies beyond.
bool SideFits(const Dimension& kroSide, const Dimension& kroLeast, const Dimension& kroGreatest) {
  // The comparisons are strict, so a side exactly on a bound passes through the equivalence.
  // Against a least side of 257 mm (10.12 inches, 101 tenths) a side of 256 mm (10.08 inches, also
  // 101 tenths) fits, while 255 mm (10.04 inches, 100 tenths) does not.
  const int iSide = HundredthsOfAnInch(kroSide);
  return (iSide > HundredthsOfAnInch(kroLeast) || EquivalentInTenths(kroSide, kroLeast)) &&
         (iSide < HundredthsOfAnInch(kroGreatest) || EquivalentInTenths(kroSide, kroGreatest));
}

// Both bounds are included and there is no tolerance in tenths of an inch: IsMediaSizeInRange uses
// this test because it only answers and cannot move a side onto a bound, as IsCustomSizeValid
// does.
bool SideWithin(int iSide, int iLeast, int iGreatest) { return iSide >= iLeast && iSide <= iGreatest; }

// A side equivalent to a bound but beyond it goes onto the bound.
void ClampSide(DimensionFeatureRef& roSide, const Dimension& kroValue, const Dimension& kroLeast,
               const Dimension& kroGreatest) {
  // The dimensions themselves are compared here, not their rounded values, so a side on or inside
  // the bound is not written. With a least side of 257 mm, 256 mm is set to 257 mm.
  if (EquivalentInTenths(kroValue, kroLeast) && kroValue < kroLeast) roSide.SetValue(kroLeast);
  if (EquivalentInTenths(kroValue, kroGreatest) && kroValue > kroGreatest) roSide.SetValue(kroGreatest);
}

}  // namespace

bool MediaHandler::IsMediaSizeInRange(const ValueId& kroPageSize) {
  // Answered before the services are looked at, so these two are in range even while the current
  // settings are unknown.
  if (kroPageSize.GetValueEnum() == DM::VAL_UNSPECIFIED || kroPageSize.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    return true;
  DataModelFeatureServices* poCurrent = GetCurrentSettings();
  if (poCurrent == nullptr || m_pCapabilitiesIntegrator == nullptr) return false;
  const PageSize koPageSize = GetPageSize(kroPageSize);
  // Only these two page size types can be accepted by being offered. One that is not offered is
  // not refused here but goes on to the comparison with the ranges.
  if (koPageSize.GetType() == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE ||
      koPageSize.GetType() == DM::PAGE_SIZE_TYPE_ODQ_STANDARD) {
    const OdqUniquePtr<const OptionCapability> apoSizes =
        poCurrent->GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION))
            .GetOptionCapabilities();
    // An offered size returns at once, even when its sides lie outside the ranges read below.
    if (apoSizes && apoSizes->ValueIsSupported(kroPageSize)) return true;
  }
  Dimension oLeastWidth, oGreatestWidth, oLeastLength, oGreatestLength;
  m_pCapabilitiesIntegrator->GetDimensionRange(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION), oLeastWidth,
      oGreatestWidth, false);
  m_pCapabilitiesIntegrator->GetDimensionRange(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION), oLeastLength,
      oGreatestLength, false);
  const int iWidth = HundredthsOfAnInch(koPageSize.GetWidth());
  const int iLength = HundredthsOfAnInch(koPageSize.GetLength());
  const int iLeastWidth = HundredthsOfAnInch(oLeastWidth),
            iGreatestWidth = HundredthsOfAnInch(oGreatestWidth);
  const int iLeastLength = HundredthsOfAnInch(oLeastLength),
            iGreatestLength = HundredthsOfAnInch(oGreatestLength);
  // Both sides must fit in the same orientation. With widths of 400 to 1300 and lengths of 550 to
  // 1900, a size of 1700 by 1100 fails upright, since 1700 exceeds 1300, but passes turned: 1700
  // lies within the lengths and 1100 within the widths.
  return (SideWithin(iWidth, iLeastWidth, iGreatestWidth) &&
          SideWithin(iLength, iLeastLength, iGreatestLength)) ||
         (SideWithin(iWidth, iLeastLength, iGreatestLength) &&
          SideWithin(iLength, iLeastWidth, iGreatestWidth));
}

bool MediaHandler::IsCustomSizeValid(const SettingIdentifier& kroParent) {
  DataModelFeatureServices* poCurrent = GetCurrentSettings();
  if (poCurrent == nullptr || m_pCapabilitiesIntegrator == nullptr) return false;
  // The references are kept beyond the reading because an accepted size may be written back
  // through them; this check can therefore change the current settings.
  DimensionFeatureRef oWidthRef =
      poCurrent->GetDimensionFeature(SettingIdentifier(kroParent, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH));
  DimensionFeatureRef oLengthRef =
      poCurrent->GetDimensionFeature(SettingIdentifier(kroParent, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH));
  Dimension oWidth, oLength;
  // The values are copied once, and both the tests and the clamping use the copies, so writing the
  // width cannot change what is decided about the length.
  oWidthRef.GetValue(oWidth, DM::E_UNSUPPORTED_OK);
  oLengthRef.GetValue(oLength, DM::E_UNSUPPORTED_OK);
  Dimension oLeastWidth, oGreatestWidth, oLeastLength, oGreatestLength;
  if (!kroParent.IsFeatJob() && kroParent.GetLeafFeatureEnum() == DM::FEAT_WRAP_COVER_COL) {
    // A wrap cover's range is its own, not the device's.
    oLeastWidth = Dimension(257000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS);
    oGreatestWidth = Dimension(330000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS);
    oLeastLength = Dimension(364000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS);
    oGreatestLength = Dimension(488000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS);
  } else {
    m_pCapabilitiesIntegrator->GetDimensionRange(
        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION), oLeastWidth,
        oGreatestWidth, false);
    m_pCapabilitiesIntegrator->GetDimensionRange(
        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION), oLeastLength,
        oGreatestLength, false);
  }
  // Both sides are tested before either is written, which keeps a refused size unchanged. Upright
  // is tried first, so a size that fits both ways is set onto the upright bounds.
  if (SideFits(oWidth, oLeastWidth, oGreatestWidth) && SideFits(oLength, oLeastLength, oGreatestLength)) {
    ClampSide(oWidthRef, oWidth, oLeastWidth, oGreatestWidth);
    ClampSide(oLengthRef, oLength, oLeastLength, oGreatestLength);
    return true;
  }
  // Turned, each side is tested against and set onto the range of the other. A wrap cover of 400
  // by 300 mm fails upright because 400 exceeds 330, but passes here: 400 lies in 364 to 488 and
  // 300 in 257 to 330.
  if (SideFits(oWidth, oLeastLength, oGreatestLength) && SideFits(oLength, oLeastWidth, oGreatestWidth)) {
    ClampSide(oWidthRef, oWidth, oLeastLength, oGreatestLength);
    ClampSide(oLengthRef, oLength, oLeastWidth, oGreatestWidth);
    return true;
  }
  return false;
}

void MediaHandler::NormalizeDimensionFeatureIfOutOfRange(const SettingIdentifier& kroDimension) {
  DataModelFeatureServices* poCurrent = GetCurrentSettings();
  if (poCurrent == nullptr || m_pCapabilitiesIntegrator == nullptr) return;
  DimensionFeatureRef oSetting = poCurrent->GetDimensionFeature(kroDimension);
  Dimension oValue, oLeast, oGreatest;
  oSetting.GetValue(oValue, DM::E_UNSUPPORTED_OK);
  // The range is that of the given setting itself, not of the media-size dimensions the two checks
  // above ask for.
  m_pCapabilitiesIntegrator->GetDimensionRange(kroDimension, oLeast, oGreatest, false);
  int iValue = ThousandthsOfAMillimetre(oValue);
  // The greatest bound is applied last and so prevails. In a range of 257000 to 330000 a value of
  // 340000 becomes 330000, and 250000 becomes 257000.
  iValue = std::max(iValue, ThousandthsOfAMillimetre(oLeast));
  iValue = std::min(iValue, ThousandthsOfAMillimetre(oGreatest));
  // The stored value takes on the unit as well: 8.5 inches comes back as 215900 thousandths of a
  // millimetre.
  oSetting.SetValue(Dimension(static_cast<double>(iValue), Dimension::UNITS_THOUSANDTHS_OF_MMS));
}

bool MediaHandler::DoesCustomSizeNameAlreadyExist(CXString csNewName, CXString csEditedKeyword) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  const PageSizeDictionary* kpPageSizeDictionary =
      m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(kpPageSizeDictionary);
  if (kpPageSizeDictionary == nullptr) return false;
  // Looked up without making a value for a keyword no size has.
  const FeatureId koSizeOption(DM::FEAT_MEDIA_SIZE_OPTION);
  // The new name arrives as a name and must first become the keyword of a custom size; the edited
  // size already arrives as a keyword.
  const CXString csNewKeyword = PageSizeDictionary::CreateCustomSizeValueString(csNewName);
  if (!ValueId::DoesValueIdExist(koSizeOption, csNewKeyword)) return false;
  const ValueId koNew(koSizeOption, csNewKeyword);
  // A value may exist for a keyword while the dictionary holds no such size, so the dictionary is
  // asked too, and before its entry is fetched. A size flagged for deletion gives its name free.
  if (!kpPageSizeDictionary->Exists(koNew) ||
      kpPageSizeDictionary->GetPageSizeEntryRef(koNew).IsFlaggedForDeletion())
    return false;
  // The size being edited may keep its own name.
  return !(ValueId::DoesValueIdExist(koSizeOption, csEditedKeyword) &&
           ValueId(koSizeOption, csEditedKeyword) == koNew);
}

void MediaHandler::DefaultCustomSizeUnitsChanged(const ValueId& kroUnits) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  PageSizeDictionary* pPageSizeDictionary = m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return;
  // Absent current settings do not end this member, unlike the size checks above: called early, it
  // passes on the null pointer, and the integrator interfaces may still be null as well.
  ApplyDefaultCustomSizeUnits(*pPageSizeDictionary, kroUnits, m_pSourceDataIntegratorInterfaces, GetCurrentSettings());
}
