#include "ZevOzeVerticalFeature.h"

ZevOzeVerticalFeature::ZevOzeVerticalFeature() : m_fPersistRecipients(false), m_fPersistCoverSheetNotes(false) {}

ZevOzeVerticalFeature::~ZevOzeVerticalFeature() = default;

void ZevOzeVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void ZevOzeVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
