#pragma once
// The LAN fax features and values, under the names the plug-in's code uses.
#include <cstdint>

#include "DataModelVocabulary.h"

namespace zevozeids {

// kvnd-priv-ui-zevoze-recipient-type by the index the data file stores.
constexpr int32_t kaRecipientKinds[] = {
    DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP,
    DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY,
    DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP,
    DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_ENTRY,
    DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_LDAP_ENTRY,
    DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_DEVICE_ENTRY,
};

}  // namespace zevozeids
