#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace zerandi {

// Reads a picture file for showing. Only a regular file is opened (a pipe or
// a device named like a picture would block or never end), and a picture
// whose header claims more than `largest` is decoded straight at the size
// that fits it, keeping its aspect ratio, so a lying header costs no more
// memory than a picture of that size. A null image means nothing could be
// shown; `why` then says what went wrong.
QImage ReadPicture(const QString& path, QSize largest, QString* why = nullptr);

}  // namespace zerandi
