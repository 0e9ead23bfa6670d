#include "IListOfFeaturesNotifier.h"

IListOfFeaturesNotifier::~IListOfFeaturesNotifier() = default;
