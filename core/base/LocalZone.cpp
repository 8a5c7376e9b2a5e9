#include "core/base/LocalZone.h"

#include <stdlib.h>

namespace kolvane {

void keepLocalZone() {
    ::setenv("TZ", ":/etc/localtime", 0);  // a TZ of the user's own stays
}

}  // namespace kolvane
