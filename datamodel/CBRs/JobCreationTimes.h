#pragma once
// The job-creation-times entries of one CBR context. Population moves them
// by the device clock delta and then normalises the list: windows are
// gathered per weekday and neighbouring days with the same windows are
// joined again. MergeFrom does the same over two lists (a context's
// equality and the messages' time description use it). Entries are shared
// between lists; merged entries are new objects.
#include <cstdint>
#include <vector>

#include "HubmodelExport.h"
#include "JobCreationTimeEntry.h"
#include "OdqSharedPtr.h"

class SettingIdentifier;
class Settings;

class HUBMODEL_API JobCreationTimes {
 public:
  typedef JobCreationTimeEntry::EntryVectorType EntryVectorType;

  JobCreationTimes() = default;
  // Shares the other's entries.
  JobCreationTimes(const JobCreationTimes& kroOther) = default;
  JobCreationTimes& operator=(const JobCreationTimes& kroOther) = default;

  // Reads the context's "job-creation-times"; true when an entry is left.
  bool PopulateFromSettings(const SettingIdentifier& kroContextId, Settings& roSettings, int32_t& riDeviceTimeDelta);
  void AdjustForDeviceClock(const int32_t& kriDeviceTimeDelta);
  // Gathers both lists' windows per weekday and joins neighbouring days
  // with equal windows; nothing for itself or an empty other.
  void MergeFrom(const JobCreationTimes& kroOther);

  const EntryVectorType& GetJobCreationTimeList() const { return m_vshpoJobCreationTimeList; }
  bool IsEmpty() const { return m_vshpoJobCreationTimeList.empty(); }
  // For lists made in code.
  void AddEntry(const OdqSharedPtr<JobCreationTimeEntry>& krshpoEntry) { m_vshpoJobCreationTimeList.push_back(krshpoEntry); }

 private:
  EntryVectorType m_vshpoJobCreationTimeList;
};
