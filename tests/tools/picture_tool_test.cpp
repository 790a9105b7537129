/*
 * Runs the picture tool as a separate process and checks what it writes: JPEG schematics and
 * formula sheets of the expected sizes, a text file per sheet whose formula lines read back as the
 * formula table, and a contact sheet that is refused when a picture is missing. It also checks
 * that the tool fails without a Chinese font or without arguments. The fixture runs the tool once
 * for the suite into a shared temporary folder. Each fixture test first asserts the saved exit
 * code, so a failed run shows the tool's stderr instead of a trail of unrelated failures.
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/catalogue.h"
#include "engine/formula_table.h"

namespace {

// Runs the tool once for the whole suite.
class PictureToolTest : public ::testing::Test {
protected:
    // If the wait fails, the ASSERT returns early, exitCode_ stays -1, and every fixture test then
    // fails at its first check.
    static void SetUpTestSuite() {
        // Allocated here and deleted in TearDownTestSuite, so the folder and everything the tool
        // wrote stay in place for all tests of the suite.
        dir_ = new QTemporaryDir;
        QProcess tool;
        tool.start(ZERANDI_PICTURE_TOOL, {"--out", Pictures(), "--text-out", Texts()});
        ASSERT_TRUE(tool.waitForFinished(60000));
        exitCode_ = tool.exitCode();
        // Kept so that each test can print the tool's complaints when the exit code is not 0.
        stderr_ = QString::fromLocal8Bit(tool.readAllStandardError());
    }
    static void TearDownTestSuite() { delete dir_; }

    static QString Pictures() { return dir_->filePath("pictures"); }
    static QString Texts() { return dir_->filePath("text"); }

    static QStringList SheetText(int picture) {
        // The text of sheet k is read from "b<k>.txt"; a file that cannot be opened gives an empty
        // list, which callers assert against.
        QFile file(QDir(Texts()).filePath(QString("b%1.txt").arg(picture)));
        if (!file.open(QIODevice::ReadOnly)) return {};
        // Blank lines are dropped, so the first element is the first line with text, which the
        // sheet test compares with the heading.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Distinct, awkward values for every symbol, so a formula read back in
    // another order or grouping gives another result.
    static zerandi::SymbolValues Probe() {
        zerandi::SymbolValues v{};
        // v[i] = 1 / (3 + 0.7 i): i = 0 gives 1/3, i = 1 gives 1/3.7, i = 2 gives 1/4.4. No value
        // is zero or repeated, so swapped symbols or another grouping change the result.
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = 1.0 / (3.0 + 0.7 * static_cast<double>(i));
        return v;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    // -1 until the tool has run, so a suite whose setup failed early never passes the exit-code
    // checks.
    static inline int exitCode_ = -1;
    static inline QString stderr_;
};

TEST_F(PictureToolTest, WritesExactlyTheFortySixPicturesAsJpegsOfTheirSizeClass) {
    ASSERT_EQ(exitCode_, 0) << stderr_.toStdString();
    // The file count rules out extra files; the loop below checks that each expected name decodes.
    EXPECT_EQ(QDir(Pictures()).entryList(QDir::Files).size(), 46);
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        for (bool schematic : {true, false}) {
            const std::string name = schematic ? zerandi::SchematicFileName(k) : zerandi::FormulaSheetFileName(k);
            SCOPED_TRACE(name);
            QImageReader reader(QDir(Pictures()).filePath(QString::fromStdString(name)));
            // The format is detected from the file's content, not from its extension.
            EXPECT_EQ(reader.format(), "jpeg");
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            if (schematic) {
                // Schematics have one fixed size with one pixel of slack; sheets vary with their
                // content within the bounds below.
                EXPECT_TRUE(image.width() == 405 || image.width() == 406) << image.width();
                EXPECT_TRUE(image.height() == 460 || image.height() == 461) << image.height();
            } else {
                EXPECT_GE(image.width(), 405);
                EXPECT_LE(image.width(), 560);
                EXPECT_GE(image.height(), 404);
                EXPECT_LE(image.height(), 573);
            }
        }
    }
}

// The text of a formula line is label, result and the formula as drawn, which
// reads back as the formula the engine evaluates.
TEST_F(PictureToolTest, EverySheetShowsItsHeadingTripPointStatesAndFormulas) {
    ASSERT_EQ(exitCode_, 0) << stderr_.toStdString();
    for (const zerandi::VariantFormulas& v : zerandi::FormulaTable()) {
        const int k = zerandi::PictureNumber(v.family, v.variant);
        SCOPED_TRACE("sheet " + std::to_string(k));
        const QStringList lines = SheetText(k);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QString::fromStdString(zerandi::FormulaSheetHeading(v.family, v.variant)));
        QStringList formulas;
        // A formula line starts with one of the three value labels and contains " = "; the text
        // after the first " = " is taken as the formula.
        for (const QString& line : lines)
            if (line.contains(" = ") &&
                (line.startsWith("中心值") || line.startsWith("最大值") || line.startsWith("最小值")))
                formulas << line.mid(line.indexOf(" = ") + 3);
        // f walks the sheet's formulas in order, centre, maximum, minimum for each point, so the
        // sheet must list them in the table's order.
        std::size_t f = 0;
        for (const zerandi::PointFormulas& p : v.points) {
            // Each trip point names the state of the circuit after its title.
            for (const auto& [kind, title] : {std::pair{zerandi::PointKind::Recovery, QString("恢复点：")},
                                              std::pair{zerandi::PointKind::Shutdown, QString("关断点：")}})
                if (p.kind == kind) {
                    const auto found =
                        std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(title); });
                    ASSERT_NE(found, lines.end());
                    // Longer than the title plus three characters, so a state must follow the
                    // title rather than the line ending there.
                    EXPECT_GT(found->size(), title.size() + 3) << found->toStdString();
                }
            for (const zerandi::Expression* e : {&p.centre, &p.maximum, &p.minimum}) {
                ASSERT_LT(f, static_cast<std::size_t>(formulas.size()));
                const zerandi::Expression drawn(formulas[static_cast<int>(f++)].toStdString());
                // Exact equality at the probe values holds only if the drawn text parses to the
                // same operations in the same grouping.
                EXPECT_EQ(drawn.Evaluate(Probe()).value, e->Evaluate(Probe()).value) << e->Text();
            }
        }
        // Every formula line on the sheet must be used: the sheet may not show more formulas than
        // the table holds.
        EXPECT_EQ(f, static_cast<std::size_t>(formulas.size()));
    }
}

TEST_F(PictureToolTest, SheetsStateTheirConstantsAndNotes) {
    ASSERT_EQ(exitCode_, 0) << stderr_.toStdString();
    const struct {
        int picture;
        const char* snippet;
    } cases[] = {
        {4, "±0.2 V"},
        {4, "+1.1 V"},
        {4, "+1.3 V"},
        {4, "+0.9 V"},
        {6, "−40 ℃ 时 0.78 V"},
        {6, "25 ℃ 时 0.65 V"},
        {6, "120 ℃ 时 0.46 V"},
        {6, "−2 mV/℃"},
        {9, "R5（1M 或 10M）"},
        {11, "VD1 = 0.4 V"},
        {17, "VD1 = 0.4 V"},
        {18, "6.2、6.6、5.8（V）"},
        {2, "1.02、0.98：电阻误差系数"},
        {19, "1.01、0.99：电阻误差系数"},
        {21, "1.03、0.97：电阻误差系数"},
        {23, "× 0.001"},
        // What the formulas leave out, with its size.
        {8, "R1 / R4 × (VCC − VREF)"},
        {8, "低 1.6%"},
        {9, "低 1.3%"},
        {12, "R1 / R5 × VD1"},
        {21, "D2 后"},
        // One threshold where the diode the hysteresis runs through is off.
        {11, "D1 截止（关断点公式低于恢复点）时无回差：关断点 = 恢复点"},
        {12, "D1 截止（恢复点公式高于关断点）时无回差：恢复点 = 关断点"},
        {20, "D1 截止（关断点公式高于恢复点）时无回差：关断点 = 恢复点"},
        {21, "恢复点 = 关断点"},
    };
    for (const auto& c : cases) {
        // Each snippet is searched in the whole sheet text joined by newlines, so it may appear on
        // any line.
        const QString text = SheetText(c.picture).join('\n');
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.snippet))) << "sheet " << c.picture << ": " << c.snippet;
    }
    // Only symbols that the formulas use are explained.
    EXPECT_FALSE(SheetText(1).join('\n').contains("R1"));
    EXPECT_FALSE(SheetText(1).join('\n').contains("VD1"));
}

// The overview puts every schematic beside its sheet; a missing picture is an error, not a gap.
TEST_F(PictureToolTest, ContactSheetShowsEveryPairAndRefusesAnIncompleteFolder) {
    ASSERT_EQ(exitCode_, 0) << stderr_.toStdString();
    // Written into the suite's folder beside the pictures, not into the pictures folder it reads
    // from.
    const QString sheet = dir_->filePath("contact.png");
    QProcess tool;
    tool.start(ZERANDI_PICTURE_TOOL, {"--contact-sheet", sheet, "--from", Pictures()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QImageReader reader(sheet);
    EXPECT_EQ(reader.format(), "png");
    const QSize size = reader.size();
    // Four pairs a row at half size: wider than four schematics, taller than six rows of them.
    EXPECT_GT(size.width(), 4 * 406);
    // 6 × 461 / 2 is 1383 in integer arithmetic; the width bound is 4 × 406 = 1624.
    EXPECT_GT(size.height(), 6 * 461 / 2);

    QTemporaryDir partial;
    for (const QString& name : QDir(Pictures()).entryList(QDir::Files))
        if (name != "b17.jpg") QFile::copy(QDir(Pictures()).filePath(name), partial.filePath(name));
    const QString broken = partial.filePath("contact.png");
    tool.start(ZERANDI_PICTURE_TOOL, {"--contact-sheet", broken, "--from", partial.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_TRUE(tool.readAllStandardError().contains("b17.jpg"));
    // On refusal the tool must leave no contact sheet behind, not even a partial one.
    EXPECT_FALSE(QFile::exists(broken));
}

// With only Latin fonts visible the tool must refuse, not draw boxes for the Chinese text.
TEST(PictureToolFonts, WithoutAChineseFontTheToolFailsAndWritesNothing) {
    QTemporaryDir dir;
    // Uses the DejaVu folder when it exists, otherwise the empty folder created on the next line;
    // either way fontconfig finds no Chinese font.
    const QString latinOnly =
        QDir("/usr/share/fonts/truetype/dejavu").exists() ? "/usr/share/fonts/truetype/dejavu" : dir.filePath("empty");
    QDir().mkpath(dir.filePath("empty"));
    QFile config(dir.filePath("fonts.conf"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // A fontconfig file naming only that folder, with its cache in the temporary folder;
    // FONTCONFIG_FILE below points the tool at it.
    config.write(QString("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                     .arg(latinOnly, dir.filePath("cache"))
                     .toUtf8());
    config.close();

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", config.fileName());
    tool.setProcessEnvironment(env);
    tool.start(ZERANDI_PICTURE_TOOL, {"--out", dir.filePath("pictures")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_TRUE(tool.readAllStandardError().contains("font"));
    // Refusing must happen before the output folder is created.
    EXPECT_FALSE(QDir(dir.filePath("pictures")).exists());
}

TEST(PictureToolArguments, WithoutAnOutputFolderTheToolFailsWithUsage) {
    QProcess tool;
    // No arguments at all, so the output folder is missing.
    tool.start(ZERANDI_PICTURE_TOOL, {});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_TRUE(tool.readAllStandardError().contains("usage"));
}

}  // namespace
