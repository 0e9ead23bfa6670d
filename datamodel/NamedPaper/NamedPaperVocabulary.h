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
inline constexpr DM::tagFeatureEnum kMediaCoating = F(444);
inline constexpr DM::tagFeatureEnum kMediaFrontCoating = F(180);
inline constexpr DM::tagFeatureEnum kMediaBackCoating = F(181);
inline constexpr DM::tagFeatureEnum kMediaOrderCount = F(176);
inline constexpr DM::tagFeatureEnum kMediaInfo = F(578);
inline constexpr DM::tagFeatureEnum kMediaWeightOption = F(483);
inline constexpr DM::tagFeatureEnum kMediaSize = F(164);
inline constexpr DM::tagFeatureEnum kXDimension = F(172);
inline constexpr DM::tagFeatureEnum kYDimension = F(173);
inline constexpr DM::tagFeatureEnum kMediaSizeUnits = F(238);

// A job's media collection and the edit area.
inline constexpr DM::tagFeatureEnum kMedia = F(162);
inline constexpr DM::tagFeatureEnum kUseMediaByName = F(572);
inline constexpr DM::tagFeatureEnum kMediaOrMediaKeyName = DM::FEAT_KVND_MEDIA_OR_MEDIA_KEY_NAME;
inline constexpr DM::tagFeatureEnum kNewEditNamedPaperCol = F(597);
inline constexpr DM::tagFeatureEnum kMediaInfoPriv = F(842);
inline constexpr DM::tagFeatureEnum kMediaSizeCustomWidth = F(434);
inline constexpr DM::tagFeatureEnum kMediaSizeCustomLength = F(435);
inline constexpr DM::tagFeatureEnum kMediaSizeCustomUnits = F(436);
inline constexpr DM::tagFeatureEnum kPclTrayTempCol = F(816);

// Which list is shown, and from which list a paper in a job came.
inline constexpr DM::tagFeatureEnum kActiveNamedPaperList = F(575);
inline constexpr DM::tagFeatureEnum kNamedPaperListOrigin = F(579);
inline constexpr DM::tagValueEnum kNamedPaperPrinter = static_cast<DM::tagValueEnum>(8710);
inline constexpr DM::tagValueEnum kNamedPaperUser = static_cast<DM::tagValueEnum>(8711);
inline constexpr DM::tagFeatureEnum kPrivUiNamedPaper = F(2214);
inline constexpr DM::tagFeatureEnum kDeviceBidiIpAddress = DM::FEAT_KVND_DEVICE_BIDI_IP_ADDRESS;

}  // namespace NamedPaperVocabulary
