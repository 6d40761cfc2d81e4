// Library code of the store including a host fake of the test support: testing/ is in no
// library layer's include tree, so the compile must fail and name the rule.
#include "testing/host/recording_logger.h"
