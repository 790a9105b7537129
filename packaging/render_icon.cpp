// zerandi-icon SVG FOLDER SIZE...: draws the SVG icon as a square PNG of each
// size, FOLDER/<size>x<size>/apps/<name of the SVG>.png, the layout of an
// icon theme.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zerandi-icon SVG FOLDER SIZE...\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    // The SVG is parsed once and drawn again at every size.
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zerandi-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString name = QFileInfo(svg).completeBaseName() + QStringLiteral(".png");
    // Sizes start at the fourth argument. The first bad size stops the program, and the sizes
    // before it stay written.
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "zerandi-icon: bad size %s\n", argv[i]);
            return 2;
        }
        // Both %2 take the size, so 48 gives FOLDER/48x48/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are not set, so it is filled transparent to give the icon a clear
        // background.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The painter is ended before the image is saved.
        painter.end();
        const QString path = folder + u'/' + name;
        if (!QDir().mkpath(folder) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "zerandi-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
