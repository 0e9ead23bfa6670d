#pragma once
// The feature numbers the named-paper sources name (the dictionaries hold
// their keywords), shared by the item, the lists and the services.
#include "DataModelIds.h"
#include "MediaColFeatures.h"

namespace NamedPaperVocabulary {

namespace DM = DataModelIds;

// The members of a media collection.
using namespace MediaColFeatures;

constexpr DM::tagFeatureEnum F(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }

// The two lists: the printer's papers at the top level, the user's below
// their own collection.
inline constexpr DM::tagFeatureEnum kUserPaperCol = F(569);
inline constexpr DM::tagFeatureEnum kPaperCatalog = F(2465);

// A job's media collection and the edit area.
inline constexpr DM::tagFeatureEnum kNewEditNamedPaperCol = F(597);
inline constexpr DM::tagFeatureEnum kMediaInfoPriv = F(842);
inline constexpr DM::tagFeatureEnum kPclTrayTempCol = F(816);

// Which list is shown, and from which list a paper in a job came.
inline constexpr DM::tagFeatureEnum kActiveNamedPaperList = F(575);
inline constexpr DM::tagFeatureEnum kNamedPaperListOrigin = F(579);
inline constexpr DM::tagValueEnum kNamedPaperPrinter = static_cast<DM::tagValueEnum>(8710);
inline constexpr DM::tagValueEnum kNamedPaperUser = static_cast<DM::tagValueEnum>(8711);
inline constexpr DM::tagFeatureEnum kPrivUiNamedPaper = F(2214);
inline constexpr DM::tagFeatureEnum kDeviceBidiIpAddress = DM::FEAT_KVND_DEVICE_BIDI_IP_ADDRESS;

}  // namespace NamedPaperVocabulary
