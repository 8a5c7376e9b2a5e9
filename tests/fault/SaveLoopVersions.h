// The two versions of pcfg.dat and gacfg.dat that the save loop writes in turn, so
// that a test knows every whole content either file may have.
#pragma once

#include "core/settings/AreaBase.h"
#include "core/settings/ProgramSettings.h"

namespace kolvane::test {

// `version` 0 or 1. The area bases are large, so that a save takes a while.
ProgramSettings settingsVersion(int version);
AreaBase areaBaseVersion(int version);

}  // namespace kolvane::test
