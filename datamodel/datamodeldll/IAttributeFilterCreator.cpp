#include "IAttributeFilterCreator.h"

IAttributeFilterCreator::~IAttributeFilterCreator() = default;
