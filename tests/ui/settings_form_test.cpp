#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "tests/invalid_settings.h"
#include "ui/analysis/analysis_options_form.h"
#include "ui/analysis/analysis_window.h"
#include "ui/design_session.h"
#include "ui/setting_texts.h"

using namespace zerandi;

namespace {

// zerandi-calc run in process; the line is split at blanks.
std::string Calc(const std::string& line, int* status = nullptr) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    const std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out, err;
    const int code = cli::Dispatch(args, out, err);
    if (status) *status = code;
    if (code != 0) qWarning("%s", err.str().c_str());
    return out.str();
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The options form shows what the session holds and writes each edit
// through the settings' one check, so that a design file goes through the
// window unchanged and what the file reader and the command line refuse, the
// form refuses for the same reason.
class SettingsFormTest : public QObject {
    Q_OBJECT
private slots:
    void edgeSettingsRoundTripThroughTheForm_data();
    void edgeSettingsRoundTripThroughTheForm();
    void invalidSettingsAreRefusedAsEverywhere();
};

void SettingsFormTest::edgeSettingsRoundTripThroughTheForm_data() {
    QTest::addColumn<QString>("design");
    QTest::newRow("largest seed, no Monte Carlo run") << "6 1 --seed 18446744073709551615 --samples 0";
    QTest::newRow("one-sided limits") << "6 1 --samples 2000 --limits recovery:410: --limits hysteresis::12.5";
    QTest::newRow("per-part tolerances and a tracking network")
        << "1 2 --samples 2000 --rtol 0.12345 --tol R1=0.05 --tol R2=10 --tcr R1=25 --tcr R2=25 --tcr-track R1,R2";
    QTest::newRow("thermistor and fan curve at their ends")
        << "9 1 --samples 500 --r25 1e7 --beta 20000 --r25-tol 50 --fan-steps 7 --fan-headroom 50 --seed 4294967296";
    QTest::newRow("widest temperatures, normal draws") << "8 1 --samples 1000 --temp -55:150 --dist normal --bins 10000";
}

// Saved by --save, opened in the window, every count and choice of the form
// changed and put back as the form shows it, saved again: the same bytes. The
// window's run of the file is --analyze's.
void SettingsFormTest::edgeSettingsRoundTripThroughTheForm() {
    QFETCH(QString, design);
    QTemporaryDir folder;
    const QString file = folder.filePath("edge.zerandi"), again = folder.filePath("again.zerandi");
    int status = 0;
    Calc("--save " + file.toStdString() + " " + design.toStdString(), &status);
    QCOMPARE(status, 0);

    DesignSession session;
    QCOMPARE(session.Open(file).status, DesignFileStatus::Ok);
    AnalysisWindow window(session);
    window.show();
    AnalysisOptionsForm& form = *window.options();
    const analysis::AnalysisOptions opened = session.AnalysisSettings();
    QCOMPARE(form.seed()->text(), QString::number(opened.monteCarlo.seed));
    QCOMPARE(static_cast<std::size_t>(form.samples()->value()), opened.monteCarlo.samples);

    // Each edit and its undoing, as typed.
    const QString seed = form.seed()->text();
    for (const QString& text : {QStringLiteral("5"), seed}) {
        form.seed()->setText(text);
        emit form.seed()->editingFinished();
    }
    QCOMPARE(session.AnalysisSettings().monteCarlo.seed, opened.monteCarlo.seed);
    for (QSpinBox* box : form.findChildren<QSpinBox*>()) {
        if (box->isHidden()) continue;
        const int shown = box->value();
        box->setValue(shown == box->maximum() ? shown - 1 : shown + 1);
        box->setValue(shown);
    }
    QComboBox* distribution = form.distribution();
    const int chosen = distribution->currentIndex();
    distribution->setCurrentIndex(1 - chosen);
    distribution->setCurrentIndex(chosen);
    for (QCheckBox* box : form.findChildren<QCheckBox*>()) {
        if (box->isHidden()) continue;
        box->click();
        box->click();
    }
    QVERIFY(form.problem()->isHidden());
    QCOMPARE(session.Save(again).status, DesignFileStatus::Ok);
    QCOMPARE(Bytes(again), Bytes(file));

    QSignalSpy ended(&window, &AnalysisWindow::runEnded);
    window.Run();
    QVERIFY(ended.wait(60000));
    QVERIFY(window.Result());
    QCOMPARE(QString::fromStdString(analysis::AnalysisJson(*window.Result()) + "\n"),
             QString::fromStdString(Calc("--analyze " + file.toStdString())));
}

// Each value --save, --analyze and the file reader refuse: a setting the
// variant cannot use is not offered, and a span or limit turned around is
// refused with the reason the file gets, the session keeping its value.
void SettingsFormTest::invalidSettingsAreRefusedAsEverywhere() {
    for (const testing::InvalidSetting& c : testing::kInvalidSettings) {
        const settings::Setting* setting = settings::FindSetting(c.key);
        if (!setting || setting->place == settings::FormPlace::None) continue;  // not an option of this form
        DesignSession session;
        session.SetVariant(c.family, c.variant);
        AnalysisOptionsForm form(session);
        form.show();
        const DesignReadResult read = ParseDesign(testing::FileWith(c));
        QVERIFY2(read.error.setting.has_value(), c.name);
        const settings::SettingFault& fault = *read.error.setting;
        const QString name = QString::fromUtf8(setting->option.substr(2).data(),
                                               static_cast<qsizetype>(setting->option.size() - 2));
        switch (c.problem) {
        case settings::SettingProblem::NotUsable:
            if (fault.resistor > 0) QVERIFY2(form.ownTolerance(fault.resistor)->isHidden(), c.name);
            else if (auto* box = form.field(name.toUtf8().constData())) QVERIFY2(box->isHidden(), c.name);
            else QVERIFY2(form.count(name.toUtf8().constData())->isHidden(), c.name);
            break;
        case settings::SettingProblem::NoSuchPoint:
            QVERIFY2(form.limitEnabled(fault.point.c_str(), false)->isHidden(), c.name);
            break;
        case settings::SettingProblem::LowAboveHigh: {
            QDoubleSpinBox* low = nullptr;
            QDoubleSpinBox* high = nullptr;
            if (setting->kind == settings::SettingKind::Span) {
                low = form.field("temp-low");
                high = form.field("temp-high");
            } else {
                form.limitEnabled("", false)->click();
                form.limitEnabled("", true)->click();
                low = form.limit("", false);
                high = form.limit("", true);
            }
            // The high end first, where the low end may follow.
            high->setValue(fault.low);
            low->setValue(fault.low);
            QVERIFY2(form.problem()->isHidden(), c.name);
            high->setValue(fault.high);
            QVERIFY2(!form.problem()->isHidden(), c.name);
            QCOMPARE(form.problem()->text(), SettingFaultText(fault) + QStringLiteral("；未采用。"));
            emit high->editingFinished();
            QCOMPARE(high->value(), fault.low);  // the session's value again
            const auto& t = session.AnalysisSettings().tolerances.temperature;
            if (setting->kind == settings::SettingKind::Span) QCOMPARE(t.high, fault.low);
            else QCOMPARE(session.AnalysisSettings().limits.at(0).limits.upper, fault.low);
            break;
        }
        default: QFAIL(c.name);
        }
    }
}

QTEST_MAIN(SettingsFormTest)
#include "settings_form_test.moc"
