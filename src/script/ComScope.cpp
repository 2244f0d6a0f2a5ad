/*
 * Keeps a per-thread nesting count; taking one off at zero leaves it at zero.
 */
#include "script/ComScope.h"

namespace mvaddr {
namespace {
thread_local int comDepth = 0;
}

void ComInitialize() {
    ++comDepth;
}

void ComUninitialize() {
    if (comDepth > 0) {
        --comDepth;
    }
}

int ComInitCount() {
    return comDepth;
}

}  // namespace mvaddr
