/*
 * Keeps one process-wide map from encoded raster bytes to SVG text. A mutex guards it, so
 * registration and lookup may run on any thread.
 */
#include "kit/VectorSources.h"

#include <QHash>
#include <mutex>

namespace mvaddr {
namespace {

struct Registry {
    std::mutex mutex;
    QHash<QByteArray, QByteArray> sources;
};

Registry& TheRegistry() {
    // Built on first use, so callers during static initialization find it ready.
    static Registry registry;
    return registry;
}

}  // namespace

void AddVectorSource(const QByteArray& encoded, const QByteArray& svg) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.sources.insert(encoded, svg);
}

QByteArray VectorSourceOf(const QByteArray& encoded) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.sources.value(encoded);
}

}  // namespace mvaddr
