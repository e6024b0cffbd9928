// Stands in for the programs that URL schemes are registered to in the link tests: appends the
// link it was started with, as UTF-8 and one per line, to the file named by RADAR_LINK_LOG.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    wchar_t log[MAX_PATH];
    if (argc < 2 || !GetEnvironmentVariableW(L"RADAR_LINK_LOG", log, MAX_PATH)) return 1;
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    int size = WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
    std::string line(size > 0 ? static_cast<size_t>(size - 1) : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, line.data(), size, nullptr, nullptr);
    line += "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
