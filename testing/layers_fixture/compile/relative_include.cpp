// Library code of the data layer reaching up into the engine by a path relative to itself,
// which no include tree stands in the way of: the check of what it included must fail it.
#include "../../../sync/synchronization/sync_manager.h"
