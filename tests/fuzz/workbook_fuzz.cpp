// The workbook of any table, read back as a zip of stored entries and as sheet XML by our own
// reader: every entry is where its header says with the right CRC, every cell holds the text
// that went in, and a reader that undoes the "_xHHHH_" escapes gets exactly that text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tests/support/xlsx_reader.h"
#include "tracking/export_workbook.h"
#include "win/code_page.h"

using namespace radar;
using radar::fuzz::Check;
using radar::fuzz::FuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: columns (1 to 8); then cell texts, each ended by a zero byte, row by row.
    FuzzInput input(data, size);
    const size_t columns = input.Byte() % 8 + 1;
    TableCells table;
    for (size_t c = 0; c < columns; ++c) table.titles.emplace_back(input.Text());
    while (!input.Empty()) {
        std::vector<std::string> row;
        for (size_t c = 0; c < columns && !input.Empty(); ++c) row.emplace_back(input.Text());
        table.rows.push_back(std::move(row));
    }
    const auto sheetRows = SheetRows(table);
    const std::string archive = MakeXlsxWorkbook(sheetRows);
    Check(!archive.empty());

    std::vector<test::StoredEntry> entries;
    Check(test::ReadLocalEntries(archive, entries));
    const std::string* sheet = nullptr;
    for (const test::StoredEntry& entry : entries) {
        Check(entry.method == 0 && entry.size == entry.compressedSize && entry.size == entry.bytes.size());
        Check(entry.crc == test::ReferenceCrc32(entry.bytes));
        if (entry.name == "xl/worksheets/sheet1.xml") sheet = &entry.bytes;
    }
    Check(sheet != nullptr);

    const auto cells = test::ReadSheetCells(*sheet);
    size_t count = 0;
    for (size_t r = 0; r < sheetRows.size(); ++r) {
        for (size_t c = 0; c < sheetRows[r].size(); ++c, ++count) {
            auto cell = cells.find(CellName(r, c));
            Check(cell != cells.end());
            Check(cell->second.text == GbkToUtf16(sheetRows[r][c]));
        }
    }
    Check(cells.size() == count);
    return 0;
}
