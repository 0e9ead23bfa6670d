#pragma once
// One colour per job: the colour choice the job ticket carries follows the
// DEVMODE's colour mode (dmColor), as the device interface keeps them when
// the mode changes and the DEVMODE's public fields are put into a model.
#include "HubmodelExport.h"

class DataModelFeatureServices;

namespace ColorChoiceFollowsColorMode {

// A monochrome colour mode makes the colour adjustment set monochrome (its
// output correction automatic) where the model has the set, else the colour
// effects; any other mode takes a monochrome set back to automatic, or
// monochrome effects back to colour. Only for a colour device's model: the
// caller decides.
HUBMODEL_API void Apply(DataModelFeatureServices& roServices);

}  // namespace ColorChoiceFollowsColorMode
