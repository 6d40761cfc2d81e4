// Library code of the store including its own layer and the one below, in each spelling: it
// must compile, so that the failures of the other fixtures are the check's and nothing else's.
#include <sync/data/model/text.h>

#include "../../../sync/store/sql/sql_exception.h"
#include "sync/client/log_level.h"
