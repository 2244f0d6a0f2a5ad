#include "forms/FormResources.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include "kit/VectorSources.h"

static void RegisterFormResources() {
    Q_INIT_RESOURCE(forms);
}

namespace mvaddr {
namespace {

QByteArray ResourceContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each embedded SVG is the source of the PNG of the same name beside it (the
// build embeds them in pairs).
void RegisterVectorSources() {
    const QDir pictures(QStringLiteral(":/pictures"));
    for (const QString& svg : pictures.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        const QByteArray png = ResourceContent(pictures.filePath(svg.chopped(4) + ".png"));
        if (!png.isEmpty()) {
            AddVectorSource(png, ResourceContent(pictures.filePath(svg)));
        }
    }
}

}  // namespace

void EnsureFormResources() {
    static const bool registered = (RegisterFormResources(), RegisterVectorSources(), true);
    (void)registered;
}

}  // namespace mvaddr
