/*
 * Reads the embedded pictures into byte sets. Every read first makes sure the resources are
 * registered.
 */
#include "forms/Pictures.h"

#include <QFile>

#include "forms/FormResources.h"

namespace mvaddr {
namespace {

// A missing resource, or one that cannot be opened, gives an empty byte set rather than an error.
ByteSet ResourceBytes(const char* path) {
    EnsureFormResources();
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return ByteSet(bytes.begin(), bytes.end());
}

}  // namespace

ByteSet ResultPictureBytes(ResultPicture picture) {
    switch (picture) {
        case ResultPicture::Neutral:
            return ResourceBytes(":/pictures/ResultNeutral.png");
        case ResultPicture::Available:
            return ResourceBytes(":/pictures/ResultAvailable.png");
        case ResultPicture::Missing:
            return ResourceBytes(":/pictures/ResultMissing.png");
    }
    // This is reached only by a value outside the three enumerators, and it gives an empty byte
    // set.
    return {};
}

ByteSet TrayIconFile() {
    return ResourceBytes(":/pictures/TrayIcon.ico");
}

}  // namespace mvaddr
