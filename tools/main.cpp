// Draws the schematics a1.jpg … a23.jpg and the formula sheets b1.jpg …
// b23.jpg into a folder; with --text-out it also writes the text of every
// sheet (b<k>.txt, UTF-8, one line of content per line). With --contact-sheet
// it instead puts the pictures of a folder side by side into one PNG.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "cjk_font.h"
#include "contact_sheet.h"
#include "engine/catalogue.h"
#include "schematic_image.h"
#include "schematics.h"
#include "sheet_content.h"
#include "sheet_image.h"

namespace {

// JPEG quality for every schematic and sheet written.
constexpr int kJpegQuality = 95;

// Prints the message to stderr and returns exit code 1; usage errors return 2.
int Fail(const QString& message) {
    std::fprintf(stderr, "zerandi-pictures: %s\n", message.toLocal8Bit().constData());
    return 1;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: zerandi-pictures --out DIR [--text-out DIR]\n"
                 "       zerandi-pictures --contact-sheet FILE.png --from DIR\n");
}

// Truncates any old file and writes each line with a newline in UTF-8. It returns false if the
// file cannot be opened or the stream reports an error.
bool WriteText(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& line : lines) out << line << '\n';
    return out.status() == QTextStream::Ok;
}

// Qt's start-up chatter (a missing runtime folder) is no news in a build log.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug and info messages, and any message starting with "QStandardPaths:", are dropped;
    // everything else goes to stderr.
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith("QStandardPaths:")) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler is installed before the application object exists, so its start-up messages are
    // filtered too.
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);

    QString outDir, textDir, contactSheet, fromDir;
    const QStringList args = app.arguments();
    // Each known option takes the next argument; an unknown option, or an option with no value,
    // prints usage and exits with 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) outDir = args[++i];
        else if (args[i] == "--text-out" && i + 1 < args.size()) textDir = args[++i];
        else if (args[i] == "--contact-sheet" && i + 1 < args.size()) contactSheet = args[++i];
        else if (args[i] == "--from" && i + 1 < args.size()) fromDir = args[++i];
        else {
            Usage();
            return 2;
        }
    }
    // Exactly one mode is allowed: either --out, or --contact-sheet together with --from.
    if (outDir.isEmpty() == contactSheet.isEmpty() || contactSheet.isEmpty() != fromDir.isEmpty()) {
        Usage();
        return 2;
    }

    // Both modes draw text, so a suitable font is required before anything is written.
    const QString family = zerandi::pictures::FindCjkFontFamily();
    if (family.isEmpty())
        return Fail(
            "no installed font can draw the Chinese text of the pictures; "
            "install a Simplified Chinese font such as fonts-noto-cjk");

    if (!contactSheet.isEmpty()) {
        QString error;
        const QImage overview = zerandi::pictures::ContactSheet(fromDir, family, &error);
        if (overview.isNull()) return Fail(error);
        if (!overview.save(contactSheet, "PNG")) return Fail("cannot write " + contactSheet);
        return 0;
    }

    // Only folders that were given are created; mkpath succeeds when a folder already exists.
    for (const QString& dir : {outDir, textDir})
        if (!dir.isEmpty() && !QDir().mkpath(dir)) return Fail("cannot create folder " + dir);

    // Every picture is drawn; those that do not fit their page are named at the end.
    QStringList overflowing;
    // Picture numbers start at 1. A failed write stops at once and leaves earlier files in place.
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        const zerandi::FamilyVariant fv = zerandi::VariantOfPicture(k);

        const QString heading = QString::fromStdString(zerandi::SchematicHeading(fv.family, fv.variant));
        const zerandi::pictures::RenderedSchematic schematic =
            zerandi::pictures::RenderSchematic(zerandi::pictures::SchematicOfPicture(k), heading, family);
        const QString schematicName = QString::fromStdString(zerandi::SchematicFileName(k));
        // Overflow does not stop drawing; the name is collected and reported after all files are
        // written.
        if (!schematic.fits) overflowing << schematicName;
        const QString schematicPath = QDir(outDir).filePath(schematicName);
        if (!schematic.image.save(schematicPath, "JPG", kJpegQuality)) return Fail("cannot write " + schematicPath);

        const zerandi::pictures::RenderedSheet sheet =
            zerandi::pictures::RenderSheet(zerandi::pictures::SheetContentOfPicture(k), family);
        const QString sheetName = QString::fromStdString(zerandi::FormulaSheetFileName(k));
        if (!sheet.fits) overflowing << sheetName;
        const QString sheetPath = QDir(outDir).filePath(sheetName);
        if (!sheet.image.save(sheetPath, "JPG", kJpegQuality)) return Fail("cannot write " + sheetPath);

        if (!textDir.isEmpty()) {
            const QString textPath = QDir(textDir).filePath("b" + QString::number(k) + ".txt");
            // Each sheet also gets a b<k>.txt file in the text folder, one line per entry.
            if (!WriteText(textPath, sheet.text)) return Fail("cannot write " + textPath);
        }
    }
    // Exit code 1 even though every file was written.
    if (!overflowing.isEmpty()) return Fail(overflowing.join(", ") + " do not fit their pages");
    return 0;
}
