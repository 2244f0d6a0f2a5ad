#include "forms/FormResources.h"

#include <QtGlobal>

static void RegisterFormResources() {
    Q_INIT_RESOURCE(forms);
}

namespace mvaddr {

void EnsureFormResources() {
    static const bool registered = (RegisterFormResources(), true);
    (void)registered;
}

}  // namespace mvaddr
