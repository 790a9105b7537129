#include <QImage>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>

#include "page_layout.h"

namespace {

using zerandi::report::PageBands;

// A document that crosses several pages: paragraphs, a heading, a table with a
// header row of 60 rows, and a chart with its caption.
std::vector<PageBands> Paginated(int leading, double pageHeight) {
    QString html;
    for (int i = 0; i < leading; ++i) html += QStringLiteral("<p>paragraph %1</p>").arg(i);
    html += QStringLiteral("<h2>Heading</h2><p>after heading</p>");
    html += QStringLiteral("<table border=\"1\"><thead><tr><th>name</th><th>value</th></tr></thead>");
    for (int r = 0; r < 60; ++r)
        html += QStringLiteral("<tr><td>row%1</td><td>v%1<br>second line %1</td></tr>").arg(r);
    html += QStringLiteral("</table><p>between</p><p><img src=\"chart-0\" width=\"400\" height=\"200\"></p><p>caption of chart</p>");
    for (int i = 0; i < 10; ++i) html += QStringLiteral("<p>tail %1</p>").arg(i);
    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart-0")), QImage(400, 200, QImage::Format_RGB32));
    document.setHtml(html);
    document.setTextWidth(500);
    return zerandi::report::PaginateDocument(document, pageHeight, [](const QString&) { return -1; });
}

int PageOf(const std::vector<PageBands>& pages, const QString& text) {
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const QString& t : pages[i].text)
            if (t.contains(text)) return static_cast<int>(i);
    return -1;
}

// Wherever the pages fall, no row is cut, the header row opens every page a
// table goes on to, a heading stays with what follows and a chart with its caption.
TEST(PageLayout, KeepsRowsHeadingsAndChartsWhole) {
    for (int leading = 0; leading < 40; leading += 3) {
        SCOPED_TRACE("paragraphs before: " + std::to_string(leading));
        const std::vector<PageBands> pages = Paginated(leading, 420);
        ASSERT_GT(pages.size(), 2u);
        for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
            EXPECT_LE(pages[i].body.bottom, pages[i + 1].body.top + 1e-9);
            EXPECT_LE(pages[i].body.Height() + (pages[i].header ? pages[i].header->Height() : 0), 420 + 1e-9);
        }
        int rows = 0;
        for (const PageBands& page : pages) {
            bool rowOnPage = false;
            for (const QString& t : page.text) {
                // A row's cells come as one piece: its name and both lines of its value.
                if (!t.startsWith(QLatin1String("row"))) continue;
                const QString n = t.section(u' ', 0, 0).mid(3);
                EXPECT_TRUE(t.contains(QStringLiteral("second line ") + n)) << t.toStdString();
                ++rows;
                rowOnPage = true;
            }
            if (rowOnPage) {
                EXPECT_TRUE(std::any_of(page.text.begin(), page.text.end(),
                                        [](const QString& t) { return t.startsWith(QLatin1String("name")); }));
            }
        }
        EXPECT_EQ(rows, 60);
        EXPECT_EQ(PageOf(pages, QStringLiteral("Heading")), PageOf(pages, QStringLiteral("after heading")));
        int chart = -1;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].objects.contains(QStringLiteral("chart-0"))) chart = static_cast<int>(i);
        EXPECT_EQ(chart, PageOf(pages, QStringLiteral("caption of chart")));
    }
}

}  // namespace
