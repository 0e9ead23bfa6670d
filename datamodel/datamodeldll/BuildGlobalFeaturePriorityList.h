#pragma once
// The global feature priority list the constraint engine numbers its
// features by: a fixed order of settings, highest priority first, built
// from the calling thread's feature dictionary. An entry with a keyword the
// dictionary does not know is left out without a report, and the entries
// behind it move up.
#include <cstddef>
#include <vector>

#include "HubmodelExport.h"

class CXString;
class SettingIdentifier;

// Appends every entry, in order, to the list.
HUBMODEL_API void BuildGlobalFeaturePriorityList(std::vector<SettingIdentifier>& rvList);

// Each appends at most one entry: the leaf at job level; the leaf in one
// context (none for the job feature); in two; in three.
HUBMODEL_API void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsLeaf);
HUBMODEL_API void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsContext,
                                          const CXString& krcsLeaf);
HUBMODEL_API void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsFirst,
                                          const CXString& krcsSecond, const CXString& krcsLeaf);
HUBMODEL_API void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsFirst,
                                          const CXString& krcsSecond, const CXString& krcsThird,
                                          const CXString& krcsLeaf);

// The transcribed rows: how many, and the keywords of one, outermost first.
HUBMODEL_API size_t GetFeaturePriorityRowCount();
HUBMODEL_API void GetFeaturePriorityRowKeywords(size_t cRow, std::vector<CXString>& rvKeywords);
