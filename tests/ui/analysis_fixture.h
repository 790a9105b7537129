#pragma once

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "ui/analysis/analysis_menu.h"
#include "ui/analysis/solve_dialog.h"
#include "ui/main_window.h"
#include "ui/thumbnail_strip.h"

namespace zerandi::testing {

inline AnalysisMenu& Commands(TK042F001& window) {
    auto* commands = window.findChild<AnalysisMenu*>();
    if (!commands) qFatal("the main window has no analysis menu");
    return *commands;
}

// Chooses the command of the analysis menu by its object name, as a user would.
inline void Choose(TK042F001& window, const char* item) {
    QAction* action = window.findChild<QAction*>(item);
    if (!action) qFatal("no menu item %s", item);
    action->trigger();
}

// As the user chooses it: the family in the menu, then the thumbnail, which
// takes the frame before it announces the choice.
inline void ShowVariant(TK042F001& window, int family, int variant) {
    window.familyItem(family)->trigger();
    window.ImageEnMView1()->setSelectedIndex(variant - 1);
    window.ImageEnMView1ImageSelect(variant - 1);
}

inline QString Cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

inline int Column(const QTableWidget* table, const QString& headerStart) {
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)->text().startsWith(headerStart)) return c;
    return -1;
}

// Presses 搜索 and waits for the search, which runs on a worker thread, to end.
inline bool SearchAndWait(SolveDialog& d, int timeoutMs = 120000) {
    QTest::mouseClick(d.searchButton(), Qt::LeftButton);
    return QTest::qWaitFor([&] { return !d.Searching(); }, timeoutMs);
}

}  // namespace zerandi::testing
