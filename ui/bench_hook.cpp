/*
 * Measures start-up only when ZERANDI_BENCH_TIMING is set. An application-wide event filter waits
 * for the first paint of any widget in the main window. It then prints the wall-clock time and the
 * process CPU time. Finally it times a switch to each family in turn and closes the window.
 */
#include "bench_hook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "main_window.h"

namespace zerandi {

namespace {

void TimeFamilySwitches(TK042F001& window) {
    for (int step = 0; step < kFamilyCount; ++step) {
        // This visits families 2 through kFamilyCount and then 1 last. With a count of 3, the
        // order is 2, 3, 1.
        const int family = step + 2 <= kFamilyCount ? step + 2 : 1;
        QElapsedTimer timer;
        timer.start();
        window.EClick(family);
        // The handler time is taken before the forced repaint. The printed total also includes
        // that synchronous repaint.
        const double handled = timer.nsecsElapsed() / 1e6;
        window.repaint();
        std::printf("family-switch %d %.3f ms (handler %.3f ms)\n", family, timer.nsecsElapsed() / 1e6, handled);
    }
    std::fflush(stdout);
    window.close();
}

class FirstPaintTimer : public QObject {
public:
    explicit FirstPaintTimer(TK042F001& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // done_ makes only the first matching paint count. widget->window() also catches paints of
        // the main window's child widgets.
        if (!done_ && event->type() == QEvent::Paint && widget && widget->window() == &window_) {
            done_ = true;
            // Report once this paint has finished.
            QTimer::singleShot(0, &window_, [this] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("first-paint %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                // The processor time so far: what the start-up itself costs,
                // much less disturbed than the wall clock by a busy machine.
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("first-paint-cpu %.3f\n", cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
                TimeFamilySwitches(window_);
            });
        }
        // The filter never consumes the event, so painting goes on as usual.
        return false;
    }

private:
    TK042F001& window_;
    bool done_ = false;
};

}  // namespace

void InstallBenchHookIfAsked(TK042F001& mainWindow) {
    if (!std::getenv("ZERANDI_BENCH_TIMING")) return;
    // The filter is parented to the main window, so it is deleted along with it.
    QCoreApplication::instance()->installEventFilter(new FirstPaintTimer(mainWindow));
}

}  // namespace zerandi
