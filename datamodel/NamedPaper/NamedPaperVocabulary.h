#pragma once
// The feature numbers the named-paper sources name (the dictionaries hold
// their keywords), shared by the item, the lists and the services.
#include "DataModelIds.h"

namespace NamedPaperVocabulary {

namespace DM = DataModelIds;

constexpr DM::tagFeatureEnum F(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }

// The two lists: the printer's papers at the top level, the user's below
// their own collection.
inline constexpr DM::tagFeatureEnum kMediaColDatabase = F(567);
inline constexpr DM::tagFeatureEnum kUserPaperCol = F(569);
inline constexpr DM::tagFeatureEnum kPaperCatalog = F(2465);

// The members of an entry.
inline constexpr DM::tagFeatureEnum kMediaCol = DM::FEAT_MEDIA_COL;
inline constexpr DM::tagFeatureEnum kEffectiveCol = F(477);
inline constexpr DM::tagFeatureEnum kMediaKey = F(163);
inline constexpr DM::tagFeatureEnum kMediaSizeOption = DM::FEAT_KVND_MEDIA_SIZE_OPTION;
inline constexpr DM::tagFeatureEnum kMediaColor = DM::FEAT_MEDIA_COLOR;
inline constexpr DM::tagFeatureEnum kMediaType = DM::FEAT_MEDIA_TYPE;
inline constexpr DM::tagFeatureEnum kMediaDescription = DM::FEAT_MEDIA_DESCRIPTION;
inline constexpr DM::tagFeatureEnum kMediaHoleCount = F(178);
inline constexpr DM::tagFeatureEnum kMediaWeightMetric = F(179);
inline constexpr DM::tagFeatureEnum kMediaTooth = F(182);
inline constexpr DM::tagFeatureEnum kMediaGrain = F(183);
inline constexpr DM::tagFeatureEnum kMediaPrePrinted = F(184);
inline constexpr DM::tagFeatureEnum kMediaRecycled = F(185);
inline constexpr DM::tagFeatureEnum kMediaSidesCoated = F(443);

}  // namespace NamedPaperVocabulary
