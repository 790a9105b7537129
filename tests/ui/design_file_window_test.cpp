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
#include <QTemporaryDir>
#include <QTimer>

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
    void unreadableFileChangesNothing();
    void unsavedChangesAreOfferedForSaving_data();
    void unsavedChangesAreOfferedForSaving();
    void closingAsksOnlyWithUnsavedChanges();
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
    QTest::mouseClick(d.searchButton(), Qt::LeftButton);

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

    ShowVariant(Window(), 3, 1);
    program_->Type("T5", "7");
    const DesignInputs before = program_->Session().Inputs();
    answerPath_ = broken.fileName();
    Answer("不保存");
    Choose(Window(), "OpenDesignItem");
    QCOMPARE(program_->errors.reports.size(), 1);
    QVERIFY2(program_->errors.reports.front().contains(broken.fileName()) &&
                 program_->errors.reports.front().contains("JSON"),
             qPrintable(program_->errors.reports.front()));
    QCOMPARE(Window().CircuitFamily(), 3);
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
