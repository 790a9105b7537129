#include "ui/picture_file.h"

#include <QFileInfo>
#include <QImageReader>

namespace zerandi {

QImage ReadPicture(const QString& path, QSize largest, QString* why) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        if (why) *why = file.exists() ? QStringLiteral("不是普通文件") : QStringLiteral("找不到文件");
        return {};
    }
    QImageReader reader(path);
    const QSize claimed = reader.size();
    if (claimed.isValid() && (claimed.width() > largest.width() || claimed.height() > largest.height()))
        reader.setScaledSize(claimed.scaled(largest, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage picture = reader.read();
    if (picture.isNull() && why) *why = reader.errorString();
    return picture;
}

}  // namespace zerandi
