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
inline constexpr DM::tagFeatureEnum kUserPaperCol = DM::FEAT_KVND_USER_PAPER_COL;
inline constexpr DM::tagFeatureEnum kPaperCatalog = DM::FEAT_KVND_PRIV_UI_PAPER_CATALOG;

// A job's media collection and the edit area.
inline constexpr DM::tagFeatureEnum kNewEditNamedPaperCol = DM::FEAT_KVND_NEW_EDIT_NAMED_PAPER_COL;
inline constexpr DM::tagFeatureEnum kMediaInfoPriv = DM::FEAT_MEDIA_INFO_PRIV;
inline constexpr DM::tagFeatureEnum kPclTrayTempCol = DM::FEAT_KVND_UI_PCL_TRAY_TEMP_COL;

// Which list is shown, and from which list a paper in a job came.
inline constexpr DM::tagFeatureEnum kActiveNamedPaperList = DM::FEAT_KVND_ACTIVE_NAMED_PAPER_LIST;
inline constexpr DM::tagFeatureEnum kNamedPaperListOrigin = DM::FEAT_KVND_NAMED_PAPER_LIST_ORIGIN;
inline constexpr DM::tagValueEnum kNamedPaperPrinter = DM::VAL_NAMED_PAPER_PRINTER;
inline constexpr DM::tagValueEnum kNamedPaperUser = DM::VAL_NAMED_PAPER_USER;
inline constexpr DM::tagFeatureEnum kPrivUiNamedPaper = DM::FEAT_KVND_PRIV_UI_NAMED_PAPER;
inline constexpr DM::tagFeatureEnum kDeviceBidiIpAddress = DM::FEAT_KVND_DEVICE_BIDI_IP_ADDRESS;

}  // namespace NamedPaperVocabulary
