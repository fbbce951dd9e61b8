#!/usr/bin/env bash
# Starts the real program on a virtual display under a real window manager
# (openbox) and photographs it as a user would see it: the splash window,
# the main window with a few clubs, the editor after Calculate, and the grids
# after Update, the picture, Save As and Open dialogs; then the document is
# saved, the program quit and started again, the file opened (the Open
# dialog lists copies in other letter cases), and the grids compared with
# those before. Last, a
# document of 120 realistic heads made with orv-calc is opened and shown at
# its top and at its end; last, the head window at 96 and 120 dpi, the
# main window with the head window docked at 1920 x 1080 and 1366 x 768, and
# the plot window with 1, 12 and 32767 heads at 96 and 120 dpi; and the
# Find bar, the plot in front of the main window, the report's preview and
# the head window's width after a restart on another screen.
#   scripts/screenshots.sh [OUTPUT_FOLDER]   (default build/screenshots)
#   ORV_SHOTS=seams scripts/screenshots.sh   (only the last of these)
#   ORV_SHOTS=archive scripts/screenshots.sh (only the lab's archive: the
#     search form of File, Open from Archive... over a throwaway cluster,
#     and the heads opened from it in the head window)
#   ORV_SHOTS=lots scripts/screenshots.sh    (only the lots' editor, rule, document notes, head and plot)
#   ORV_SHOTS=fit scripts/screenshots.sh     (only the fit of ten set-ups)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/screenshots}"
mkdir -p "$out"
program="$root/build/app/orv"
calc="$root/build/cli/orv-calc"
[[ -x "$program" && -x "$calc" ]] || { echo "Build the program first (scripts/test.sh)." >&2; exit 1; }
command -v openbox >/dev/null || { echo "openbox is needed: apt-get install openbox" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is needed: apt-get install xdotool" >&2; exit 1; }

# 120 heads as an instrument gives them: each a uniform-looking body with a
# tensor about its centre of gravity, turned into the six readings through
# the origin of the fixture.
heads120="$(mktemp -d)/heads120.csv"
awk 'BEGIN {
  srand(7);
  print "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle";
  for (i = 1; i <= 120; i++) {
    m = 190 + 40 * rand(); cx = 20 + 15 * rand(); cy = -25 + 10 * rand(); cz = 10 * rand() - 5;
    txx = 1.8 + 0.8 * rand(); tyy = 2.8 + 0.8 * rand(); tzz = (txx + tyy) * (0.8 + 0.15 * rand());
    txy = 0.1 * rand() - 0.05; tyz = 0.1 * rand() - 0.05; tzx = 0.1 * rand() - 0.05;
    k = m / 1000; x = cx / 10; y = cy / 10; z = cz / 10; r2 = x * x + y * y + z * z;
    jxx = txx + k * (r2 - x * x); jyy = tyy + k * (r2 - y * y); jzz = tzz + k * (r2 - z * z);
    jxy = txy - k * x * y; jyz = tyz - k * y * z; jzx = tzx - k * z * x;
    # Every 25th head with its centre of gravity typed ten times too far.
    if (i % 25 == 0) cx *= 10;
    printf "%d,Driver %03d,%.2f,%.1f,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.1f\n",
      i, i, m, 440 + 20 * rand(), cx, cy, cz, jxx, jyy, jzz,
      (jxx + jyy) / 2 + jxy, (jyy + jzz) / 2 + jyz, (jzz + jxx) / 2 + jzx, 55 + 7 * rand();
  }
}' > "$heads120"

# The main window maximised with the head window docked and the Find bar
# open, the plot window in front of it after a click on the main window,
# and the report's preview; then the program quit and started again on
# another screen (the same settings), where the head window keeps its
# share of the window. SCREEN is where it starts, AGAIN where it restarts.
seams_session() {   # DPI SCREEN AGAIN
  local config; config="$(mktemp -d)"
  for screen in "$2" "$3"; do
    xvfb-run -a -s "-screen 0 ${screen}x24 -dpi $1" bash -s "$program" "$out" "$calc" "$root" "$1" "$screen" "$config" "$2" <<'SEAMS'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; root="$4"; dpi="$5"; screen="$6"; config="$7"; first="$8"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$config"
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
"$calc" import "$root/scripts/screenshot-heads.csv" heads.orv
"$program" heads.orv &
pid=$!
sleep 2; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
shot() { sleep 0.7; import -window root "$out/$1-$screen-$dpi.png"; echo "saved $out/$1-$screen-$dpi.png"; }
if [[ "$screen" != "$first" ]]; then
  shot restarted-from-$first
  xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+q; sleep 1; xdotool key n; sleep 1
  exit 0
fi
xdotool windowmove "$main" 0 0; xdotool windowsize "$main" 100% 100%; sleep 1
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+i; sleep 1.5
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+f; sleep 0.5
shot find-bar
xdotool key Escape; sleep 0.3
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key p; sleep 3
# A click on the main window beside the plot: the plot stays in front.
xdotool mousemove 1250 720 click 1; sleep 1
shot plot-stays
plot=$(xdotool search --onlyvisible --name "^Plot - " | head -1)
xdotool windowfocus "$plot"; sleep 0.3; xdotool key alt+F4; sleep 0.5
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key r; sleep 3
shot report-preview
xdotool key Escape; sleep 0.5
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+q; sleep 1; xdotool key n; sleep 1
if kill -0 "$pid" 2>/dev/null; then echo "the program did not end" >&2; exit 1; fi
SEAMS
  done
}
# A throwaway PostgreSQL cluster (the tests' own) holding the 120 heads in
# three lots, searched from File, Open from Archive..., two heads opened and
# the second shown in the head window with its revision and sign-off.
archive_session() {   # DPI
  local state; state="$(mktemp -d)/cluster"
  "$root/tests/archive/pg_cluster.sh" start "$state" "$calc"
  local folder; folder="$(cat "$state")"
  xvfb-run -a -s "-screen 0 1366x768x24 -dpi $1" bash -s "$program" "$out" "$calc" "$heads120" "$1" "$folder" <<'ARCHIVE' || { "$root/tests/archive/pg_cluster.sh" stop "$state"; exit 1; }
set -euo pipefail
program="$1"; out="$2"; calc="$3"; heads120="$4"; dpi="$5"; folder="$6"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
"$calc" import "$heads120" heads120.orvw >/dev/null
for lab in north south; do
  "$calc" archive push heads120.orvw "host=$folder user=orv_test_operator dbname=orv_setup" --lab "$lab" --instrument "rig 2"
done
"$calc" archive sign "host=$folder user=orv_test_reviewer dbname=orv_setup" --head north/25/ --comment "centre re-measured"
mkdir -p config/orv
printf '[Archive]\nConnection=host=%s user=orv_test_reader dbname=orv_setup\nLab=north\n' "$folder" > config/orv/orv.ini
"$program" &
pid=$!
sleep 2; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^VOVE-ROZO ORV$" | head -1)
shot() { sleep 0.7; import -window root "$out/$1-$dpi.png"; echo "saved $out/$1-$dpi.png"; }
xdotool windowmove "$main" 0 0; xdotool windowsize "$main" 100% 100%; sleep 1
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+f; sleep 0.5; xdotool key h; sleep 1.5
form=$(xdotool search --onlyvisible --name "^Open from Archive" | head -1)
xdotool windowfocus "$form"; sleep 0.3
xdotool type --delay 20 "north"; xdotool key Return; sleep 1.5
shot archive-search-form
xdotool key --repeat 10 --delay 40 Tab; sleep 0.3
xdotool key --repeat 24 --delay 20 Down; xdotool key shift+Down; sleep 0.5
shot archive-search-chosen
xdotool key alt+o; sleep 1.5
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+i; sleep 1.5
xdotool key Tab; sleep 0.2; xdotool key Down; sleep 1
shot archive-opened-head
kill "$pid" 2>/dev/null || true
ARCHIVE
  "$root/tests/archive/pg_cluster.sh" stop "$state"
}
if [[ "${ORV_SHOTS:-}" == archive ]]; then
  archive_session 96
  archive_session 120
  exit 0
fi

# A workbook of the first 36 of the 120 heads in three lots, each with a
# serial and a time of measurement: the editor with the head's lot, the decision rule's dialog,
# the head window stating both, and the plot window's Lot view (I-MR chart,
# histogram, Q-Q plot).
lots_session() {
  local csv; csv="$(mktemp -d)/heads.csv"
  head -37 "$heads120" > "$csv"
  awk -F, 'NR == 1 { print $0 ",Lot,Serial,MeasuredAt"; next }
    { printf "%s,L-%s,S-%04d,2026-03-%02dT%02d:00:00Z\n", $0, substr("ABC", (NR - 2) % 3 + 1, 1),
        NR - 1, 10 + int((NR - 2) / 12), 8 + (NR - 2) % 12 }' "$csv" > "$csv.lots"
  xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" bash -s "$program" "$out" "$calc" "$csv.lots" <<'LOTS'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; csv="$4"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
mkdir -p config/orv
printf '[uncertainties]\nmass=0.5\ncentre=0.05\nreading=0.5\nreadingInPercent=true\nvolume=1\nlieAngle=0.2\n' > config/orv/orv.ini
"$calc" import "$csv" heads.orvw
shot() { sleep 0.7; import -window root "$out/$1.png"; echo "saved $out/$1.png"; }
"$program" heads.orvw &
pid=$!
sleep 3; xdotool key Escape; sleep 1.5
# A first start after a build takes longer: wait for the window.
for _ in $(seq 50); do
  main=$(xdotool search --onlyvisible --name "^ORV Calculation" 2>/dev/null | head -1 || true)
  [[ -n "$main" ]] && break; sleep 0.2
done
xdotool windowmove "$main" 0 0; sleep 0.3
menu=$(( $(xdotool getwindowgeometry "$main" | awk '/Geometry/ {split($2,a,"x"); print a[2]}') - 429 - 25 ))
xdotool mousemove --window "$main" $(( (7050 + 1815 / 2) / 15 )) $(( menu + (5805 + 465 / 2) / 15 )) click 1; sleep 1.5
shot editor-lot
xdotool key Escape; sleep 0.8
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key e; sleep 1
xdotool key alt+s; sleep 0.5
shot decision-rule
xdotool key Return; sleep 0.8
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key o; sleep 1
xdotool type --delay 20 "Lot L-17 measured on the new fixture, tare taken twice"; sleep 0.5
shot document-notes
xdotool key Escape; sleep 0.8
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+i; sleep 2
shot head-window-lot
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key p; sleep 3
plot=$(xdotool search --onlyvisible --name "^Plot - " | head -1)
xdotool windowmove "$plot" 100 60; xdotool windowsize "$plot" 920 640; sleep 1
xdotool windowfocus "$plot"; sleep 0.3
for view in imr histogram qq; do
  xdotool key alt+v; sleep 0.2; xdotool key Down; sleep 1.5
  shot "plot-lot-$view"
done
kill "$pid" 2>/dev/null || true
LOTS
}
if [[ "${ORV_SHOTS:-}" == lots ]]; then lots_session; exit 0; fi
# A fixture of ten set-ups (orv-calc plan --proposal 10) and two heads read
# on them, the second knocked on d3: its readings window's Fit page (d3
# marked) and Set-ups page, and the head window with the fit's table, at
# 96 and 120 dpi.
fit_session() {   # DPI
  xvfb-run -a -s "-screen 0 1400x1000x24 -dpi $1" bash -s "$program" "$out" "$calc" "$1" <<'FIT'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; dpi="$4"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
mkdir -p config/orv
printf '[uncertainties]\nreading=0.002\n' > config/orv/orv.ini
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
shot() { sleep 0.7; import -window root "$out/$1-$dpi.png"; echo "saved $out/$1-$dpi.png"; }
{
  echo "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle"
  echo "7,Driver clean,200,440,10,-20,5,2.85,3.25,4.5,3.35,4.275,3.625,60"
  echo "8,Driver knocked,200,440,10,-20,5,2.85,3.25,4.5,3.35,4.275,3.625,60"
} > heads.csv
"$calc" import heads.csv heads.orvw
"$calc" plan --proposal 10 > ten.csv
"$calc" setups heads.orvw ten.csv fixture.orvw
# Each set-up's moment of the tensor about the origin, read twice; head 8's
# d3 readings 0.016 kg-cm2 (7 u) too high.
awk -F, 'BEGIN { print "ClubNo,Quantity,Kind,Value";
                 xx = 2.85; yy = 3.25; zz = 4.5; xy = 3.35 - (xx + yy) / 2;
                 yz = 4.275 - (yy + zz) / 2; zx = 3.625 - (zz + xx) / 2 }
  NR > 1 { x = $2 + 0; y = $3 + 0; z = $4 + 0;
           m = x * x * xx + y * y * yy + z * z * zz + 2 * (x * y * xy + y * z * yz + z * x * zx);
           for (head = 7; head <= 8; head++) {
             b = (head == 8 && $1 == "d3") ? 0.016 : 0;
             printf "%d,%s,head,%.6f\n%d,%s,head,%.6f\n", head, $1, m + b + 0.001, head, $1, m + b - 0.001
           } }' ten.csv > readings.csv
"$calc" readings fixture.orvw readings.csv read.orvw
"$program" read.orvw &
pid=$!
sleep 3; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
xdotool windowmove "$main" 0 0; xdotool windowsize "$main" 100% 100%; sleep 1
xdotool windowfocus "$main"; sleep 0.3; xdotool key Down; sleep 0.3
xdotool key alt+a; sleep 0.3; xdotool key d; sleep 1.5
readings=$(xdotool search --onlyvisible --name "^Readings - " | head -1)
xdotool windowfocus "$readings"; sleep 0.3
# The last pages, backwards from the first: Fit, then Set-ups.
xdotool key ctrl+shift+Tab; sleep 0.5
shot readings-fit
xdotool key ctrl+shift+Tab; sleep 0.5
shot readings-setups
xdotool key Escape; sleep 0.5
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+i; sleep 1.5
# The numbers' end, where the fit's table is.
xdotool key alt+u; sleep 0.3; xdotool key Tab; sleep 0.3; xdotool key ctrl+End; sleep 0.5
shot head-fit
kill "$pid" 2>/dev/null || true
FIT
}
# ORV_SHOTS=fit takes only these.
if [[ "${ORV_SHOTS:-}" == fit ]]; then
  fit_session 96
  fit_session 120
  exit 0
fi
# ORV_SHOTS=seams takes only these.
if [[ "${ORV_SHOTS:-}" == seams ]]; then
  seams_session 96 1920x1080 1366x768
  seams_session 120 1366x768 1920x1080
  exit 0
fi

xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -s "$program" "$out" "$calc" "$heads120" <<'SESSION'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; heads120="$4"
openbox >/dev/null 2>&1 &
sleep 1
[[ -n "${ORV_TRACE:-}" ]] && set -x
shot() { sleep 0.7; import -window root "$out/$1.png"; echo "saved $out/$1.png"; }
# The client area of one window only, without the title bar, whose caption
# names the open file.
shot_client() {
  sleep 0.7
  eval "$(xdotool getwindowgeometry --shell "$2")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/$1.png"; echo "saved $out/$1.png"
}
wait_window() {   # NAME [more search options]
  local name="$1"; shift
  for _ in $(seq 50); do
    id=$(xdotool search --all --onlyvisible "$@" --name "^$name" 2>/dev/null | head -1 || true)
    [[ -n "$id" ]] && { echo "$id"; return; }
    sleep 0.2
  done
  echo "no window named $1" >&2; exit 1
}
press() { xdotool key --window "$1" "$2"; sleep 0.3; }
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }

cd "$(mktemp -d)"
# The program's settings (remembered folders) stay in this session.
export XDG_CONFIG_HOME="$PWD/config"
# The picture dialog starts in ./RaviDazov: put a head photo there.
mkdir RaviDazov
convert -size 320x240 radial-gradient:'#9fb4c7'-'#2b3036' -fill '#e0a830' -draw 'ellipse 160,120 90,50 0,360' RaviDazov/driver.jpg
"$program" &
pid=$!
sleep 1.5
shot splash
splash=$(wait_window "" --pid "$pid")
# Where the splash stands, frame included, against the screen's centre.
eval "$(xdotool getwindowgeometry --shell "$splash")"
echo "splash client at ${X},${Y} size ${WIDTH}x${HEIGHT}; frame extents: $(xprop -id "$splash" _NET_FRAME_EXTENTS | cut -d= -f2)"
xdotool mousemove --window "$splash" 10 10 click 1   # a click on the frame closes it
main=$(wait_window "VOVE-ROZO ORV" --pid "$pid")
shot main-empty
# The main window, frame included, stands in the middle of the screen.
# (xwininfo, as xdotool reports a framed window's position shifted.)
info=$(xwininfo -id "$main")
X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info"); Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
WIDTH=$(awk '/Width:/ {print $2}' <<<"$info"); HEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
IFS=', ' read -r left right top bottom <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | cut -d= -f2)"
off_x=$(( X - left + (left + WIDTH + right) / 2 - 512 )); off_y=$(( Y - top + (top + HEIGHT + bottom) / 2 - 384 ))
echo "main window frame centre off the screen centre by ${off_x},${off_y} px"
(( ${off_x#-} <= 25 && ${off_y#-} <= 25 )) || { echo "the main window is not centred" >&2; exit 1; }

# Button centres in the main window's client area (twips / 15 at 96 dpi),
# below the menu bar and above the status bar (25 px at 96 dpi).
menu=$(( $(xdotool getwindowgeometry "$main" | awk '/Geometry/ {split($2,a,"x"); print a[2]}') - 429 - 25 ))
add_x=$(( (3060 + 1815 / 2) / 15 )); edit_x=$(( (7050 + 1815 / 2) / 15 )); row_y=$(( menu + (5805 + 465 / 2) / 15 ))
for _ in 1 2 3; do click_at "$main" "$add_x" "$row_y"; done
shot main-three-clubs

click_at "$main" "$edit_x" "$row_y"
editor=$(xdotool search --onlyvisible --name "VOVE-ROZO ORV" | tail -1)
xdotool windowfocus "$editor"; sleep 0.3
fill() {
  local value="$1"
  xdotool key --window "$editor" ctrl+a BackSpace
  if [[ "$value" == -* ]]; then xdotool key --window "$editor" minus; value="${value#-}"; fi
  xdotool type --window "$editor" "$value"
  xdotool key --window "$editor" Tab
}
# Head No., Head Name, Mass, Volume, CM x/y/z, Lie Angle, then the six readings.
for value in 7 Driver 200 200 10 -20 5 0 2.85 3.25 4.5 3.35 4.275 3.625; do fill "$value"; done
calc_x=$(( (315 + 1275 / 2) / 15 )); update_x=$(( (1710 + 1275 / 2) / 15 )); buttons_y=$(( (6525 + 465 / 2) / 15 ))
click_at "$editor" "$calc_x" "$buttons_y"
shot editor-calculated
# The centre of gravity typed 100 mm out: the editor shows its findings;
# then back to 10 mm.
cm_x=$(( (180 + 3510 + 735 / 2) / 15 )); cm_y=$(( (675 + 405 + 330 / 2) / 15 ))
retype_cm() { click_at "$editor" "$cm_x" "$cm_y"; xdotool key --window "$editor" ctrl+a BackSpace; xdotool type --window "$editor" "$1"; }
retype_cm 100; click_at "$editor" "$calc_x" "$buttons_y"
shot editor-findings
retype_cm 10; click_at "$editor" "$calc_x" "$buttons_y"
# Browse: Qt's open dialog with the preview frame beside the list; the
# photo is highlighted (the list has the focus after a Tab back from the
# file name), then the dialog is cancelled.
click_at "$editor" $(( (8235 + 735 / 2) / 15 )) $(( (6075 + 315 / 2) / 15 ))
browse=$(wait_window "Open")
xdotool windowfocus "$browse"; sleep 0.5
xdotool key shift+Tab Home; sleep 0.5
shot editor-browse
xdotool key Escape; sleep 0.5
xdotool windowfocus "$editor"; sleep 0.3
click_at "$editor" "$update_x" "$buttons_y"
shot main-after-update

# A second club: the last row, edited the same way with other readings.
xdotool mousemove --window "$main" 300 $(( menu + 270 / 15 + 3 * 17 + 12 )) click 1; sleep 0.3
click_at "$main" "$edit_x" "$row_y"
editor=$(xdotool search --onlyvisible --name "VOVE-ROZO ORV" | tail -1)
xdotool windowfocus "$editor"; sleep 0.3
for value in 9 Fairway 215 175 12 -18 6 57 2.6 3.1 4.2 3.0 4.0 3.4; do fill "$value"; done
click_at "$editor" "$calc_x" "$buttons_y"
click_at "$editor" "$update_x" "$buttons_y"
# The same click on row 1 before both comparison shots puts the selections
# and the focus in the same state.
settle_grids() { click_at "$main" 300 $(( menu + 270 / 15 + 30 )); }   # a cell of row 1
settle_grids
shot main-two-computed
shot_client main-two-computed-client "$main"

document="$PWD/heads.orv"
menu_keys() { xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+f; sleep 0.3; xdotool key "$@"; sleep 0.8; }
menu_keys s s Return   # File, Save As
wait_window "Save As" >/dev/null
shot save-as-dialog
xdotool type --delay 20 "$document"; xdotool key Return; sleep 0.8
menu_keys x            # File, Exit
shot exit-question
xdotool key n; sleep 1                                            # Save datas? No
if kill -0 "$pid" 2>/dev/null; then echo "the program did not end" >&2; exit 1; fi
[[ -s "$document" ]] || { echo "nothing was saved" >&2; exit 1; }
# Copies in other letter cases: the open dialog lists them too.
cp "$document" "$PWD/HEADS-COPY.ORV"; cp "$document" "$PWD/Heads-copy.Orv"; touch notes.txt

"$program" &
pid=$!
sleep 1.5
splash=$(wait_window "" --pid "$pid")
xdotool windowfocus "$splash"; sleep 0.3; xdotool key Escape    # a key closes the splash
main=$(wait_window "VOVE-ROZO ORV" --pid "$pid")
sleep 0.5
menu_keys o            # File, Open
wait_window "Open" >/dev/null
shot open-dialog
xdotool type --delay 20 "$document"; xdotool key Return; sleep 0.8
settle_grids
shot main-reopened
shot_client main-reopened-client "$main"

"$calc" import "$heads120" heads120.orv
menu_keys o
xdotool type --delay 20 "$PWD/heads120.orv"; xdotool key Return; sleep 0.8
shot main-120-heads-top
click_at "$main" 300 $(( menu + 270 / 15 + 30 ))   # a cell of the first row
# Down to row 30: head 25, its centre of gravity typed wrong, shows tinted.
xdotool key --repeat 29 --delay 20 Down; sleep 0.5
shot main-120-heads-finding
xdotool key ctrl+End; sleep 0.5
shot main-120-heads-end
# The manual in the help window, from F1.
xdotool windowfocus "$main"; sleep 0.3; xdotool key F1; sleep 1
wait_window "VOVE-ROZO ORV manual" --pid "$pid" >/dev/null
shot help-window
kill "$pid" 2>/dev/null || true
SESSION

# The head window docked beside the grids on a wider screen, at 96 and at
# 120 dpi: a driver, an iron, a putter, a head with a slip in its readings,
# and two drivers compared.
head_session() {   # DPI
  xvfb-run -a -s "-screen 0 1700x950x24 -dpi $1" bash -s "$program" "$out" "$calc" "$root" "$1" <<'HEADS'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; root="$4"; dpi="$5"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
"$calc" import "$root/scripts/screenshot-heads.csv" heads.orv
"$program" heads.orv &
pid=$!
sleep 2; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
xdotool windowmove "$main" 0 0; sleep 0.3
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+i; sleep 1.5
shot() { sleep 0.7; import -window root "$out/$1-$dpi.png"; echo "saved $out/$1-$dpi.png"; }
shot head-driver
down() { xdotool windowfocus "$main"; sleep 0.2; xdotool key --repeat "$1" --delay 60 Down; sleep 0.8; }
xdotool windowfocus "$main"; sleep 0.2; xdotool key Tab; sleep 0.2
down 2; shot head-iron
down 1; shot head-putter
down 1; shot head-findings
# Driver 460 (row 1) against Driver 10K (row 2), along z.
xdotool key --repeat 4 --delay 60 Up; sleep 0.5
# The head window is docked in the main window.
xdotool windowfocus "$main"; sleep 0.3
xdotool key alt+m; sleep 0.3; xdotool key Down Down; sleep 0.5
xdotool key alt+z; sleep 0.5
shot head-compare
kill "$pid" 2>/dev/null || true
HEADS
}
# A working day on a 1280 x 1024 screen: the main window maximised with the
# 120 heads, then the editor telling what it read from "6,95" beside its
# findings, at 96 and 120 dpi.
day_session() {   # DPI
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi $1" bash -s "$program" "$out" "$calc" "$heads120" "$1" <<'DAY'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; heads120="$4"; dpi="$5"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
"$calc" import "$heads120" heads120.orv
"$program" heads120.orv &
pid=$!
sleep 2; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
shot() { sleep 0.7; import -window root "$out/$1-$dpi.png"; echo "saved $out/$1-$dpi.png"; }
xdotool windowmove "$main" 0 0; xdotool windowsize "$main" 100% 100%; sleep 1
shot main-maximised
# The editor on head 25, whose centre of gravity was typed ten times too far,
# with "6,95" typed into I_zz: Tab from Head No. to it.
xdotool windowfocus "$main"; sleep 0.2; xdotool key F3; sleep 0.3; xdotool key Return; sleep 1.2
editor=$(xdotool search --onlyvisible --name "VOVE-ROZO ORV" | tail -1)
xdotool windowfocus "$editor"; sleep 0.3
xdotool key --repeat 10 --delay 40 Tab; xdotool key ctrl+a; xdotool type "6,95"; xdotool key Return
shot editor-read-as
kill "$pid" 2>/dev/null || true
DAY
}
# The main window maximised with the head window docked on its right, the
# instrument's uncertainties set, on a 1920 x 1080 screen (where the dock's
# tables are 900 px wide at 96 dpi) and on a 1366 x 768 laptop, at 96 and
# 120 dpi; then two heads compared.
dock_session() {   # DPI WIDTH HEIGHT
  xvfb-run -a -s "-screen 0 ${2}x${3}x24 -dpi $1" bash -s "$program" "$out" "$calc" "$root" "$1" "${2}x${3}" <<'DOCK'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; root="$4"; dpi="$5"; screen="$6"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
mkdir -p config/orv
printf '[uncertainties]\nmass=0.1\ncentre=0.05\nreading=0.5\nreadingInPercent=true\nvolume=1\nlieAngle=0.2\n' > config/orv/orv.ini
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
"$calc" import "$root/scripts/screenshot-heads.csv" heads.orv
"$program" heads.orv &
pid=$!
sleep 2; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
shot() { sleep 0.7; import -window root "$out/$1-$screen-$dpi.png"; echo "saved $out/$1-$screen-$dpi.png"; }
xdotool windowmove "$main" 0 0; xdotool windowsize "$main" 100% 100%; sleep 1
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+i; sleep 1.5
shot main-docked-head
xdotool windowfocus "$main"; sleep 0.3
xdotool key alt+m; sleep 0.3; xdotool key Down Down; sleep 0.5
shot head-compare-docked
kill "$pid" 2>/dev/null || true
DOCK
}
# The units chosen (oz-in2, in, oz) and heads whose readings no rigid body
# gives (two centres of gravity typed ten times too far), on a 1920 x 1080
# screen and a 1366 x 768 laptop, at 96 and 120 dpi: the plot with those
# heads hidden, then shown hollow; the readings window of the first head
# with readings typed down a column (one an outlier) and the reference body
# OUTSIDE its certificate; the head window's Nominal tab.
units_session() {   # DPI WIDTH HEIGHT
  local csv; csv="$(mktemp -d)/heads.csv"
  plot_heads 12 "$csv"
  awk -F, 'BEGIN { OFS = "," } NR == 4 || NR == 9 { $5 = $5 * 10 } { print }' "$csv" > "$csv.far"
  xvfb-run -a -s "-screen 0 ${2}x${3}x24 -dpi $1" bash -s "$program" "$out" "$calc" "$csv.far" "$1" "${2}x${3}" <<'UNITS'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; csv="$4"; dpi="$5"; screen="$6"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
mkdir -p config/orv
printf '[uncertainties]\nmass=0.5\ncentre=0.05\nreading=0.5\nreadingInPercent=true\nvolume=1\nlieAngle=0.2\n[units]\nmoment=oz-in2\nlength=in\nmass=oz\n[referenceBody]\ncertificate=6\nuncertainty=0.001\n' > config/orv/orv.ini
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
shot() { sleep 0.7; import -window root "$out/$1-$screen-$dpi.png"; echo "saved $out/$1-$screen-$dpi.png"; }
"$calc" import "$csv" heads.orvw
"$program" heads.orvw &
pid=$!
sleep 3; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
xdotool windowmove "$main" 0 0; xdotool windowsize "$main" 100% 100%; sleep 1
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key p; sleep 3
plot=$(xdotool search --onlyvisible --name "^Plot - " | head -1)
xdotool windowmove "$plot" 0 0; xdotool windowsize "$plot" 100% 100%; sleep 2
shot plot-units-hidden
# Shown: hollow, and left out of Fit; beside the readings Izz, where their
# values are as sound as any, they lie among the others.
xdotool windowfocus "$plot"; sleep 0.3; xdotool key alt+h; sleep 1.5
shot plot-units-shown
xdotool key alt+y; sleep 0.3; xdotool type Izz; sleep 1.5
shot plot-units-shown-izz
xdotool windowfocus "$plot"; sleep 0.3; xdotool key alt+F4; sleep 1
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key d; sleep 1.5
readings=$(xdotool search --onlyvisible --name "^Readings - " | head -1)
# Typed into the x page's Head column, Enter going down.
eval "$(xdotool getwindowgeometry --shell "$readings")"
xdotool mousemove --window "$readings" $((WIDTH / 4)) $((dpi == 120 ? 90 : 75)) click 1; sleep 0.3
for value in 5.61 5.63 5.62 5.6 5.62 5.61 7.9; do xdotool type "$value"; xdotool key Return; sleep 0.2; done
shot readings-units
# The reference body's page (the page before the first), its readings
# typed the same way.
xdotool mousemove --window "$readings" $((WIDTH * 84 / 100)) 28 click 1; sleep 0.5
xdotool mousemove --window "$readings" $((WIDTH / 4)) 140 click 1; sleep 0.3
for value in 33.4 33.5 33.45; do xdotool type "$value"; xdotool key Return; sleep 0.2; done
shot readings-calibration-units
xdotool key Escape; sleep 0.5
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+i; sleep 1.5
# The Nominal tab, each row naming its unit.
xdotool key alt+n; sleep 0.8
shot nominal-tab-units
kill "$pid" 2>/dev/null || true
UNITS
}
# The plot window (Head, Plot) over a workbook of 1, 12 or 32767 heads of
# mixed types (one in fifty from the 25th with a finding), with the
# instrument's uncertainties set, at 96 and 120 dpi;
# with 12 heads the third row is selected in the grids and ringed.
plot_heads() {   # COUNT FILE
  awk -v count="$1" 'BEGIN {
    srand(11);
    split("wood,wood,wood,hybrid,iron,wood", types, ",");
    print "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle,HeadType";
    for (i = 1; i <= count; i++) {
      type = types[(i - 1) % 6 + 1];
      m = (type == "iron" ? 255 : type == "hybrid" ? 225 : 195) + 12 * rand();
      cx = 20 + 15 * rand(); cy = -25 + 10 * rand(); cz = 10 * rand() - 5;
      # Drivers about the limit of the rules, the others well below it.
      big = type == "wood" ? 1 : 0.6;
      txx = big * (4.4 + 1.2 * rand()); tyy = big * (3.0 + 0.6 * rand());
      tzz = (txx + tyy) * (0.8 + 0.15 * rand());
      k = m / 1000; x = cx / 10; y = cy / 10; z = cz / 10; r2 = x * x + y * y + z * z;
      jxx = txx + k * (r2 - x * x); jyy = tyy + k * (r2 - y * y); jzz = tzz + k * (r2 - z * z);
      jxy = -k * x * y; jyz = -k * y * z; jzx = -k * z * x;
      # Every 50th head from the 25th with no volume typed: a finding, drawn
      # above the crowd.
      volume = 440 + 20 * rand(); if (i % 50 == 25) volume = 0;
      printf "%d,%s %05d,%.2f,%.1f,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.1f,%s\n",
        i, type == "wood" ? "Driver" : type == "hybrid" ? "Hybrid" : "Iron", i, m, volume,
        cx, cy, cz, jxx, jyy, jzz, (jxx + jyy) / 2 + jxy, (jyy + jzz) / 2 + jyz,
        (jzz + jxx) / 2 + jzx, 55 + 7 * rand(), type;
    }
  }' > "$2"
}
plot_session() {   # DPI COUNT
  local csv; csv="$(mktemp -d)/heads.csv"
  plot_heads "$2" "$csv"
  xvfb-run -a -s "-screen 0 1400x1000x24 -dpi $1" bash -s "$program" "$out" "$calc" "$csv" "$1" "$2" <<'PLOT'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; csv="$4"; dpi="$5"; count="$6"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
mkdir -p config/orv
printf '[uncertainties]\nmass=0.5\ncentre=0.05\nreading=0.5\nreadingInPercent=true\nvolume=1\nlieAngle=0.2\n' > config/orv/orv.ini
[[ "$dpi" == 120 ]] && export QT_FONT_DPI=120
"$calc" import "$csv" heads.orvw
"$program" heads.orvw &
pid=$!
sleep 3; xdotool key Escape; sleep 1.5
main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
xdotool windowmove "$main" 0 0; sleep 0.3
if [[ "$count" == 12 ]]; then
  xdotool windowfocus "$main"; sleep 0.2; xdotool key Tab; sleep 0.2; xdotool key Down Down; sleep 0.5
fi
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key p; sleep 3
plot=$(xdotool search --onlyvisible --name "^Plot - " | head -1)
xdotool windowmove "$plot" 100 60; sleep 0.3
if [[ "$dpi" == 120 ]]; then xdotool windowsize "$plot" 1150 750; else xdotool windowsize "$plot" 920 600; fi
sleep 4
# (xwininfo, as xdotool reports a framed window's position shifted.)
info=$(xwininfo -id "$plot")
X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info"); Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
WIDTH=$(awk '/Width:/ {print $2}' <<<"$info"); HEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/plot-$count-$dpi.png"; echo "saved $out/plot-$count-$dpi.png"
kill "$pid" 2>/dev/null || true
PLOT
}
# A workbook of 12 heads of stated types: Save As a club data file asks
# what to do with what it would drop; saved as the workbook, it keeps the
# instrument's uncertainties, and reopened with other ones in the settings
# it asks once; the readings window asks before typed readings go.
document_session() {
  local csv; csv="$(mktemp -d)/heads.csv"
  plot_heads 12 "$csv"
  xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" bash -s "$program" "$out" "$calc" "$csv" <<'DOCUMENT'
set -euo pipefail
program="$1"; out="$2"; calc="$3"; csv="$4"
openbox >/dev/null 2>&1 &
sleep 1
cd "$(mktemp -d)"
export XDG_CONFIG_HOME="$PWD/config"
mkdir -p config/orv
uncertainties() { printf '[uncertainties]\nmass=%s\ncentre=0.05\nreading=0.5\nreadingInPercent=true\nvolume=1\nlieAngle=0.2\n' "$1" > config/orv/orv.ini; }
uncertainties 0.1
"$calc" import "$csv" heads.orvw
shot() { sleep 0.7; import -window root "$out/$1.png"; echo "saved $out/$1.png"; }
start() {
  "$program" heads.orvw &
  pid=$!
  sleep 3; xdotool key Escape; sleep 1.5
  main=$(xdotool search --onlyvisible --name "^ORV Calculation" | head -1)
}
start
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+f; sleep 0.3; xdotool key s s Return; sleep 1
xdotool type --delay 20 "$PWD/plain.orv"; xdotool key Return; sleep 1
shot save-as-club-data-question
xdotool key Escape; sleep 0.5                                    # Cancel
[[ ! -e plain.orv ]] || { echo "Cancel wrote the club data file" >&2; exit 1; }
xdotool windowfocus "$main"; sleep 0.3; xdotool key ctrl+s; sleep 0.8; xdotool key y; sleep 0.8
kill "$pid"; wait "$pid" 2>/dev/null || true
uncertainties 0.3
start
shot uncertainties-question
xdotool key n; sleep 0.5
xdotool windowfocus "$main"; sleep 0.3; xdotool key alt+a; sleep 0.3; xdotool key d; sleep 1
readings=$(xdotool search --onlyvisible --name "^Readings" | head -1)
# A double click on the first cell of the x page, a reading typed.
xdotool windowfocus "$readings"; sleep 0.3
xdotool mousemove --window "$readings" 120 80 click --repeat 2 1; sleep 0.3
xdotool type "3.25"; xdotool key Return; sleep 0.3
xdotool key Escape; sleep 0.8
shot readings-discard-question
xdotool key y; sleep 0.5
kill "$pid" 2>/dev/null || true
DOCUMENT
}
lots_session
document_session
units_session 96 1920 1080
units_session 120 1920 1080
units_session 96 1366 768
units_session 120 1366 768
dock_session 96 1920 1080
dock_session 120 1920 1080
seams_session 96 1920x1080 1366x768
seams_session 120 1366x768 1920x1080
dock_session 96 1366 768
dock_session 120 1366 768
day_session 96
day_session 120
head_session 96
head_session 120
archive_session 96
fit_session 96
fit_session 120
for heads in 1 12 32767; do
  plot_session 96 "$heads"
  plot_session 120 "$heads"
done

# The grids of the reopened document, pixel for pixel those before quitting.
# The status bar names the file only after the reopening: the designed
# client area (429 px high at 96 dpi) is compared.
grids_only() { convert "$1" +repage -crop x429+0+0 +repage "$2"; }
grids_only "$out/main-two-computed-client.png" "$out/.before-grids.png"
grids_only "$out/main-reopened-client.png" "$out/.after-grids.png"
differing=$(compare -metric AE "$out/.before-grids.png" "$out/.after-grids.png" null: 2>&1 || true)
rm -f "$out/.before-grids.png" "$out/.after-grids.png"
if [[ "$differing" == "0" ]]; then echo "reopened grids: identical"; else echo "reopened grids: $differing pixels differ" >&2; exit 1; fi
