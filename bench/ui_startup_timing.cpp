// The desktop program as bench/ui_startup.sh times it: the same start-up,
// with the wall-clock time of the main window's first paint printed, then a
// switch to every family timed, and the window closed. With --first-paint
// only the window closes at once after its first paint (for profiling the
// start-up alone).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ui/main_window.h"
#include "ui/program.h"

namespace {

using zerandi::TK042F001;

double Milliseconds(long long nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

void TimeFamilySwitches(TK042F001& window) {
    for (int step = 0; step < zerandi::kFamilyCount; ++step) {
        const int family = step + 2 <= zerandi::kFamilyCount ? step + 2 : 1;
        QElapsedTimer timer;
        timer.start();
        window.EClick(family);
        const double handled = Milliseconds(timer.nsecsElapsed());
        window.repaint();
        std::printf("family-switch %d %.3f ms (handler %.3f ms)\n", family, Milliseconds(timer.nsecsElapsed()),
                    handled);
    }
    std::fflush(stdout);
    window.close();
}

class FirstPaintTimer : public QObject {
public:
    FirstPaintTimer(TK042F001& window, bool switchFamilies)
        : QObject(&window), window_(window), switchFamilies_(switchFamilies) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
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
                std::printf("first-paint-cpu %.3f\n",
                            static_cast<double>(cpu.tv_sec) * 1e3 + Milliseconds(cpu.tv_nsec));
                if (switchFamilies_) TimeFamilySwitches(window_);
                else window_.close();
            });
        }
        return false;
    }

private:
    TK042F001& window_;
    bool switchFamilies_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const bool switchFamilies = !(argc > 1 && std::strcmp(argv[1], "--first-paint") == 0);
    return zerandi::RunProgram(argc, argv, QString::fromUtf8(ZERANDI_PICTURE_FOLDER), {},
                               [switchFamilies](TK042F001& window) {
                                   QCoreApplication::instance()->installEventFilter(
                                       new FirstPaintTimer(window, switchFamilies));
                               });
}
