/*
 * Anchors the destructor of a problem type that inherits its constructors.
 */
#include "UnsupportedFeatureProblem.h"

UnsupportedFeatureProblem::~UnsupportedFeatureProblem() = default;
