/*
 * Gives the feature numbers of DataModelIds one set of constants for comparing path leaves and
 * building setting paths. They are inline constexpr, so the sources that include them share one
 * definition and can use them as case labels.
 */
#pragma once
// The feature numbers of a media collection's members and of the settings
// that name a paper, shared by every vocabulary of the media and named-paper
// sources (the dictionaries hold their keywords).
#include "DataModelIds.h"

namespace MediaColFeatures {

namespace DM = DataModelIds;

inline constexpr DM::tagFeatureEnum kMedia = DM::FEAT_MEDIA;
inline constexpr DM::tagFeatureEnum kMediaKey = DM::FEAT_MEDIA_KEY;
inline constexpr DM::tagFeatureEnum kMediaSize = DM::FEAT_MEDIA_SIZE;
// Where an enumerator's name has a KVND part, the constant drops it, here and below, so a search
// for one spelling misses the other.
inline constexpr DM::tagFeatureEnum kMediaSizeOption = DM::FEAT_KVND_MEDIA_SIZE_OPTION;
// The two dimensions lie inside media-size, one level deeper than the other members: media-col,
// media-size, x-dimension.
inline constexpr DM::tagFeatureEnum kXDimension = DM::FEAT_X_DIMENSION;
inline constexpr DM::tagFeatureEnum kYDimension = DM::FEAT_Y_DIMENSION;
inline constexpr DM::tagFeatureEnum kMediaColor = DM::FEAT_MEDIA_COLOR;
inline constexpr DM::tagFeatureEnum kMediaType = DM::FEAT_MEDIA_TYPE;
inline constexpr DM::tagFeatureEnum kMediaDescription = DM::FEAT_MEDIA_DESCRIPTION;
inline constexpr DM::tagFeatureEnum kMediaOrderCount = DM::FEAT_MEDIA_ORDER_COUNT;
inline constexpr DM::tagFeatureEnum kMediaHoleCount = DM::FEAT_MEDIA_HOLE_COUNT;
inline constexpr DM::tagFeatureEnum kMediaWeightMetric = DM::FEAT_MEDIA_WEIGHT_METRIC;
inline constexpr DM::tagFeatureEnum kMediaWeightOption = DM::FEAT_KVND_MEDIA_WEIGHT_OPTION;
inline constexpr DM::tagFeatureEnum kMediaFrontCoating = DM::FEAT_MEDIA_FRONT_COATING;
inline constexpr DM::tagFeatureEnum kMediaBackCoating = DM::FEAT_MEDIA_BACK_COATING;
inline constexpr DM::tagFeatureEnum kMediaTooth = DM::FEAT_MEDIA_TOOTH;
inline constexpr DM::tagFeatureEnum kMediaGrain = DM::FEAT_MEDIA_GRAIN;
inline constexpr DM::tagFeatureEnum kMediaPrePrinted = DM::FEAT_MEDIA_PRE_PRINTED;
inline constexpr DM::tagFeatureEnum kMediaRecycled = DM::FEAT_MEDIA_RECYCLED;
inline constexpr DM::tagFeatureEnum kMediaCol = DM::FEAT_MEDIA_COL;
inline constexpr DM::tagFeatureEnum kMediaSizeUnits = DM::FEAT_KVND_MEDIA_SIZE_UNITS;
// Custom width, length and units are settings of the job level, unlike the size units above, which
// belong to the collection.
inline constexpr DM::tagFeatureEnum kMediaSizeCustomWidth = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_WIDTH;
inline constexpr DM::tagFeatureEnum kMediaSizeCustomLength = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_LENGTH;
inline constexpr DM::tagFeatureEnum kMediaSizeCustomUnits = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_UNITS;
// These two say the same as the front and back coatings in another form;
// MediaCoatingChangedSettingsHandler keeps both forms consistent.
inline constexpr DM::tagFeatureEnum kMediaSidesCoated = DM::FEAT_KVND_MEDIA_SIDES_COATED;
inline constexpr DM::tagFeatureEnum kMediaCoating = DM::FEAT_KVND_MEDIA_COATING;
// Has a media-col of its own, so a path that holds media-col need not be the job's paper.
inline constexpr DM::tagFeatureEnum kEffectiveCol = DM::FEAT_KVND_EFFECTIVE_COL;
inline constexpr DM::tagFeatureEnum kMediaColDatabase = DM::FEAT_MEDIA_COL_DATABASE;
inline constexpr DM::tagFeatureEnum kUseMediaByName = DM::FEAT_KVND_USE_MEDIA_BY_NAME;
inline constexpr DM::tagFeatureEnum kMediaOrMediaKeyName = DM::FEAT_KVND_MEDIA_OR_MEDIA_KEY_NAME;
inline constexpr DM::tagFeatureEnum kMediaInfo = DM::FEAT_MEDIA_INFO;

}  // namespace MediaColFeatures
