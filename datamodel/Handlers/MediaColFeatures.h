#pragma once
// The feature numbers of a media collection's members and of the settings
// that name a paper, shared by every vocabulary of the media and named-paper
// sources (the dictionaries hold their keywords).
#include "DataModelIds.h"

namespace MediaColFeatures {

namespace DM = DataModelIds;

constexpr DM::tagFeatureEnum MediaColFeature(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }

inline constexpr DM::tagFeatureEnum kMedia = MediaColFeature(162);
inline constexpr DM::tagFeatureEnum kMediaKey = MediaColFeature(163);
inline constexpr DM::tagFeatureEnum kMediaSize = MediaColFeature(164);
inline constexpr DM::tagFeatureEnum kMediaSizeOption = DM::FEAT_KVND_MEDIA_SIZE_OPTION;
inline constexpr DM::tagFeatureEnum kXDimension = MediaColFeature(172);
inline constexpr DM::tagFeatureEnum kYDimension = MediaColFeature(173);
inline constexpr DM::tagFeatureEnum kMediaColor = DM::FEAT_MEDIA_COLOR;
inline constexpr DM::tagFeatureEnum kMediaType = DM::FEAT_MEDIA_TYPE;
inline constexpr DM::tagFeatureEnum kMediaDescription = DM::FEAT_MEDIA_DESCRIPTION;
inline constexpr DM::tagFeatureEnum kMediaOrderCount = MediaColFeature(176);
inline constexpr DM::tagFeatureEnum kMediaHoleCount = MediaColFeature(178);
inline constexpr DM::tagFeatureEnum kMediaWeightMetric = MediaColFeature(179);
inline constexpr DM::tagFeatureEnum kMediaWeightOption = MediaColFeature(483);
inline constexpr DM::tagFeatureEnum kMediaFrontCoating = MediaColFeature(180);
inline constexpr DM::tagFeatureEnum kMediaBackCoating = MediaColFeature(181);
inline constexpr DM::tagFeatureEnum kMediaTooth = MediaColFeature(182);
inline constexpr DM::tagFeatureEnum kMediaGrain = MediaColFeature(183);
inline constexpr DM::tagFeatureEnum kMediaPrePrinted = MediaColFeature(184);
inline constexpr DM::tagFeatureEnum kMediaRecycled = MediaColFeature(185);
inline constexpr DM::tagFeatureEnum kMediaCol = DM::FEAT_MEDIA_COL;
inline constexpr DM::tagFeatureEnum kMediaSizeUnits = MediaColFeature(238);
inline constexpr DM::tagFeatureEnum kMediaSizeCustomWidth = MediaColFeature(434);
inline constexpr DM::tagFeatureEnum kMediaSizeCustomLength = MediaColFeature(435);
inline constexpr DM::tagFeatureEnum kMediaSizeCustomUnits = MediaColFeature(436);
inline constexpr DM::tagFeatureEnum kMediaSidesCoated = MediaColFeature(443);
inline constexpr DM::tagFeatureEnum kMediaCoating = MediaColFeature(444);
inline constexpr DM::tagFeatureEnum kEffectiveCol = MediaColFeature(477);
inline constexpr DM::tagFeatureEnum kMediaColDatabase = MediaColFeature(567);
inline constexpr DM::tagFeatureEnum kUseMediaByName = MediaColFeature(572);
inline constexpr DM::tagFeatureEnum kMediaOrMediaKeyName = DM::FEAT_KVND_MEDIA_OR_MEDIA_KEY_NAME;
inline constexpr DM::tagFeatureEnum kMediaInfo = MediaColFeature(578);

}  // namespace MediaColFeatures
