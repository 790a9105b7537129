// Every variant record through the picture code: its formula sheet and its
// schematic, drawn under the key the record names.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/variants/variant_record.h"
#include "schematics.h"
#include "sheet_content.h"

namespace zerandi::variants {
namespace {

// The sheet states the circuit at each point of a two-point variant and says
// nothing of a state for a single point; every record has its own drawing,
// and every drawing a record.
TEST(VariantRecords, SheetsAndDrawings) {
    std::map<std::string_view, int> records;
    for (const PlacedVariant& v : AllVariants()) {
        SCOPED_TRACE(v.picture);
        const VariantRecord& r = *v.record;
        EXPECT_FALSE(v.familyRecord->result.empty());
        for (const PointRecord& p : r.points) EXPECT_EQ(p.state.empty(), r.points.size() != 2);
        const std::vector<pictures::SheetLine> sheet = pictures::SheetContentOfPicture(v.picture);
        for (std::string_view remark : r.sheet.remarks)
            EXPECT_TRUE(std::ranges::any_of(sheet, [&](const pictures::SheetLine& l) { return l.text == remark; }));
        EXPECT_NE(pictures::FindDrawing(r.drawing), nullptr) << "nothing drawn under " << r.drawing;
        ++records[r.drawing];
    }
    for (const auto& [key, count] : records) EXPECT_EQ(count, 1) << key << " is drawn for more than one record";
    for (std::string_view key : pictures::DrawingKeys())
        EXPECT_TRUE(records.count(key)) << "a drawing without a record: " << key;
    EXPECT_EQ(pictures::DrawingKeys().size(), records.size());
}

}  // namespace
}  // namespace zerandi::variants
