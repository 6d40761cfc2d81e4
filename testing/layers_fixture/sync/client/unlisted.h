#pragma once
// A client file no layer target lists: the layer check must name it.
#include "sync/data/model/object.h"
