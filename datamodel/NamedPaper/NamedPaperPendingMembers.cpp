// Stand-ins, doing nothing, for the members written beside this branch.
#include "NamedPaperServices.h"

void NamedPaperServices::CopyNamedPaperSettings(const SettingIdentifier&, const SettingIdentifier&) {}
void NamedPaperServices::ValidateNamedPapersImported() {}
void NamedPaperServices::RefreshPrinterPapers(DataModelIds::EventEnum) {}
void NamedPaperServices::ValidateUserPapersAgainstCurrentDevice() {}
void NamedPaperServices::ValidateUserPaperOptionFeature(FeatureServices&, NamedPaperItem&, const SettingIdentifier&,
                                                        const OptionCapability*) {}
void NamedPaperServices::UpdateFlagForNamedPapersCurrentlyUsedInJob() {}
