#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QVector>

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
    // reads only those in view, and no larger than a cell.
    void appendFile(const QString& path);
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

    struct Cell {
        QString path;
        mutable QPixmap picture;
        mutable bool decoded = false;
    };
    QVector<Cell> cells_;
    int selected_ = -1;
};

}  // namespace zerandi
