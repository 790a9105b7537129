#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include "analysis_fixture.h"
#include "ui/analysis/analysis_options_form.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/solve_dialog.h"
#include "ui/app_objects.h"
#include "ui/design_session.h"
#include "ui/file_menu.h"
#include "ui/numeric_field.h"
#include "ui/program.h"
#include "ui/result_box.h"
#include "ui/star_button.h"
#include "ui/thumbnail_strip.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

void Retype(QDoubleSpinBox* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace

// The design as a document of the windows: its settings per variant, saving
// and opening it through the file menu, and the question before unsaved
// changes are dropped.
class DesignFileWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        questions_.clear();
        asked_ = 0;
        dir_ = std::make_unique<QTemporaryDir>();
        program_ = std::make_unique<RunningProgram>();
        Files().SetPathChooser([this](bool saving) {
            ++asked_;
            lastAskedForSaving_ = saving;
            return answerPath_;
        });
    }
    void cleanup() { program_.reset(); }

    void settingsStayWithTheirVariant();
    void searchSettingsStayWithTheirVariant();
    void savedDesignOpensAsItWasSaved();
    void pickedDevicesGoWithTheDesign();
    void recentDesignsAreListedAtOnce();
    void fileShortcutsWorkFromTheOtherWindows();
    void unreadableFileChangesNothing();
    void unsavedChangesAreOfferedForSaving_data();
    void unsavedChangesAreOfferedForSaving();
    void closingAsksOnlyWithUnsavedChanges();
    void anotherCircuitLeavesTheFile_data();
    void anotherCircuitLeavesTheFile();
    void aValueBeingTypedIsNotLost();
    void designFileArgument_data();
    void designFileArgument();

private:
    FileMenu& Files() const { return program_->Objects().fileMenu(); }
    TK042F001& Window() const { return program_->Window(); }
    QComboBox* Unit(const char* name) const { return Window().findChild<QComboBox*>(name); }
    AnalysisWindow& OpenAnalysis() {
        Choose(Window(), "AnalyseItem");
        return *Commands(Window()).analysisWindow();
    }
    // Answers the next question box with the button of that caption.
    void Answer(const QString& button) {
        QTimer::singleShot(0, this, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) qFatal("no question was asked");
            questions_ << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) QTest::mouseClick(b, Qt::LeftButton);
        });
    }
    // A 2-K R2 on the divider 1-2, saved as psu.zerandi.
    QString SaveDivider() {
        ShowVariant(Window(), 1, 2);
        program_->Type("T6", "2");
        answerPath_ = dir_->filePath("psu");
        Choose(Window(), "SaveDesignItem");
        return dir_->filePath("psu.zerandi");
    }
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Types into the field as the user does, with the focus in it; Enter commits.
    void TypeInto(const char* name, const QString& text, bool commit) {
        QVERIFY(program_->Activate());
        program_->Field(name).setFocus();
        program_->Type(name, text, commit);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RunningProgram> program_;
    QString answerPath_;
    int asked_ = 0;
    bool lastAskedForSaving_ = false;
    QStringList questions_;
};

// Limits of 410 … 440 V made for 6-1 are not 8-1's; back on 6-1 they are there.
void DesignFileWindowTest::settingsStayWithTheirVariant() {
    ShowVariant(Window(), 6, 1);
    AnalysisOptionsForm& form = *OpenAnalysis().options();
    form.pages()->setCurrentIndex(form.pages()->count() - 1);  // the limits
    QTest::mouseClick(form.limitEnabled("recovery", false), Qt::LeftButton);
    Retype(form.limit("recovery", false), "410");
    QTest::mouseClick(form.limitEnabled("recovery", true), Qt::LeftButton);
    Retype(form.limit("recovery", true), "440");

    QCOMPARE(program_->Session().AnalysisSettings().limits.size(), std::size_t{1});
    ShowVariant(Window(), 8, 1);
    QVERIFY(!form.limitEnabled("recovery", false)->isChecked() && !form.limitEnabled("recovery", true)->isChecked());
    QVERIFY(program_->Session().AnalysisSettings().limits.empty());
    QCOMPARE(form.limit("recovery", false)->value(), 0.0);

    ShowVariant(Window(), 6, 1);
    QVERIFY(form.limitEnabled("recovery", false)->isChecked() && form.limitEnabled("recovery", true)->isChecked());
    QCOMPARE(form.limit("recovery", false)->value(), 410.0);
    QCOMPARE(form.limit("recovery", true)->value(), 440.0);
    QCOMPARE(program_->Session().AnalysisSettings().limits.size(), std::size_t{1});
    QVERIFY(program_->errors.reports.isEmpty());
}

// A search on 1-2 in E96 for 5 V: 4-1 starts from the defaults; back on 1-2
// the dialog shows the series and target of that search.
void DesignFileWindowTest::searchSettingsStayWithTheirVariant() {
    ShowVariant(Window(), 1, 2);
    Choose(Window(), "SolveItem");
    SolveDialog& d = *Commands(Window()).solveDialog();
    d.series()->setCurrentIndex(d.series()->findText("E96"));
    d.target(0)->setValue(5.0);
    QVERIFY(SearchAndWait(d));

    ShowVariant(Window(), 4, 1);
    Choose(Window(), "SolveItem");
    QCOMPARE(d.series()->currentText(), QString("E24"));

    ShowVariant(Window(), 1, 2);
    Choose(Window(), "SolveItem");
    QCOMPARE(d.series()->currentText(), QString("E96"));
    QCOMPARE(d.target(0)->value(), 5.0);
    QVERIFY(program_->errors.reports.isEmpty());
}

void DesignFileWindowTest::savedDesignOpensAsItWasSaved() {
    ShowVariant(Window(), 4, 1);
    program_->Type("T5", "150");
    Unit("U5")->setCurrentIndex(0);  // R
    OpenAnalysis().options()->samples()->setValue(3000);
    const QString caption = Window().Caption();
    QCOMPARE(Window().windowTitle(), caption);  // no file yet: the caption alone

    answerPath_ = dir_->filePath("psu-ovp");
    QVERIFY(program_->Activate());
    QTest::keySequence(&Window(), QKeySequence("Ctrl+Shift+S"));
    QCOMPARE(asked_, 1);
    QVERIFY(lastAskedForSaving_);
    const QString path = dir_->filePath("psu-ovp.zerandi");
    QVERIFY(QFile::exists(path));
    QCOMPARE(Window().windowTitle(), caption + " — psu-ovp.zerandi");
    QVERIFY(Commands(Window()).analysisWindow()->heading()->text().contains("psu-ovp.zerandi"));

    program_->Type("T5", "7");
    QCOMPARE(Window().windowTitle(), caption + " — psu-ovp.zerandi *");
    Answer("不保存");
    Choose(Window(), "NewDesignItem");
    QCOMPARE(Window().windowTitle(), QString("ZerandiV1.0  常用基准电路_图1"));
    QCOMPARE(program_->Session().Family(), 1);

    answerPath_ = path;
    Choose(Window(), "OpenDesignItem");
    QCOMPARE(Window().CircuitFamily(), 4);
    QCOMPARE(Window().CircuitVariant(), 1);
    QCOMPARE(Window().ImageEnMView1()->selectedIndex(), 0);
    QCOMPARE(program_->Field("T5").value(), 150.0);
    QCOMPARE(Unit("U5")->currentIndex(), 0);
    QCOMPARE(Window().ReadDesignInputs()[NumField::T5], program_->Session().Inputs()[NumField::T5]);
    QCOMPARE(Commands(Window()).analysisWindow()->options()->samples()->value(), 3000);
    QCOMPARE(Window().windowTitle(), caption + " — psu-ovp.zerandi");

    // The compute button reads what was saved.
    QTest::mouseClick(Window().ImButton1(), Qt::LeftButton);
    QVERIFY(!Window().RichEdit1()->toPlainText().isEmpty());

    // Saving again writes the same bytes; the file is the first recent design.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    QVERIFY(program_->Activate());
    QTest::keySequence(&Window(), QKeySequence("Ctrl+S"));
    QCOMPARE(asked_, 2);  // asked for the file to open, not for the one to save to
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
    QMenu* recent = Window().findChild<QMenu*>("RecentDesignsMenu");
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().value(0)->data().toString(), path);
    QVERIFY(program_->errors.reports.isEmpty());
}

// A file saved or opened is among the recent designs at once, with nothing
// listed before (the first session); one whose file is gone is dropped, and
// the menu says so.
void DesignFileWindowTest::recentDesignsAreListedAtOnce() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "zerandi", "zerandi").remove("recentDesigns");
    program_ = std::make_unique<RunningProgram>();
    Files().SetPathChooser([this](bool) { return answerPath_; });
    QMenu* recent = Window().findChild<QMenu*>("RecentDesignsMenu");
    QVERIFY(!recent->isEnabled());

    const QString first = dir_->filePath("first.zerandi"), second = dir_->filePath("second.zerandi");
    answerPath_ = first;
    Choose(Window(), "SaveDesignAsItem");
    QVERIFY(recent->isEnabled());
    QCOMPARE(recent->actions().value(0)->data().toString(), first);
    answerPath_ = second;
    Choose(Window(), "SaveDesignAsItem");
    Choose(Window(), "OpenDesignItem");
    QCOMPARE(recent->actions().size(), 2);
    QCOMPARE(recent->actions().value(0)->data().toString(), second);

    QVERIFY(QFile::remove(first));
    emit recent->aboutToShow();
    const QList<QAction*> items = recent->actions();
    QCOMPARE(items.value(0)->data().toString(), second);
    QVERIFY(std::none_of(items.begin(), items.end(), [&](QAction* a) { return a->data().toString() == first; }));
    const QAction* note = recent->findChild<QAction*>("RecentDesignsNote");
    QVERIFY(note && note->text().contains("first.zerandi"));
    QVERIFY(program_->errors.reports.isEmpty());
}

// Ctrl+Shift+S, Ctrl+S, Ctrl+O and Ctrl+N do in the analysis window and the
// solve dialog what they do in the main window.
void DesignFileWindowTest::fileShortcutsWorkFromTheOtherWindows() {
    ShowVariant(Window(), 4, 1);
    Choose(Window(), "AnalyseItem");
    Choose(Window(), "SolveItem");
    const QList<QWidget*> windows{Commands(Window()).analysisWindow(), Commands(Window()).solveDialog()};
    for (QWidget* window : windows) {
        const QString name = window->objectName();
        QApplication::setActiveWindow(window);
        QVERIFY2(QTest::qWaitForWindowActive(window), qPrintable(name));
        const QString path = dir_->filePath(name + ".zerandi");
        answerPath_ = path;
        asked_ = 0;
        program_->Type("T5", name == "AnalysisWindow" ? "20" : "30");  // a change to save
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, QKeySequence("Ctrl+Shift+S"));
        QCOMPARE(asked_, 1);
        QVERIFY(lastAskedForSaving_);
        QVERIFY2(QFileInfo::exists(path), qPrintable(name));
        QVERIFY(!program_->Session().Modified());

        program_->Type("T5", "40");
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, QKeySequence("Ctrl+S"));
        QCOMPARE(asked_, 1);  // saved to the design's file
        QVERIFY(!program_->Session().Modified());

        QTest::keySequence(window, QKeySequence("Ctrl+N"));
        QVERIFY(program_->Session().FilePath().isEmpty());
        QTest::keySequence(window, QKeySequence("Ctrl+O"));
        QCOMPARE(asked_, 2);
        QVERIFY(!lastAskedForSaving_);
        QCOMPARE(program_->Session().FilePath(), path);
        QCOMPARE(program_->Field("T5").value(), 40.0);
    }
    QVERIFY(program_->errors.reports.isEmpty());
}

// The device a picker applies is recorded with the values it filled in; typing
// over one keeps the name (the values tell it was changed); the file keeps
// the device, and opening it shows the device in its picker without applying
// the database's values over the file's.
void DesignFileWindowTest::pickedDevicesGoWithTheDesign() {
    DesignSession& session = program_->Session();
    const auto device = [&session](DevicePicker picker) { return DeviceOf(session.Document(), picker); };
    ShowVariant(Window(), 1, 2);
    QCOMPARE(device(DevicePicker::Reference)->name, std::string("REF-A"));  // applied by the layout
    QVERIFY(!device(DevicePicker::Zener));

    QComboBox* references = Window().inputs().comboBox1;
    references->setCurrentIndex(1);
    emit references->activated(1);
    const std::vector<std::pair<NumField, double>> refB{{NumField::T1, 1.24}, {NumField::U1, 0.5}};
    QCOMPARE(device(DevicePicker::Reference)->name, std::string("REF-B"));
    QCOMPARE(device(DevicePicker::Reference)->filled, refB);
    QVERIFY(session.Modified());

    program_->Type("T1", "1.25");
    QCOMPARE(device(DevicePicker::Reference)->name, std::string("REF-B"));
    QCOMPARE(ChangedSincePicked(*device(DevicePicker::Reference), session.Inputs()),
             std::vector<NumField>{NumField::T1});

    answerPath_ = dir_->filePath("ref-b.zerandi");
    Choose(Window(), "SaveDesignItem");
    Choose(Window(), "NewDesignItem");  // saved: nothing to ask
    QCOMPARE(device(DevicePicker::Reference)->name, std::string("REF-A"));
    Choose(Window(), "OpenDesignItem");
    QCOMPARE(device(DevicePicker::Reference)->name, std::string("REF-B"));
    QCOMPARE(device(DevicePicker::Reference)->filled, refB);
    QCOMPARE(program_->Field("T1").value(), 1.25);
    QCOMPARE(references->currentText(), QString("REF-B"));
    QVERIFY(!session.Modified());

    // A zener circuit: the reference IC goes, the zener the layout applies comes.
    ShowVariant(Window(), 2, 1);
    QVERIFY(!device(DevicePicker::Reference));
    QCOMPARE(device(DevicePicker::Zener)->name, std::string("ZD-A"));
    QVERIFY(program_->errors.reports.isEmpty());
}

void DesignFileWindowTest::unreadableFileChangesNothing() {
    const QString path = SaveDivider();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QFile broken(dir_->filePath("broken.zerandi"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(saved.readAll().left(60));  // cut off, as by a full disk
    broken.close();

    program_->Type("T5", "7");
    const DesignInputs before = program_->Session().Inputs();
    answerPath_ = broken.fileName();
    Answer("不保存");
    Choose(Window(), "OpenDesignItem");
    QCOMPARE(program_->errors.reports.size(), 1);
    QVERIFY2(program_->errors.reports.front().contains(broken.fileName()) &&
                 program_->errors.reports.front().contains("JSON"),
             qPrintable(program_->errors.reports.front()));
    QCOMPARE(Window().CircuitVariant(), 2);
    QCOMPARE(program_->Field("T5").value(), 7.0);
    QCOMPARE(program_->Session().Inputs()[NumField::T5], before[NumField::T5]);
    QCOMPARE(program_->Session().FilePath(), QFileInfo(path).absoluteFilePath());
}

void DesignFileWindowTest::unsavedChangesAreOfferedForSaving_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("savedFirst");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("cancel keeps the design") << "取消" << false << false;
    QTest::newRow("discard drops the changes") << "不保存" << true << false;
    QTest::newRow("save writes them first") << "保存" << true << true;
    // clang-format on
}

void DesignFileWindowTest::unsavedChangesAreOfferedForSaving() {
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    QFETCH(bool, savedFirst);
    const QString path = SaveDivider();
    program_->Type("T6", "3");
    QVERIFY(program_->Session().Modified());

    Answer(answer);
    Choose(Window(), "NewDesignItem");
    QCOMPARE(questions_.size(), 1);
    QVERIFY2(questions_.front().contains("psu.zerandi"), qPrintable(questions_.front()));
    QCOMPARE(program_->Session().FilePath().isEmpty(), replaced);
    QCOMPARE(program_->Field("T6").value(), replaced ? 1.0 : 3.0);  // a new design: R2 at 1 K
    QCOMPARE(program_->Session().Modified(), !replaced);

    QVERIFY(program_->Session().Open(path).status == DesignFileStatus::Ok);
    QCOMPARE(program_->Session().Inputs()[NumField::T6], savedFirst ? 3.0 : 2.0);

    // Choosing a family or variant asks nothing.
    ShowVariant(Window(), 2, 1);
    QCOMPARE(questions_.size(), 1);
}

void DesignFileWindowTest::closingAsksOnlyWithUnsavedChanges() {
    // Without a file, looking at other circuits leaves nothing to save.
    ShowVariant(Window(), 4, 2);
    Window().close();
    QVERIFY(!Window().isVisible());
    QVERIFY(questions_.isEmpty());
    Window().show();

    SaveDivider();
    program_->Type("T6", "3");
    Answer("取消");
    Window().findChild<QAction*>("Q1")->trigger();
    QCOMPARE(questions_.size(), 1);
    QVERIFY(Window().isVisible());
    QVERIFY(program_->Session().Modified());

    Answer("不保存");
    Window().close();
    QVERIFY(!Window().isVisible());
}

void DesignFileWindowTest::anotherCircuitLeavesTheFile_data() {
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("edit");  // R2 of 1-2 typed as 3: "" none, "typed" not committed, "committed"
    QTest::addColumn<bool>("byThumbnail");  // 1-3 from the strip, else family 3 from the menu
    QTest::addColumn<QString>("answer");  // to the question; "" when none is to come
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("no file: presets, nothing asked")    << false << "committed" << false << "";
    QTest::newRow("file unchanged: left at once")       << true  << ""          << false << "";
    QTest::newRow("file changed, 取消 on the menu")     << true  << "committed" << false << "取消";
    QTest::newRow("file changed, 取消 on a thumbnail")  << true  << "committed" << true  << "取消";
    QTest::newRow("value being typed, 取消")            << true  << "typed"     << false << "取消";
    QTest::newRow("file changed, 不保存")               << true  << "committed" << true  << "不保存";
    QTest::newRow("value being typed, 保存")            << true  << "typed"     << false << "保存";
    // clang-format on
}

// A design file holds one circuit: choosing another with a file open asks
// first when there are unsaved changes; 取消 keeps everything; otherwise the
// file is left as it is (or as just saved) and the design goes on unnamed
// with the new circuit's presets, so that Ctrl+S asks for a new name.
void DesignFileWindowTest::anotherCircuitLeavesTheFile() {
    QFETCH(bool, withFile);
    QFETCH(QString, edit);
    QFETCH(bool, byThumbnail);
    QFETCH(QString, answer);
    const QString path = withFile ? SaveDivider() : QString();
    if (!withFile) ShowVariant(Window(), 1, 2);
    const QByteArray saved = withFile ? Bytes(path) : QByteArray();
    if (!edit.isEmpty()) TypeInto("T6", "3", edit == "committed");
    const QString before = Window().windowTitle();
    QCOMPARE(before.endsWith(" *"), withFile && !edit.isEmpty());

    if (!answer.isEmpty()) Answer(answer);
    if (byThumbnail) {
        Window().ImageEnMView1()->setFocus();
        QTest::keyClick(Window().ImageEnMView1(), Qt::Key_End);
    } else {
        Window().familyItem(3)->trigger();
    }
    QCOMPARE(questions_.size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty()) QVERIFY2(questions_.front().contains("psu.zerandi"), qPrintable(questions_.front()));

    if (answer == "取消") {
        QCOMPARE(Window().CircuitFamily(), 1);
        QCOMPARE(Window().CircuitVariant(), 2);
        QCOMPARE(Window().ImageEnMView1()->selectedIndex(), 1);
        for (int family = 1; family <= 10; ++family) QCOMPARE(Window().familyItem(family)->isChecked(), family == 1);
        QCOMPARE(program_->Field("T6").value(), 3.0);
        QCOMPARE(program_->Session().Inputs()[NumField::T6], 3.0);  // the typed value went in
        QCOMPARE(Window().windowTitle(), before);
        QCOMPARE(Bytes(path), saved);
        return;
    }
    QCOMPARE(Window().CircuitFamily(), byThumbnail ? 1 : 3);
    QCOMPARE(Window().CircuitVariant(), byThumbnail ? 3 : 1);
    QCOMPARE(program_->Field("T6").value(), 1.0);  // preset
    QVERIFY(program_->Session().FilePath().isEmpty());
    QCOMPARE(Window().windowTitle(), Window().Caption());
    if (!withFile) return;
    if (answer == "保存") {
        QVERIFY(program_->Session().Open(path).status == DesignFileStatus::Ok);
        QCOMPARE(program_->Session().Inputs()[NumField::T6], 3.0);
        return;
    }
    QCOMPARE(Bytes(path), saved);
    const int asked = asked_;
    answerPath_.clear();  // the user cancels the file dialog
    QVERIFY(program_->Activate());
    QTest::keySequence(&Window(), QKeySequence("Ctrl+S"));
    QCOMPARE(asked_, asked + 1);
    QVERIFY(lastAskedForSaving_);
    QCOMPARE(Bytes(path), saved);
    QVERIFY(program_->errors.reports.isEmpty());
}

// A value typed and not committed counts as a change from the first
// keystroke, and goes into the design before it is replaced: kept on 取消,
// saved on 保存.
void DesignFileWindowTest::aValueBeingTypedIsNotLost() {
    const QString path = SaveDivider();
    TypeInto("T6", "8.2", false);
    QVERIFY(Window().windowTitle().endsWith(" — psu.zerandi *"));
    QCOMPARE(program_->Session().Inputs()[NumField::T6], 2.0);

    Answer("取消");
    QTest::keySequence(&program_->Field("T6"), QKeySequence("Ctrl+N"));
    QCOMPARE(questions_.size(), 1);
    QCOMPARE(program_->Session().FilePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(program_->Session().Inputs()[NumField::T6], 8.2);
    QCOMPARE(program_->Field("T6").value(), 8.2);

    TypeInto("T6", "9.1", false);
    Answer("保存");
    answerPath_ = path;
    QTest::keySequence(&program_->Field("T6"), QKeySequence("Ctrl+O"));
    QCOMPARE(questions_.size(), 2);
    QCOMPARE(program_->Session().Inputs()[NumField::T6], 9.1);  // saved, then opened again
    QVERIFY(!program_->Session().Unsaved());
    QVERIFY(program_->errors.reports.isEmpty());
}

void DesignFileWindowTest::designFileArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("none") << QStringList{"zerandi"} << "";
    QTest::newRow("a file") << QStringList{"zerandi", "psu.zerandi"} << "psu.zerandi";
    QTest::newRow("options are passed over") << QStringList{"zerandi", "--verbose", "a b.zerandi"} << "a b.zerandi";
    // clang-format on
}

void DesignFileWindowTest::designFileArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QCOMPARE(DesignFileArgument(arguments), file);
}

QTEST_MAIN(DesignFileWindowTest)
#include "design_file_window_test.moc"
