#include "DayTimePeriods.h"

#include <algorithm>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "ProductStringLoader.h"
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "XDateTime.h"

namespace DM = DataModelIds;

namespace {

constexpr UINT kuiPeriodsAllDayString = 2879;

CXString PeriodsIdentifierText(const SettingIdentifier& kroId) { return kroId.GetDumpDisplayString(true, true); }

DayTimePeriods::PeriodType Ordered(int32_t iFirst, int32_t iSecond) {
  return DayTimePeriods::PeriodType(std::min(iFirst, iSecond), std::max(iFirst, iSecond));
}

// Neighbouring windows that overlap, touch or lie one second apart become one.
void MergeSorted(DayTimePeriods::PeriodVectorType& rvPeriods) {
  size_t i = 0;
  while (i + 1 < rvPeriods.size()) {
    DayTimePeriods::PeriodType& rp = rvPeriods[i];
    const DayTimePeriods::PeriodType& krq = rvPeriods[i + 1];
    if (static_cast<int64_t>(rp.second) + 1 < krq.first) {
      ++i;
      continue;
    }
    rp.second = std::max(rp.second, krq.second);
    rvPeriods.erase(rvPeriods.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

}  // namespace

bool DayTimePeriods::PopulateFromSettings(const SettingIdentifier& kroEntryId, Settings& roSettings) {
  const SettingIdentifier oListId =
      roSettings.GetUpdatedContextForAttribute(kroEntryId, FeatureId(DM::FEAT_DAY_TIME_PERIODS), false);
  std::vector<RangeOfInteger> vRanges;
  const Settings::SettingsStateEnum eState = roSettings.GetListOfRangeValues(oListId, vRanges);
  m_vDayTimePeriods.clear();
  if (eState != Settings::SSET_SPECIFIED || vRanges.empty()) return false;

  const bool fValidData = true;
  LONG lIndex = 0;
  for (const RangeOfInteger& kroRange : vRanges) {
    const int32_t iLower = kroRange.GetLowerBound();
    const int32_t iUpper = kroRange.GetUpperBound();
    const auto outOfRange = [](int32_t i) { return i < gkiMinimumDayTimePeriod || i > gkiMaximumDayTimePeriod; };
    if (outOfRange(iLower) || outOfRange(iUpper)) {
      X_UNREACHABLE(
          u"The lower-bound (%ld) and/or upper-bound (%ld) value in the day-time-periods range at index %ld is out of "
          u"range (%ld-%ld). This item will be ignored: %s",
          static_cast<LONG>(iLower), static_cast<LONG>(iUpper), lIndex, static_cast<LONG>(gkiMinimumDayTimePeriod),
          static_cast<LONG>(gkiMaximumDayTimePeriod), PeriodsIdentifierText(oListId));
    } else {
      m_vDayTimePeriods.emplace_back(iLower, iUpper);
    }
    ++lIndex;
  }
  std::sort(m_vDayTimePeriods.begin(), m_vDayTimePeriods.end());
  if (m_vDayTimePeriods.empty()) {
    X_VERIFY((!fValidData || (m_vDayTimePeriods.size() > 0)),
             u"There are no valid day-time-periods entries in this list. Time periods will not be part of this "
             u"JobCreationTimeEntry: %s",
             PeriodsIdentifierText(oListId));
    return false;
  }
  return true;
}

CXString DayTimePeriods::GetDescription(ProductStringLoader& roLoader) const {
  CXString csText;
  for (const PeriodType& krPeriod : m_vDayTimePeriods) {
    const int32_t iLowerBound = krPeriod.first;
    const int32_t iUpperBound = krPeriod.second;
    if (iLowerBound == iUpperBound) {
      X_VERIFY((iLowerBound != iUpperBound),
               u"Not expecting to enounter a time period with identical upper and lower bounds (%ld seconds). We "
               u"won't display it.",
               static_cast<LONG>(iLowerBound));
      continue;
    }
    if (!csText.IsEmpty()) csText += u", ";
    const auto dayEnd = [](int32_t i) { return i == gkiMinimumDayTimePeriod || i == gkiMaximumDayTimePeriod; };
    if (!dayEnd(iLowerBound) || !dayEnd(iUpperBound)) {
      csText += GetTimeOfDayText(static_cast<uint32_t>(iLowerBound));
      csText += u"-";
      csText += GetTimeOfDayText(static_cast<uint32_t>(iUpperBound));
    } else {
      csText += roLoader.LoadStringW(kuiPeriodsAllDayString);
    }
  }
  return csText;
}

void DayTimePeriods::GetTimeComponentsFromSeconds(const int32_t& kriSecondsSinceMidnight, int32_t& riHours,
                                                  int32_t& riMinutes, int32_t& riSeconds) {
  X_ASSERT((kriSecondsSinceMidnight >= gkiMinimumDayTimePeriod) && (kriSecondsSinceMidnight <= gkiMaximumDayTimePeriod));
  riHours = kriSecondsSinceMidnight / 3600;
  riMinutes = (kriSecondsSinceMidnight % 3600) / 60;
  riSeconds = kriSecondsSinceMidnight % 60;
}

void DayTimePeriods::AdjustForDeviceClock(const int32_t& kriDeviceTimeDelta,
                                          OdqSharedPtr<DayTimePeriods>& rshpoNewDayTimePeriods, bool& rfEntirelyNewDay) {
  if (kriDeviceTimeDelta == 0) return;
  int32_t iDeviceTimeDeltaToUse = kriDeviceTimeDelta;
  if (iDeviceTimeDeltaToUse > gkiMaximumDayTimePeriod) {
    X_VERIFY((iDeviceTimeDeltaToUse <= gkiMaximumDayTimePeriod),
             u"Not expecting the device time delta to exceed one day. This means that somebody's clock is just wrong. "
             u"Truncating this value to eliminate whole days: %ld",
             static_cast<LONG>(iDeviceTimeDeltaToUse));
    iDeviceTimeDeltaToUse %= gkiMaximumDayTimePeriod;
  } else if (iDeviceTimeDeltaToUse < -gkiMaximumDayTimePeriod) {
    X_VERIFY((iDeviceTimeDeltaToUse >= (-1 * gkiMaximumDayTimePeriod)),
             u"Not expecting the device time delta to exceed one day. This means that somebody's clock is just wrong. "
             u"Truncating this value to eliminate whole days: %ld",
             static_cast<LONG>(iDeviceTimeDeltaToUse));
    iDeviceTimeDeltaToUse %= gkiMaximumDayTimePeriod;  // keeps its sign
  }

  // 64-bit sums: a window made in code may lie anywhere.
  PeriodVectorType vMoved;
  size_t i = 0;
  while (i < m_vDayTimePeriods.size()) {
    PeriodType& rPeriod = m_vDayTimePeriods[i];
    const int64_t iLower = static_cast<int64_t>(rPeriod.first) + iDeviceTimeDeltaToUse;
    const int64_t iUpper = static_cast<int64_t>(rPeriod.second) + iDeviceTimeDeltaToUse;
    const auto narrow = [](int64_t v) {
      return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    if (iLower < 0 && iUpper < 0) {
      vMoved.push_back(Ordered(narrow(iLower + gkiMaximumDayTimePeriod), narrow(iUpper + gkiMaximumDayTimePeriod)));
      m_vDayTimePeriods.erase(m_vDayTimePeriods.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (iLower < 0) {
      vMoved.emplace_back(narrow(iLower + gkiMaximumDayTimePeriod), gkiMaximumDayTimePeriod);
      rPeriod = PeriodType(0, narrow(iUpper));
    } else if (iUpper <= gkiMaximumDayTimePeriod) {
      rPeriod = Ordered(narrow(iLower), narrow(iUpper));
    } else if (iLower > gkiMaximumDayTimePeriod) {
      vMoved.push_back(Ordered(narrow(iLower - gkiMaximumDayTimePeriod), narrow(iUpper - gkiMaximumDayTimePeriod)));
      m_vDayTimePeriods.erase(m_vDayTimePeriods.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    } else {
      vMoved.emplace_back(0, narrow(iUpper - gkiMaximumDayTimePeriod));
      rPeriod = PeriodType(narrow(iLower), gkiMaximumDayTimePeriod);
    }
    ++i;
  }

  if (vMoved.empty()) {
    rfEntirelyNewDay = false;
  } else if (m_vDayTimePeriods.empty()) {
    m_vDayTimePeriods = std::move(vMoved);
    rfEntirelyNewDay = true;
  } else {
    rshpoNewDayTimePeriods = OdqSharedPtr<DayTimePeriods>::Make(std::move(vMoved));
    rfEntirelyNewDay = false;
  }
}

bool DayTimePeriods::HasSamePeriods(const DayTimePeriods& kroOther) const {
  PeriodVectorType vThis = m_vDayTimePeriods;
  PeriodVectorType vOther = kroOther.m_vDayTimePeriods;
  std::sort(vThis.begin(), vThis.end());
  std::sort(vOther.begin(), vOther.end());
  MergeSorted(vThis);
  MergeSorted(vOther);
  return vThis == vOther;
}

void DayTimePeriods::MergeAdjacentPeriods() { MergeSorted(m_vDayTimePeriods); }

CXString DayTimePeriods::GetTimeOfDayText(uint32_t uiSecondsSinceMidnight) {
  const uint32_t uiMinutes = uiSecondsSinceMidnight / 60;
  const uint32_t uiTime = uiMinutes == 1440 ? 0 : uiMinutes * 60;
  struct tm tmTime = XDateTime::GetTickCount();
  tmTime.tm_sec = 0;
  tmTime.tm_min = static_cast<int>((uiTime % 3600) / 60);
  tmTime.tm_hour = static_cast<int>(uiTime / 3600);
  return XDateTime(tmTime).FormatTime(tmTime.tm_min != 0 ? u"%#I:%M%p" : u"%#I%p");
}

CXString DayTimePeriods::GetTimeDumpString(int32_t iSecondsSinceMidnight) {
  if (iSecondsSinceMidnight == 0 || iSecondsSinceMidnight == gkiMaximumDayTimePeriod) return CXString(u"midnight");
  if (iSecondsSinceMidnight == 43200) return CXString(u"noon");
  int32_t iHours = 0;
  int32_t iMinutes = 0;
  int32_t iSeconds = 0;
  GetTimeComponentsFromSeconds(iSecondsSinceMidnight, iHours, iMinutes, iSeconds);
  return CXString::FormatString(u"%d:%02d:%02d%s", static_cast<int>(iHours % 12), static_cast<int>(iMinutes),
                                static_cast<int>(iSeconds), iHours < 12 ? u"am" : u"pm");
}

CXString DayTimePeriods::GetDumpDisplayString() const {
  CXString csText;
  for (const PeriodType& krPeriod : m_vDayTimePeriods) {
    if (!csText.IsEmpty()) csText += u", ";
    if (krPeriod.first == 0 && krPeriod.second == gkiMaximumDayTimePeriod) {
      csText += u"<All Day>";
    } else {
      csText += u"(";
      csText += GetTimeDumpString(krPeriod.first);
      csText += u" - ";
      csText += GetTimeDumpString(krPeriod.second);
      csText += u")";
    }
  }
  return csText;
}
