#include "res/Images.h"

#include <QString>

#include <array>

// Outside any namespace: Q_INIT_RESOURCE declares the rcc-generated function
// in the enclosing one.
void initResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

namespace {

QPixmap loadPixmap(const char* path) {
    initResources();
    return QPixmap(QString::fromLatin1(path));
}

} // namespace

QIcon appIcon() {
    initResources();
    // PNGs only: the SVG would need the QtSvg icon engine at run time.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/pinbox/app/pinbox-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QPixmap treeImage(int index) {
    static constexpr std::array<const char*, kTreeImageCount> kPaths = {
        ":/pinbox/tree-root.png",
        ":/pinbox/tree-folder.png",
        ":/pinbox/tree-folder-open.png",
    };
    if (index < 0 || index >= kTreeImageCount) {
        return QPixmap();
    }
    return loadPixmap(kPaths[static_cast<std::size_t>(index)]);
}

QPixmap listPageImage() {
    return loadPixmap(":/pinbox/list-page.png");
}
