#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

namespace zerandi {

// ImageEnView1 of the formula window: a sheet at its own size, centred, with
// scroll bars when it is larger than the view. A double-click switches
// between that and the whole sheet shrunk to fit the view.
class SheetView : public QScrollArea {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);

    // Shows the sheet from its top left corner; a null image shows the text instead.
    void ShowSheet(const QImage& sheet, const QString& textWithout = {});
    bool hasSheet() const { return !sheet_.isNull(); }
    bool fitsWindow() const { return fit_; }
    void setFitToWindow(bool fit);
    QSize shownSize() const;  // of the sheet as drawn

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Present();

    QLabel* picture_;
    QImage sheet_;
    QString textWithout_;  // shown while there is no sheet
    bool fit_ = false;
};

}  // namespace zerandi
