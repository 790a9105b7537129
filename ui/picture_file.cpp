#include "ui/picture_file.h"

#include <QImageReader>

#include "ui/file_words.h"

namespace zerandi {

QImage ReadPicture(const QString& path, QSize largest, QString* why) {
    // Its kind is checked without opening it: a FIFO or a device is never read.
    if (const files::FileStatus readable = files::CheckReadable(LocalPath(path)); !readable.ok()) {
        if (why) *why = FileFaultText(readable);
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
