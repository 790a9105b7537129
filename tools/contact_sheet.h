#pragma once

#include <QImage>
#include <QString>

namespace zerandi::pictures {

// One overview image of the pictures in `folder`: for each picture number its
// schematic beside its formula sheet, at half size, in grey. Empty with
// `error` set when a picture cannot be read.
QImage ContactSheet(const QString& folder, const QString& fontFamily, QString* error);

}  // namespace zerandi::pictures
