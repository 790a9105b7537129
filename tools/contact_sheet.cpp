/*
 * Builds one overview image from the saved pictures. For each picture number it loads a schematic
 * and a formula sheet from the folder and halves both. It places them side by side in equal grid
 * cells, kColumns pairs per row, with a caption above each pair. The result is grey. The first
 * file that fails to load ends the run.
 */
#include "contact_sheet.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <vector>

#include "engine/catalogue.h"

namespace zerandi::pictures {

namespace {

constexpr double kScale = 0.5;
constexpr int kColumns = 4;  // pairs in a row
// The margin around the grid and between cells; half of it separates the schematic from its sheet.
constexpr int kGap = 12;
// The height of the caption band above each cell; the text uses 4 pixels less of it.
constexpr int kCaption = 22;

}  // namespace

QImage ContactSheet(const QString& folder, const QString& fontFamily, QString* error) {
    struct Pair {
        QImage schematic, sheet;
    };
    std::vector<Pair> pairs;
    int cellWidth = 0, cellHeight = 0;
    for (int k = 1; k <= kPictureCount; ++k) {
        Pair pair;
        for (const auto& [image, name] :
             {std::pair{&pair.schematic, SchematicFileName(k)}, std::pair{&pair.sheet, FormulaSheetFileName(k)}}) {
            const QString path = QDir(folder).filePath(QString::fromStdString(name));
            // The run stops at the first unreadable file, so no partial sheet is returned.
            if (!image->load(path)) {
                if (error) *error = "cannot read " + path;
                return {};
            }
            *image = image->scaled(image->size() * kScale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        // Each cell takes the largest pair's size, so every cell in the grid is the same size
        // whatever the pictures' own sizes.
        cellWidth = std::max(cellWidth, pair.schematic.width() + kGap / 2 + pair.sheet.width());
        cellHeight = std::max(cellHeight, std::max(pair.schematic.height(), pair.sheet.height()));
        pairs.push_back(std::move(pair));
    }

    // This rounds up, so a partly filled last row still counts: 9 pictures give (9 + 3) / 4 = 3
    // rows.
    const int rows = (kPictureCount + kColumns - 1) / kColumns;
    const int width = kGap + kColumns * (cellWidth + kGap);
    const int height = kGap + rows * (kCaption + cellHeight + kGap);
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(QColor(225, 225, 225));
    QPainter painter(&out);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(fontFamily);
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < kPictureCount; ++i) {
        const int x = kGap + (i % kColumns) * (cellWidth + kGap);
        const int y = kGap + (i / kColumns) * (kCaption + cellHeight + kGap);
        // A caption such as "a1 · b1" names both files of the pair.
        const QString caption = QString("a%1 · b%1").arg(i + 1);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y, cellWidth, kCaption - 4), Qt::AlignLeft | Qt::AlignVCenter, caption);
        const Pair& pair = pairs[static_cast<std::size_t>(i)];
        painter.drawImage(x, y + kCaption, pair.schematic);
        painter.drawImage(x + pair.schematic.width() + kGap / 2, y + kCaption, pair.sheet);
    }
    // Painting must be finished before the image is converted.
    painter.end();
    // The pictures are black on white: grey levels keep the file small.
    return out.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace zerandi::pictures
