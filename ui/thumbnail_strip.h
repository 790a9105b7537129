#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QVector>

#include <future>
#include <memory>

namespace zerandi {

// One column of schematic thumbnails, each shown at its own size in a cell of
// 406 × 461 with a black border; the selected one is framed in red, with a
// dotted frame inside while the strip has the keyboard focus. Choosing
// a thumbnail with the mouse or the arrow keys raises imageSelected; choosing
// one by program does not.
class ThumbnailStrip : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 406;
    static constexpr int kThumbHeight = 461;

    explicit ThumbnailStrip(QWidget* parent = nullptr);

    void clear();
    // Appends the picture as the next thumbnail. A file that is missing, not a
    // regular file or cannot be decoded gives an empty cell; it is not an
    // error. Pictures are decoded when first shown, so that a family switch
    // reads only those in view, and no larger than a cell; those that will be
    // in view first are read in the background at once, while the rest of
    // the window is being built.
    // A cell whose picture cannot be read shows `caption` (the variant's
    // name) in a frame instead.
    void appendFile(const QString& path, const QString& caption = {});
    // Starts reading those of these pictures that the strip would show at
    // once, should they be appended next, so that the reading overlaps other
    // work; appendFile then takes them over.
    void prefetch(const QStringList& paths);
    // The same for each list of pictures (another family's), but only once
    // the strip has been painted for the first time, so that reading ahead of
    // need adds nothing to the start-up.
    void prefetchAfterFirstPaint(const QList<QStringList>& lists);
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }
    int count() const { return static_cast<int>(cells_.size()); }
    bool isEmptyCell(int index) const;

    // Where thumbnail index sits in the viewport, at the current scroll position.
    QRect cellRect(int index) const;

signals:
    void imageSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void chooseByUser(int index);
    void updateScrollRange();
    void scrollToSelected();

    const QPixmap& picture(int index) const;
    bool inFirstView(int index) const;

    using Reading = std::shared_ptr<std::future<QImage>>;

    struct Cell {
        QString path;
        QString caption;
        mutable QPixmap picture;
        mutable bool decoded = false;
        // The picture being read in the background, if it is.
        mutable Reading reading;
    };
    QVector<Cell> cells_;
    QHash<QString, Reading> prefetched_;
    QList<QStringList> afterFirstPaint_;
    bool painted_ = false;
    int selected_ = -1;
};

}  // namespace zerandi
