/*
 * Tests for the analysis table helpers. LineUpFigures turns each figure cell into text with the
 * same decimals across its column. The table view swaps to a transposed copy of itself when it is
 * too narrow. The figure test is table-driven: each row gives the figures, the digit count and the
 * expected texts, and it checks that word and percentage columns keep their content.
 */
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include "ui/analysis/table_view.h"

using namespace zerandi;

class TableViewTest : public QObject {
    Q_OBJECT
private slots:
    void figuresOfAColumnShareTheirDecimals_data();
    void figuresOfAColumnShareTheirDecimals();
    void narrowTableStacksItsColumns();
};

// The digit count is measured from the largest figure after rounding. For 424.424 with 4 digits,
// three integer digits leave one decimal: "424.4", "425.0". For 9.9996 the rounding gives 10, so
// two decimals remain for the whole column. A figure too small to show at the column's decimals
// takes the exponent form on its own. From a million up, every figure in the column does, with
// digits-1 decimals.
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
        // After lining up, the cell holds only text and no longer carries a figure.
        QVERIFY(!row[1].figure);
        QVERIFY2(row[2].text.endsWith(" %") && row[2].mark == TableCell::Mark::Note, qPrintable(row[2].text));
    }
}

// Too narrow for its columns, a table shows them stacked: a row for each
// column, a column for each row, without scrolling sideways; wide enough,
// the table itself. The table keeps its cells either way.
void TableViewTest::narrowTableStacksItsColumns() {
    QWidget window;
    auto* table = NewResultTable("Wide", &window);
    FitTableToRows(table);
    // The returned view wraps the table. It is reparented so that its width, not the window's,
    // decides which form shows.
    QWidget* view = StackWhenNarrow(table);
    view->setParent(&window);
    TableData data{{"点"}, {}};
    // The line break in each header checks how headers are rewritten in the stacked form.
    for (int c = 1; c <= 12; ++c) data.headers << QStringLiteral("第 %1 列\n(V)").arg(c);
    for (const char* point : {"恢复点", "关断点"}) {
        std::vector<TableCell> row{{QString::fromUtf8(point)}};
        for (int c = 1; c <= 12; ++c) row.push_back(Figure(1000.0 * c + 0.123));
        data.rows.push_back(row);
    }
    ShowTable(table, data);
    window.show();
    QTableWidget* stacked = StackedView(table);
    QVERIFY(stacked);

    view->resize(500, view->height());
    QVERIFY(table->isHidden() && !stacked->isHidden());
    // The stacked form has one column for the header names plus one per data row (2), and one row
    // per data column (12).
    QCOMPARE(stacked->columnCount(), 3);
    QCOMPARE(stacked->rowCount(), 12);
    QCOMPARE(stacked->horizontalHeaderItem(1)->text(), QString("恢复点"));
    // The header's line break becomes a space in a stacked cell.
    QCOMPARE(stacked->item(0, 0)->text(), QString("第 1 列 (V)"));
    // The last stacked cell is the transposed last cell of the table.
    QCOMPARE(stacked->item(11, 2)->text(), table->item(1, 12)->text());
    // All stacked columns fit in 500 pixels, so there is no sideways scrolling.
    QVERIFY(stacked->horizontalHeader()->length() + 2 * stacked->frameWidth() <= 500);
    // Stacking leaves the table's own rows in place.
    QCOMPARE(table->rowCount(), 2);

    // Exactly the table's full header width plus its frames is wide enough to show the table
    // again.
    view->resize(table->horizontalHeader()->length() + 2 * table->frameWidth(), view->height());
    QVERIFY(!table->isHidden() && stacked->isHidden());
}

QTEST_MAIN(TableViewTest)
#include "table_view_test.moc"
