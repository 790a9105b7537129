#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include "analysis_fixture.h"
#include "engine/analysis/analysis_export.h"
#include "engine/catalogue.h"
#include "ui/analysis/analysis_options_form.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/export_note.h"
#include "ui/analysis/report_export.h"
#include "ui/analysis/solve_dialog.h"
#include "ui/analysis/signoff_export.h"
#include "ui/design_session.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* a : actions) captions << (a->isSeparator() ? QString("-") : a->text());
    return captions;
}

QStringList Filters() { return ExportFilters().split(";;"); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class AnalysisMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        program_ = std::make_unique<RunningProgram>();
        ShowVariant(program_->Window(), 1, 2);
        AnalysisMenu& commands = Commands(program_->Window());
        commands.SetSavePathChooser([this](const QString& proposed, const QString& filters, QString* selected) {
            ++asked_;
            lastProposed_ = proposed;
            lastFilters_ = filters;
            if (selected) *selected = answerFilter_;
            return answerPath_;
        });
        scope_ = {AnalysisMenu::SignoffScope::Kind::OpenDesign, false};
        commands.SetSignoffScopeChooser([this] { return scope_; });
        commands.SetDesignFilesChooser([this](const QString& folder) {
            filesFolder_ = folder;
            return answerFiles_;
        });
    }
    void cleanup() { program_.reset(); }

    void menuFollowsTheSpecifiedOnesWhichStayAsTheyAre();
    void nothingIsWrittenUntilTheUserSaves();
    void exportWritesTheChosenFormat_data();
    void exportWritesTheChosenFormat();
    void analysisGoesAlongOnlyForTheInputsItWasRunFor();
    void failedSaveIsReported();
    void copyPutsTheReviewOnTheClipboard();
    void signoffReportOfTheDesignShownWithTheWindowsLimits();
    void signoffReportOfSeveralDesignFiles();
    void spiceExportWritesTheShownDesignsNetlist();
    void saveDialogsProposeTheCircuitAndDateInTheFolderLastUsed();
    void windowsOpenApartAndComeBackWhereLeft();
    void closedAnalysisWindowKeepsItsResults();
    void everyExportSaysWhereItWent();

private:
    void RunAnalysis() {
        Choose(program_->Window(), "AnalyseItem");
        AnalysisWindow* w = Commands(program_->Window()).analysisWindow();
        w->options()->samples()->setValue(2000);
        QSignalSpy ended(w, &AnalysisWindow::runEnded);
        w->Run();
        QVERIFY(ended.wait(60000));
    }
    QJsonObject ExportJson() {
        answerPath_ = dir_->filePath("review.json");
        answerFilter_ = Filters().at(2);
        Choose(program_->Window(), "ExportItem");
        return QJsonDocument::fromJson(ReadAll(answerPath_)).object();
    }

    std::unique_ptr<RunningProgram> program_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString answerPath_;
    QString answerFilter_;
    QString lastFilters_;
    QString lastProposed_;
    AnalysisMenu::SignoffScope scope_;
    QStringList answerFiles_;
    QString filesFolder_;
    int asked_ = 0;
};

void AnalysisMenuTest::menuFollowsTheSpecifiedOnesWhichStayAsTheyAre() {
    TK042F001& window = program_->Window();
    QCOMPARE(Captions(window.menuBar()->actions()),
             QStringList({"模板电路(&M)", "关于(&A)", "数据设置(&S)", "文件(&F)", "分析(&N)", "帮助(&H)"}));
    QStringList families;
    for (const FamilyInfo& f : Families())
        families << QString::fromUtf8(f.title.data(), static_cast<qsizetype>(f.title.size()));
    QCOMPARE(Captions(window.findChild<QMenu*>("M1")->actions()), families + QStringList({"-", "退出&Q"}));
    QCOMPARE(Captions(window.findChild<QMenu*>("S1")->actions()), QStringList({"VREF设置", "稳压管设置"}));
    QCOMPARE(Captions(Commands(window).menu()->actions()),
             QStringList({"设计分析…", "按目标选电阻…", "导出分析报告…", "导出签核报告…", "导出 SPICE 网表…",
                          "复制到剪贴板"}));
    QCOMPARE(window.height() - window.menuBar()->height(), 576);
}

void AnalysisMenuTest::nothingIsWrittenUntilTheUserSaves() {
    RunAnalysis();
    Choose(program_->Window(), "SolveItem");
    answerPath_.clear();  // the user cancels the save dialog
    Choose(program_->Window(), "ExportItem");
    QCOMPARE(asked_, 1);
    QCOMPARE(lastFilters_, ExportFilters());
    QVERIFY(QDir(dir_->path()).isEmpty());
    QVERIFY(program_->errors.reports.isEmpty());
}

void AnalysisMenuTest::exportWritesTheChosenFormat_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<QByteArray>("start");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("text") << 0 << "review" << "review.txt" << QByteArray("基准电路-2 — 设计分析报告");
    QTest::newRow("csv") << 1 << "review" << "review.csv" << QByteArray("section,function,item,value,unit,detail\n");
    QTest::newRow("json") << 2 << "review.json" << "review.json" << QByteArray("{");
    QTest::newRow("pdf") << 3 << "review" << "review.pdf" << QByteArray("%PDF");
    QTest::newRow("suffix decides without a filter") << -1 << "review.csv" << "review.csv"
                                                     << QByteArray("section,");
    QTest::newRow("typed pdf beats the text filter") << 0 << "report.pdf" << "report.pdf" << QByteArray("%PDF");
    QTest::newRow("typed json beats the csv filter") << 1 << "Report.JSON" << "Report.JSON" << QByteArray("{");
    QTest::newRow("unknown suffix keeps the filter") << 1 << "review.data" << "review.data"
                                                     << QByteArray("section,");
    // clang-format on
}

void AnalysisMenuTest::exportWritesTheChosenFormat() {
    QFETCH(int, filter);
    QFETCH(QString, typedName);
    QFETCH(QString, savedName);
    QFETCH(QByteArray, start);
    answerPath_ = dir_->filePath(typedName);
    answerFilter_ = filter >= 0 ? Filters().at(filter) : QString();
    Choose(program_->Window(), "ExportItem");
    QVERIFY(program_->errors.reports.isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{savedName});
    const QByteArray content = ReadAll(dir_->filePath(savedName));
    QVERIFY2(content.startsWith(start), content.left(80).constData());
}

void AnalysisMenuTest::analysisGoesAlongOnlyForTheInputsItWasRunFor() {
    QVERIFY(ExportJson().value("analysis").isNull());
    RunAnalysis();
    const QJsonObject withAnalysis = ExportJson();
    QCOMPARE(withAnalysis.value("family").toInt(), 1);
    QCOMPARE(withAnalysis.value("variant").toInt(), 2);
    QVERIFY(withAnalysis.value("analysis").isObject());
    QCOMPARE(withAnalysis.value("analysis").toObject().value("settings").toObject().value("samples").toInt(), 2000);

    program_->Type("T5", "2");
    QVERIFY(ExportJson().value("analysis").isNull());
}

void AnalysisMenuTest::failedSaveIsReported() {
    answerPath_ = dir_->filePath("missing-folder/review.json");
    answerFilter_ = Filters().at(2);
    Choose(program_->Window(), "ExportItem");
    QCOMPARE(program_->errors.reports.size(), 1);
    QVERIFY(program_->errors.reports.front().contains(answerPath_));
}

void AnalysisMenuTest::copyPutsTheReviewOnTheClipboard() {
    QGuiApplication::clipboard()->clear();
    Choose(program_->Window(), "CopyItem");
    const std::string expected = analysis::ExportText(1, 2, program_->Window().ReadDesignInputs(), nullptr);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QString::fromStdString(expected)));
    // No analysis was run: the review says so.
    QCOMPARE(copied.mid(static_cast<qsizetype>(QString::fromStdString(expected).size())).trimmed(),
             QString("设计分析：无。这些输入还没有运行过设计分析（在“设计分析”窗口中按“运行”）。"));
}

void AnalysisMenuTest::signoffReportOfTheDesignShownWithTheWindowsLimits() {
    const QStringList filters = SignoffFilters().split(";;");
    // Before the analysis window was opened: default settings, no limits. A typed
    // suffix beats the picked filter.
    answerPath_ = dir_->filePath("signoff.pdf");
    answerFilter_ = filters.at(1);
    Choose(program_->Window(), "SignoffItem");
    QCOMPARE(lastFilters_, SignoffFilters());
    QVERIFY(ReadAll(answerPath_).startsWith("%PDF"));

    // The limits set in the analysis window go along: a lower limit above the
    // whole range fails the design. Without a suffix the filter decides.
    Choose(program_->Window(), "AnalyseItem");
    AnalysisOptionsForm* form = Commands(program_->Window()).analysisWindow()->options();
    form->samples()->setValue(2000);
    form->limitEnabled("", false)->setChecked(true);
    form->limit("", false)->setValue(form->limit("", false)->maximum());
    answerPath_ = dir_->filePath("signoff");
    Choose(program_->Window(), "SignoffItem");
    const QString html = QString::fromUtf8(ReadAll(dir_->filePath("signoff.html")));
    // The reference IC the layout applied from the database is named among the inputs.
    for (const char* expected : {"签核报告 — 基准电路-2", "（未保存）", "不通过", "<svg", "REF-A"})
        QVERIFY2(html.contains(QString::fromUtf8(expected)), expected);

    // Once the design is kept in a file, the title block names that file.
    QCOMPARE(program_->Session().Save(dir_->filePath("reference-2.zerandi")).status, DesignFileStatus::Ok);
    answerPath_ = dir_->filePath("saved.html");
    Choose(program_->Window(), "SignoffItem");
    const QString saved = QString::fromUtf8(ReadAll(answerPath_));
    QVERIFY(saved.contains("reference-2.zerandi"));
    QVERIFY(!saved.contains(QString::fromUtf8("（未保存）")));
    QVERIFY(program_->errors.reports.isEmpty());
}

// Design files chosen in the open dialog make one report, summary first, as
// zerandi-report makes it of the same files; the open design goes first when
// asked for. A file that cannot be read is named and no report is written.
void AnalysisMenuTest::signoffReportOfSeveralDesignFiles() {
    const DesignSession& session = program_->Session();
    const std::string folder = QFile::encodeName(dir_->path()).toStdString();
    QCOMPARE(WriteDesignFile(folder + "/divider.zerandi", session.Document()).status, DesignFileStatus::Ok);
    ShowVariant(program_->Window(), 2, 1);
    QCOMPARE(WriteDesignFile(folder + "/zener-ovp.zerandi", session.Document()).status, DesignFileStatus::Ok);
    ShowVariant(program_->Window(), 4, 1);  // the open design, never saved

    using Kind = AnalysisMenu::SignoffScope::Kind;
    const QStringList files{dir_->filePath("divider.zerandi"), dir_->filePath("zener-ovp.zerandi")};
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    struct Case {
        bool withOpenDesign;
        int designs;
        QStringList circuits;
    };
    for (const Case& c : {Case{false, 2, {"基准电路-2", "输出过压电路-1"}},
                          Case{true, 3, {"输入过压电路-1", "基准电路-2", "输出过压电路-1"}}}) {
        scope_ = {Kind::DesignFiles, c.withOpenDesign};
        answerFiles_ = files;
        answerPath_ = dir_->filePath(QString("several-%1.html").arg(c.designs));
        Choose(program_->Window(), "SignoffItem");
        QVERIFY(program_->errors.reports.isEmpty());
        QCOMPARE(QFileInfo(lastProposed_).fileName(), QString("签核汇总-%1_%2.pdf").arg(c.designs).arg(date));
        const QString html = QString::fromUtf8(ReadAll(answerPath_));
        const qsizetype summary = html.indexOf(QString::fromUtf8("签核报告 — 汇总"));
        QVERIFY(summary >= 0);
        QVERIFY(html.contains(QString::fromUtf8("共 %1 个设计").arg(c.designs)));
        // Each design's own pages after the summary, in the order chosen.
        qsizetype at = summary;
        for (const QString& circuit : c.circuits) {
            at = html.indexOf(QString::fromUtf8("\">签核报告 — ") + circuit, at);
            QVERIFY2(at > summary, qPrintable(circuit));
        }
        QVERIFY(html.contains("zener-ovp.zerandi"));
        QCOMPARE(html.contains(QString::fromUtf8("（未保存）")), c.withOpenDesign);
    }

    // The file dialog cancelled: nothing more is asked.
    const int asked = asked_;
    answerFiles_.clear();
    Choose(program_->Window(), "SignoffItem");
    QCOMPARE(asked_, asked);

    QFile broken(dir_->filePath("broken.zerandi"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("{\"format\": \"zerandi-design\", \"version\": 1,");
    broken.close();
    answerFiles_ = {files.front(), broken.fileName()};
    answerPath_ = dir_->filePath("none.pdf");
    Choose(program_->Window(), "SignoffItem");
    QCOMPARE(asked_, asked);  // not even asked where to save
    QCOMPARE(program_->errors.reports.size(), 1);
    QVERIFY(program_->errors.reports.front().contains(broken.fileName()));
    QVERIFY(program_->errors.reports.front().contains(QString::fromUtf8("不是有效的 JSON")));
    QVERIFY(!QFile::exists(answerPath_));
}

// Each save dialog of the menu starts in the folder last chosen for an export
// (at first the design's own folder) with the circuit, the date and the
// suffix of its first filter; cancelling keeps the folder.
void AnalysisMenuTest::saveDialogsProposeTheCircuitAndDateInTheFolderLastUsed() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "zerandi", "zerandi").remove("exportFolder");
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(program_->Session().Save(dir_->filePath("divider.zerandi")).status, DesignFileStatus::Ok);
    QDir(dir_->path()).mkdir("reviews");
    const QString reviews = dir_->filePath("reviews");

    answerPath_.clear();
    Choose(program_->Window(), "ExportItem");
    QCOMPARE(lastProposed_, dir_->filePath("基准电路-2_" + date + ".txt"));

    answerPath_ = reviews + "/ovp.pdf";
    Choose(program_->Window(), "SignoffItem");
    QCOMPARE(lastProposed_, dir_->filePath("基准电路-2_" + date + ".pdf"));

    ShowVariant(program_->Window(), 4, 1);
    answerPath_.clear();
    Choose(program_->Window(), "SpiceItem");
    QCOMPARE(lastProposed_, reviews + "/输入过压电路-1_" + date + ".cir");
    Choose(program_->Window(), "ExportItem");
    QCOMPARE(lastProposed_, reviews + "/输入过压电路-1_" + date + ".txt");

    // The design files of a report are looked for there too.
    scope_ = {AnalysisMenu::SignoffScope::Kind::DesignFiles, false};
    answerFiles_.clear();
    Choose(program_->Window(), "SignoffItem");
    QCOMPARE(filesFolder_, reviews);
    QVERIFY(program_->errors.reports.isEmpty());
}

// The netlist is the shown design's, under the name typed (".cir" added when
// it has none); a save that fails is reported.
void AnalysisMenuTest::spiceExportWritesTheShownDesignsNetlist() {
    program_->Type("T5", "15");
    answerPath_ = dir_->filePath("regulator");
    Choose(program_->Window(), "SpiceItem");
    QVERIFY(program_->errors.reports.isEmpty());
    QCOMPARE(lastFilters_, QStringLiteral("SPICE 网表 (*.cir)"));
    const QByteArray netlist = ReadAll(dir_->filePath("regulator.cir"));
    QVERIFY2(netlist.startsWith("* 基准电路-2 (1-2)"), netlist.left(80).constData());
    QVERIFY(netlist.contains("\n.param R1_nom=15000 "));
    QVERIFY(netlist.endsWith("\n.end\n"));

    answerPath_ = dir_->filePath("missing-folder/regulator.cir");
    Choose(program_->Window(), "SpiceItem");
    QCOMPARE(program_->errors.reports.size(), 1);
    QVERIFY(program_->errors.reports.front().contains(answerPath_));
}

// The analysis window and the solve dialog open on the screen, not one on
// top of the other, even where the screen has no room beside the main
// window; each comes back where the user left it, also after a restart,
// unless it would hide the main window's title and menu bar there.
void AnalysisMenuTest::windowsOpenApartAndComeBackWhereLeft() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "zerandi", "zerandi").remove("windowPlaces");
    TK042F001& window = program_->Window();
    const QRect screen = window.screen()->availableGeometry();
    Choose(window, "AnalyseItem");
    Choose(window, "SolveItem");
    AnalysisWindow* analysis = Commands(window).analysisWindow();
    SolveDialog* solve = Commands(window).solveDialog();
    QVERIFY(analysis->isVisible() && solve->isVisible());
    QVERIFY(screen.contains(analysis->frameGeometry()));
    QVERIFY(screen.contains(solve->frameGeometry()));
    QVERIFY(analysis->frameGeometry().topLeft() != solve->frameGeometry().topLeft());
    const QRect bars(window.frameGeometry().topLeft(),
                     QSize(window.width(), window.menuBar()->mapTo(&window, QPoint(0, window.menuBar()->height())).y()));
    for (const QWidget* w : {static_cast<QWidget*>(analysis), static_cast<QWidget*>(solve)})
        QVERIFY(!w->frameGeometry().intersects(bars));

    // Over the pictures, below the bars.
    const QRect left(window.geometry().topLeft() + QPoint(10, bars.height() + 20), QSize(300, 200));
    analysis->setGeometry(left);
    analysis->close();
    Choose(window, "AnalyseItem");
    QCOMPARE(analysis->geometry(), left);

    program_.reset();
    program_ = std::make_unique<RunningProgram>();
    ShowVariant(program_->Window(), 1, 2);
    Choose(program_->Window(), "AnalyseItem");
    AnalysisWindow* again = Commands(program_->Window()).analysisWindow();
    QCOMPARE(again->geometry(), left);

    // Left over the menu bar: placed afresh.
    again->setGeometry(QRect(program_->Window().geometry().topLeft(), QSize(300, 200)));
    again->close();
    Choose(program_->Window(), "AnalyseItem");
    QVERIFY(!again->frameGeometry().intersects(bars));
}

// Escape or the close box hides the window; opened again it shows the last
// results, marked out of date when the design changed in between.
void AnalysisMenuTest::closedAnalysisWindowKeepsItsResults() {
    Choose(program_->Window(), "AnalyseItem");
    AnalysisWindow* w = Commands(program_->Window()).analysisWindow();
    w->options()->samples()->setValue(static_cast<int>(kRerunSamples) + 1);  // no rerun by itself
    QSignalSpy ended(w, &AnalysisWindow::runEnded);
    w->Run();
    QVERIFY(ended.wait(60000));
    const analysis::DesignAnalysis* result = w->Result();
    QVERIFY(result);
    const QString centre = Cell(w->summaryTable(), 0, 1);

    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    Choose(program_->Window(), "AnalyseItem");
    QVERIFY(w->isVisible());
    QCOMPARE(w->Result(), result);
    QCOMPARE(Cell(w->summaryTable(), 0, 1), centre);

    w->close();
    program_->Type("T5", "20");
    Choose(program_->Window(), "AnalyseItem");
    QVERIFY(w->OutOfDate());
    QVERIFY2(w->status()->text().contains("输入已更改"), qPrintable(w->status()->text()));
    QCOMPARE(Cell(w->summaryTable(), 0, 1), centre);  // shown, as the results before the change
    QVERIFY(program_->errors.reports.isEmpty());
}

// Each export names the file it wrote and opens its folder on request: from
// the menu in a note that leaves the main window usable, from the analysis
// window in that window's own line. The main window's status bar keeps the
// device's remark.
void AnalysisMenuTest::everyExportSaysWhereItWent() {
    QStringList opened;
    SetFolderOpener([&opened](const QString& folder) { opened << folder; });
    TK042F001& window = program_->Window();
    const QString remark = window.statusRemark();
    const auto note = [&window]() -> QMessageBox* {
        QMessageBox* box = nullptr;
        for (auto* b : window.findChildren<QMessageBox*>("ExportedNote"))
            if (b->isVisible()) box = b;
        return box;
    };
    struct Case {
        const char* item;
        QString answer;
        QString written;
    };
    const Case cases[] = {
        {"ExportItem", dir_->filePath("review.csv"), dir_->filePath("review.csv")},
        {"SignoffItem", dir_->filePath("signoff"), dir_->filePath("signoff.pdf")},
        {"SpiceItem", dir_->filePath("circuit"), dir_->filePath("circuit.cir")},
    };
    for (const Case& c : cases) {
        answerPath_ = c.answer;
        answerFilter_.clear();
        Choose(window, c.item);
        QVERIFY2(QFileInfo::exists(c.written), c.item);
        QMessageBox* box = note();
        QVERIFY2(box && !box->isModal() && box->windowModality() == Qt::NonModal, c.item);
        QCOMPARE(box->text(), "已导出：" + QDir::toNativeSeparators(c.written));
        QTest::mouseClick(box->findChild<QPushButton*>("OpenFolderButton"), Qt::LeftButton);
        QCOMPARE(opened.takeLast(), dir_->path());
        QCOMPARE(window.statusRemark(), remark);
    }

    RunAnalysis();
    AnalysisWindow* analysis = Commands(window).analysisWindow();
    QVERIFY(!analysis->exportNote()->isVisible());
    answerPath_ = dir_->filePath("from-window.txt");
    QTest::mouseClick(analysis->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(answerPath_));
    QVERIFY(analysis->exportNote()->isVisible());
    QVERIFY(analysis->exportNote()->text().contains(QDir::toNativeSeparators(answerPath_).toHtmlEscaped()));
    QVERIFY(!note());  // said in the window, no note besides
    emit analysis->exportNote()->linkActivated("folder");
    QCOMPARE(opened.takeLast(), dir_->path());

    // A failed export confirms nothing.
    analysis->exportNote()->hide();
    answerPath_ = dir_->filePath("missing-folder/review.txt");
    QTest::mouseClick(analysis->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
    QVERIFY(!analysis->exportNote()->isVisible());
    QCOMPARE(program_->errors.reports.size(), 1);
    SetFolderOpener({});
}

QTEST_MAIN(AnalysisMenuTest)
#include "analysis_menu_test.moc"
