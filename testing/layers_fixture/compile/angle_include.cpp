// Library code of the data layer reaching up into the store in angle brackets: the data layer's
// include tree has no store header, so the compile must fail and name the rule.
#include <sync/store/db/database.h>
