#pragma once

#include <QAbstractButton>
#include <QColor>

namespace zerandi {

// The compute and formula buttons: a caption beside a star glyph, drawn blue
// while the mouse is over the button, with a focus frame while it has the
// focus. Return and Enter press a focused button as Space does.
class StarButton : public QAbstractButton {
    Q_OBJECT
public:
    StarButton(const QString& caption, QColor starColour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor starColour_;
    bool hot_ = false;
};

}  // namespace zerandi
