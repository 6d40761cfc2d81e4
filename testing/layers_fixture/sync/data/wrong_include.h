#pragma once
// A data file that reaches up into the store: the layer check must refuse it.
#include "sync/data/model/object.h"
#include "sync/store/db/database.h"
