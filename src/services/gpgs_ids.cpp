/*
 * Turns an identifier's key into its configured value on each call.
 */
#include "services/gpgs_ids.h"

#include "services/config_values.h"

std::string GPGSIds::Id::Value() const { return ConfigValues::Get(key); }
