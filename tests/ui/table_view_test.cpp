#include <QTest>

#include "ui/analysis/table_view.h"

using namespace zerandi;

class TableViewTest : public QObject {
    Q_OBJECT
private slots:
    void figuresOfAColumnShareTheirDecimals_data();
    void figuresOfAColumnShareTheirDecimals();
};

void TableViewTest::figuresOfAColumnShareTheirDecimals_data() {
    QTest::addColumn<QList<double>>("figures");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QStringList>("texts");
    // clang-format off
    QTest::newRow("the largest sets the decimals")
        << QList<double>{424.424, 425} << 4 << QStringList{"424.4", "425.0"};
    QTest::newRow("more digits when asked")
        << QList<double>{424.424, 425} << 6 << QStringList{"424.424", "425.000"};
    QTest::newRow("smaller figures keep the column's decimals")
        << QList<double>{0.0123, 1.5, -0.25} << 4 << QStringList{"0.012", "1.500", "-0.250"};
    QTest::newRow("rounding carries into the next decade")
        << QList<double>{9.9996, 1} << 4 << QStringList{"10.00", "1.00"};
    QTest::newRow("too small for the column: its own digits")
        << QList<double>{1e-7, 5} << 4 << QStringList{"1.000e-07", "5.000"};
    QTest::newRow("a million and more: the whole column in the exponent form")
        << QList<double>{1e6, 104550, 0} << 4 << QStringList{"1.000e+06", "1.046e+05", "0.000e+00"};
    QTest::newRow("zeros only") << QList<double>{0, 0} << 4 << QStringList{"0.000", "0.000"};
    // clang-format on
}

void TableViewTest::figuresOfAColumnShareTheirDecimals() {
    QFETCH(QList<double>, figures);
    QFETCH(int, digits);
    QFETCH(QStringList, texts);
    // The figures in the middle column, between a column of words and one of percentages.
    TableData data{{"点", "值", "占比"}, {}};
    for (double x : figures)
        data.rows.push_back({{"恢复点"}, Figure(x), Figure(x * 10, TableCell::Mark::Note, QStringLiteral(" %"))});
    LineUpFigures(data, digits);
    for (int r = 0; r < texts.size(); ++r) {
        const auto& row = data.rows[static_cast<std::size_t>(r)];
        QCOMPARE(row[0].text, QString("恢复点"));
        QCOMPARE(row[1].text, texts[r]);
        QVERIFY(!row[1].figure);
        QVERIFY2(row[2].text.endsWith(" %") && row[2].mark == TableCell::Mark::Note, qPrintable(row[2].text));
    }
}

QTEST_APPLESS_MAIN(TableViewTest)
#include "table_view_test.moc"
