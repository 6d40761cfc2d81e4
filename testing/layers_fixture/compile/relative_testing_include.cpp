// Library code of the data layer including the test support by a path relative to itself: the
// check of what it included must fail it.
#include "../../stderr_capture.h"
