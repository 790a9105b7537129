#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "analysis_fixture.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/solve_dialog.h"
#include "ui/app_objects.h"
#include "ui/design_session.h"
#include "ui/file_menu.h"
#include "ui/numeric_field.h"
#include "ui/star_button.h"
#include "ui/thumbnail_strip.h"
#include "ui/result_box.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

class SolveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<RunningProgram>(); }
    void cleanup() { program_.reset(); }

    void dividerProposalGoesIntoTheMainWindow();
    void twoPointTargetsAndOverlap_data();
    void twoPointTargetsAndOverlap();
    void constraintsReachTheSearch();
    void loadLimitsReachTheSearch();
    void badPreferredValuesAreNamed();
    void theEngineSaysWhatTheDialogWords();
    void refusalsAreWordedByTheDialog();
    void aHighestInputBelowATargetIsRefusedAndMarked();
    void theSearchRunsInTheBackgroundAndCanBeCancelled();
    void closingTheDialogCancelsItsSearch();
    void loadsAreCheckedAtTheHighestInput();
    void aFixedResistorOverALimitIsNamed();
    void variantsWithNothingToSolveHaveTheCommandDisabled_data();
    void variantsWithNothingToSolveHaveTheCommandDisabled();
    void windowsOpenBesideTheMainWindowAsWindowsOfTheirOwn();
    void proposalGoesOnlyIntoTheDesignItWasMadeFor();
    void writtenProposalIsConfirmedAndShownInTheMainWindow();
    void proposalForAClosedDocumentCannotBeWritten();

private:
    SolveDialog& Open(int family, int variant) {
        ShowVariant(program_->Window(), family, variant);
        Choose(program_->Window(), "SolveItem");
        SolveDialog* d = Commands(program_->Window()).solveDialog();
        if (!d) qFatal("no solve dialog");
        return *d;
    }
    QComboBox* Unit(const char* name) const { return program_->Window().findChild<QComboBox*>(name); }
    // Answers the next question box with the button of that caption, keeping its text.
    void AnswerQuestion(const char* button, QString* text) {
        QTimer::singleShot(0, this, [button, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) qFatal("no question was asked");
            *text = box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(button)) QTest::mouseClick(b, Qt::LeftButton);
        });
    }

    std::unique_ptr<RunningProgram> program_;
};

void SolveDialogTest::dividerProposalGoesIntoTheMainWindow() {
    ShowVariant(program_->Window(), 1, 2);  // before typing: a new variant applies the reference picker
    program_->Type("T1", "2.495");
    program_->Type("T7", "3.3");
    SolveDialog& d = Open(1, 2);
    QCOMPARE(d.targetCaption(0)->text(), QString("目标值"));
    QVERIFY(d.target(1)->isHidden());
    d.target(0)->setValue(5.00);
    QCOMPARE(d.series()->currentText(), QString("E24"));
    QVERIFY(SearchAndWait(d));

    const QTableWidget* table = d.results();
    QCOMPARE(table->rowCount(), 10);
    QCOMPARE(Cell(table, 0, Column(table, "R1")), QString("10 K"));
    QCOMPARE(Cell(table, 0, Column(table, "R2")), QString("10 K"));
    QCOMPARE(Cell(table, 0, Column(table, "中心")), QString("4.990"));
    QCOMPARE(Cell(table, 0, Column(table, "误差")), QString("-0.200 %"));
    QVERIFY(Cell(table, 0, Column(table, "保证最大")) != QString("—"));
    QCOMPARE(d.ChosenRow(), 0);

    QTest::mouseClick(program_->Window().ImButton1(), Qt::LeftButton);
    QVERIFY(!program_->Window().RichEdit1()->toPlainText().isEmpty());
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
    QVERIFY(program_->Window().RichEdit1()->toPlainText().isEmpty());  // no report of the old values
    QCOMPARE(program_->Field("T5").value(), 10.0);
    QCOMPARE(Unit("U5")->currentText(), QString("K"));
    QCOMPARE(program_->Field("T6").value(), 10.0);
    QCOMPARE(Unit("U6")->currentText(), QString("K"));
    QCOMPARE(program_->Field("T7").value(), 3.3);  // not solved for: left alone

    QTest::mouseClick(program_->Window().ImButton1(), Qt::LeftButton);
    QVERIFY(program_->Window().RichEdit1()->toPlainText().startsWith("中心值：4.99V"));
    QVERIFY(program_->errors.reports.isEmpty());
}

void SolveDialogTest::twoPointTargetsAndOverlap_data() {
    QTest::addColumn<double>("recovery");
    QTest::addColumn<double>("shutdown");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("sentence");
    // The two points move with the same resistors: even 0.1 V apart their
    // guaranteed hysteresis stays above zero.
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("close points") << 10.0 << 10.1 << "不重叠" << "回差始终大于零";
    QTest::newRow("apart") << 10.0 << 14.6 << "不重叠" << "回差始终大于零";
    // clang-format on
}

void SolveDialogTest::twoPointTargetsAndOverlap() {
    QFETCH(double, recovery);
    QFETCH(double, shutdown);
    QFETCH(QString, window);
    QFETCH(QString, sentence);
    SolveDialog& d = Open(4, 1);
    QCOMPARE(d.targetCaption(0)->text(), QString("恢复点"));
    QCOMPARE(d.targetCaption(1)->text(), QString("关断点"));
    QCOMPARE(d.target(1)->suffix(), QString(" V"));
    d.target(0)->setValue(recovery);
    d.target(1)->setValue(shutdown);
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.results()->rowCount() > 0);
    QCOMPARE(Cell(d.results(), 0, Column(d.results(), "窗口")), window);
    QVERIFY2(d.detail()->text().contains(sentence), qPrintable(d.detail()->text()));
    QVERIFY(Column(d.results(), "关断点误差") > Column(d.results(), "恢复点误差"));
}

void SolveDialogTest::constraintsReachTheSearch() {
    ShowVariant(program_->Window(), 1, 2);
    program_->Type("T1", "2.495");
    SolveDialog& d = Open(1, 2);
    d.target(0)->setValue(5.00);
    d.fix()->setChecked(true);
    d.fixResistor()->setCurrentIndex(d.fixResistor()->findText("R2"));
    d.fixValue()->setValue(4.7);
    d.fixUnit()->setCurrentIndex(d.fixUnit()->findText("K"));
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.results()->rowCount() > 0);
    for (int row = 0; row < d.results()->rowCount(); ++row)
        QCOMPARE(Cell(d.results(), row, Column(d.results(), "R2")), QString("4.7 K"));

    // 0.1 … 0.2 mA through the divider at 5 V: 25 K … 50 K in all.
    d.fix()->setChecked(false);
    d.constraint()->setCurrentIndex(d.constraint()->findText("分压电流"));
    QCOMPARE(d.constraintLow()->suffix(), QString(" mA"));
    d.constraintLow()->setValue(0.1);
    d.constraintHigh()->setValue(0.2);
    QVERIFY(SearchAndWait(d));
    QVERIFY(!d.Outcome().proposals.empty());
    for (const design::Proposal& p : d.Outcome().proposals)
        QVERIFY2(p.dividerOhms >= 24999 && p.dividerOhms <= 50001, qPrintable(QString::number(p.dividerOhms)));
}

// PFC over-voltage at 425 / 435 V, never higher: the top resistor becomes
// a string of equal parts, none beyond the typed power and voltage.
void SolveDialogTest::loadLimitsReachTheSearch() {
    SolveDialog& d = Open(6, 1);
    for (auto [box, text] : {std::pair{d.target(0), "425"},
                             {d.target(1), "435"},
                             {d.maxPower(), "0.02"},
                             {d.maxVoltage(), "50"},
                             {d.maxInput(), "435"}}) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    d.series()->setCurrentIndex(d.series()->findText("E96"));
    QVERIFY(SearchAndWait(d));
    QVERIFY2(!d.Outcome().proposals.empty(), qPrintable(d.message()->text()));
    for (const design::Proposal& p : d.Outcome().proposals)
        for (const design::ProposedResistor& r : p.resistors) {
            QVERIFY2(r.load.power <= 0.02 && r.load.voltage <= 50, qPrintable(QString::number(r.load.voltage)));
            QVERIFY(r.parts == 1 || r.load.voltage > 40);  // split only as far as needed
        }
    QVERIFY(Cell(d.results(), 0, Column(d.results(), "R1")).startsWith("9 × "));
    QVERIFY(Cell(d.results(), 0, Column(d.results(), "最高电压")).toDouble() <= 50);
}

// The proposal count range and the search's notes come from the engine:
// with only the mantissa 1, 5 V is the nearest to a 6 V target.
void SolveDialogTest::theEngineSaysWhatTheDialogWords() {
    ShowVariant(program_->Window(), 1, 2);
    program_->Type("T1", "2.5");
    SolveDialog& d = Open(1, 2);
    QCOMPARE(d.top()->minimum(), design::kFewestProposals);
    QCOMPARE(d.top()->maximum(), design::kMostProposals);
    d.target(0)->setValue(6);
    d.preferred()->setText("1");
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.results()->rowCount() > 0);
    QVERIFY2(d.message()->text().contains(QStringLiteral("最佳组合的动作点在 5 V，偏离目标 6 V（-16.667 %）")),
             qPrintable(d.message()->text()));
}

// The engine refuses with a code and its figures; the dialog words it.
void SolveDialogTest::refusalsAreWordedByTheDialog() {
    SolveDialog& d = Open(6, 1);
    d.target(0)->setValue(425);
    d.target(1)->setValue(435);
    d.maxVoltage()->setValue(1);
    QVERIFY(SearchAndWait(d));
    QVERIFY(!d.Outcome().ok());
    QCOMPARE(d.Outcome().error->refusal, design::SolveRefusal::VoltageLimitUnmet);
    QVERIFY2(d.message()->text().contains(QStringLiteral("电压上限 1 V 无法满足：分压两端有 425 V")),
             qPrintable(d.message()->text()));
    QCOMPARE(d.results()->rowCount(), 0);
}

// A highest input below a target: refused with the reason, the field marked
// until a search takes it.
void SolveDialogTest::aHighestInputBelowATargetIsRefusedAndMarked() {
    SolveDialog& d = Open(4, 4);
    d.target(0)->setValue(10);
    d.target(1)->setValue(12);
    d.maxInput()->setValue(5);
    QVERIFY(SearchAndWait(d));
    QCOMPARE(d.Outcome().error->refusal, design::SolveRefusal::MaxInputBelowTarget);
    QVERIFY2(d.message()->text().contains(QStringLiteral("最高输入 5 V 低于目标 12 V")), qPrintable(d.message()->text()));
    QVERIFY(d.maxInput()->property("refused").toBool());
    QVERIFY(!d.maxInput()->styleSheet().isEmpty());
    QCOMPARE(d.results()->rowCount(), 0);
    d.maxInput()->setValue(0);  // the default
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.Outcome().ok());
    QVERIFY(!d.maxInput()->property("refused").toBool());
    QVERIFY(d.maxInput()->styleSheet().isEmpty());
}

// A search long enough to be cancelled: the over-temperature bridge over E192.
static void StartLongSearch(SolveDialog& d) {
    d.target(0)->setValue(1911);
    d.target(1)->setValue(1450);
    d.series()->setCurrentIndex(d.series()->findText("E192"));
    QTest::mouseClick(d.searchButton(), Qt::LeftButton);
}

// The window stays live while the search runs on a worker thread, with its
// progress and 取消; a cancelled search changes nothing.
void SolveDialogTest::theSearchRunsInTheBackgroundAndCanBeCancelled() {
    SolveDialog& d = Open(8, 1);
    d.target(0)->setValue(9000);
    d.target(1)->setValue(6800);
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.results()->rowCount() > 0);
    const QString first = Cell(d.results(), 0, 0), message = d.message()->text();
    const std::size_t proposals = d.Outcome().proposals.size();
    const QString settings = d.series()->currentText();

    StartLongSearch(d);
    QVERIFY(d.Searching());
    QVERIFY(d.cancelButton()->isEnabled());
    QVERIFY(!d.searchButton()->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return d.progress()->value() > 0; }, 20000));
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !d.Searching(); }, 20000));
    QCOMPARE(d.Outcome().proposals.size(), proposals);
    QCOMPARE(Cell(d.results(), 0, 0), first);
    QCOMPARE(d.message()->text(), message);
    QVERIFY2(d.searchStatus()->text().contains(QStringLiteral("已取消")), qPrintable(d.searchStatus()->text()));
    QVERIFY(d.searchButton()->isEnabled());
    QVERIFY(!d.cancelButton()->isEnabled());
    QVERIFY(settings != d.series()->currentText());  // the controls keep what was typed
}

void SolveDialogTest::closingTheDialogCancelsItsSearch() {
    SolveDialog& d = Open(8, 1);
    StartLongSearch(d);
    QVERIFY(d.Searching());
    d.close();
    QVERIFY(QTest::qWaitFor([&] { return !d.Searching(); }, 20000));
    QVERIFY(d.Outcome().proposals.empty());
    QVERIFY(d.results()->rowCount() == 0);
}

// The highest input is a field of its own, the default stated; a
// reference's divider sits across the output it holds and has none.
void SolveDialogTest::loadsAreCheckedAtTheHighestInput() {
    SolveDialog& d = Open(5, 1);
    QVERIFY(d.maxInput()->isEnabled());
    d.target(0)->setValue(90);
    d.target(1)->setValue(80);
    QVERIFY(SearchAndWait(d));
    QVERIFY2(d.message()->text().contains(QStringLiteral("最高输入 135 V 核算（默认：较大目标 × 1.5）")),
             qPrintable(d.message()->text()));
    d.maxInput()->setValue(375);
    QVERIFY(SearchAndWait(d));
    QCOMPARE(d.Outcome().maxInput, std::optional<double>(375));
    QVERIFY2(d.message()->text().contains(QStringLiteral("最高输入 375 V 核算。")), qPrintable(d.message()->text()));
    QVERIFY(!d.Outcome().proposals.empty());
    for (const design::Proposal& p : d.Outcome().proposals)
        for (const design::ProposedResistor& r : p.resistors) QVERIFY(r.load.voltage <= 150 && r.load.power <= 0.125);

    d.close();
    SolveDialog& reference = Open(1, 2);
    QVERIFY(!reference.maxInput()->isEnabled());
    QVERIFY(SearchAndWait(reference));
    QVERIFY2(reference.message()->text().contains(QStringLiteral("按各动作点核算")),
             qPrintable(reference.message()->text()));
}

void SolveDialogTest::aFixedResistorOverALimitIsNamed() {
    SolveDialog& d = Open(6, 1);
    d.target(0)->setValue(425);
    d.target(1)->setValue(435);
    d.maxInput()->setValue(435);
    d.maxVoltage()->setValue(40);
    d.constraint()->setCurrentIndex(0);  // 不限制
    d.fix()->setChecked(true);
    d.fixResistor()->setCurrentIndex(d.fixResistor()->findText("R1"));
    d.fixValue()->setValue(3);
    d.fixUnit()->setCurrentIndex(2);  // M
    QVERIFY(SearchAndWait(d));
    QVERIFY2(d.message()->text().contains(QStringLiteral("注意：R1 固定 3 M（10 × 300 K）：每段电压 43.")),
             qPrintable(d.message()->text()));
    QVERIFY2(d.message()->text().contains(QStringLiteral(" V 超过 40 V。")), qPrintable(d.message()->text()));
}

void SolveDialogTest::badPreferredValuesAreNamed() {
    SolveDialog& d = Open(1, 2);
    d.preferred()->setText("1, abc");
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.message()->text().contains("abc"));
    QCOMPARE(d.results()->rowCount(), 0);
    QVERIFY(!d.applyButton()->isEnabled());
}

void SolveDialogTest::variantsWithNothingToSolveHaveTheCommandDisabled_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("enabled");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("bare reference") << 1 << 1 << false;
    QTest::newRow("divider") << 1 << 2 << true;
    QTest::newRow("auxiliary supply") << 10 << 1 << false;
    QTest::newRow("input over-voltage") << 4 << 1 << true;
    // clang-format on
}

void SolveDialogTest::variantsWithNothingToSolveHaveTheCommandDisabled() {
    QFETCH(int, family);
    QFETCH(int, variant);
    QFETCH(bool, enabled);
    ShowVariant(program_->Window(), 2, 2);
    ShowVariant(program_->Window(), family, variant);
    QAction* item = program_->Window().findChild<QAction*>("SolveItem");
    QCOMPARE(item->isEnabled(), enabled);
    item->trigger();
    SolveDialog* d = Commands(program_->Window()).solveDialog();
    QCOMPARE(d && d->isVisible(), enabled);
    QVERIFY(program_->errors.reports.isEmpty());
}

void SolveDialogTest::windowsOpenBesideTheMainWindowAsWindowsOfTheirOwn() {
    SolveDialog& d = Open(1, 2);
    Choose(program_->Window(), "AnalyseItem");
    const QList<QWidget*> windows{&d, Commands(program_->Window()).analysisWindow()};
    for (QWidget* w : windows) {
        QVERIFY(w->isVisible());
        // No parent and no transient parent: the main window can come to the front.
        QVERIFY(!w->parentWidget());
        QVERIFY(w->windowHandle() && !w->windowHandle()->transientParent());
        QVERIFY(!w->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
    }
    program_->Window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program_->Window()));
}

void SolveDialogTest::proposalGoesOnlyIntoTheDesignItWasMadeFor() {
    SolveDialog& d = Open(4, 1);
    d.target(0)->setValue(10.0);
    d.target(1)->setValue(14.6);
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.ChosenRow() == 0);
    const DesignInputs proposal = d.Outcome().proposals.front().inputs;

    // The main window moves on to another family, whose rows differ.
    ShowVariant(program_->Window(), 3, 1);
    program_->Type("T5", "7");
    QTest::mouseClick(program_->Window().ImButton1(), Qt::LeftButton);

    QString asked;
    AnswerQuestion("取消", &asked);
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
    QVERIFY2(asked.contains("未命名设计") && asked.contains("输入过压电路-1") && asked.contains("输出欠压电路-1"),
             qPrintable(asked));
    QCOMPARE(program_->Window().CircuitFamily(), 3);
    QCOMPARE(program_->Field("T5").value(), 7.0);
    QVERIFY(!program_->Window().RichEdit1()->toPlainText().isEmpty());

    AnswerQuestion("切换并写入", &asked);
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
    QCOMPARE(program_->Window().CircuitFamily(), 4);
    QCOMPARE(program_->Window().CircuitVariant(), 1);
    QCOMPARE(program_->Window().ImageEnMView1()->selectedIndex(), 0);
    QCOMPARE(program_->Window().findChild<QAction*>("E4")->isChecked(), true);
    for (const char* name : {"T1", "U1", "T5", "T6", "T7"})
        QCOMPARE(program_->Field(name).value(), proposal[*FindNumField(name)]);
    for (const char* name : {"U5", "U6", "U7"}) QCOMPARE(Unit(name)->currentIndex(), proposal[*FindUnitField(name)]);
    QVERIFY(program_->Window().RichEdit1()->toPlainText().isEmpty());
    QVERIFY(program_->errors.reports.isEmpty());

    // Back on the right variant, it writes without asking.
    program_->Type("T5", "7");
    asked.clear();
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
    QVERIFY(asked.isEmpty());
    QCOMPARE(program_->Field("T5").value(), proposal[NumField::T5]);
}

// After 写入主窗口 the main window comes to the front, the dialog says what
// went in, and a resistor written as a string of parts says so in its row.
void SolveDialogTest::writtenProposalIsConfirmedAndShownInTheMainWindow() {
    SolveDialog& d = Open(6, 1);
    for (auto [box, text] :
         {std::pair{d.target(0), "425"}, {d.target(1), "435"}, {d.maxVoltage(), "50"}, {d.maxInput(), "435"}}) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    QVERIFY(SearchAndWait(d));
    QVERIFY2(d.ChosenRow() == 0, qPrintable(d.message()->text()));
    // Every column heading says what it is; the legend explains the tints.
    for (int c = 0; c < d.results()->columnCount(); ++c)
        QVERIFY2(!d.results()->horizontalHeaderItem(c)->toolTip().isEmpty(),
                 qPrintable(d.results()->horizontalHeaderItem(c)->text()));
    QVERIFY(d.findChild<QLabel*>("ProposalLegend")->text().contains("规定最大/最小"));

    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(d.writtenNote()->text().isEmpty());
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&program_->Window()));

    const design::Proposal& chosen = d.Outcome().proposals.front();
    QStringList written;
    bool aString = false;
    for (const design::ProposedResistor& r : chosen.resistors) {
        const QString text = QString::fromStdString(design::ResistorText(r));
        written << QString("R%1 = %2").arg(r.resistor).arg(text);
        const QString rowTip = r.parts > 1 ? written.back() : QString();
        aString = aString || r.parts > 1;
        QCOMPARE(program_->Window().inputs().label(4 + r.resistor)->toolTip(), rowTip);
        QCOMPARE(program_->Field(QString("T%1").arg(4 + r.resistor).toUtf8().constData()).toolTip(), rowTip);
    }
    QVERIFY(aString);  // the 50 V limit splits the top resistor
    QCOMPARE(d.writtenNote()->text(), "已写入主窗口：" + written.join("、"));

    // Typed over, the row no longer holds the string.
    const int top =
        chosen.resistors.front().parts > 1 ? chosen.resistors.front().resistor : chosen.resistors.back().resistor;
    program_->Type(QString("T%1").arg(4 + top).toUtf8().constData(), "7");
    QCOMPARE(program_->Window().inputs().label(4 + top)->toolTip(), QString());
    // A new search drops the confirmation of the last one.
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.writtenNote()->text().isEmpty());
    QVERIFY(program_->errors.reports.isEmpty());
}

// Proposals belong to the document they were made for, not to its circuit:
// saved under a name it is the same document; replaced by a new design of the
// same circuit it is gone, 写入主窗口 is disabled and the dialog names the
// file the proposals were for.
void SolveDialogTest::proposalForAClosedDocumentCannotBeWritten() {
    SolveDialog& d = Open(1, 2);
    d.target(0)->setValue(5.0);
    QVERIFY(SearchAndWait(d));
    QVERIFY(d.ChosenRow() == 0 && d.applyButton()->isEnabled());

    QTemporaryDir dir;
    FileMenu& files = program_->Objects().fileMenu();
    files.SetPathChooser([&dir](bool) { return dir.filePath("ref.zerandi"); });
    Choose(program_->Window(), "SaveDesignItem");
    QVERIFY(d.applyButton()->isEnabled());

    Choose(program_->Window(), "NewDesignItem");  // saved: nothing is asked
    ShowVariant(program_->Window(), 1, 2);
    QVERIFY(!d.applyButton()->isEnabled());
    QVERIFY2(d.writtenNote()->text().contains("ref.zerandi"), qPrintable(d.writtenNote()->text()));

    // Handed on all the same, it is refused with the file named and nothing written.
    const DesignInputs before = program_->Session().Inputs();
    d.ApplyChosen();
    QCOMPARE(program_->Session().Inputs(), before);
    QCOMPARE(program_->errors.reports.size(), 1);
    QVERIFY2(program_->errors.reports.front().contains("ref.zerandi"), qPrintable(program_->errors.reports.front()));
}

QTEST_MAIN(SolveDialogTest)
#include "solve_dialog_test.moc"
