/*
 * A top-level window of fixed size and fixed screen position that shows one picture, a sheet,
 * filling it edge to edge through a SheetView inside a frameless panel. LoadSheet decodes the file
 * with a size cap and hands the view both the image and a text of the path and the reader's
 * reason. hasPicture asks the view. Escape closes the window, and closing it does not quit the
 * application.
 */
#include "formula_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "fonts.h"
#include "sheet_view.h"
#include "ui/picture_file.h"

namespace zerandi {

namespace {
// The client area is fixed at 480 × 503 by setFixedSize.
constexpr QSize kClientSize{480, 503};
constexpr QPoint kScreenPosition{304, 117};
// Far beyond any sheet; only a picture claiming more is decoded smaller.
constexpr QSize kLargestSheet{2048, 2048};
}  // namespace

TK042F002::TK042F002(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("K042F002");
    setWindowTitle(QStringLiteral("计算公式"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(DesignFont(QStringLiteral("宋体"), 12));
    setFixedSize(kClientSize);
    // Placed at a fixed screen position, not centred on any parent.
    move(kScreenPosition);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    view_ = new SheetView(panel);
    view_->setObjectName("ImageEnView1");
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(view_);
}

void TK042F002::LoadSheet(const QString& path) {
    // Recorded even when the picture cannot be read.
    loadedPath_ = path;
    QString why;
    // A picture claiming more than 2048 × 2048 is decoded smaller; why receives the reader's
    // reason.
    const QImage sheet = ReadPicture(path, kLargestSheet, &why);
    view_->ShowSheet(sheet, path + "\n" + why);
}

bool TK042F002::hasPicture() const { return view_->hasSheet(); }

void TK042F002::keyPressEvent(QKeyEvent* event) {
    // Other keys go to QWidget's default handling.
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}

}  // namespace zerandi
