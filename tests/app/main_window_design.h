/*
 * Tables of the main window as designed at 96 dpi, one row per control and one per table column,
 * with IsOutOfSightByDesign naming the controls the checks skip. The layout tests walk these rows,
 * look each control up by its id, scale the design numbers to the running dpi and compare them
 * with the built window; columns are matched by their index in the table. A row with a null face
 * keeps the system message font, so its pixels and bold are 0 and false and go unused.
 */
#pragma once
// The main window's controls as designed, at 96 dpi: kind, place, text and font.
#include <windows.h>
#include <commctrl.h>

#include "app/main_window.h"

namespace radar::test {

struct ExpectedControl {
    MainId id;
    // Compared without regard to case with what GetClassNameW reports, after both are converted to
    // GBK.
    const wchar_t* className;
    // Place and size in the main window's client coordinates at 96 dpi; a negative x or y, as -1
    // for the number label and -3 for the notice, starts the control just outside the client area,
    // which ExpectControlsInsideClient allows.
    int x, y, width, height;
    const char* text;
    const char* face; // nullptr: the system's message font
    // Font height in pixels at 96 dpi, scaled like the place; 0 where face is null.
    int pixels;
    bool bold;
};

inline const ExpectedControl kExpected[] = {
    {MainId::标签_单号, L"Static", 8, -1, 72, 32, "快递单号：", "楷体", 14, true},
    // Its design text is the placeholder, but the saved list (none here) replaces it at creation.
    {MainId::编辑框_单号, L"Edit", 8, 31, 200, 320, "", "楷体", 14, true},
    {MainId::按钮_查一下, L"Button", 8, 354, 200, 32, "查一下", "楷体", 14, true},
    {MainId::标签_自动查询时间, L"Static", 3, 392, 136, 32, "自动查询时间（分）", "楷体", 14, true},
    {MainId::编辑框_自动查询, L"Edit", 134, 392, 82, 32, "5", "楷体", 14, true},
    {MainId::选择框_自动查询, L"Button", 6, 432, 88, 24, "自动查询", "楷体", 14, true},
    {MainId::标签_倒计时, L"Static", 85, 430, 80, 24, "", "楷体", 12, true},
    {MainId::标签_倒计时秒, L"Static", 165, 430, 49, 24, "", "楷体", 12, true},
    {MainId::按钮_导入单号, L"Button", 0, 461, 104, 32, "导入快递单号", "楷体", 14, true},
    {MainId::按钮_导出, L"Button", 112, 461, 96, 32, "导出数据", "楷体", 14, true},
    {MainId::超级列表框1, L"SysListView32", 216, 31, 977, 464, "", "楷体", 14, true},
    {MainId::标签_查询状态, L"Static", 216, 496, 976, 27, "", "宋体", 19, true},
    {MainId::标签2, L"Static", 217, 6, 80, 24, "Esc键=最小化", nullptr, 0, false},
    {MainId::标签1, L"Static", 337, 6, 80, 24, "F1=打开主窗口", nullptr, 0, false},
    {MainId::标签3, L"Static", 800, 6, 195, 24, "使用次数", nullptr, 0, false},
    {MainId::标签4, L"Static", 1000, 4, 195, 26, "使用人数", nullptr, 0, false},
    {MainId::透明标签6, L"RadarTransparentLabel", -3, 528, 1200, 126, "", "宋体", 35, true},
    {MainId::透明标签1, L"RadarTransparentLabel", 7, 647, 225, 40, "作者：青禾  QQ：" RADAR_TEST_AUTHOR_ACCOUNT, "宋体",
     14, true},
    {MainId::透明标签2, L"RadarTransparentLabel", 864, 654, 72, 24, "当前版本：", "宋体", 14, true},
    {MainId::透明标签3, L"RadarTransparentLabel", 941, 654, 80, 24, "测试版v1.1", "宋体", 14, true},
    {MainId::透明标签4, L"RadarTransparentLabel", 1038, 654, 64, 24, "最新版本：", "宋体", 14, true},
    {MainId::透明标签5, L"RadarTransparentLabel", 1108, 654, 96, 24, "最新版", "宋体", 14, true},
    {MainId::透明标签7, L"RadarTransparentLabel", 1128, 408, 40, 24, "", nullptr, 0, false},
    {MainId::超文本浏览框1, L"RadarPageHost", 0, 800, 1184, 440, "", nullptr, 0, false},
    {MainId::编辑框1, L"Edit", 344, 850, 760, 40, "", nullptr, 0, false},
};

struct ExpectedColumn {
    const char* title;
    int width;
    // Only the LVCFMT_JUSTIFYMASK bits of a column's format are compared with this.
    int format;
};

// Entry i is compared with list column i, so the order is the column order; index 4, the widest at
// 350, is the one ExpectLaidOutAt lets be narrower when rounding makes the columns overflow the
// table.
inline const ExpectedColumn kExpectedColumns[] = {{"序号", 47, LVCFMT_LEFT},
                                                  {"单号", 150, LVCFMT_CENTER},
                                                  {"最后扫描时间", 150, LVCFMT_CENTER},
                                                  {"快递公司", 100, LVCFMT_CENTER},
                                                  {"地点和跟踪状态（双击查看走件流程）", 350, LVCFMT_CENTER},
                                                  {"最后状态", 100, LVCFMT_CENTER},
                                                  {"备注", 75, LVCFMT_CENTER}};

// The counter page's browser and its scratch box sit below the visible client area by design.
inline bool IsOutOfSightByDesign(MainId id) {
    // Both sit at y 800 and 850, past the window's design outer height of 742.
    return id == MainId::超文本浏览框1 || id == MainId::编辑框1;
}

} // namespace radar::test
