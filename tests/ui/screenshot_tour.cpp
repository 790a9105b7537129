// Walks through the program as a user would, on the pictures and the device
// database built here, and saves screenshots of the screen as the user sees
// it: the main window with a two-point report, the formula window (a sheet
// that fits the view and one larger than it), and the analysis and solve
// windows beside the main window. Needs a real X server whose screen is wide
// enough for the windows side by side.
// With --screen it saves only the whole screen with the main window, the
// analysis window and the solve dialog where they open on it, named after the
// screen's size ("main-and-analysis-1366x768.png").
// Usage: screenshot_tour [--screen] <output folder>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "ui/analysis/analysis_menu.h"
#include "ui/analysis/analysis_options_form.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/solve_dialog.h"
#include "ui/app_objects.h"
#include "ui/fonts.h"
#include "ui/formula_window.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/star_button.h"
#include "ui/thumbnail_strip.h"
#include "ui/window_frame.h"

using namespace zerandi;

namespace {

constexpr int kSettleMs = 400;

bool Save(const QString& folder, const char* name, const QRect& area) {
    QTest::qWait(kSettleMs);
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (shot.isNull() || !shot.save(path, "PNG")) {
        std::fprintf(stderr, "screenshot_tour: cannot save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The window with the frame the window manager draws around it.
QRect Frame(const QWidget& window) { return window.geometry().marginsAdded(FrameWidths(window).value_or(QMargins())); }

void ChooseVariant(TK042F001& window, int family, int variant) {
    window.familyItem(family)->trigger();
    window.ImageEnMView1()->setSelectedIndex(variant - 1);
    window.ImageEnMView1ImageSelect(variant - 1);
}

void Choose(TK042F001& window, const char* item) { window.findChild<QAction*>(item)->trigger(); }

// Opens the analysis window of the design shown and runs it with 20000 samples.
AnalysisWindow* RunAnalysis(TK042F001& window) {
    Choose(window, "AnalyseItem");
    AnalysisWindow* analysis = window.findChild<AnalysisMenu*>()->analysisWindow();
    analysis->options()->samples()->setValue(20000);
    QSignalSpy ended(analysis, &AnalysisWindow::runEnded);
    QTest::mouseClick(analysis->runButton(), Qt::LeftButton);
    return ended.wait(60000) ? analysis : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool screenOnly = argc == 3 && QByteArray(argv[1]) == "--screen";
    if (argc != 2 && !screenOnly) {
        std::fprintf(stderr, "usage: screenshot_tour [--screen] <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[argc - 1]);
    if (!QDir().mkpath(out)) return 1;
    InstallFontSubstitutes();
    InstallQtTranslations();

    QTemporaryDir run;
    // Windows open where they first open, not where the user last left them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, run.path());
    const QString database = run.filePath(QStringLiteral("REZO.mdb"));
    if (!QFile::copy(QStringLiteral(ZERANDI_SEED_DATABASE), database)) return 1;
    AppObjects objects(QStringLiteral(ZERANDI_PICTURE_FOLDER), database);
    TK042F001& window = objects.mainWindow();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    bool ok = true;

    // Input over-voltage 1: recovery and shutdown point, eight lines.
    ChooseVariant(window, 4, 1);
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);
    if (screenOnly) {
        AnalysisWindow* analysis = RunAnalysis(window);
        if (!analysis) return 1;
        Choose(window, "SolveItem");
        const QRect screen = window.screen()->geometry();
        const QString name = QStringLiteral("main-and-analysis-%1x%2.png").arg(screen.width()).arg(screen.height());
        return Save(out, name.toLatin1().constData(), screen) ? 0 : 1;
    }

    ok &= Save(out, "main-window.png", Frame(window));

    QTest::mouseClick(window.ImButton2(), Qt::LeftButton);
    TK042F002* formulas = objects.formulaWindow();
    if (!QTest::qWaitForWindowExposed(formulas)) return 1;
    ok &= Save(out, "formula-window.png", Frame(*formulas));
    ChooseVariant(window, 4, 4);
    QTest::mouseClick(window.ImButton2(), Qt::LeftButton);
    if (!QTest::qWaitForWindowExposed(formulas)) return 1;
    ok &= Save(out, "formula-window-large-sheet.png", Frame(*formulas));
    formulas->close();

    ChooseVariant(window, 4, 1);
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);

    AnalysisWindow* analysis = RunAnalysis(window);
    if (!analysis) return 1;
    ok &= Save(out, "analysis-window.png", Frame(window).united(Frame(*analysis)));
    analysis->close();

    Choose(window, "SolveItem");
    SolveDialog* solve = window.findChild<AnalysisMenu*>()->solveDialog();
    solve->target(0)->setValue(10.0);
    solve->target(1)->setValue(14.6);
    QTest::mouseClick(solve->searchButton(), Qt::LeftButton);
    ok &= QTest::qWaitFor([solve] { return !solve->Searching(); }, 120000);
    ok &= Save(out, "solve-window.png", Frame(window).united(Frame(*solve)));
    return ok ? 0 : 1;
}
