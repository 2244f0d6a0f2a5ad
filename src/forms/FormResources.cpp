#include "forms/FormResources.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include "kit/VectorSources.h"

static void RegisterFormResources() {
    Q_INIT_RESOURCE(forms);
}

namespace mvaddr {
namespace {

// The embedded PNG pictures, each made from the SVG of the same name
// (pictures/make-pictures.sh) and embedded beside it.
constexpr const char* kPicturesWithSources[] = {
    "WindowBackground", "ResultNeutral",     "ResultAvailable", "ResultMissing",
    "PasteButton",      "PasteButtonFilled", "ContactButton",   "ContactButtonFilled",
    "PinButton",        "PinButtonFilled",   "CloseButton",     "CloseButtonFilled"};

QByteArray ResourceContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RegisterVectorSources() {
    for (const char* picture : kPicturesWithSources) {
        const QString path = QStringLiteral(":/pictures/") + QLatin1String(picture);
        AddVectorSource(ResourceContent(path + QStringLiteral(".png")),
                        ResourceContent(path + QStringLiteral(".svg")));
    }
}

}  // namespace

void EnsureFormResources() {
    static const bool registered = (RegisterFormResources(), RegisterVectorSources(), true);
    (void)registered;
}

}  // namespace mvaddr
