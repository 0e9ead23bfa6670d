#pragma once
// Which value a setting gives way to when the device's restrictions take the
// value it holds from this user: one rule for the job's model at printing,
// the sheets' model and the settings interface's session. The model offers
// a restricted value to her disabled, with the restriction's words; the
// setting then takes the first of its values left to her.
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "ValueId.h"

class DataModelManager;
class InterpretedState;
class ProductStringLoader;
class OptionCapability;
class OptionWithState;

namespace restrictedvalues {

// The DEVMODE's own field of a job's setting, of the same values, which the
// sheets show as the setting (the colour list is dmColor's); FEAT_ANY for a
// setting of none. What the job holds of the setting, the field holds too,
// else a DEVMODE handed back would ask what the job does not print.
HUBMODEL_API DataModelIds::tagFeatureEnum DevmodeFieldOf(DataModelIds::tagFeatureEnum eFeature);

// A value as the sheets name it, in the user's language, for the words of a
// restriction, an enforced setting or a value given way to: the product's
// text, else the model's name of it, else its keyword (a message always
// names what it is about). Empty only for a value the model does not know.
HUBMODEL_API CXString ValueText(ProductStringLoader* poTexts, const ValueId& kroValue);

// The restrictions take the option from the user.
HUBMODEL_API bool IsTakenFromUser(const InterpretedState& kroState);

// The first of the offered values left to the user, where the restrictions
// take one of them; null where they take none, or every one.
HUBMODEL_API const OptionWithState* ValueLeftToUser(const OptionCapability& kroOffered);

// A setting that gave way: the value it now holds, and the restriction's
// words for the setting.
struct GivenWay {
  FeatureId oFeature;
  ValueId oGiven;
  CXString csWords;
};

// Each setting the restrictions touch whose held value (the DEVMODE's or
// the printer's default) they take gives way to the value left to the user,
// its DEVMODE field with it; a setting left nothing keeps what it holds.
// What gave way, in the restrictions' order.
HUBMODEL_API std::vector<GivenWay> GiveRestrictedValuesWay(DataModelManager& roModel);

}  // namespace restrictedvalues
