#pragma once
// The LAN fax features and values, under the names the plug-in's code uses.
#include <cstdint>

#include "DataModelVocabulary.h"

namespace zevozeids {

// kvnd-priv-ui-zevoze-recipient-type by the index the data file stores.
constexpr int32_t kaRecipientKinds[] = {
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_PERSONAL_GROUP,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_PERSONAL_ENTRY,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_SHARED_GROUP,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_SHARED_ENTRY,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_LDAP_ENTRY,
    DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_DEVICE_ENTRY,
};

}  // namespace zevozeids
