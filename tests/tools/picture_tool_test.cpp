#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/catalogue.h"
#include "engine/formula_table.h"

namespace {

// Runs the tool once for the whole suite.
class PictureToolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        QProcess tool;
        tool.start(ZERANDI_PICTURE_TOOL, {"--out", Pictures(), "--text-out", Texts()});
        ASSERT_TRUE(tool.waitForFinished(60000));
        exitCode_ = tool.exitCode();
        stderr_ = QString::fromLocal8Bit(tool.readAllStandardError());
    }
    static void TearDownTestSuite() { delete dir_; }

    static QString Pictures() { return dir_->filePath("pictures"); }
    static QString Texts() { return dir_->filePath("text"); }

    static QStringList SheetText(int picture) {
        QFile file(QDir(Texts()).filePath(QString("b%1.txt").arg(picture)));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    static bool HasLineEndingWith(const QStringList& lines, const QString& tail) {
        for (const QString& line : lines)
            if (line.endsWith(tail)) return true;
        return false;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline int exitCode_ = -1;
    static inline QString stderr_;
};

TEST_F(PictureToolTest, WritesExactlyTheFortySixPicturesAsJpegsOfTheirSizeClass) {
    ASSERT_EQ(exitCode_, 0) << stderr_.toStdString();
    EXPECT_EQ(QDir(Pictures()).entryList(QDir::Files).size(), 46);
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        for (bool schematic : {true, false}) {
            const std::string name = schematic ? zerandi::SchematicFileName(k) : zerandi::FormulaSheetFileName(k);
            SCOPED_TRACE(name);
            QImageReader reader(QDir(Pictures()).filePath(QString::fromStdString(name)));
            EXPECT_EQ(reader.format(), "jpeg");
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            if (schematic) {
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

TEST_F(PictureToolTest, EverySheetShowsItsHeadingAndEachFormulaAsTheEngineEvaluatesIt) {
    ASSERT_EQ(exitCode_, 0) << stderr_.toStdString();
    for (const zerandi::VariantFormulas& v : zerandi::FormulaTable()) {
        const int k = zerandi::PictureNumber(v.family, v.variant);
        SCOPED_TRACE("sheet " + std::to_string(k));
        const QStringList lines = SheetText(k);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QString::fromStdString(zerandi::FormulaSheetHeading(v.family, v.variant)));
        for (const zerandi::PointFormulas& p : v.points) {
            if (p.kind == zerandi::PointKind::Recovery) {
                EXPECT_TRUE(lines.contains("恢复点："));
            }
            if (p.kind == zerandi::PointKind::Shutdown) {
                EXPECT_TRUE(lines.contains("关断点："));
            }
            for (const zerandi::Expression* e : {&p.centre, &p.maximum, &p.minimum})
                EXPECT_TRUE(HasLineEndingWith(lines, " = " + QString::fromStdString(e->Text()))) << e->Text();
        }
    }
}

TEST_F(PictureToolTest, SheetsStateTheirConstantsAndNotes) {
    ASSERT_EQ(exitCode_, 0) << stderr_.toStdString();
    const struct {
        int picture;
        const char* snippet;
    } cases[] = {
        {4, "±0.2 V"},           {4, "+1.1 V"},          {4, "+1.3 V"},         {4, "+0.9 V"},
        {6, "−40 ℃ 时 0.78 V"}, {6, "25 ℃ 时 0.65 V"}, {6, "120 ℃ 时 0.46 V"}, {6, "−2 mV/℃"},
        {9, "R5（1M 或 10M）"},  {11, "VD1 = 0.4 V"},    {17, "VD1 = 0.4 V"},   {18, "6.2、6.6、5.8（V）"},
        {2, "1.02、0.98：电阻误差系数"},                  {19, "1.01、0.99：电阻误差系数"},
        {21, "1.03、0.97：电阻误差系数"},                 {23, "× 0.001"},
    };
    for (const auto& c : cases) {
        const QString text = SheetText(c.picture).join('\n');
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.snippet))) << "sheet " << c.picture << ": " << c.snippet;
    }
    // Only symbols that the formulas use are explained.
    EXPECT_FALSE(SheetText(1).join('\n').contains("R1"));
    EXPECT_FALSE(SheetText(1).join('\n').contains("VD1"));
}

// With only Latin fonts visible the tool must refuse, not draw boxes for the Chinese text.
TEST(PictureToolFonts, WithoutAChineseFontTheToolFailsAndWritesNothing) {
    QTemporaryDir dir;
    const QString latinOnly = QDir("/usr/share/fonts/truetype/dejavu").exists() ? "/usr/share/fonts/truetype/dejavu"
                                                                                 : dir.filePath("empty");
    QDir().mkpath(dir.filePath("empty"));
    QFile config(dir.filePath("fonts.conf"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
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
    EXPECT_FALSE(QDir(dir.filePath("pictures")).exists());
}

TEST(PictureToolArguments, WithoutAnOutputFolderTheToolFailsWithUsage) {
    QProcess tool;
    tool.start(ZERANDI_PICTURE_TOOL, {});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_TRUE(tool.readAllStandardError().contains("usage"));
}

}  // namespace
