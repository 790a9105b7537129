/*
 * Builds the main window's menu bar. The first menu has one checkable item per circuit family,
 * then a separator and a quit item. Next comes a bare about item, then a settings menu made from
 * kDataItems, then the help menu. Every menu and item gets an object name, and each handler runs
 * inside RunReported.
 */
#include <QActionGroup>
#include <QMenuBar>

#include "devices/error_report.h"
#include "help_menu.h"
#include "main_window.h"
#include "utf8_text.h"

namespace zerandi {

namespace {

struct DataItem {
    const char* name;
    const char* caption;
    void (TK042F001::*handler)();
};

// Each entry's name becomes the item's object name, its caption the item text, and its handler the
// member called when the item is triggered.
constexpr DataItem kDataItems[] = {
    {"N4311", "VREF设置", &TK042F001::N4311Click},
    {"N1", "稳压管设置", &TK042F001::N1Click},
};

}  // namespace

void TK042F001::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* families = bar->addMenu(QStringLiteral("模板电路(&M)"));
    families->setObjectName("M1");
    // An exclusive group keeps the mark on the current family when its item
    // is chosen again; CheckFamilyItem moves it after a change.
    familyGroup_ = new QActionGroup(this);
    for (const FamilyInfo& family : Families()) {
        QAction* item = families->addAction(Utf8Text(family.title));
        item->setObjectName(QStringLiteral("E%1").arg(family.number));
        item->setData(family.number);
        item->setCheckable(true);
        familyGroup_->addAction(item);
        // The number is copied so that each lambda keeps its own family rather than a reference to
        // the loop variable.
        const int number = family.number;
        connect(item, &QAction::triggered, this, [this, number] { RunReported([&] { EClick(number); }); });
        // The slot is number - 1, so family 1 lands in slot 0; the family numbers are taken to run
        // from 1 to kFamilyCount.
        familyItems_[static_cast<std::size_t>(number - 1)] = item;
    }
    families->addSeparator()->setObjectName("N8");
    QAction* quit = families->addAction(QStringLiteral("退出&Q"));
    quit->setObjectName("Q1");
    connect(quit, &QAction::triggered, this, [this] { RunReported([&] { Q1Click(); }); });

    // A top-level item without a submenu or handler: choosing it does nothing.
    aboutItem_ = bar->addAction(QStringLiteral("关于(&A)"));
    aboutItem_->setObjectName("A1");

    QMenu* settings = bar->addMenu(QStringLiteral("数据设置(&S)"));
    settings->setObjectName("S1");
    for (const DataItem& entry : kDataItems) {
        QAction* item = settings->addAction(QString::fromUtf8(entry.caption));
        item->setObjectName(entry.name);
        // The member pointer is copied into the lambda and called on this window through ->*.
        const auto handler = entry.handler;
        connect(item, &QAction::triggered, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    }

    AddHelpMenu(*this);
}

}  // namespace zerandi
