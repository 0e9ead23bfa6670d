/*
 * Holds only the out-of-line destructor of the import state base.
 */
#include "ImportState.h"

ImportState::~ImportState() = default;
