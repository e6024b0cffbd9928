#!/usr/bin/env bash
# Makes assets/guide_picture.jpg, the picture of the instructions window: the real program on
# a virtual screen of the picture's size (1796 x 965) with a blue desktop, its table filled by
# the local tracking service, the countdown on, a row's route open and the reminder slid up;
# photographed, then red callouts drawn on it. Written as a baseline JPEG, JFIF 1.01, 96 dpi.
#   tools/make_guide_picture.sh [OUTPUT.jpg]     (RADAR_GUIDE_SHOT=FILE keeps the bare screenshot)
set -uo pipefail
source "$(dirname "$0")/env.sh"

radar_install || exit 1
radar_build || exit 1
out=${1:-$RADAR_ROOT/assets/guide_picture.jpg}
width=1796
height=965
font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc

work=$(mktemp -d)
service_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null
    radar_stop_wine
    radar_stop_display
    rm -rf "$work"
}
trap cleanup EXIT

# The program alone in a folder of its own: the number list beside it is the demo's, and the
# build's own list is left as it is.
cp "$RADAR_WIN_BUILD/app/parcel_radar.exe" "$work/"
radar_write_demo_numbers "$work/快递单号.txt"

radar_start_tracking_service || exit 1

RADAR_SCREEN="${width}x${height}x24" radar_start_display
convert -size "${width}x${height}" gradient:'#3f8ee0'-'#15468f' "$work/desktop.png"
display -window root "$work/desktop.png"
radar_prepare_wine
radar_wine "$work/parcel_radar.exe" --service "http://127.0.0.1:$port" >/dev/null 2>&1 &
pid=$!

window=
for _ in $(seq 1 300); do
    window=$(xdotool search --name '^青禾-包裹雷达 无' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1

# Waits until two screenshots a moment apart are the same.
settle() {
    local shot=$1 previous="" current
    for _ in $(seq 1 60); do
        sleep 0.5
        import -window root "$shot"
        current=$(md5sum <"$shot")
        [ "$current" = "$previous" ] && return 0
        previous=$current
    done
}

# A user's session, by the mouse (client coordinates at 96 dpi): "查一下", then the auto query
# switched off and on again so its countdown shows, then a double-click on the first row. Wine
# shows the notification area as a window of its own, which Windows does not: it is put away,
# and the start-up greeting is let go (Wine shows a balloon for ten seconds).
radar_client_origin || exit 1
click() { xdotool mousemove $((RADAR_CLIENT_X + $1)) $((RADAR_CLIENT_Y + $2)) click "${3:-1}"; }
tray=$(xdotool search --name '^Wine System Tray$' 2>/dev/null | head -n 1)
[ -n "$tray" ] && xdotool windowunmap "$tray"
click 108 370
reminder=
for _ in $(seq 1 300); do
    reminder=$(xdotool search --onlyvisible --name '^青禾包裹雷达提醒您$' 2>/dev/null | head -n 1)
    [ -n "$reminder" ] && break
    sleep 0.1
done
[ -n "$reminder" ] || { echo "the reminder did not appear" >&2; exit 1; }
sleep 12
click 16 444
click 16 444
click 700 66
xdotool click 1
settle "$work/shot.png"
[ -n "${RADAR_GUIDE_SHOT:-}" ] && cp "$work/shot.png" "$RADAR_GUIDE_SHOT"

# Screen positions of the main window's client area and of the reminder.
cx=$RADAR_CLIENT_X
cy=$RADAR_CLIENT_Y
eval "$(xdotool getwindowgeometry --shell "$reminder")"
rx=$X
ry=$Y

# A callout: red text on white in a red frame at (x, y), with an arrow from its edge point
# (ax, ay) to the target (tx, ty).
draw=()
callout() {
    local text=$1 x=$2 y=$3 ax=$4 ay=$5 tx=$6 ty=$7 n=${#draw[@]}
    convert -background white -fill '#d40000' -font "$font" -pointsize 21 -interline-spacing 4 label:"$text" \
        -bordercolor white -border 10x7 -bordercolor '#d40000' -border 3 "$work/callout$n.png"
    arrows+=("$ax,$ay,$tx,$ty")
    draw+=("$work/callout$n.png" -geometry "+$x+$y" -composite)
}
arrows=()
arrow_draw() {
    local spec
    for spec in "${arrows[@]}"; do
        awk -F, -v s="$spec" 'BEGIN {
            split(s, p, ","); x1 = p[1]; y1 = p[2]; x2 = p[3]; y2 = p[4]
            a = atan2(y2 - y1, x2 - x1); l = 20; w = 0.45
            hx = x2 - l * cos(a); hy = y2 - l * sin(a)
            printf "line %d,%d %d,%d ", x1, y1, hx, hy
            printf "polygon %d,%d %d,%d %d,%d\n", x2, y2, x2 - l * cos(a - w), y2 - l * sin(a - w), x2 - l * cos(a + w), y2 - l * sin(a + w)
        }'
    done
}

# Where each callout stands and what it points at (client or reminder coordinates added to the
# positions found above).
callout "① 单号框：一次可以粘贴很多个单号，一行一个" $((cx + 250)) $((cy + 300)) \
    $((cx + 250)) $((cy + 322)) $((cx + 150)) $((cy + 250))
callout "② 快递公司自动识别，不用选择" $((cx + 470)) $((cy + 370)) \
    $((cx + 613)) $((cy + 370)) $((cx + 613)) $((cy + 212))
callout "③ 双击一行，查看这个包裹的全部走件流程" $((cx + 760)) $((cy + 430)) \
    $((cx + 900)) $((cy + 430)) $((cx + 900)) $((cy + 170))
callout "④ 勾选“自动查询”，按设定的分钟数在后台定时查询，这里显示倒计时" $((cx + 60)) $((cy + 560)) \
    $((cx + 150)) $((cy + 560)) $((cx + 150)) $((cy + 452))
callout "⑤ 有包裹正在派送时，屏幕右下角弹出提醒" $((rx - 150)) $((ry - 120)) \
    $((rx + 150)) $((ry - 80)) $((rx + 150)) $((ry + 8))
callout "⑥ 联系作者：右键点托盘图标选“反馈给作者”，
    或点击主窗口下方的公告文字" 40 $((cy + 735)) 140 $((cy + 735)) $((cx + 60)) $((cy + 668))
title_x=$((cx + 1220))
[ "$title_x" -gt $((width - 470)) ] && title_x=$((width - 470))

convert "$work/shot.png" \
    -stroke '#d40000' -strokewidth 4 -fill '#d40000' -draw "$(arrow_draw)" -stroke none \
    "${draw[@]}" \
    -font "$font" -fill white -pointsize 40 -annotate "+$title_x+80" "包裹雷达 使用说明" \
    -pointsize 22 -interline-spacing 10 -annotate "+$title_x+140" \
"1. 把单号粘贴到左边的单号框，
   或点“导入快递单号”读入文本文件
2. 点“查一下”，结果一行一个包裹：
   蓝色＝已签收，红色＝正在派送
3. 点“导出数据”存成 Excel 表格
4. 关闭窗口或按 Esc 键，程序留在托盘，
   按 F1 或单击托盘图标回到主窗口" \
    -strip -density 96 -units PixelsPerInch -interlace none -sampling-factor 1x1 -quality 97 \
    "$work/picture.jpg" || exit 1
mv "$work/picture.jpg" "$out"
identify -format '%f: %wx%h %[jpeg:sampling-factor] %x x %y %[units] %[interlace] %B bytes\n' "$out"
