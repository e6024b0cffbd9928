// The import check over any text, against a reference that reads the text's characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tracking/import_check.h"
#include "win/code_page.h"

using namespace radar;
using radar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool expected = false;
    // The check sees the text as the regular-expression object does: decoded from GBK.
    for (char16_t c : GbkToUtf16(text))
        expected = expected || (c >= 0x4E00 && c <= 0x9FA5) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    ImportCheck check;
    Check(check.FindsLettersOrChinese(text) == expected);
    return 0;
}
