/*
 * Draws a hand-scrolled column of fixed-size thumbnail cells. A cell's picture comes from one of
 * three places: a background read prefetched before the cell existed, a read started by appendFile
 * for cells in the first view, or the shared QPixmapCache keyed by path. picture() resolves it on
 * first need, waiting for a pending read if there is one. Mouse clicks and keys select through
 * chooseByUser, which emits imageSelected, while setSelectedIndex stays silent. The first paint
 * releases the queued prefetches.
 */
#include "thumbnail_strip.h"

#include "ui/picture_file.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace zerandi {

namespace {
constexpr int kGap = 8;  // room around each cell for the selection frame
// 461 + 8 = 469 pixels from the top of one cell to the top of the next.
constexpr int kPitch = ThumbnailStrip::kThumbHeight + kGap;
constexpr int kSelectionWidth = 2;
constexpr int kFocusInset = 4;
// Room in the pixmap cache for every schematic at thumbnail size (23 of at
// most 406 × 461 in 32 bits), so that a family shown before is not read again.
constexpr int kPictureCacheKb = 20 * 1024;

// Stands for a picture that cannot be read: a frame inside the cell with the
// variant's name, so the strip still shows which circuit sits there.
void DrawPlaceholder(QPainter& painter, const QRect& cell, const QString& caption) {
    constexpr int kInset = 24;
    // Each 406 × 461 cell gives a frame of 358 × 413.
    const QRect frame = cell.adjusted(kInset, kInset, -kInset, -kInset);
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawRect(frame);
    painter.setPen(Qt::black);
    painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, caption + QStringLiteral("\n（图片无法读取）"));
}

QImage ReadThumbnail(const QString& path) {
    return ReadPicture(path, {ThumbnailStrip::kThumbWidth, ThumbnailStrip::kThumbHeight});
}

// A picture that cannot be read, for whatever reason, leaves its cell empty.
std::shared_ptr<std::future<QImage>> ReadInBackground(const QString& path) {
    auto promise = std::make_shared<std::promise<QImage>>();
    // The future sits in a shared pointer because std::future cannot be copied, while Cell values
    // in QVector and QHash must be.
    auto reading = std::make_shared<std::future<QImage>>(promise->get_future());
    QThreadPool::globalInstance()->start([promise, path] {
        try {
            promise->set_value(ReadThumbnail(path));
        } catch (...) {
            // Any failure gives a null image, so get() on this future never throws and the cell
            // shows its placeholder.
            promise->set_value(QImage());
        }
    });
    return reading;
}
}  // namespace

ThumbnailStrip::ThumbnailStrip(QWidget* parent) : QAbstractScrollArea(parent) {
    // This only raises the cache limit and never lowers one set larger elsewhere.
    QPixmapCache::setCacheLimit(qMax(QPixmapCache::cacheLimit(), kPictureCacheKb));
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 469 / 8 = 58 pixels per arrow click of the scroll bar.
    verticalScrollBar()->setSingleStep(kPitch / 8);
    // paintEvent offsets the cells by the scroll value itself, so each scroll needs a full
    // repaint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void ThumbnailStrip::clear() {
    cells_.clear();
    selected_ = -1;
    updateScrollRange();
    viewport()->update();
}

void ThumbnailStrip::appendFile(const QString& path, const QString& caption) {
    Cell cell;
    cell.path = path;
    cell.caption = caption;
    // take removes the entry, so each prefetched read is used by one cell at most; it gives null
    // when nothing was prefetched for this path.
    cell.reading = prefetched_.take(path);
    // Only cells in view at the top, and not already cached, start reading now; the rest are read
    // on the GUI thread when first painted.
    if (!cell.reading && inFirstView(count()) && !QPixmapCache::find(path, &cell.picture))
        cell.reading = ReadInBackground(path);
    cells_.append(cell);
    updateScrollRange();
    viewport()->update();
}

void ThumbnailStrip::prefetch(const QStringList& paths) {
    // i is the place each path would take in a cleared strip; the loop stops at the first one
    // below the first view.
    for (int i = 0; i < paths.size() && inFirstView(i); ++i) {
        QPixmap cached;
        if (!prefetched_.contains(paths[i]) && !QPixmapCache::find(paths[i], &cached))
            prefetched_.insert(paths[i], ReadInBackground(paths[i]));
    }
}

void ThumbnailStrip::prefetchAfterFirstPaint(const QList<QStringList>& lists) {
    // Before the first paint the lists are only queued; the timer set up in paintEvent passes them
    // back here.
    if (!painted_) {
        afterFirstPaint_ += lists;
        return;
    }
    for (const QStringList& paths : lists) prefetch(paths);
}

// Whether the cell is in view, at least in part, when the strip is at its top.
bool ThumbnailStrip::inFirstView(int index) const { return kGap + index * kPitch < qMax(height(), kPitch); }

void ThumbnailStrip::setSelectedIndex(int index) {
    // An index out of range clears the selection.
    selected_ = (index >= 0 && index < count()) ? index : -1;
    scrollToSelected();
    viewport()->update();
}

// This decodes the picture if it has not been decoded yet, which may wait on a background read.
bool ThumbnailStrip::isEmptyCell(int index) const { return index < 0 || index >= count() || picture(index).isNull(); }

const QPixmap& ThumbnailStrip::picture(int index) const {
    const Cell& cell = cells_[index];
    // Decoding is tried once per cell, and a null result is not retried. The mutable fields let
    // the const paint path fill them in.
    if (!cell.decoded) {
        cell.decoded = true;
        // Another cell, or a family shown before, may already have put this path in the cache. An
        // entry the cache has evicted is read again.
        if (!QPixmapCache::find(cell.path, &cell.picture)) {
            // get() waits until the background read ends; without a pending read the file is read
            // here, on the GUI thread.
            cell.picture = QPixmap::fromImage(cell.reading ? cell.reading->get() : ReadThumbnail(cell.path));
            if (!cell.picture.isNull()) QPixmapCache::insert(cell.path, cell.picture);
        }
        // Dropped in either case, so a background result unused after a cache hit is discarded.
        cell.reading.reset();
    }
    return cell.picture;
}

QRect ThumbnailStrip::cellRect(int index) const {
    // Centred, but at least 4 pixels from the left in a narrow viewport. For example, a width of
    // 500 gives (500 - 406) / 2 = 47.
    const int left = qMax(kGap / 2, (viewport()->width() - kThumbWidth) / 2);
    // At scroll 0, cell 2 has its top at 8 + 2 × 469 = 946.
    const int top = kGap + index * kPitch - verticalScrollBar()->value();
    return {left, top, kThumbWidth, kThumbHeight};
}

void ThumbnailStrip::paintEvent(QPaintEvent*) {
    if (!painted_) {
        painted_ = true;
        // Once this paint is done and shown.
        QTimer::singleShot(0, this, [this] { prefetchAfterFirstPaint(std::exchange(afterFirstPaint_, {})); });
    }
    QPainter painter(viewport());
    for (int i = 0; i < count(); ++i) {
        const QRect cell = cellRect(i);
        // Cells out of view are skipped, so only visible pictures get decoded.
        if (!cell.intersects(viewport()->rect())) continue;
        const QPixmap& picture = this->picture(i);
        if (!picture.isNull()) {
            // A picture larger than the cell shows only its top-left part; a smaller one is
            // centred.
            const QSize shown = picture.size().boundedTo(cell.size());
            const QPoint origin =
                cell.topLeft() + QPoint((cell.width() - shown.width()) / 2, (cell.height() - shown.height()) / 2);
            painter.drawPixmap(QRect(origin, shown), picture, QRect(QPoint(0, 0), shown));
        } else {
            DrawPlaceholder(painter, cell, cells_[i].caption);
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (i == selected_) {
            painter.setPen(QPen(Qt::red, kSelectionWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(cell.adjusted(-1, -1, 0, 0));
            if (hasFocus()) {  // the keyboard's cue: a dotted frame inside the red one
                painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
                // Inset by 4 pixels, with the extra -1 on the right and bottom as for the black
                // border.
                painter.drawRect(cell.adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
            }
        }
    }
}

void ThumbnailStrip::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Repaint so the dotted focus frame appears; focusOutEvent repaints to remove it.
    viewport()->update();
}

void ThumbnailStrip::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ThumbnailStrip::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < count(); ++i) {
        // The hit test uses the cells at the current scroll; a click in a gap goes to the base
        // class.
        if (cellRect(i).contains(event->position().toPoint())) {
            chooseByUser(i);
            return;
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ThumbnailStrip::keyPressEvent(QKeyEvent* event) {
    if (count() == 0) return QAbstractScrollArea::keyPressEvent(event);
    // With nothing selected, current counts as 0, so Down selects cell 1 and Up selects cell 0.
    const int current = qMax(selected_, 0);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
    // PageUp and PageDown move by one cell, just like the arrows.
    case Qt::Key_PageUp: chooseByUser(qMax(current - 1, 0)); break;
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_PageDown: chooseByUser(qMin(current + 1, count() - 1)); break;
    case Qt::Key_Home: chooseByUser(0); break;
    case Qt::Key_End: chooseByUser(count() - 1); break;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scroll range depends on the viewport's height, so it is recomputed after a resize.
    updateScrollRange();
}

void ThumbnailStrip::chooseByUser(int index) {
    setSelectedIndex(index);
    emit imageSelected(index);
}

void ThumbnailStrip::updateScrollRange() {
    // With 23 cells the content is 8 + 23 × 469 = 10795 pixels; a viewport 900 high gives a
    // maximum of 9895.
    const int contentHeight = kGap + count() * kPitch;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, contentHeight - viewport()->height()));
}

void ThumbnailStrip::scrollToSelected() {
    if (selected_ < 0) return;
    const QRect cell = cellRect(selected_);
    QScrollBar* bar = verticalScrollBar();
    // The scroll moves only when the selected cell is within kGap of an edge or past it, and it
    // leaves that gap. setValue clamps the result to the range.
    if (cell.top() < kGap) bar->setValue(bar->value() + cell.top() - kGap);
    else if (cell.bottom() > viewport()->height() - kGap)
        bar->setValue(bar->value() + cell.bottom() - viewport()->height() + kGap);
}

}  // namespace zerandi
