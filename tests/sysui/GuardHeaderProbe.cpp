// Compiled against a Qt-free layer, which must reach the lock of sys but not
// the guard's header: the build of this file stops at the second include.
#include "sys/InstanceLock.h"
#include "sysui/SingleInstance.h"
