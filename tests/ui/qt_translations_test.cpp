/*
 * Installs Qt's translations once, then checks that a message box's standard buttons and Qt's own
 * save dialog show Chinese text instead of English.
 */
#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "ui/qt_translations.h"

using namespace zerandi;

// Qt's own dialogs read in Chinese like the rest of the program.
class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // This runs before any dialog is built, so the dialogs' texts are translated from the start.
    void initTestCase() { InstallQtTranslations(); }
    void standardButtonsAndDialogsAreChinese();
};

void QtTranslationsTest::standardButtonsAndDialogsAreChinese() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
    QVERIFY2(box.button(QMessageBox::Save)->text().contains(QStringLiteral("保存")),
             qPrintable(box.button(QMessageBox::Save)->text()));
    QVERIFY(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("取消")));

    QFileDialog dialog(nullptr, QString(), QString());
    // Only the dialog that Qt draws itself has a lookInLabel child; a native dialog has no such
    // widget.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QLabel* lookIn = dialog.findChild<QLabel*>("lookInLabel");
    QVERIFY(lookIn);
    QVERIFY2(lookIn->text() != QStringLiteral("Look in:"), qPrintable(lookIn->text()));
    // tr with the English source returns the installed translation, so any English left means the
    // lookup failed.
    const QString replace = QFileDialog::tr("%1 already exists.\nDo you want to replace it?");
    QVERIFY2(!replace.contains(QStringLiteral("already exists")), qPrintable(replace));
}

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
