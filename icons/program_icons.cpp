#include "program_icons.h"

#include <QString>

// The resource file sits in this static library; naming its initialiser here makes the linker keep
// it in every program that asks for an icon.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace tavlo {

const QList<int>& programIconSizes() {
    static const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QIcon programIcon(Edition edition) {
    initIconResources();
    const QString name =
        edition == Edition::Tavlo204 ? QStringLiteral("tavlo204") : QStringLiteral("tavlo203");
    QIcon icon;
    for (int size : programIconSizes()) {
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size), QSize(size, size));
    }
    return icon;
}

QIcon arrowIcon(ArrowDirection direction) {
    initIconResources();
    return QIcon(direction == ArrowDirection::Left ? QStringLiteral(":/icons/arrow_left.png")
                                                   : QStringLiteral(":/icons/arrow_right.png"));
}

}  // namespace tavlo
