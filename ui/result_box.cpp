/*
 * Sets up a read-only, non-wrapping text box; ShowLines replaces its text and then fixes the line
 * height of every block at kLinePixels.
 */
#include "result_box.h"

#include <QTextBlockFormat>
#include <QTextCursor>

#include "fonts.h"

namespace zerandi {

namespace {
constexpr int kFontPixels = 14;
constexpr qreal kDocumentMargin = 2;
}  // namespace

ResultBox::ResultBox(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::ClickFocus);  // the text can be selected and copied, but Tab passes it by
    setFont(DesignFont(QStringLiteral("宋体"), kFontPixels));
    document()->setDocumentMargin(kDocumentMargin);
    QPalette face = palette();
    // The base colour, behind the text, takes the colour of buttons.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    setPalette(face);
}

void ResultBox::ShowLines(const QString& lines) {
    setPlainText(lines);
    QTextBlockFormat spacing;
    spacing.setLineHeight(kLinePixels, QTextBlockFormat::FixedHeight);
    // The fixed height is merged over the whole document after the new text is set, so it reaches
    // every line of that text.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);
}

}  // namespace zerandi
