// The desktop program as bench/ui_latency.sh times it: the same windows, fed
// input events as a user would give them, each timed from the moment the
// event is sent to the end of the next paint of the window that shows its
// effect. One run of this program gives one sample of each first-time
// interaction (the first switch to each family, the first opening of each
// window) and a few of the repeatable ones; the script runs it many times.
// Prints "latency <row> <milliseconds>" lines. Only this bench build carries
// the timing: the application object below stands in for the program's own.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <optional>

#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "ui/analysis/analysis_menu.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/solve_dialog.h"
#include "ui/app_objects.h"
#include "ui/design_session.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/numeric_field.h"
#include "ui/qt_translations.h"
#include "ui/star_button.h"
#include "ui/thumbnail_strip.h"

namespace {

using namespace zerandi;

// Sees every event the program handles. A paint pass (an update request or
// an expose) that painted a widget of the watched window is counted when it
// returns: by then the window's backing store has been flushed to the display.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    // From now on paints of the top-level widget of this object name count.
    void Watch(const QString& window) {
        watched_ = window;
        painted_ = false;
    }
    // Checked after every event the loop dispatches until it first holds;
    // the paint count at that moment is kept.
    void AwaitReady(std::function<bool()> ready) {
        ready_ = std::move(ready);
        readyPaints_.reset();
    }
    std::optional<long long> ReadyPaints() const { return readyPaints_; }
    long long Paints() const { return paints_; }
    qint64 LastPaintEnd() const { return lastPaintEnd_; }
    qint64 Now() const { return clock_.nsecsElapsed(); }
    void StartClock() { clock_.start(); }

    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        if (type == QEvent::Paint && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->window()->objectName() == watched_)
            painted_ = true;
        if ((type == QEvent::UpdateRequest || type == QEvent::Expose) && painted_) {
            painted_ = false;
            ++paints_;
            lastPaintEnd_ = clock_.nsecsElapsed();
        }
        if (depth_ == 0 && ready_ && !readyPaints_ && ready_()) readyPaints_ = paints_;
        return handled;
    }

private:
    QElapsedTimer clock_;
    QString watched_;
    bool painted_ = false;
    long long paints_ = 0;
    qint64 lastPaintEnd_ = 0;
    int depth_ = 0;
    std::function<bool()> ready_;
    std::optional<long long> readyPaints_;
};

TimedApplication* App() { return static_cast<TimedApplication*>(QCoreApplication::instance()); }

constexpr int kTimeoutMs = 20000;

// Milliseconds from just before `input` until the end of the first paint of
// `window` that follows the moment `ready` holds (at once when it is not
// given); negative when that does not come in time.
double Time(const QString& window, const std::function<void()>& input, std::function<bool()> ready = {}) {
    TimedApplication& app = *App();
    app.Watch(window);
    app.AwaitReady({});
    const qint64 start = app.Now();
    input();
    // Ready at once: the next paint counts; otherwise the first paint after
    // the moment it holds.
    std::optional<long long> readyAt;
    if (!ready || ready()) readyAt = app.Paints();
    else app.AwaitReady(std::move(ready));
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(kTimeoutMs);
    while (limit.isActive()) {
        if (!readyAt) readyAt = app.ReadyPaints();
        if (readyAt && app.Paints() > *readyAt)
            return static_cast<double>(app.LastPaintEnd() - start) / 1e6;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return -1;
}

// Lets the program finish what an interaction left for later (background
// reading, deferred updates), as the pause between two clicks of a user does.
void Settle(int milliseconds = 60) { QTest::qWait(milliseconds); }

void Print(const char* row, double milliseconds) {
    std::printf("latency %s %.3f\n", row, milliseconds);
    std::fflush(stdout);
}

template <typename T>
T* Named(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        std::fprintf(stderr, "ui_latency: no %s\n", name);
        std::exit(2);
    }
    return child;
}

void ChooseFamily(TK042F001& window, int family) { window.familyItem(family)->trigger(); }

// A click on the visible part of thumbnail `index`.
void ClickThumbnail(TK042F001& window, int index) {
    ThumbnailStrip* strip = window.ImageEnMView1();
    const QRect cell = strip->cellRect(index).intersected(strip->viewport()->rect());
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, cell.center());
}

const QString kMainWindow = QStringLiteral("K042F001");

void TimeCompute(TK042F001& window, int times) {
    for (int i = 0; i < times; ++i) {
        Print("compute", Time(kMainWindow, [&] { QTest::mouseClick(window.ImButton1(), Qt::LeftButton); }));
        Settle();
    }
}

// The first switch to every family, in menu order from the second, then back
// to the first; the first of them separately.
void TimeFamilies(TK042F001& window) {
    for (int step = 0; step < kFamilyCount; ++step) {
        const int family = step + 2 <= kFamilyCount ? step + 2 : 1;
        const double ms = Time(kMainWindow, [&] { ChooseFamily(window, family); });
        if (step == 0) Print("family-first", ms);
        Print("family", ms);
        Settle();
    }
}

// In each family with several variants: the second variant chosen, then the
// first again.
void TimeVariants(TK042F001& window) {
    for (const FamilyInfo& family : Families()) {
        if (family.variantCount < 2) continue;
        ChooseFamily(window, family.number);
        Settle();
        for (int index : {1, 0}) {
            Print("variant", Time(kMainWindow, [&] { ClickThumbnail(window, index); }));
            Settle();
        }
    }
}

// A field of the variant shown that a resistor value is typed into.
NumericField* ResistorField(TK042F001& window) {
    for (int n = 1; n <= 7; ++n) {
        NumericField* box = window.inputs().field(ResistorValueField(n));
        if (box->isVisible()) return box;
    }
    return nullptr;
}

void TimeAnalysis(TK042F001& window, AnalysisMenu& menu, int keystrokes) {
    QAction* open = Named<QAction>(window, "AnalyseItem");
    Print("analysis-open", Time(QStringLiteral("AnalysisWindow"), [&] { open->trigger(); }));
    Settle();
    AnalysisWindow* analysis = menu.analysisWindow();
    Print("analysis-run", Time(
                              QStringLiteral("AnalysisWindow"),
                              [&] { QTest::mouseClick(analysis->runButton(), Qt::LeftButton); },
                              [&] { return analysis->Result() && !analysis->Running(); }));
    Settle();

    NumericField* field = ResistorField(window);
    if (!field) return;
    window.activateWindow();
    for (int i = 0; i < keystrokes; ++i) {
        field->setFocus();
        field->selectAll();
        const char digit = i % 2 == 0 ? '3' : '4';
        const double expected = digit - '0';
        // The analysis follows the typed text at once; Enter then commits
        // what was analysed already.
        Print("typing", Time(
                            QStringLiteral("AnalysisWindow"), [&] { QTest::keyClick(field, digit); },
                            [&] {
                                const ExportSubject shown = analysis->Subject();
                                return shown.analysis && !analysis->Running() &&
                                       shown.inputs[field->field()] == expected;
                            }));
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }
    analysis->close();
    Settle();
}

void TimeSolve(TK042F001& window, AnalysisMenu& menu) {
    QAction* open = Named<QAction>(window, "SolveItem");
    for (const FamilyInfo& family : Families()) {
        if (open->isEnabled()) break;
        ChooseFamily(window, family.number);
        Settle();
    }
    if (!open->isEnabled()) return;
    Print("solve-open", Time(QStringLiteral("SolveDialog"), [&] { open->trigger(); }));
    Settle();
    menu.solveDialog()->close();
    Settle();
}

}  // namespace

int main(int argc, char** argv) {
    TimedApplication app(argc, argv);
    app.StartClock();
    InstallFontSubstitutes();
    InstallQtTranslations();
    AppObjects objects(QString::fromUtf8(ZERANDI_PICTURE_FOLDER), QStringLiteral("REZO.mdb"));
    TK042F001& window = objects.mainWindow();
    auto& menu = *Named<AnalysisMenu>(window, "AnalysisMenuCommands");

    Print("first-paint", Time(kMainWindow, [&] { window.show(); }));
    Settle(200);
    TimeCompute(window, 3);
    TimeFamilies(window);
    TimeVariants(window);
    // A variant with formulas and resistors to type into.
    for (const FamilyInfo& family : Families()) {
        ChooseFamily(window, family.number);
        Settle();
        if (FindFormulas(family.number, 1) && ResistorField(window)) break;
    }
    TimeAnalysis(window, menu, 4);
    TimeSolve(window, menu);
    window.SetDropGuard({});  // the typed values are not to be saved
    window.close();
    return 0;
}
