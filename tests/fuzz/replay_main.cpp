// Runs inputs through a fuzz target without libFuzzer: every file named, and every file in the
// folders named (sorted by path), once each. Under the sanitizers a fault ends the process with
// the sanitizer's report after the name of the input that caused it. With
// --gtest_output=xml:PATH it leaves a one-case report there, as the test executables do.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void WriteReport(const std::string& path, const char* name, size_t inputs, bool ok) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return;
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<testsuites tests=\"1\" failures=\"%d\" disabled=\"0\" errors=\"0\" name=\"%s\">\n"
                 "  <testsuite name=\"%s\" tests=\"1\" failures=\"%d\" disabled=\"0\" errors=\"0\">\n"
                 "    <testcase name=\"ReplaysCorpus\" classname=\"%s\" inputs=\"%zu\"/>\n"
                 "  </testsuite>\n"
                 "</testsuites>\n",
                 ok ? 0 : 1, name, name, ok ? 0 : 1, name, inputs);
    std::fclose(file);
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const char* kReportFlag = "--gtest_output=xml:";
    std::string report;
    std::vector<fs::path> inputs;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kReportFlag, std::strlen(kReportFlag)) == 0) {
            report = argv[i] + std::strlen(kReportFlag);
            continue;
        }
        std::error_code error;
        fs::path path = argv[i];
        if (fs::is_directory(path, error)) {
            for (const auto& entry : fs::recursive_directory_iterator(path, error))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else if (fs::is_regular_file(path, error)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            ok = false;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        ok = false;
    }
    std::vector<uint8_t> bytes;
    for (const fs::path& input : inputs) {
        if (!ReadFile(input, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            ok = false;
            continue;
        }
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.c_str(), bytes.size());
        // A copy of exactly the input's size, so a read past its end is a fault.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
    const std::string name = argc > 0 ? fs::path(argv[0]).filename().string() : "replay";
    if (!report.empty()) WriteReport(report, name.c_str(), inputs.size(), ok);
    return ok ? 0 : 1;
}
