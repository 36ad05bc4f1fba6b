// The layout faults the screens have today, each with the screen (its reference picture's name),
// the shape and the fault as the layout check reports them. The suite expects exactly these: a
// mend that removes a fault must remove its line here, and a new fault fails.
#include "screen_layout.h"

namespace testing_support {

const std::vector<KnownLayoutFault> kKnownLayoutFaults = {};

}  // namespace testing_support
