#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace zerandi {

// The wait cursor for as long as the object lives: for work that holds the
// window for a moment (a search over a large series, a report's drawing).
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace zerandi
