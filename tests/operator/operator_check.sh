#!/usr/bin/env bash
# The operator check: kestrova as a timekeeper meets it. The program runs on an X server
# of its own (Xvfb, one 1366 x 768 screen) under a real window manager (openbox), shows
# its real message boxes, gets its keys and clicks through the X server (xdotool, XTest),
# films the DV-file camera and hears the control box's local socket. What it does is read
# back from the X server (xdotool search, xwininfo, xprop) and from the files it writes,
# never from timings: every wait is a bounded poll for a window or a file. A window's place
# is judged, and clicked at, once it is at rest: shown, framed by the window manager, and
# no window on the screen shown, hidden, moved or resized for a moment (still_time) since
# it was seen so and since the last input; a slow machine only makes that take longer.
# The X server's reports of those changes are counted as they come (watch_windows), so a
# window proved at rest is not proved again while nothing has changed.
#
#   operator_check.sh <kestrova> [case ...]     (no case named: every case)
#
# The cases named run one after another on one X server and window manager. `make test`
# runs each case as a CTest entry of its own (operator:<case>; tests/operator/
# CMakeLists.txt), so that a parallel run has several side by side, each on an X server
# and window manager of its own.
#
# Adding a case: write a function case_<name> below the helpers; every such function is a
# case, and a CTest entry once the build has configured again (it does when this file
# changes). It starts the program with start_capture (or start_program and the steps it
# needs), drives it with press_in / click_in / menu_item / answer_box / send_box, and
# checks it with wait_window / wait_no_window / wait_exit / frame_of ... Call `fail "why"`
# when the program does not do what it should; a helper that times out fails on its own.
# Take what a wait found from the wait itself: `id=$(wait_window "title") || exit 1`,
# `file=$(wait_answer ...) || exit 1`, never from a second look after it; a helper given
# an empty window id fails the case. Give input with xdotool as usual: `xdotool` here is
# a function that notes the time of every input it gives (note_input; start_program and
# send_box note theirs).
# Each case runs in a subshell of its own with a fresh home, runtime and temporary folder
# (the program keeps files of its own in the last, under fixed names); the program it
# started is ended after it, whatever happened, and a screenshot of a failed case is kept
# in $KESTROVA_OPERATOR_SHOTS (default: the folder the check runs in), with the case's
# last steps told. A case that has not ended within case_limit is ended and told with the
# commands it was waiting on. Each case passed is told with its time.
#
# Without the X tools the check is skipped on a developer's machine (exit 77) but fails
# on CI (CI set); scripts/install-deps.sh installs them.
set -u

program=$(realpath "$1")
shift
requested_cases=("$@")

tools=(Xvfb openbox xdotool xwininfo xprop xev socat ffmpeg)
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ -n "${CI:-}" ]; then
      echo "operator check: $tool is missing (scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
    echo "operator check: SKIPPED, $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
shots=${KESTROVA_OPERATOR_SHOTS:-$PWD/operator-screenshots}
xvfb_pid=
wm_pid=
watch_pid=

# Ends every process this check started: the programs of the cases, the window manager
# and the X server, each by its own id.
cleanup() {
  if [ -f "$work/pids" ]; then
    while read -r pid; do stop_pid "$pid"; done <"$work/pids"
  fi
  [ -n "$watch_pid" ] && stop_pid "$watch_pid"
  [ -n "$wm_pid" ] && stop_pid "$wm_pid"
  [ -n "$xvfb_pid" ] && stop_pid "$xvfb_pid"
  rm -rf "$work"
}

stop_pid() {
  local pid=$1 i
  running "$pid" || return 0
  kill "$pid" 2>/dev/null
  for ((i = 0; i < 60; i++)); do
    running "$pid" || return 0
    nap 0.05
  done
  kill -9 "$pid" 2>/dev/null
}
trap cleanup EXIT

# running <pid>: the process has not ended. One that has ended but is not collected yet (a
# zombie: a case's program, left to the system's first process once the case is over, may
# stay one for seconds) has ended.
running() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# nap <seconds>: sleeps, as a builtin (a read that times out on a pipe that no one writes):
# the polls below run often, and a loaded machine is slow to start a process.
mkfifo "$work/nap"
exec {nap_fd}<>"$work/nap"
nap() {
  read -r -t "$1" -u "$nap_fd" _
  return 0
}

# --- waiting ------------------------------------------------------------------------

# tick: the time since the machine started, in hundredths of a second, into `clock`. Every
# wait and every judgement of time here reads this steady clock, never the wall clock,
# which a time service or a virtual machine's resume may set back or forward.
tick() {
  local up
  read -r up _ </proc/uptime
  clock=$((10#${up/./}))
}

# past <deadline>: the steady clock has reached the deadline (hundredths of a second).
past() {
  tick
  ((clock >= $1))
}

# deadline_in <seconds>: the steady clock's time that many seconds from now, into
# `deadline`.
deadline_in() {
  tick
  deadline=$((clock + $1 * 100))
}

# How long the check waits at most for a state it judges (a window at rest, a place that
# comes right once the program has fitted its window): generous, so that a loaded machine
# only makes the check slower. A check that fails takes this long.
bound=60

fail() {
  echo "  FAILED: $*" >&2
  exit 1
}

# need_id <id...>: fails the case, naming the helper that called it, when a window id it
# was given is empty (a search that found no window): the X tools take an empty id for
# another window, or wait for a click on one (xwininfo).
need_id() {
  local id
  for id; do
    [ -n "$id" ] || fail "${FUNCNAME[1]} was given no window id"
  done
}

# x_tool <tool> <argument...>: runs the X tool, never with an empty argument (none of its
# calls here has one but an id that was not found); fails the case instead. The X tools
# below are run through it.
x_tool() {
  local arg
  for arg in "${@:2}"; do
    [ -n "$arg" ] || fail "an empty argument (no window id?) in ${*@Q}"
  done
  command "$@"
}
xwininfo() { x_tool xwininfo "$@"; }
xprop() { x_tool xprop "$@"; }

# The pauses between the polls of a wait: short at first, when what is waited for
# mostly comes, then 0.1 s.
poll_naps=(0.02 0.03 0.05)
poll_nap() { nap "${poll_naps[$1]:-0.1}"; }

# wait_for <seconds> <what> <command...>: runs the command every 0.1 s or so (sooner at
# first) until it succeeds; fails the case with <what> when it has not within the time.
wait_for() {
  local seconds=$1 what=$2 polls=0
  shift 2
  local deadline
  deadline_in "$seconds"
  until "$@" >/dev/null; do
    past "$deadline" && fail "$what (not within $seconds s)"
    poll_nap $((polls++))
  done
}

# wait_answer <seconds> <what> <command...>: wait_for a command that answers (a window's
# id, a file's path): prints the answer of the run that succeeded with one, never one
# taken by another run after it; an empty answer is no answer, and the command is run
# again.
wait_answer() {
  local answer
  wait_for "$1" "$2" answered "${@:3}"
  echo "$answer"
}
answered() { answer=$("$@") && [ -n "$answer" ]; }

# search_windows <xdotool search argument...>: the ids of the windows found, one a line;
# false when none is. This xdotool ends a search on the X error of a window that goes
# while it looks at it (any window: a menu, a box, a frame of the window manager), with
# no id told; such a search is made again, its empty answer never taken for "no window".
# Fails the case when no search ends well within the bound.
search_windows() {
  local found
  wait_for "$bound" "xdotool search $* does not end well" searched "$@"
  [ -n "$found" ] && echo "$found"
}
# searched <xdotool search argument...>: one search, its answer in `found`; true when it
# ended well: with ids alone, or with nothing at all when no window matches.
searched() {
  found=$(command xdotool search "$@" 2>&1)
  [[ $found != *[!0-9$'\n']* ]]
}

# The shown top-level windows whose whole title matches <title> (an extended regular
# expression; a plain title matches itself), one id a line; false when there is none.
windows_titled() {
  search_windows --onlyvisible --name "^$1\$"
}

has_window() { windows_titled "$1" >/dev/null; }
has_no_window() { ! windows_titled "$1" >/dev/null; }

# wait_window <title> [seconds]: prints the id of a shown window of that title, as one
# search found it.
wait_window() {
  local ids
  ids=$(wait_answer "${2:-$bound}" "no window \"$1\" shown" windows_titled "$1") || return 1
  echo "${ids%%$'\n'*}"
}

wait_no_window() {
  wait_for "${2:-$bound}" "the window \"$1\" is still shown" has_no_window "$1"
}

# shown <id>: the window is mapped (shown) now.
shown() {
  need_id "$1"
  xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}
not_shown() { ! shown "$1"; }

# goes_within <seconds> <id>: true when the window is no longer shown within the time;
# for a close that may be refused, where there is nothing else to wait for.
goes_within() {
  local deadline polls=0
  deadline_in "$1"
  until not_shown "$2"; do
    past "$deadline" && return 1
    poll_nap $((polls++))
  done
}

program_ended() { ! running "$program_pid"; }

wait_exit() {
  wait_for "${1:-$bound}" "the program is still running" program_ended
}

# Every shown window of the program's own (its process id on the window), one id a line.
program_windows() {
  search_windows --onlyvisible --pid "$program_pid"
}

# title_of <id>: the window's title, in quotes, as the X server has it.
title_of() {
  need_id "$1"
  xwininfo -id "$1" 2>/dev/null | sed -n '1,/Window id/s/^xwininfo: Window id: [^ ]* //p'
}

# --- geometry -----------------------------------------------------------------------

# look <id>: the window as the X server has it now, in one query: true when it is shown
# and framed by the window manager (its _NET_FRAME_EXTENTS set) or not managed by it (a
# menu, a tool tip, which have no frame); its frame, "x y width height" of the window with
# the title bar and borders around it on the root window, is then in `looked`, and the
# place of its inner area, "x y", in `looked_inside`.
look() {
  local line x= y= w= h= shown= unmanaged= l=0 r=0 t=0 b=0 framed=
  looked= looked_inside=
  need_id "$1"
  while IFS= read -r line; do
    case $line in
    '  Absolute upper-left X: '*) x=${line##* } ;;
    '  Absolute upper-left Y: '*) y=${line##* } ;;
    '  Width: '*) w=${line##* } ;;
    '  Height: '*) h=${line##* } ;;
    '  Map State: IsViewable') shown=1 ;;
    '  Override Redirect State: yes') unmanaged=1 ;;
    *'Frame extents: '*)
      IFS=', ' read -r l r t b <<<"${line#*: }"
      framed=1
      ;;
    esac
  done < <(xwininfo -id "$1" -stats -wm 2>/dev/null)
  [ -n "$shown" ] && [ -n "$framed$unmanaged" ] && [ -n "$x$y$w$h" ] || return 1
  looked="$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
  looked_inside="$x $y"
}

# frame_now <id>: "x y width height" of the window with the window manager's frame (title
# bar and borders) around it, on the root window, as it is now; nothing (and false) while
# the window is not shown or the window manager has not framed it yet (no
# _NET_FRAME_EXTENTS). A window the window manager does not manage (a menu, a tool tip)
# has no frame.
frame_now() {
  look "$1" && echo "$looked"
}

# --- input and the windows' changes ---------------------------------------------------

# note_input: the time of the last input the check gave (keys, pointer, a program start,
# the control box) is kept in $work/input, for the waits of every subshell. A window is
# judged at rest only once still_time has passed since, so that what the program does in
# answer (a window shown, moved) has come first.
note_input() {
  tick
  echo "$clock" >"$work/input"
}

# xdotool: xdotool itself; every call that gives input (all but its searches and queries)
# is noted.
xdotool() {
  local status
  x_tool xdotool "$@"
  status=$?
  case ${1:-} in
  search | get* | version | help) ;;
  *) note_input ;;
  esac
  return "$status"
}

# watch_windows: counts, in $work/changes, every change of the windows on the screen that
# may move a window or show one over it, as the X server reports it on the root window
# (xev): a window shown, hidden, framed by the window manager (reparented), moved or
# resized. Menus and tool tips (override-redirect windows) and restacking, which move no
# frame, are not counted. Runs until the X server ends.
watch_windows() {
  local line kind= win= geometry= changes=0
  local -A placed=() popup=()
  local report='event 0x[0-9a-f]+, window (0x[0-9a-f]+)(, (\([-0-9]+,[-0-9]+\), width [0-9]+, height [0-9]+))?'
  while IFS= read -r line; do
    case $line in
    [A-Z]*' event, serial '*)
      kind=${line%% *} win=
      continue
      ;;
    esac
    [[ $line =~ $report ]] && win=${BASH_REMATCH[1]} geometry=${BASH_REMATCH[3]}
    [ -n "$win" ] || continue
    case $kind:$line in
    ConfigureNotify:*'override NO'*)
      [ "${placed[$win]:-}" = "$geometry" ] && continue
      placed[$win]=$geometry
      ;;
    ConfigureNotify:*'override YES'*) continue ;;
    MapNotify:*'override YES'*)
      popup[$win]=1
      continue
      ;;
    MapNotify:*override* | ReparentNotify:*override* | GravityNotify:*) ;;
    UnmapNotify:*from_configure*) [ -z "${popup[$win]:-}" ] || continue ;;
    *) continue ;;
    esac
    win=
    changes=$((changes + 1))
    echo "$changes" >"$work/changes"
  done < <(exec xev -root -event substructure 2>/dev/null)
}

# A window is at rest once it has stood where it is, with no window on the screen changed,
# for still_time and over still_looks looks in a row, a look_gap apart or sooner; and
# still_time has passed since the last input (both times in hundredths of a second). The
# looks make a loaded machine, where the program and the window manager answer late, wait
# longer.
still_time=20
still_looks=3
look_gap=10

# rest_frame <id> [seconds]: waits until the window is at rest and prints its frame as
# frame_now does; prints nothing and is false when it is not within the time (default:
# bound). The proof of a window at rest is kept (in $work/rest/<id>) and holds while the
# window stands where it stood and no window on the screen has changed since
# (watch_windows): one look then judges it.
rest_frame() {
  local id=$1 deadline proof="$work/rest/$1"
  local frame= changes= since= looks=0 now now_changes next input x y w h polls=0
  need_id "$id"
  deadline_in "${2:-$bound}"
  if { read -r x y w h changes since looks <"$proof"; } 2>/dev/null; then frame="$x $y $w $h"; fi
  while :; do
    running "$watch_pid" || fail "the watch of the screen's windows (xev) has ended"
    { read -r now_changes <"$work/changes"; } 2>/dev/null
    if ! look "$id"; then
      frame= since= looks=0
      past "$deadline" && return 1
      poll_nap $((polls++))
      continue
    fi
    tick
    now=$clock
    if [ -n "$since" ] && [ "$looked" = "$frame" ] && [ "$now_changes" = "$changes" ]; then
      looks=$((looks + 1))
    else
      frame=$looked changes=$now_changes since=$now looks=1 # where it stands from now on
    fi
    read -r input <"$work/input"
    if ((looks >= still_looks && now - since >= still_time && now - input >= still_time)); then
      echo "$frame $changes $since $looks" >"$proof"
      echo "$frame"
      return 0
    fi
    past "$deadline" && return 1
    # The next look after look_gap, or as soon as a window on the screen changes.
    next=$((now + look_gap))
    while ((now < next)); do
      nap 0.02
      { read -r now_changes <"$work/changes"; } 2>/dev/null
      [ "$now_changes" = "$changes" ] || break
      tick
      now=$clock
    done
  done
}

# wait_still <id> [seconds]: waits until the window is at rest; fails the case when it is
# not within the time (default: bound).
wait_still() {
  rest_frame "$1" "${2:-}" >/dev/null || fail "$(not_at_rest "$1" "${2:-$bound}")"
}

# not_at_rest <id> <seconds>: what a failure says of a window that did not come to rest.
not_at_rest() {
  echo "$(title_of "$1") did not come to rest, shown and framed by the window manager" \
    "(not within $2 s)"
}

# frame_of <id>: "x y width height" of the window with the window manager's frame around
# it, on the root window, once the window is at rest; nothing (and false) when it does not
# come to rest.
frame_of() {
  rest_frame "$1"
}

# frame_extents <id>: "left right top bottom" of the frame the window manager put around
# the window; nothing before it has framed the window.
frame_extents() {
  need_id "$1"
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','
}

# size_of <xwininfo argument...>: "width height" of the window (-id <id>) or the screen
# (-root) as xwininfo tells them; nothing (and false) when it does not.
size_of() {
  xwininfo "$@" 2>/dev/null | awk '/^  Width/ {w=$NF} /^  Height/ {h=$NF}
    END {if (w == "" || h == "") exit 1; print w, h}'
}

# The screen's size, "width height".
screen_size() { size_of -root; }

# --- input --------------------------------------------------------------------------

# press_in <id> <key...>: makes the window the active one, once it is at rest (the program
# fits and places its windows, and shows a side window again, while they come up), and
# types the keys into it (xdotool key names: Return, Escape, alt+F4, ctrl+l, ...).
press_in() {
  local id=$1
  shift
  wait_still "$id"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || fail "window $id cannot be activated"
  xdotool key --clearmodifiers "$@"
}

# click_in <id> <x> <y>: a left click at a place of the window's inner area, once the
# window is at rest there.
click_in() {
  wait_still "$1"
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || fail "window $1 cannot be activated"
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Twips to pixels: the windows are laid out in twips, 15 to a pixel.
px() { echo $(($1 / 15)); }

# Height of a window's menu bar: the window's controls lie this far below its inner top.
menu_bar=20

# click_control <id> <left> <top> <width> <height>: clicks the middle of a control whose
# place in the window's content is given in twips.
click_control() {
  click_in "$1" "$(px $(($2 + $4 / 2)))" "$((menu_bar + $(px $(($3 + $5 / 2)))))"
}

# click_close_box <id>: a click on the close box of the window's title bar, the last of the
# buttons that openbox draws at the bar's right end.
click_close_box() {
  local x y w h l r t b
  wait_still "$1"
  read -r x y w h < <(frame_of "$1") || fail "$(not_at_rest "$1" "$bound")"
  read -r l r t b < <(frame_extents "$1")
  ((t > 0)) || fail "$(title_of "$1") has no title bar"
  xdotool mousemove $((x + w - r - t / 2)) $((y + t / 2)) click 1
}

# hand_on <id> <left> <top> <width> <height> [click | mousedown]: the pointer to the middle
# of a control of the window (placed in twips in its content) where it lies on the screen,
# and a click of the left button (or its press). The window is not made active first: the
# click goes to whichever window shows there, as a hand's would.
hand_on() {
  local x y w h
  wait_still "$1"
  read -r x y w h < <(control_on_screen "$1" "$2" "$3" "$4" "$5") ||
    fail "$(not_at_rest "$1" "$bound")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) "${6:-click}" 1
}

# capture_row_hand <row> <left> <top> <width> <height>: hand_on a control of a capture row.
capture_row_hand() {
  hand_on "$capture_window" $((120 + $2)) $((${row_top[$1]} + $3)) "$4" "$5"
}

# menu_item <id> <menu x> <n>: opens the menu whose title lies at <menu x> pixels in the
# window's menu bar and picks its <n>th shown item (counted from 1).
menu_item() {
  local id=$1 x=$2 n=$3 i
  click_in "$id" "$x" $((menu_bar / 2))
  for ((i = 0; i < n; i++)); do xdotool key Down; done
  xdotool key Return
}

# answer_box <title> <key...>: waits for the message box of that title and answers it
# with the keys (a box's default button takes Return; Tab moves to the next button).
answer_box() {
  local title=$1 id
  shift
  id=$(wait_window "$title") || exit 1
  press_in "$id" "$@"
  wait_for "$bound" "the box \"$title\" is still shown after $*" not_shown "$id"
}

# send_box <line...>: sends lines to the program's control-box socket, in one write.
send_box() {
  printf '%s\n' "$@" | socat - UNIX-CONNECT:"$XDG_RUNTIME_DIR/kestrova-control-box" ||
    fail "the control-box socket does not answer"
  note_input
}

# --- the program --------------------------------------------------------------------

settings_file() { echo "$HOME/.local/share/Kestrova/Kestrova.ini"; }

# start_program [argument...]: starts kestrova with the case's home and runtime folder
# and the DV-file camera; its process id is in program_pid.
start_program() {
  QT_QPA_PLATFORM=xcb KESTROVA_DV_FILE_CAMERA="$work/camera.dv" \
    "$program" "$@" >>"$case_dir/program.log" 2>&1 {nap_fd}>&- {trace_fd}>&- &
  program_pid=$!
  echo "$program_pid" >>"$work/pids"
  note_input
}

# start_capture: a first start in a fresh home, as the README tells: the settings file
# is made (its message answered), "Capture files" and Go in the start-up window; prints
# nothing, leaves the capture window shown and its id in capture_window.
start_capture() {
  local startup
  if [ ! -f "$(settings_file)" ]; then
    answer_box "Kestrova" Return
  fi
  startup=$(wait_window "Kestrova Startup") || exit 1
  # "Capture files" (its button and the start of its caption), the first of its frame
  click_control "$startup" $((2520 + 360)) $((1560 + 360)) 1200 495
  click_control "$startup" 3720 3840 2655 735 # "Go"
  capture_window=$(wait_window "Kestrova Capture multi-file") || exit 1
}

# start_viewing: the start-up window's "View recordings" and Go (after the settings
# file's first message on a fresh home); leaves the empty viewer shown and its id in
# viewer_window.
start_viewing() {
  local startup
  if [ ! -f "$(settings_file)" ]; then
    answer_box "Kestrova" Return
  fi
  startup=$(wait_window "Kestrova Startup") || exit 1
  click_control "$startup" $((2520 + 360)) $((1560 + 360 + 480)) 1200 495 # "View recordings"
  click_control "$startup" 3720 3840 2655 735                              # "Go"
  viewer_window=$(wait_window "$viewer_any_title") || exit 1
}

# The viewer's title: the program's name and the recording open in it; the empty
# viewer's is the name alone.
viewer_title='Kestrova.* file = .*'
viewer_any_title='Kestrova, Full version( file = .*)?'

# The title of the program's message and input boxes.
message_title=Kestrova

# Form menu of the capture window: its items in the order shown.
capture_form_menu_x=20
capture_item_preview=1
capture_item_marathon=3
capture_item_view_last=4
capture_item_restart_camera=5
capture_item_exit=6

# write_settings <line...>: the settings file as a former run left it, before the start
# (no "Kestrova.ini not found" then), e.g. the capture folder chosen.
write_settings() {
  mkdir -p "$(dirname "$(settings_file)")"
  printf '%s\n' "[Canoe]" "capture_type=multiple" "$@" >"$(settings_file)"
}

# write_marathon_file: the marathon start list in the data folder, as a front office gives
# it: 30 heats numbered 1 to 30, "K1 Men", none started. The marathon window then loads it
# without a question.
marathon_file() { echo "$HOME/Kestrova_Data/marathon.xml"; }
write_marathon_file() {
  local heat
  mkdir -p "$(dirname "$(marathon_file)")"
  {
    printf '<?xml version="1.0" encoding="iso-8859-1"?>\r\n<Kestrova_marathon_file>\r\n'
    printf '<event_name>Regatta</event_name>\r\n<event_date/>\r\n<event_day/>\r\n'
    for heat in $(seq 30); do
      printf '<heat id="%d"><heat_num>%d</heat_num>\r\n<heat_name>K1 Men</heat_name>\r\n' \
        "$heat" "$heat"
      printf '<heat_time/>\r\n<heat_running>t</heat_running>\r\n<heat_start/>\r\n</heat>'
    done
    printf '</Kestrova_marathon_file>\r\n'
  } >"$(marathon_file)"
}

# marathon_heat_started <heat>: the marathon file holds a start time for the heat.
marathon_heat_started() {
  tr -d '\r\n' <"$(marathon_file)" | sed 's/<heat id=/\n&/g' | grep "^<heat id=\"$1\"" |
    grep -q '<heat_start>[0-9]'
}

# settles <predicate...>: true when the predicate holds within the bound. The window
# manager frames and places a window in steps after it is shown, and the program fits the
# window once that is over: the predicates read frames with frame_of, which waits for the
# window to be at rest, and a judgement that fails is made again until the bound, so that
# a place is judged where the window comes to rest however slow the machine is.
settles() {
  local deadline
  deadline_in "$bound"
  until "$@"; do
    past "$deadline" && return 1
    nap 0.05
  done
}

on_screen() {
  local x y w h sw sh
  need_id "$1"
  read -r x y w h < <(frame_of "$1") || return 1
  read -r sw sh < <(screen_size)
  ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh))
}

# expect_on_screen <id>: the window's frame, title bar included, lies on the screen.
expect_on_screen() {
  settles on_screen "$1" && return 0
  local x y w h sw sh
  read -r x y w h < <(frame_now "$1") || fail "$(not_at_rest "$1" "$bound")"
  read -r sw sh < <(screen_size)
  fail "the frame of $(title_of "$1") (${w}x${h}+${x}+${y}) is not on the ${sw}x${sh} screen"
}

# expect_apart <id> <id>: the two windows' frames do not overlap (their borders, a pixel
# or two that the window manager may lay on each other, aside).
apart() {
  local ax ay aw ah bx by bw bh border=2
  need_id "$1" "$2"
  read -r ax ay aw ah < <(frame_of "$1") || return 1
  read -r bx by bw bh < <(frame_of "$2") || return 1
  ! ((ax + border < bx + bw && bx + border < ax + aw && ay + border < by + bh &&
    by + border < ay + ah))
}

expect_apart() {
  settles apart "$1" "$2" && return 0
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah < <(frame_now "$1") || fail "$(not_at_rest "$1" "$bound")"
  read -r bx by bw bh < <(frame_now "$2") || fail "$(not_at_rest "$2" "$bound")"
  fail "$(title_of "$1") (${aw}x${ah}+${ax}+${ay}) covers $(title_of "$2") (${bw}x${bh}+${bx}+${by})"
}

# control_on_screen <id> <left> <top> <width> <height>: "x y width height" on the root
# window of a control whose place in the window's content is given in twips, once the
# window is at rest; nothing (and false) when it does not come to rest.
control_on_screen() {
  local x y
  rest_frame "$1" >/dev/null && look "$1" || return 1
  read -r x y <<<"$looked_inside"
  echo "$((x + $(px "$2"))) $((y + menu_bar + $(px "$3"))) $(px "$4") $(px "$5")"
}

# expect_control_free <id> <other id> <control> <left> <top> <width> <height>: the window's
# frame leaves free the control (named <control>, placed in twips) of the other window.
control_free() {
  local ax ay aw ah bx by bw bh
  need_id "$1" "$2"
  read -r ax ay aw ah < <(frame_of "$1") || return 1
  read -r bx by bw bh < <(control_on_screen "$2" "$4" "$5" "$6" "$7") || return 1
  ! ((ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah))
}

expect_control_free() {
  settles control_free "$@" && return 0
  local x y w h
  read -r x y w h < <(frame_now "$1") || fail "$(not_at_rest "$1" "$bound")"
  frame_now "$2" >/dev/null || fail "$(not_at_rest "$2" "$bound")"
  fail "$(title_of "$1") (${w}x${h}+${x}+${y}) covers the $3 of $(title_of "$2")"
}

# expect_centred <id>: a question box stands in the middle half of the screen, where the
# toolkit centres it, not at a corner over the window's menu and fields.
centred() {
  local x y w h sw sh
  need_id "$1"
  read -r x y w h < <(frame_of "$1") || return 1
  read -r sw sh < <(screen_size)
  ((x + w / 2 >= sw / 4 && x + w / 2 <= sw * 3 / 4 && y + h / 2 >= sh / 4 && y + h / 2 <= sh * 3 / 4))
}

expect_centred() {
  settles centred "$1" && return 0
  local x y w h sw sh
  read -r x y w h < <(frame_now "$1") || fail "$(not_at_rest "$1" "$bound")"
  read -r sw sh < <(screen_size)
  fail "$(title_of "$1") (${w}x${h}+${x}+${y}) is not centred on the ${sw}x${sh} screen"
}

# Every shown window of the program that the window manager manages (not its menus and tool
# tips, which come and go with the pointer) lies on the screen.
expect_all_on_screen() {
  local id
  for id in $(program_windows); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' || continue
    expect_on_screen "$id"
  done
}

# Capture window: places of a row's controls (twips, in the row's frame) and the rows.
row_top=(2280 4320 6360)
row_control() { # row_control <row> <left> <top> <width> <height>
  click_control "$capture_window" $((120 + $2)) $((${row_top[$1]} + $3)) "$4" "$5"
}
heat_id_box() { row_control "$1" 240 1320 2055 375; }
new_file_button() { row_control "$1" 2400 1320 1335 375; }
finish_button() { row_control "$1" 10920 1440 1215 375; }
capture_button=(11040 120 1575 495)

# capture_heat <row> <heat ID>: New file for the heat, the Capture button held until the
# recording has grown by some frames, Finish. The recording is made in $capture_folder.
capture_heat() {
  local row=$1 heat=$2 file size
  heat_id_box "$row"
  xdotool key ctrl+a type "$heat"
  new_file_button "$row"
  file=$(wait_answer "$bound" "New file made no recording of heat $heat" recording_of "$heat") ||
    exit 1
  size=$(stat -c %s "$file")
  local x=$(px $((capture_button[0] + capture_button[2] / 2)))
  local y=$((menu_bar + $(px $((capture_button[1] + capture_button[3] / 2)))))
  xdotool mousemove --window "$capture_window" "$x" "$y" mousedown 1
  sleep 1 # the operator holds the button a second; its frames go to the file at the release
  xdotool mouseup 1
  wait_for "$bound" "the held capture stored no frame in $file" grown "$file" "$size"
  finish_button "$row"
}
# recording_of <heat ID>: the path of the heat's recording; fails while there is none.
recording_of() {
  local file
  file=$(ls "$capture_folder"/*Heat"$1"\ *.ve2 2>/dev/null | head -n 1)
  [ -n "$file" ] && echo "$file"
}
grown() { [ "$(stat -c %s "$1")" -gt "$2" ]; }
start_button() { row_control "$1" 3840 1320 975 375; }
heat_id_label() { row_control "$1" 360 1080 975 255; } # a click makes the row active

# capture_heat_by_hand <row> <heat>: the marathon heat chosen in the marathon window's table,
# then the heat's row of the capture window: New file, Start (the marathon's start in
# marathon mode), the Capture button held a second and Finish. Each is clicked where it
# shows and does its work.
capture_heat_by_hand() {
  local row=$1 heat=$2 file size
  hand_on "$marathon" 120 $((1320 + 720 + 360 * (heat - 1))) 615 360 # the heat's number
  capture_row_hand "$row" 240 1320 2055 375                         # the heat ID box
  xdotool key ctrl+a type "$heat"
  capture_row_hand "$row" 2400 1320 1335 375 # New file
  file=$(wait_answer "$bound" "New file made no recording of heat $heat" recording_of "$heat") ||
    exit 1
  capture_row_hand "$row" 3840 1320 975 375 # Start
  wait_for "$bound" "Start did not start marathon heat $heat" marathon_heat_started "$heat"
  size=$(stat -c %s "$file")
  hand_on "$capture_window" "${capture_button[@]}" mousedown
  sleep 1
  xdotool mouseup 1
  wait_for "$bound" "the held Capture stored no frame in $file" grown "$file" "$size"
  capture_row_hand "$row" 10920 1440 1215 375 # Finish
  wait_for "$bound" "Finish did not end heat $heat" grep -qxF "last_captured_file=$file" \
    "$(settings_file)"
}

# capture_in_heats_folder: a first start with the capture folder ($HOME/heats) and the
# event name set, the capture window shown.
capture_in_heats_folder() {
  capture_folder="$HOME/heats"
  mkdir -p "$capture_folder"
  write_settings "save_folder1=$capture_folder" "event_name=Regatta"
  start_program
  start_capture
}

# capture_with_heat: a first start with the capture folder set, New file for heat 1 in
# row 0; the recording's path in heat_file.
capture_with_heat() {
  capture_in_heats_folder
  heat_id_box 0
  xdotool key ctrl+a type 1
  new_file_button 0
  heat_file=$(wait_answer "$bound" "New file made no recording of heat 1" recording_of 1) || exit 1
}

# started <recording>: heat 1 of the recording's header holds a start.
started() {
  grep -a -o -m 1 '<start_pc_mill>[0-9]*' "$1" | head -n 1 | grep -q '>0*[1-9]'
}

# attach_box: the box plugged in through its socket; its inputs are heard from 5 s after
# the attach (and after the window's load).
attach_box() {
  send_box attach >/dev/null
  sleep 5.5
}

# The viewer's File menu and the result window's Form menu.
viewer_file_menu_x=20
viewer_item_marathon=7
viewer_settings_menu_x=60
results_form_menu_x=20
results_item_print_results=1

# --- cases --------------------------------------------------------------------------

# The capture window's close box (Alt+F4 goes the same way through the window manager)
# asks the exit question; Cancel keeps the program, OK ends it with no window left.
case_capture_close_ends_program() {
  start_program
  start_capture
  press_in "$capture_window" alt+F4
  local question
  question=$(wait_window "Kestrova Exit") || exit 1
  expect_centred "$question"
  answer_box "Kestrova Exit" Return # Cancel, the default
  wait_no_window "Kestrova Exit"
  has_window "Kestrova Capture multi-file" || fail "Cancel on the exit question closed the window"
  press_in "$capture_window" alt+F4
  answer_box "Kestrova Exit" Tab space # Cancel is the default: Tab goes to OK
  wait_exit
}

# The marathon window's close box leaves marathon mode: the window goes and the capture
# window is back in course mode (its Marathon item unchecked, so Form > Marathon shows
# the marathon window again).
case_marathon_close_returns_course_mode() {
  start_program
  start_capture
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  answer_box "Kestrova" Return # the data folder was made
  answer_box "Kestrova" Return # no marathon file yet
  local marathon
  marathon=$(wait_window "Kestrova marathon") || exit 1
  press_in "$marathon" alt+F4
  wait_for "$bound" "the marathon window stayed after its close" not_shown "$marathon"
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  wait_window "Kestrova marathon" >/dev/null || exit 1
}

# write_started_marathon_file <file> <race name>: a start list of 30 heats, each numbered, named
# and started, as the marathon window writes it (ISO-8859-1, CR LF).
write_started_marathon_file() {
  local heat
  {
    printf '<?xml version="1.0" encoding="iso-8859-1"?>\r\n<Kestrova_marathon_file>'
    printf '<!--XML file containing Kestrova marathon file, created at: 2024-05-01 10:11:12-->\r\n'
    printf '<event_name>%s</event_name>\r\n<event_date/>\r\n<event_day/>\r\n' "$2"
    for heat in $(seq 30); do
      printf '<heat id="%d"><heat_num>%d</heat_num>\r\n<heat_name>Class %d</heat_name>\r\n' \
        "$heat" $((100 + heat)) "$heat"
      printf '<heat_time/>\r\n<heat_running>t</heat_running>\r\n'
      printf '<heat_start>10:%02d:00</heat_start>\r\n</heat>' "$heat"
    done
    printf '</Kestrova_marathon_file>\r\n'
  } >"$1"
}

# Opening the marathon window reads the marathon file and writes nothing: the file keeps
# its inode, modification time and bytes. A front-office copy whose race name is longer
# than a box holds is told in a message, and the copy stays whole in the file; the
# operator's typing still saves, and the long name with it.
case_marathon_open_leaves_the_file() {
  local file="$HOME/Kestrova_Data/marathon.xml" before
  mkdir -p "$HOME/Kestrova_Data" "$HOME/front office"
  write_settings "fo_data_folder=$HOME/front office/"
  write_started_marathon_file "$file" "Vltava 42"
  touch -d '2024-05-01 08:00:00' "$file"
  cp -p "$file" "$work/marathon.before"
  before=$(stat -c '%i %y' "$file")
  start_program
  start_capture
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  local marathon
  marathon=$(wait_window "Kestrova marathon") || exit 1
  [ "$(stat -c '%i %y' "$file")" = "$before" ] || fail "opening the window wrote the file"
  cmp -s "$file" "$work/marathon.before" || fail "opening the window changed the file"

  write_started_marathon_file "$HOME/front office/marathon.xml" "$(head -c 40000 /dev/zero | tr '\0' n)"
  click_control "$marathon" $((120 + 840)) $((600 + 240)) 3375 300 # the folder's status
  menu_item "$marathon" 20 2 # Form > "Copy recent xml file from front office"
  answer_box "$message_title" Return # Yes: replace the start list of this PC
  answer_box "$message_title" Return # the race name is too long to show
  answer_box "$message_title" Return # "Marathon.xml copied into this PC!"
  cmp -s "$file" "$HOME/front office/marathon.xml" || fail "the copied file was changed"

  # The operator types into heat 1's name and moves on: that is saved.
  click_control "$marathon" 960 $((1320 + 720)) 2800 360
  xdotool key --clearmodifiers End space B Tab
  wait_for "$bound" "the typed heat name was not saved" grep -q '<heat_name>Class 1 B</heat_name>' "$file"
  local kept
  kept=$(sed -n 's/.*<event_name>\(n*\)<\/event_name>.*/\1/p' "$file" | tr -d '\n' | wc -c)
  [ "$kept" -eq 40000 ] || fail "the race name holds $kept characters after the save, not 40000"
}

# The result window's close from the window manager hides it, and it is not lost: it is
# there again when the next heat is opened.
case_result_window_comes_back() {
  capture_in_heats_folder
  capture_heat 0 1
  press_in "$capture_window" ctrl+l
  local results viewer
  results=$(wait_window "Kestrova Results") || exit 1
  wait_window "$viewer_title" >/dev/null || exit 1
  press_in "$results" alt+F4
  goes_within "$bound" "$results" || fail "the result window stayed after its close"
  # The viewer opens the heat again (File > "Open last captured heat").
  viewer=$(wait_window "$viewer_title") || exit 1
  press_in "$viewer" ctrl+l
  wait_window "Kestrova Results" >/dev/null || exit 1
  # Back to the capture window, the next heat, and into the viewer with it.
  viewer=$(wait_window "$viewer_title") || exit 1
  press_in "$viewer" ctrl+k
  capture_window=$(wait_window "Kestrova Capture multi-file") || exit 1
  capture_heat 1 2
  press_in "$capture_window" ctrl+l
  wait_window "Kestrova Results" >/dev/null || exit 1
}

# heat_in_marathon_mode: a first start with heat 1 captured into $HOME/heats and shown in
# the viewer (Ctrl+L) beside its result window; the viewer's File > Marathon (its first
# time: the data folder made, no marathon file yet, a new marathon result file) brings the
# marathon and set-time windows. The viewer's id in viewer.
heat_in_marathon_mode() {
  capture_in_heats_folder
  capture_heat 0 1
  press_in "$capture_window" ctrl+l
  viewer=$(wait_window "$viewer_title") || exit 1
  wait_window "Kestrova Results" >/dev/null || exit 1
  menu_item "$viewer" "$viewer_file_menu_x" "$viewer_item_marathon"
  answer_box "$message_title" Return # the data folder was made
  answer_box "$message_title" Return # no marathon file yet
  answer_box "$message_title" Return # a new marathon result file was made
  wait_window "Kestrova Marathon set time" >/dev/null || exit 1
  wait_window "Kestrova marathon" >/dev/null || exit 1
}

# Video Capture (Ctrl+K) while the viewer is in marathon mode: the set-time window, which
# stays on top, goes with the viewer instead of covering the capture window's buttons,
# and so does the marathon window, the capture window's own Marathon item being off. Back
# in the viewer (Ctrl+L), marathon mode brings both again.
case_video_capture_in_marathon_mode() {
  local viewer
  heat_in_marathon_mode
  press_in "$viewer" ctrl+k
  capture_window=$(wait_window "Kestrova Capture multi-file") || exit 1
  wait_no_window "Kestrova Marathon set time"
  wait_no_window "Kestrova marathon"
  # The capture window's buttons take their clicks: the next heat is captured.
  capture_heat 1 2
  press_in "$capture_window" ctrl+l
  wait_window "Kestrova Marathon set time" >/dev/null || exit 1
  wait_window "Kestrova marathon" >/dev/null || exit 1
  expect_no_error_report
}

# The viewer in marathon mode handed over to the capture window (Ctrl+K), the capture
# window's own Form > Marathon, then the marathon window's close box: marathon mode ends
# with no result window left over the capture window. Its Capture button and the Start,
# Capture and Finish column of every row stay free and take their clicks: the next heat is
# captured. Back in the viewer (Ctrl+L), the result window is beside it again, and neither
# marathon window comes.
case_leaving_marathon_in_capture_mode() {
  local viewer marathon results id row
  heat_in_marathon_mode
  press_in "$viewer" ctrl+k
  capture_window=$(wait_window "Kestrova Capture multi-file") || exit 1
  wait_no_window "Kestrova marathon"
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  marathon=$(wait_window "Kestrova marathon") || exit 1
  click_close_box "$marathon"
  wait_no_window "Kestrova marathon"
  capture_heat 1 2
  has_no_window "Kestrova Results" || fail "a result window came up over the capture window"
  for id in $(program_windows); do
    [ "$id" = "$capture_window" ] && continue
    expect_control_free "$id" "$capture_window" "Capture button" "${capture_button[@]}"
    for row in 0 1 2; do
      expect_control_free "$id" "$capture_window" "row $row's Start, Capture and Finish column" \
        $((120 + 10800)) $((row_top[row] + 240)) 1575 1575
    done
  done
  press_in "$capture_window" ctrl+l
  viewer=$(wait_window "$viewer_title""Heat2 .*") || exit 1
  results=$(wait_window "Kestrova Results") || exit 1
  expect_apart "$viewer" "$results"
  has_no_window "Kestrova marathon" || fail "the marathon window came with the viewer"
  has_no_window "Kestrova Marathon set time" || fail "the set-time window came with the viewer"
  expect_no_error_report
}

# heats_to_view <count>: heats 1 to <count> (at most 3) captured into $HOME/heats, each
# newer than the one before, then the program ended through its exit question; the next
# start finds them there.
heats_to_view() {
  local heat
  capture_in_heats_folder
  for ((heat = 1; heat <= $1; heat++)); do capture_heat $((heat - 1)) "$heat"; done
  press_in "$capture_window" alt+F4
  answer_box "Kestrova Exit" Tab space # Cancel is the default: Tab goes to OK
  wait_exit
}

# open_in_dialog <path>: the open dialog ("Open") takes the path typed into its file name
# box and Return, and goes.
open_in_dialog() {
  local dialog
  dialog=$(wait_window "Open") || exit 1
  press_in "$dialog" ctrl+a
  xdotool type "$1"
  xdotool key Return
  wait_for "$bound" "the open dialog is still shown" not_shown "$dialog"
}

# The viewer's File menu: its items in the order shown.
viewer_item_open=1
viewer_item_open_newest=2

# In viewing mode (View recordings + Go) the result window's close box hides it, and
# every way of opening another heat brings it back: File > Open Newest File (heat 2, the
# newer), Ctrl+O, Ctrl+L (the open dialog, as no heat was captured in this run) and File >
# Open File, the two heats in turn.
case_viewing_result_window_comes_back() {
  heats_to_view 2
  start_program
  start_viewing
  menu_item "$viewer_window" "$viewer_file_menu_x" "$viewer_item_open"
  open_in_dialog "$(recording_of 1)"
  local results step way heat
  results=$(wait_window "Kestrova Results") || exit 1
  for step in open_newest:2 ctrl+o:1 ctrl+l:2 open_file:1; do
    way=${step%:*} heat=${step#*:}
    press_in "$results" alt+F4
    goes_within "$bound" "$results" || fail "the result window stayed after its close"
    case $way in
    open_newest)
      menu_item "$viewer_window" "$viewer_file_menu_x" "$viewer_item_open_newest"
      xdotool key Return # the submenu's first entry, the newest recording
      ;;
    open_file)
      menu_item "$viewer_window" "$viewer_file_menu_x" "$viewer_item_open"
      open_in_dialog "$(recording_of "$heat")"
      ;;
    *)
      press_in "$viewer_window" "$way"
      open_in_dialog "$(recording_of "$heat")"
      ;;
    esac
    wait_window "$viewer_title""Heat$heat .*" 10 >/dev/null || exit 1
    wait_for "$bound" "the result window is not back after $way" shown "$results"
  done
}

# Every window of viewing mode (View recordings + Go) lies on the 1366 x 768 screen, frame
# and title bar included: the empty viewer with its result window, both again with a
# heat open, and the print preview.
case_viewing_windows_on_screen() {
  heats_to_view 1
  start_program
  start_viewing
  local results
  results=$(wait_window "Kestrova Results") || exit 1
  expect_all_on_screen
  expect_apart "$viewer_window" "$results"
  press_in "$viewer_window" ctrl+o
  open_in_dialog "$(recording_of 1)"
  wait_window "$viewer_title" >/dev/null || exit 1
  expect_all_on_screen
  expect_apart "$viewer_window" "$results"
  menu_item "$results" "$results_form_menu_x" "$results_item_print_results"
  wait_window "Printer preview" >/dev/null || exit 1
  expect_all_on_screen
}

# The set-time window's close from the window manager leaves marathon mode, as the
# marathon window's does: both marathon windows go and the result window is back; File >
# Marathon brings them again.
case_settime_close_leaves_marathon_mode() {
  local viewer settime
  heat_in_marathon_mode
  settime=$(wait_window "Kestrova Marathon set time") || exit 1
  press_in "$settime" alt+F4
  wait_no_window "Kestrova Marathon set time"
  wait_no_window "Kestrova marathon"
  wait_window "Kestrova Results" >/dev/null || exit 1
  menu_item "$viewer" "$viewer_file_menu_x" "$viewer_item_marathon"
  wait_window "Kestrova Marathon set time" >/dev/null || exit 1
}

# The viewer's close box, which the window manager shows although the window asks for
# none, is File > Exit: the exit question; Cancel keeps the program, OK ends it.
case_viewer_close_asks_to_exit() {
  capture_in_heats_folder
  capture_heat 0 1
  press_in "$capture_window" ctrl+l
  local viewer x y w h
  viewer=$(wait_window "$viewer_title") || exit 1
  press_in "$viewer" alt+F4
  # Where the question stands is the capture window's case; this one is about the close.
  wait_window "Kestrova Exit" >/dev/null || exit 1
  answer_box "Kestrova Exit" Return # Cancel, the default
  shown "$viewer" || fail "Cancel on the exit question closed the viewer"
  # The close box itself, at the right end of the title bar.
  read -r x y w h < <(frame_of "$viewer") || fail "$(not_at_rest "$viewer" "$bound")"
  xdotool windowactivate --sync "$viewer" >/dev/null 2>&1
  xdotool mousemove $((x + w - 12)) $((y + 9)) click 1
  answer_box "Kestrova Exit" Tab space # Cancel is the default: Tab goes to OK
  wait_exit
}

# A heat whose file may only be read (its write bits cleared, as on a write-protected
# stick) opens in the viewer; a time attached by a digit key and a header change from the
# result window's start correction each say "File is read-only!" once, and the file stays
# as it was.
case_read_only_heat_refuses_changes() {
  capture_in_heats_folder
  capture_heat 0 1
  local file before viewer results
  file=$(recording_of 1)
  press_in "$capture_window" ctrl+l
  wait_window "$viewer_title" >/dev/null || exit 1
  stop_pid "$program_pid"
  chmod a-w "$file"
  before=$(md5sum <"$file")
  start_program "$file"
  start_viewing
  viewer=$(wait_window "$viewer_title") || exit 1
  press_in "$viewer" 2
  answer_box "$message_title" Return
  # The start correction of the result window: its seconds chosen, the up arrow held a
  # moment; its release stores the correction.
  results=$(wait_window "Kestrova Results") || exit 1
  click_in "$results" 82 616
  xdotool mousemove --window "$results" 127 610 mousedown 1
  sleep 0.5
  xdotool mouseup 1
  answer_box "$message_title" Return
  sleep 1 # a second box would be up by now
  has_no_window "$message_title" || fail "a second box after one refused change"
  [ "$(md5sum <"$file")" = "$before" ] || fail "the read-only heat was changed"
  [ ! -e "$file.header-journal" ] || fail "a refused change left a journal"
}

# A heat cut short while the viewer shows it: End steps onto its last frame, which the
# file no longer holds, and says so; a digit key there then attaches no time (it says the
# field has none), where the time of the frame shown before was attached: the heat's
# header is not written.
case_no_time_from_a_frame_that_cannot_be_read() {
  capture_in_heats_folder
  capture_heat 0 1
  local file viewer cut
  file=$(recording_of 1)
  press_in "$capture_window" ctrl+l
  viewer=$(wait_window "$viewer_title") || exit 1
  wait_still "$viewer"
  truncate -s $(($(stat -c %s "$file") - 144000)) "$file"
  cut=$(md5sum <"$file")
  press_in "$viewer" End
  answer_box "$message_title" Return # the last frame lies beyond the end of the file
  wait_still "$viewer"
  press_in "$viewer" 2
  wait_for "$bound" "the digit key said nothing on a frame without a time" \
    has_window "$message_title"
  answer_box "$message_title" Return # no capture time in this field
  no_box_comes "the digit key's box was answered"
  [ "$(md5sum <"$file")" = "$cut" ] || fail "a time was attached to lane 2 from another frame"
}

# A release hands its frames to the heat file writer and the window answers at once; the
# close box right after it ends the program only once every frame of the release is in
# the recording, whose header counts them.
case_release_then_close_keeps_every_frame() {
  capture_in_heats_folder
  heat_id_box 0
  xdotool key ctrl+a type 7
  new_file_button 0
  local file
  file=$(wait_answer "$bound" "New file made no recording of heat 7" recording_of 7) || exit 1
  local x=$(px $((capture_button[0] + capture_button[2] / 2)))
  local y=$((menu_bar + $(px $((capture_button[1] + capture_button[3] / 2)))))
  xdotool mousemove --window "$capture_window" "$x" "$y" mousedown 1
  sleep 2 # about 50 frames held
  xdotool mouseup 1
  press_in "$capture_window" alt+F4
  answer_box "Kestrova Exit" Tab space # Cancel is the default: Tab goes to OK
  wait_exit
  local counted
  counted=$(head -c 100005 "$file" | grep -ao '<num_frames>[0-9]*' | grep -o '[0-9]*$')
  [ "${counted:-0}" -gt 0 ] || fail "the release left no frame counted in $file"
  [ "$(stat -c %s "$file")" -eq $((100005 + counted * 144000)) ] ||
    fail "$file does not hold the $counted frames its header counts"
}

# One Esc press of 100 ms in the capture window asks one question, on a started row and on
# a row not started, while the frames go on; Esc that answers it asks nothing more, nor
# does Esc that closes the Form menu.
case_esc_asks_once() {
  capture_with_heat
  start_button 0
  wait_for "$bound" "Start stored no start" started "$heat_file"
  click_in "$capture_window" "$capture_form_menu_x" $((menu_bar / 2))
  xdotool keydown Escape sleep 0.1 keyup Escape
  sleep 1 # a question would be up by now
  has_no_window "Kestrova Aborting Heat" || fail "Esc that closed the Form menu asked to abort"
  local title
  for title in "Kestrova Aborting Heat" "$message_title"; do
    xdotool windowactivate --sync "$capture_window" >/dev/null 2>&1
    xdotool keydown Escape sleep 0.1 keyup Escape
    wait_window "$title" >/dev/null || exit 1
    sleep 1 # a second box would be up by now
    [ "$(windows_titled "$title" | wc -l)" -eq 1 ] ||
      fail "$(windows_titled "$title" | wc -l) boxes \"$title\" for one Esc"
    answer_box "$title" Escape
    sleep 1
    has_no_window "$title" || fail "the box \"$title\" came again after Esc answered it"
    started "$heat_file" || fail "Esc answered Cancel, yet the start is gone"
    heat_id_label 1 # row B, not started, is the start row for the next Esc
  done
}

# The Capture button held with the pointer moved off it keeps storing until the mouse
# button comes up: nothing goes to the recording before the release, the frames after it.
case_held_capture_keeps_storing_off_the_button() {
  capture_with_heat
  local size x y
  size=$(stat -c %s "$heat_file")
  x=$(px $((capture_button[0] + capture_button[2] / 2)))
  y=$((menu_bar + $(px $((capture_button[1] + capture_button[3] / 2)))))
  xdotool mousemove --window "$capture_window" "$x" "$y" mousedown 1
  sleep 0.5
  xdotool mousemove 300 500
  sleep 1 # a release at the leave would have its frames in the recording by now
  [ "$(stat -c %s "$heat_file")" = "$size" ] || fail "the pointer leaving the button ended the capture"
  xdotool mouseup 1
  wait_for "$bound" "the release stored no frame" grown "$heat_file" "$size"
}

# Restart camera while the box's capture input is held: the frames held so far go to the
# recording at the restart, and the storing goes on until the input lets go.
case_restart_camera_during_hold() {
  capture_with_heat
  attach_box
  local size
  size=$(stat -c %s "$heat_file")
  send_box "input 5 1" >/dev/null
  sleep 1
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_restart_camera"
  wait_for "$bound" "the restart lost the frames held" grown "$heat_file" "$size"
  size=$(stat -c %s "$heat_file")
  sleep 1
  send_box "input 5 0" >/dev/null
  wait_for "$bound" "the capture held over the restart stored nothing after it" grown "$heat_file" "$size"
}

# The README's start-contact line (arm, then the contact, in one write) starts the heat,
# with the contact still closed.
case_start_contact_line() {
  capture_with_heat
  attach_box
  send_box "input 1 1" "input 0 1" >/dev/null
  wait_for "$bound" "the contact did not start the heat" started "$heat_file"
}

# Every window a timekeeper opens lies on the 1366 x 768 screen, frame and title bar
# included, and a window that opens beside another covers none of it where there is room:
# capture and its live set-up and marathon windows, viewer and result window, the
# viewer's marathon and set-time windows and the print preview.
case_windows_on_screen() {
  capture_in_heats_folder
  expect_on_screen "$capture_window"
  capture_heat 0 1

  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_preview"
  local live
  live=$(wait_window "Kestrova live preview") || exit 1
  expect_on_screen "$live"
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_preview"
  wait_no_window "Kestrova live preview"

  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  answer_box "Kestrova" Return # the data folder was made
  answer_box "Kestrova" Return # no marathon file yet
  local marathon
  marathon=$(wait_window "Kestrova marathon") || exit 1
  expect_all_on_screen
  expect_apart "$capture_window" "$marathon"
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  wait_no_window "Kestrova marathon"

  press_in "$capture_window" ctrl+l
  local viewer results
  viewer=$(wait_window "$viewer_title") || exit 1
  results=$(wait_window "Kestrova Results") || exit 1
  expect_all_on_screen
  expect_apart "$viewer" "$results"

  menu_item "$results" "$results_form_menu_x" "$results_item_print_results"
  wait_window "Printer preview" >/dev/null || exit 1
  expect_all_on_screen

  menu_item "$viewer" "$viewer_file_menu_x" "$viewer_item_marathon"
  answer_box "Regatta.* Results" Return # a new marathon result file was made
  wait_window "Kestrova marathon" >/dev/null || exit 1
  wait_window "Kestrova Marathon set time" >/dev/null || exit 1
  expect_all_on_screen
}

# The live set-up window's save question takes Return as OK (its default): the changed
# set-up is stored when the window is closed with its close box.
case_live_setup_save_question_keeps_the_change() {
  start_program
  start_capture
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_preview"
  local live
  live=$(wait_window "Kestrova live preview") || exit 1
  # Activating the window forgets earlier changes: it is made active before the drag.
  wait_still "$live"
  xdotool windowactivate --sync "$live" >/dev/null 2>&1 || fail "the live window cannot be activated"
  # The goal line's first end, where a fresh setting puts it, dragged down and right.
  xdotool mousemove --window "$live" 102 121 mousedown 1 \
    mousemove --window "$live" 120 140 mousemove --window "$live" 140 160 mouseup 1
  xdotool key --clearmodifiers alt+F4
  answer_box "Kestrova Settings" Return
  wait_no_window "Kestrova live preview"
  grep -q '^Goalline=.' "$(settings_file)" || fail "Return on the save question stored nothing"
}

# view_recording <recording>: the program ended and started again on the recording by
# View recordings + Go in the start-up window; the viewer's id in viewer.
view_recording() {
  stop_pid "$program_pid"
  start_program "$1"
  local startup
  startup=$(wait_window "Kestrova Startup") || exit 1
  click_control "$startup" $((2520 + 360)) $((1560 + 360 + 480)) 1200 495 # "View recordings"
  click_control "$startup" 3720 3840 2655 735                              # "Go"
  viewer=$(wait_window "$viewer_title") || exit 1
}

# expect_no_error_report: no error report came up, none went into the error log, and the
# program runs on.
expect_no_error_report() {
  sleep 1 # a report would be up by now
  local log="$HOME/.local/share/Kestrova/errlog.txt"
  has_no_window ".* error" || fail "an error report came up"
  [ ! -s "$log" ] || fail "the error log holds: $(tr -d '\r' <"$log")"
  program_ended && fail "the program ended"
  return 0
}

# Marathon in viewing mode with no heat selected: a click on the marathon window's column
# heading clears the selection; the viewer steps fields, leaves marathon mode and enters
# it again without an error report, and "Set time" says that no heat is selected and
# writes nothing.
case_marathon_without_selected_heat() {
  capture_in_heats_folder
  capture_heat 0 1
  view_recording "$(recording_of 1)"
  menu_item "$viewer" "$viewer_file_menu_x" "$viewer_item_marathon"
  answer_box "$message_title" Return # the data folder was made
  answer_box "$message_title" Return # no marathon file yet
  answer_box "$message_title" Return # a new marathon result file was made
  local marathon settime
  marathon=$(wait_window "Kestrova marathon") || exit 1
  settime=$(wait_window "Kestrova Marathon set time") || exit 1
  # The column heading "Heat  name  started  elapsed" in the Classes frame, at its words
  # "started  elapsed" (the set-time window, which stays on top, may cover its left part).
  click_control "$marathon" 4200 1560 1800 375
  press_in "$viewer" Right Right
  expect_no_error_report
  menu_item "$viewer" "$viewer_file_menu_x" "$viewer_item_marathon"
  wait_no_window "Kestrova Marathon set time"
  menu_item "$viewer" "$viewer_file_menu_x" "$viewer_item_marathon"
  settime=$(wait_window "Kestrova Marathon set time") || exit 1
  press_in "$viewer" Left
  expect_no_error_report
  # A competitor's number and "Set time" (places in twips in the window's content).
  click_in "$settime" $(px $((3360 + 120 + 500))) $(px $((2160 + 360 + 200)))
  xdotool type 12
  click_in "$settime" $(px $((3600 + 600))) $(px $((840 + 250)))
  answer_box "$message_title" Return # no heat selected
  expect_no_error_report
  local results="$HOME/Kestrova_Data/KestrovaMarathon_Temp.xml"
  [ -f "$results" ] || fail "no marathon result file"
  ! grep -q '<competitor' "$results" || fail "a time was set with no heat selected"
}

# The capture window's event-name box shows the name the viewer's Settings > Give event
# name gave: a name typed on from there is the name the next heat's recording takes.
case_event_name_box_follows_the_viewer() {
  capture_in_heats_folder
  capture_heat 0 1
  press_in "$capture_window" ctrl+l
  local viewer
  viewer=$(wait_window "$viewer_title") || exit 1
  menu_item "$viewer" "$viewer_settings_menu_x" 1 # Give event name
  answer_box "Kestrova event name" ctrl+a F i n a l Return
  press_in "$viewer" ctrl+k
  capture_window=$(wait_window "Kestrova Capture multi-file") || exit 1
  expect_next_heat_named "Final Day"
}

# The capture window's event-name box: its place in the window (twips).
event_name_box=(240 1080 5415 420)

# expect_next_heat_named <name>: the timekeeper types " Day" on at the end of the name the
# capture window's event-name box shows, and New file for heat 2 in row 1: the recording
# is named after <name> (the name shown and " Day").
expect_next_heat_named() {
  click_control "$capture_window" "${event_name_box[@]}"
  xdotool key End type " Day"
  heat_id_box 1
  xdotool key ctrl+a type 2
  new_file_button 1
  local name
  name=$(wait_answer "$bound" "New file made no recording of heat 2" recording_of 2) || exit 1
  name=$(basename "$name")
  [[ "$name" == "$1Heat2 "* ]] || fail "the next heat's recording is $name, not named after $1"
}

# An export in the result window takes the exported heat's own event name as the name in
# use: the capture window's event-name box, where the timekeeper has typed the next
# event's name meanwhile, shows the heat's name when the capture window is back (Ctrl+K),
# and a name typed on from there is the name the next heat's recording takes.
case_event_name_box_after_an_export() {
  capture_in_heats_folder # the event "Regatta"
  capture_heat 0 1
  click_control "$capture_window" "${event_name_box[@]}"
  xdotool key ctrl+a type "Final"
  xdotool key Return
  wait_for "$bound" "the typed event name was not stored" grep -qxF "event_name=Final" "$(settings_file)"
  press_in "$capture_window" ctrl+l
  local viewer results export="$HOME/QJ_Result_Heat1.csv"
  viewer=$(wait_window "$viewer_title") || exit 1
  results=$(wait_window "Kestrova Results") || exit 1
  press_in "$viewer" 1 # lane 1's time at the field on show
  wait_still "$results"
  click_control "$results" 2520 10320 1455 375 # Export, to the home folder as CSV
  wait_for "$bound" "Export wrote no file" test -s "$export"
  grep -q '^Regatta[,;]' "$export" || fail "the export does not name the event Regatta: $(head -n 1 "$export")"
  press_in "$viewer" ctrl+k
  capture_window=$(wait_window "Kestrova Capture multi-file") || exit 1
  expect_next_heat_named "Regatta Day"
}

# dv_avi_of_ten_frames <file>: ffmpeg's DV AVI of ten frames with sound.
dv_avi_of_ten_frames() {
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi \
    -i sine=frequency=1000:sample_rate=48000 -frames:v 10 -shortest -target pal-dv \
    -c:v dvvideo -c:a pcm_s16le -f avi "$1" || fail "ffmpeg made no AVI"
}

# The damaged AVI recordings kept beside the fuzz programs' found inputs (tests/fuzz/found).
found_avis="$(cd "$(dirname "${BASH_SOURCE[0]}")/../fuzz/found/avi_walker" && pwd)"

# idx1_of <file>: the byte offset of the AVI's idx1 index.
idx1_of() { LC_ALL=C grep -obUa idx1 "$1" | tail -n 1 | cut -d: -f1; }

# avi_with_frames_past_end <file> <first>: ffmpeg's DV AVI of ten frames whose idx1
# entries from frame <first> on name chunks far beyond the end of the file, where no frame
# chunk stands at their places.
avi_with_frames_past_end() {
  local file=$1 first=$2 idx1 at n=0
  dv_avi_of_ten_frames "$file"
  idx1=$(idx1_of "$file")
  # The video entries of the index: "00dc", the key-frame flag, offset, length.
  for at in $(LC_ALL=C grep -obUaP '00dc\x10\x00\x00\x00' "$file" | cut -d: -f1); do
    ((at > idx1)) || continue
    n=$((n + 1))
    ((n >= first)) || continue
    printf '\xff\xff\xff\x7f' | dd of="$file" bs=1 seek=$((at + 8)) conv=notrunc status=none
  done
  ((n == 10)) || fail "the AVI's index has $n video entries, not 10"
  # No frame chunk stands at their places (a whole one there would be their frame).
  chunks_unframed "$file" $(seq "$first" 10)
}

# first_index_entry <file> <pattern>: the byte offset of the AVI's first idx1 entry that
# matches the pattern (grep -P).
first_index_entry() {
  local idx1 at
  idx1=$(idx1_of "$1")
  for at in $(LC_ALL=C grep -obUaP "$2" "$1" | cut -d: -f1); do
    ((at > idx1)) && echo "$at" && return
  done
}

# avi_first_entry_at_sound <file>: ffmpeg's DV AVI of ten frames whose first video entry
# of idx1 points at the chunk of the first sound entry, no frame chunk at its own place.
avi_first_entry_at_sound() {
  local file=$1 video sound
  dv_avi_of_ten_frames "$file"
  video=$(first_index_entry "$file" '00dc\x10\x00\x00\x00')
  sound=$(first_index_entry "$file" '01wb')
  [ -n "$video" ] && [ -n "$sound" ] || fail "the AVI's index has no video or sound entry"
  dd if="$file" bs=1 skip=$((sound + 8)) count=4 status=none |
    dd of="$file" bs=1 seek=$((video + 8)) conv=notrunc status=none
  chunks_unframed "$file" 1
}

# view_recordings_of <recording>: a start with the recording on the command line,
# "View recordings" and Go in the start-up window.
view_recordings_of() {
  local startup
  start_program "$1"
  startup=$(wait_window "Kestrova Startup") || exit 1
  click_control "$startup" $((2520 + 360)) $((1560 + 360 + 480)) 1200 495 # "View recordings"
  click_control "$startup" 3720 3840 2655 735                              # "Go"
}

# An AVI whose index names frames beyond the end of the file: one box tells the frames
# missing and the viewer shows the recording; so does one cut short before its index, and
# one whose first frame's entry points at a sound chunk (the box tells that frame as
# unreadable). One that holds none of its frames gets a second box ("No video frames in
# this file!") and the viewer stays empty.
case_avi_frames_past_end_are_told() {
  local cut="$HOME/cut.avi" none="$HOME/none.avi" no_index="$HOME/no_index.avi"
  local at_sound="$HOME/at_sound.avi" recording
  avi_with_frames_past_end "$cut" 7
  avi_with_frames_past_end "$none" 1
  dv_avi_of_ten_frames "$no_index"
  truncate -s "$(idx1_of "$no_index")" "$no_index"
  avi_first_entry_at_sound "$at_sound"
  write_settings
  for recording in "$cut" "$no_index" "$at_sound"; do
    view_recordings_of "$recording"
    answer_box "$message_title" Return
    wait_window "Kestrova.* file = $recording" >/dev/null || exit 1
    sleep 1 # a second box would be up by now
    has_no_window "$message_title" || fail "a second box for a recording cut short"
    stop_pid "$program_pid"
  done

  view_recordings_of "$none"
  answer_box "$message_title" Return
  answer_box "$message_title" Return
  wait_window "Kestrova, Full version" >/dev/null || exit 1
  has_no_window "$viewer_title" || fail "the viewer shows a recording without frames"
}

# --- frames that cannot be shown, met by hand -----------------------------------------

# The viewer's picture: a part of its picture box (720 x 576 pixels at the top left of the
# viewer's content, under the menu bar), clear of its edges.
viewer_picture_area=(40 40 640 400) # left top width height, in the picture box

# viewer_picture_grab <id> [scale]: the viewer's picture area as the screen shows it, RGB
# bytes (the pointer left out), scaled down to <scale> ("64:40") when given.
viewer_picture_grab() {
  local rect
  rect=$(viewer_picture_rect "$1") || return 1
  screen_grab "$rect" "${2:-}"
}

# viewer_picture_rect <id>: where the viewer's picture area stands on the screen, as
# "left top width height".
viewer_picture_rect() {
  local x y
  need_id "$1"
  read -r x y < <(xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  [ -n "$x" ] || return 1
  echo "$((x + viewer_picture_area[0])) $((y + menu_bar + viewer_picture_area[1]))" \
    "${viewer_picture_area[2]} ${viewer_picture_area[3]}"
}

# screen_grab <"left top width height"> [scale]: that part of the screen, RGB bytes (the
# pointer left out), scaled down to <scale> when given.
screen_grab() {
  local left top width height scale=()
  read -r left top width height <<<"$1"
  [ -n "${2:-}" ] && scale=(-vf "scale=$2")
  ffmpeg -nostdin -v error -f x11grab -draw_mouse 0 -video_size "${width}x${height}" \
    -i "$DISPLAY+$left,$top" -frames:v 1 "${scale[@]}" -f rawvideo -pix_fmt rgb24 - 2>/dev/null
}

# dark_share: the percentage of the RGB pixels on stdin that are black or nearly so.
dark_share() {
  od -An -v -tu1 | awk '
    { for (i = 1; i <= NF; i++) { c[n % 3] = $i; n++
        if (n % 3 == 0) { pixels++; if (c[0] < 40 && c[1] < 40 && c[2] < 40) dark++ } } }
    END { if (!pixels) exit 1; print int(100 * dark / pixels) }'
}

# picture_cleared_beside <viewer id> <box id>: the widest strip of the viewer's picture
# area that the box leaves uncovered is black.
picture_cleared_beside() {
  local picture box strip dark
  picture=$(viewer_picture_rect "$1") || return 1
  box=$(frame_of "$2") || return 1
  strip=$(awk -v p="$picture" -v b="$box" 'BEGIN {
    split(p, q, " "); split(b, r, " ")
    pl = q[1]; pt = q[2]; pr = pl + q[3]; pb = pt + q[4]
    bl = r[1]; bt = r[2]; br = bl + r[3]; bb = bt + r[4]
    # The strips left of, right of, above and below the box, inside the picture.
    n = split(pl " " pt " " min(bl, pr) " " pb "|" max(br, pl) " " pt " " pr " " pb "|" \
              pl " " pt " " pr " " min(bt, pb) "|" pl " " max(bb, pt) " " pr " " pb, s, "|")
    best = 0
    for (i = 1; i <= n; i++) {
      split(s[i], e, " "); w = e[3] - e[1]; h = e[4] - e[2]
      if (w >= 16 && h >= 16 && w * h > best) { best = w * h; out = e[1] " " e[2] " " w " " h }
    }
    if (!best) exit 1
    print out }
    function min(a, b) { return a < b ? a : b }
    function max(a, b) { return a > b ? a : b }') || return 1
  dark=$(screen_grab "$strip" 32:20 | dark_share) && ((dark >= 99))
}

# viewer_picture_sum <id>: a checksum of the picture the viewer shows, the same for the
# same picture.
viewer_picture_sum() {
  local sum
  sum=$(viewer_picture_grab "$1" | md5sum | cut -d' ' -f1)
  [ "$sum" != d41d8cd98f00b204e9800998ecf8427e ] && echo "$sum" # not the empty grab
}

# viewer_picture_dark_share <id>: the percentage of the picture's pixels (scaled down) that
# are black or nearly so.
viewer_picture_dark_share() {
  viewer_picture_grab "$1" 64:40 | dark_share
}

# picture_cleared <id>: the viewer shows a cleared picture (black all over).
picture_cleared() {
  local dark
  dark=$(viewer_picture_dark_share "$1") && ((dark >= 99))
}

# picture_shown <id>: the viewer shows a picture (the test pattern: mostly colour).
picture_shown() {
  local dark
  dark=$(viewer_picture_dark_share "$1") && ((dark <= 50))
}

# picture_other_than <id> <sum>: the viewer shows a picture, and not the one of that sum;
# prints the sum of the picture it shows.
picture_other_than() {
  local sum
  picture_shown "$1" && sum=$(viewer_picture_sum "$1") && [ "$sum" != "$2" ] && echo "$sum"
}
picture_is() {
  local sum
  sum=$(viewer_picture_sum "$1") && [ "$sum" = "$2" ]
}

# steps_to <id> <shown | cleared> <key...>: the keys typed into the viewer, and a wait until
# its picture is shown or cleared; fails when a message box came up meanwhile.
steps_to() {
  local id=$1 state=$2
  shift 2
  press_in "$id" "$@"
  wait_for "$bound" "the picture is not $state after $*" "picture_$state" "$id"
  has_no_window "$message_title" || fail "a message box came up at $*"
}

# no_box_comes: no message box comes up (a second one would be up by now).
no_box_comes() {
  sleep 1
  has_no_window "$message_title" || fail "a message box came up after $*"
}

# boxes_shown: how many message boxes are shown.
boxes_shown() { windows_titled "$message_title" | wc -l; }

# avi_with_entries_past_end <file> <frame...>: ffmpeg's DV AVI of ten frames whose idx1
# entries of those frames name chunks far beyond the end of the file.
avi_with_entries_past_end() {
  dv_avi_of_ten_frames "$1"
  entries_past_end "$@"
}

# entries_past_end <file> <frame...>: the idx1 entries of those frames of an AVI of ten
# frames made to name chunks far beyond the end of the file, where no frame chunk stands
# at their places.
entries_past_end() {
  local file=$1 idx1 at n=0
  shift
  idx1=$(idx1_of "$file")
  for at in $(LC_ALL=C grep -obUaP '00dc\x10\x00\x00\x00' "$file" | cut -d: -f1); do
    ((at > idx1)) || continue
    n=$((n + 1))
    [[ " $* " == *" $n "* ]] || continue
    printf '\xff\xff\xff\x7f' | dd of="$file" bs=1 seek=$((at + 8)) conv=notrunc status=none
  done
  ((n == 10)) || fail "the AVI's index has $n video entries, not 10"
  chunks_unframed "$file" "$@"
}

# avi_with_frame_zeroed <file> <frame>: ffmpeg's DV AVI of ten frames whose frame's bytes
# are all zero (no DV frame start): the DV decoder refuses it.
avi_with_frame_zeroed() {
  local file=$1 at
  dv_avi_of_ten_frames "$file"
  # The video chunks of the movi list: "00dc" and the size of a PAL DV frame, 144000.
  at=$(LC_ALL=C grep -obUaP '00dc\x80\x32\x02\x00' "$file" | sed -n "$2p" | cut -d: -f1)
  [ -n "$at" ] || fail "the AVI has no video chunk for frame $2"
  dd if=/dev/zero of="$file" bs=1 seek=$((at + 8)) count=144000 conv=notrunc status=none
}

# An AVI whose idx1 entries of frames 4 and 8 point beyond the end of the file, stepped
# through with the viewer's arrow keys: the opening box names the frames; the step onto
# frame 4 (field 7) brings one box and a cleared picture, and stepping back and forth over
# it brings none. Holding Right from the first field runs to frame 8 (field 15): one box
# while the key is still held, and once it is released and the box answered the viewer
# stands at field 15 (Left shows frame 7) and does not run on by itself.
case_frames_past_end_stepped_by_hand() {
  local avi="$HOME/past_end.avi" viewer
  avi_with_entries_past_end "$avi" 4 8
  write_settings
  view_recordings_of "$avi"
  answer_box "$message_title" Return # frames 4 and 8 cannot be read
  viewer=$(wait_window "Kestrova.* file = $avi") || exit 1
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  has_no_window "$message_title" || fail "a second box at the opening"

  press_in "$viewer" Right Right Right Right Right Right # to field 7, frame 4
  answer_box "$message_title" Return
  wait_for "$bound" "frame 4's picture is not cleared" picture_cleared "$viewer"
  steps_to "$viewer" shown Left Left         # field 5, frame 3
  steps_to "$viewer" cleared Right Right Right # field 8, frame 4
  steps_to "$viewer" shown Right             # field 9, frame 5
  steps_to "$viewer" cleared Left Left       # field 7, frame 4
  steps_to "$viewer" shown Left              # field 6, frame 3
  no_box_comes "stepping over frame 4 again"

  steps_to "$viewer" shown Home
  xdotool windowactivate --sync "$viewer" >/dev/null 2>&1 || fail "the viewer cannot be activated"
  xdotool keydown Right
  wait_window "$message_title" >/dev/null || { xdotool keyup Right; exit 1; }
  sleep 1 # the key still held: a flood of boxes would be up by now
  local boxes
  boxes=$(boxes_shown)
  xdotool keyup Right
  ((boxes == 1)) || fail "$boxes message boxes while Right is held over frame 8"
  answer_box "$message_title" Return
  wait_for "$bound" "frame 8's picture is not cleared" picture_cleared "$viewer"
  no_box_comes "the held Right was released"
  picture_cleared "$viewer" || fail "the viewer ran on after the held Right was released"
  steps_to "$viewer" shown Left # field 14, frame 7: the viewer stood at field 15
}

# An AVI one of whose frames (frame 5) the DV decoder refuses, stepped to with the arrow
# keys: the fields of frame 4 show its picture, the step onto frame 5 (field 9) brings one
# box and a cleared picture, its second field none, and frame 6 shows its picture again;
# stepping back onto frame 5 brings no second box.
case_refused_frame_stepped_by_hand() {
  local avi="$HOME/refused.avi" viewer first box
  avi_with_frame_zeroed "$avi" 5
  write_settings
  view_recordings_of "$avi"
  viewer=$(wait_window "Kestrova.* file = $avi") || exit 1
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  first=$(viewer_picture_sum "$viewer") || fail "the viewer's picture cannot be grabbed"
  no_box_comes "the opening"

  press_in "$viewer" Right Right Right Right Right Right Right # to field 8, frame 4
  wait_for "$bound" "frame 4 shows no picture of its own" picture_other_than "$viewer" "$first"
  has_no_window "$message_title" || fail "a message box came up before frame 5"
  press_in "$viewer" Right # field 9, frame 5
  # The box stands over frame 5's cleared picture, not over frame 4's.
  box=$(wait_window "$message_title") || exit 1
  wait_still "$box"
  wait_for "$bound" "frame 4's picture stays behind the box that tells frame 5" \
    picture_cleared_beside "$viewer" "$box"
  answer_box "$message_title" Return
  wait_for "$bound" "the refused frame 5's picture is not cleared" picture_cleared "$viewer"
  no_box_comes "frame 5 was told"
  press_in "$viewer" Right # field 10, frame 5
  no_box_comes "the step to frame 5's second field"
  picture_cleared "$viewer" || fail "frame 5's second field shows a picture"
  steps_to "$viewer" shown Right       # field 11, frame 6
  steps_to "$viewer" cleared Left Left # field 9, frame 5
  no_box_comes "the step back onto frame 5"
}

# An AVI whose first frame the DV decoder refuses and whose idx1 entry of frame 6 points
# beyond the end of the file brings two boxes in turn at the opening. Return held over the
# first, past the keyboard's repeat delay, answers that box only: the second is still up
# when the key is released, and takes the next press.
case_held_return_answers_one_box() {
  local avi="$HOME/two_boxes.avi" first second
  avi_with_frame_zeroed "$avi" 1
  entries_past_end "$avi" 6
  write_settings
  view_recordings_of "$avi"
  first=$(wait_window "$message_title") || exit 1
  wait_still "$first"
  xdotool windowactivate --sync "$first" >/dev/null 2>&1 || fail "the box cannot be activated"
  xdotool keydown Return
  wait_for "$bound" "the first box stayed while Return was held" not_shown "$first"
  second=$(wait_window "$message_title") || { xdotool keyup Return; exit 1; }
  sleep 1.5 # held past the repeat delay: the repeats would have answered the second box
  shown "$second"
  local stayed=$?
  xdotool keyup Return
  ((stayed == 0)) || fail "the held Return answered the second box as well"
  answer_box "$message_title" Return
  wait_window "Kestrova.* file = $avi" >/dev/null || exit 1
  no_box_comes "both boxes were answered"
}

# viewer_or_box <recording>: the viewer shows the recording, or a message box is up.
viewer_or_box() { has_window "Kestrova.* file = $1" || has_window "$message_title"; }

# An AVI cut inside its idx1 index (half of it left) opens with no box, and End shows its
# last frame, the tenth, as the whole file shows it.
case_avi_cut_inside_its_index_shows_every_frame() {
  local whole="$HOME/whole.avi" cut="$HOME/cut_index.avi" viewer first last idx1 size
  dv_avi_of_ten_frames "$whole"
  idx1=$(idx1_of "$whole")
  size=$(od -An -tu4 -j $((idx1 + 4)) -N 4 "$whole" | tr -d ' ')
  head -c $((idx1 + 8 + size / 2)) "$whole" >"$cut"
  write_settings

  # The whole file's last frame, as the viewer shows it.
  view_recordings_of "$whole"
  viewer=$(wait_window "Kestrova.* file = $whole") || exit 1
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  first=$(viewer_picture_sum "$viewer") || fail "the viewer's picture cannot be grabbed"
  press_in "$viewer" End
  last=$(wait_answer "$bound" "End shows no other picture" picture_other_than "$viewer" "$first") ||
    exit 1
  stop_pid "$program_pid"

  view_recordings_of "$cut"
  wait_for "$bound" "neither the viewer nor a box came up" viewer_or_box "$cut"
  has_no_window "$message_title" || fail "a message box came up at the opening"
  viewer=$(wait_window "Kestrova.* file = $cut") || exit 1
  no_box_comes "the opening of an AVI cut inside its index"
  wait_for "$bound" "the first field shows no picture" picture_is "$viewer" "$first"
  press_in "$viewer" End
  wait_for "$bound" "End does not show the tenth frame" picture_is "$viewer" "$last"
  has_no_window "$message_title" || fail "a message box came up at End"
}

# chunks_unframed <file> <frame...>: the movi list's chunks of those frames of an AVI of ten
# frames under the id "JUNK": no frame chunk stands at their places any more.
chunks_unframed() {
  local file=$1 idx1 at n=0
  shift
  idx1=$(idx1_of "$file")
  [ -n "$idx1" ] || fail "the AVI has no idx1 index"
  # The video chunks of the movi list: "00dc" and the size of a PAL DV frame, 144000.
  for at in $(LC_ALL=C grep -obUaP '00dc\x80\x32\x02\x00' "$file" | cut -d: -f1); do
    ((at < idx1)) || continue
    n=$((n + 1))
    [[ " $* " == *" $n "* ]] || continue
    printf 'JUNK' | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
  done
  ((n == 10)) || fail "the AVI's movi list has $n video chunks, not 10"
}

# entry_renamed <file> <frame> <id>: the idx1 entry of that frame of an AVI of ten frames
# under another id (its chunk no longer named as a frame).
entry_renamed() {
  local file=$1 idx1 at
  idx1=$(idx1_of "$file")
  at=$(LC_ALL=C grep -obUaP '00dc\x10\x00\x00\x00' "$file" | cut -d: -f1 |
    awk -v from="$idx1" '$1 > from' | sed -n "$2p")
  [ -n "$at" ] || fail "the AVI has no idx1 entry for frame $2"
  printf '%s' "$3" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
}

# settled_sum_other_than <id> <sum>: the viewer's picture, once two grabs in a row agree
# and it is not the picture <sum>.
settled_sum_other_than() {
  local a b
  a=$(viewer_picture_sum "$1") || return 1
  b=$(viewer_picture_sum "$1") || return 1
  [ "$a" = "$b" ] && [ "$a" != "$2" ] && echo "$a"
}

# An AVI whose idx1 entry of frame 4 is under an audio id, so that the index skips frame
# 4's chunk: the opening says nothing, and the fields of frames 4 and 10 show the pictures
# of the whole file's frames 4 and 10, not those of the frames behind them.
case_avi_index_skipping_a_frame_shows_it_at_its_place() {
  local whole="$HOME/whole.avi" skips="$HOME/skips.avi" viewer first fourth last
  dv_avi_of_ten_frames "$whole"
  cp "$whole" "$skips"
  entry_renamed "$skips" 4 01wb
  write_settings

  view_recordings_of "$whole"
  viewer=$(wait_window "Kestrova.* file = $whole") || exit 1
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  first=$(viewer_picture_sum "$viewer") || fail "the viewer's picture cannot be grabbed"
  press_in "$viewer" Right Right Right Right Right Right # field 7, frame 4
  fourth=$(wait_answer "$bound" "field 7 shows no other picture" \
    settled_sum_other_than "$viewer" "$first") || exit 1
  press_in "$viewer" End
  last=$(wait_answer "$bound" "End shows no other picture" \
    settled_sum_other_than "$viewer" "$fourth") || exit 1
  stop_pid "$program_pid"

  view_recordings_of "$skips"
  wait_for "$bound" "neither the viewer nor a box came up" viewer_or_box "$skips"
  has_no_window "$message_title" || fail "a message box came up at the opening"
  viewer=$(wait_window "Kestrova.* file = $skips") || exit 1
  no_box_comes "the opening of an AVI whose index skips a frame"
  wait_for "$bound" "the first field is not the whole file's" picture_is "$viewer" "$first"
  press_in "$viewer" Right Right Right Right Right Right
  wait_for "$bound" "field 7 does not show frame 4" picture_is "$viewer" "$fourth"
  press_in "$viewer" End
  wait_for "$bound" "End does not show the tenth frame" picture_is "$viewer" "$last"
  has_no_window "$message_title" || fail "a message box came up while stepping"
}

# An AVI whose idx1 lost the entries of its last two frames (under a filler id): their
# chunks, whole behind the last one named, are its frames 9 and 10. The opening says
# nothing, and End shows the whole file's tenth frame.
case_avi_index_without_its_last_entries_shows_every_frame() {
  local whole="$HOME/whole.avi" lost="$HOME/lost.avi" viewer first last
  dv_avi_of_ten_frames "$whole"
  cp "$whole" "$lost"
  entry_renamed "$lost" 10 JUNK
  entry_renamed "$lost" 9 JUNK
  write_settings

  view_recordings_of "$whole"
  viewer=$(wait_window "Kestrova.* file = $whole") || exit 1
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  first=$(viewer_picture_sum "$viewer") || fail "the viewer's picture cannot be grabbed"
  press_in "$viewer" End
  last=$(wait_answer "$bound" "End shows no other picture" \
    settled_sum_other_than "$viewer" "$first") || exit 1
  stop_pid "$program_pid"

  view_recordings_of "$lost"
  wait_for "$bound" "neither the viewer nor a box came up" viewer_or_box "$lost"
  has_no_window "$message_title" || fail "a message box came up at the opening"
  viewer=$(wait_window "Kestrova.* file = $lost") || exit 1
  no_box_comes "the opening of an AVI whose index lost its last entries"
  wait_for "$bound" "the first field is not the whole file's" picture_is "$viewer" "$first"
  press_in "$viewer" End
  wait_for "$bound" "End does not show the tenth frame" picture_is "$viewer" "$last"
  has_no_window "$message_title" || fail "a message box came up at End"
}

# chunk_damaged <file> <n>: the id of the AVI's <n>th DV frame chunk in its movi list made
# unprintable, its size left as it was.
chunk_damaged() {
  local file=$1 idx1 at
  idx1=$(idx1_of "$file")
  at=$(LC_ALL=C grep -obUaP '00dc\x80\x32\x02\x00' "$file" | cut -d: -f1 |
    awk -v to="$idx1" '$1 < to' | sed -n "$2p")
  [ -n "$at" ] || fail "the AVI has no frame chunk $2"
  printf '\001\002\003\004' | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
}

# An AVI whose frame chunks 2 and 6 are damaged, their idx1 entries lost: one box at the
# opening tells both, each is told again where a step shows it (fields 3 and 11), and the
# frames beside them show the whole file's pictures at their own places (frame 3 at field
# 5, frame 7 at field 13).
case_avi_two_damaged_chunks_keep_their_places() {
  local whole="$HOME/whole.avi" damaged="$HOME/damaged.avi" viewer first third seventh
  dv_avi_of_ten_frames "$whole"
  cp "$whole" "$damaged"
  entry_renamed "$damaged" 6 JUNK
  entry_renamed "$damaged" 2 JUNK
  chunk_damaged "$damaged" 6
  chunk_damaged "$damaged" 2
  write_settings

  view_recordings_of "$whole"
  viewer=$(wait_window "Kestrova.* file = $whole") || exit 1
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  first=$(viewer_picture_sum "$viewer") || fail "the viewer's picture cannot be grabbed"
  press_in "$viewer" Right Right Right Right # field 5, frame 3
  third=$(wait_answer "$bound" "field 5 shows no other picture" \
    settled_sum_other_than "$viewer" "$first") || exit 1
  press_in "$viewer" Right Right Right Right Right Right Right Right # field 13, frame 7
  seventh=$(wait_answer "$bound" "field 13 shows no other picture" \
    settled_sum_other_than "$viewer" "$third") || exit 1
  stop_pid "$program_pid"

  view_recordings_of "$damaged"
  answer_box "$message_title" Return
  viewer=$(wait_window "Kestrova.* file = $damaged") || exit 1
  no_box_comes "the box that told the damaged frames"
  wait_for "$bound" "the first field is not the whole file's" picture_is "$viewer" "$first"
  press_in "$viewer" Right Right # field 3, frame 2
  answer_box "$message_title" Return
  press_in "$viewer" Right Right
  wait_for "$bound" "field 5 does not show frame 3" picture_is "$viewer" "$third"
  press_in "$viewer" Right Right Right Right Right Right # field 11, frame 6
  answer_box "$message_title" Return
  press_in "$viewer" Right Right
  wait_for "$bound" "field 13 does not show frame 7" picture_is "$viewer" "$seventh"
  has_no_window "$message_title" || fail "a message box came up beside the damaged frames"
}

# other_picture_shown <viewer> <sum> <what>: waits until the viewer, stepped on, settles on a
# picture other than the one of that sum and shows a picture at all; prints its sum.
other_picture_shown() {
  local sum
  sum=$(wait_answer "$bound" "$3 shows no other picture" \
    settled_sum_other_than "$1" "$2") || exit 1
  wait_for "$bound" "$3 shows no picture" picture_shown "$1"
  echo "$sum"
}

# An OpenDML capture of two RIFF lists, eight DV frames, whose super index names no index of
# the second list (as a capture never closed), the first frame of that list damaged: the
# opening tells frame 4 damaged at its place in one box and says no more (no frame is
# missing, nothing is cut short); field 7 tells it again, and the frames behind it follow,
# each at its own place.
case_avi_unnamed_riff_list_keeps_every_frame() {
  local avi="$HOME/unnamed.avi" viewer first third fifth
  cp "$found_avis/odml_unnamed_second_list_its_first_frame_damaged" "$avi" ||
    fail "the damaged AVI is not there"
  write_settings

  view_recordings_of "$avi"
  answer_box "$message_title" Return
  viewer=$(wait_window "Kestrova.* file = $avi") || exit 1
  no_box_comes "the box that told the damaged frame"
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  first=$(viewer_picture_sum "$viewer") || fail "the viewer's picture cannot be grabbed"
  press_in "$viewer" Right Right Right Right # field 5, frame 3
  third=$(wait_answer "$bound" "field 5 shows no other picture" \
    settled_sum_other_than "$viewer" "$first") || exit 1
  press_in "$viewer" Right Right # field 7, frame 4: damaged
  answer_box "$message_title" Return
  press_in "$viewer" Right Right # field 9, frame 5
  fifth=$(other_picture_shown "$viewer" "$third" "field 9 (frame 5)") || exit 1
  press_in "$viewer" End
  other_picture_shown "$viewer" "$fifth" "End" >/dev/null || exit 1
  has_no_window "$message_title" || fail "a message box came up beside the damaged frame"
}

# A capture past 1 GB whose indexes are lost (the super index zeroed), walked: frame 3 damaged
# at the end of the first RIFF list, and in the second frame 5's chunk header, the headers of
# its two sound chunks and that of frame 6's first sound chunk unreadable, so that frame 6
# stands whole between two damaged stretches with nothing readable behind it. The opening tells
# the damaged frames; stepping tells frames 3 and 5 again and shows frames 4 and 6 at their own
# places, each a picture of its own.
case_avi_frame_between_two_damaged_stretches_keeps_its_place() {
  local avi="$HOME/between.avi" viewer second fourth sixth at
  cp "$found_avis/odml_super_index_zeroed_last_frame_of_the_first_list_damaged" "$avi" ||
    fail "the damaged AVI is not there"
  # The headers of frame 5's chunk, of its sound chunks and of frame 6's first sound chunk.
  for at in 609736 753744 757848 905960; do
    printf '\x01\x01\x01\x01\x01\x01\x01\x01' |
      dd of="$avi" bs=1 seek="$at" conv=notrunc status=none || fail "the AVI cannot be damaged"
  done
  write_settings

  view_recordings_of "$avi"
  answer_box "$message_title" Return
  viewer=$(wait_window "Kestrova.* file = $avi") || exit 1
  no_box_comes "the box that told the damaged frames"
  wait_for "$bound" "the first field shows no picture" picture_shown "$viewer"
  press_in "$viewer" Right Right # field 3, frame 2
  wait_for "$bound" "field 3 shows no picture" picture_shown "$viewer"
  second=$(viewer_picture_sum "$viewer") || fail "the viewer's picture cannot be grabbed"
  press_in "$viewer" Right Right # field 5, frame 3: damaged
  answer_box "$message_title" Return
  press_in "$viewer" Right Right # field 7, frame 4
  fourth=$(other_picture_shown "$viewer" "$second" "field 7 (frame 4)") || exit 1
  press_in "$viewer" Right Right # field 9, frame 5: damaged
  answer_box "$message_title" Return
  press_in "$viewer" Right Right # field 11, frame 6
  sixth=$(other_picture_shown "$viewer" "$fourth" "field 11 (frame 6)") || exit 1
  press_in "$viewer" Right Right # field 13, frame 7
  other_picture_shown "$viewer" "$sixth" "field 13 (frame 7)" >/dev/null || exit 1
  has_no_window "$message_title" || fail "a message box came up beside the frame between the damages"
}

# The front-office folder chosen in marathon mode, the program started with View recordings
# and the marathon window's place stored beside the viewer as a former run left it: the
# set-time window, which stays on top, opens where it leaves the marathon window's clock and
# Start button free. Moved by the operator over where the folder dialog's buttons come, it
# does not hide the dialog: its Choose button takes a mouse click, and the folder is taken.
case_folder_dialog_over_settime() {
  mkdir -p "$HOME/frontoffice"
  # A stored folder that is gone: the dialog starts in the front-office folder above it.
  write_settings "fo_data_folder=$HOME/frontoffice/gone/" "[windowpos]" \
    "Form_Kestrova_marathon=10830,0,0,0"
  write_marathon_file
  start_program
  local startup viewer marathon settime dialog sw sh x y w h
  startup=$(wait_window "Kestrova Startup") || exit 1
  click_control "$startup" $((2520 + 360)) $((1560 + 360 + 480)) 1200 495 # "View recordings"
  click_control "$startup" 3720 3840 2655 735                              # "Go"
  viewer=$(wait_window "Kestrova, Full version") || exit 1
  menu_item "$viewer" "$viewer_file_menu_x" "$viewer_item_marathon"
  answer_box "$message_title" Return # a new marathon result file was made
  marathon=$(wait_window "Kestrova marathon") || exit 1
  settime=$(wait_window "Kestrova Marathon set time") || exit 1
  expect_all_on_screen
  expect_control_free "$settime" "$marathon" clock 4080 120 1335 495
  expect_control_free "$settime" "$marathon" "Start button" 5520 120 800 375

  read -r sw sh < <(screen_size) || fail "xwininfo tells no size of the screen"
  read -r x y w h < <(frame_of "$settime") || fail "$(not_at_rest "$settime" "$bound")"
  xdotool windowmove --sync "$settime" $((sw - w)) 400
  click_control "$marathon" 240 840 615 300 # the folder label
  dialog=$(wait_window "Select folder") || exit 1
  expect_on_screen "$dialog"
  # Choose, at the dialog's bottom right above Cancel.
  read -r w h < <(size_of -id "$dialog") || fail "xwininfo tells no size of the folder dialog"
  xdotool mousemove --window "$dialog" $((w - 52)) $((h - 58)) click 1
  wait_for "$bound" "the click on Choose did not reach the folder dialog" not_shown "$dialog"
  grep -qxF "fo_data_folder=$HOME/frontoffice/" "$(settings_file)" ||
    fail "the folder chosen was not taken: $(grep fo_data_folder "$(settings_file)")"
}

# The marathon window opened beside the capture window, its place stored beside the viewer
# as a former run left it (over the capture window's Start, Capture and Finish column): both
# fit side by side and are worked by hand in turn, each control clicked where it shows: a
# heat chosen in the marathon window's table, the capture window's Start starting it, a held
# Capture storing frames, Finish ending the heat. Moved back over the column (as a hand drags
# it) and shown again, the marathon window is beside the capture window again.
case_marathon_beside_capture() {
  capture_folder="$HOME/heats"
  mkdir -p "$capture_folder"
  write_settings "save_folder1=$capture_folder" "event_name=Regatta" "[windowpos]" \
    "Form_Kestrova_marathon=10830,0,0,0"
  write_marathon_file
  start_program
  start_capture
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  local marathon
  marathon=$(wait_window "Kestrova marathon") || exit 1
  expect_all_on_screen
  expect_apart "$capture_window" "$marathon"
  capture_heat_by_hand 0 1
  capture_heat_by_hand 1 2

  xdotool windowmove --sync "$marathon" 722 0
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  wait_no_window "Kestrova marathon"
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  marathon=$(wait_window "Kestrova marathon") || exit 1
  expect_apart "$capture_window" "$marathon"
  capture_heat_by_hand 2 3
}

# stands_at <id> <frame>: the window is at rest with that frame ("x y width height").
stands_at() {
  local frame
  need_id "$1"
  frame=$(frame_of "$1") && [ "$frame" = "$2" ]
}

# The marathon window's place is kept over a restart: opened beside the capture window,
# closed with its close box and the program left through its exit question, it stands at
# the next start, opened again from the capture window, where its frame stood, wholly on
# the screen.
case_marathon_place_kept_over_a_restart() {
  local marathon before after
  capture_folder="$HOME/heats"
  mkdir -p "$capture_folder"
  write_settings "save_folder1=$capture_folder" "event_name=Regatta"
  write_marathon_file
  start_program
  start_capture
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  marathon=$(wait_window "Kestrova marathon") || exit 1
  expect_on_screen "$marathon"
  before=$(frame_of "$marathon") || fail "$(not_at_rest "$marathon" "$bound")"
  click_close_box "$marathon"
  wait_for "$bound" "the marathon window stayed after its close" not_shown "$marathon"
  press_in "$capture_window" alt+F4
  answer_box "Kestrova Exit" Tab space # Cancel is the default: Tab goes to OK
  wait_exit

  start_program
  start_capture
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  marathon=$(wait_window "Kestrova marathon") || exit 1
  expect_on_screen "$marathon"
  settles stands_at "$marathon" "$before" && return 0
  after=$(frame_now "$marathon")
  fail "the marathon window's frame ($after) is not where it stood before the restart" \
    "($before); the settings file holds $(grep Form_Kestrova_marathon "$(settings_file)")"
}

# has_entry <competitor>: the marathon result file holds an entry for the competitor.
marathon_results() { echo "$HOME/Kestrova_Data/KestrovaMarathon_Temp.xml"; }
has_entry() { grep -Eq "<competitor nbr=[\"']$1[\"']" "$(marathon_results)"; }

# settime_competitor <number>: the competitor's number typed into the set-time window's box
# in place of the one there, and "Set time" pressed (places in twips in the window's content).
settime_competitor() {
  click_in "$settime" $(px $((3360 + 120 + 500))) $(px $((2160 + 360 + 200)))
  xdotool key --clearmodifiers ctrl+a
  xdotool type "$1"
  click_in "$settime" $(px $((3600 + 600))) $(px $((840 + 250)))
}

# Set time needs a started heat. Started with View recordings on a start list where heat 1
# has started and heat 2 has not: a click on heat 2's number and "Set time" for competitor
# 201 is answered with a message and the result file holds no entry for 201; heat 1, clicked
# next, takes competitor 202.
case_settime_needs_a_started_heat() {
  write_marathon_file
  # Heat 1 (the first heat of the file) started at 10:00:00.
  sed -i '0,/<heat_start\/>/s//<heat_start>10:00:00<\/heat_start>/' "$(marathon_file)"
  marathon_heat_started 1 || fail "heat 1 of the start list is not started"
  marathon_heat_started 2 && fail "heat 2 of the start list is started"
  start_program
  start_viewing
  menu_item "$viewer_window" "$viewer_file_menu_x" "$viewer_item_marathon"
  answer_box "$message_title" Return # a new marathon result file was made
  local marathon settime
  marathon=$(wait_window "Kestrova marathon") || exit 1
  settime=$(wait_window "Kestrova Marathon set time") || exit 1
  [ -f "$(marathon_results)" ] || fail "no marathon result file"

  click_control "$marathon" 120 $((1320 + 720 + 360)) 615 360 # heat 2's number
  settime_competitor 201
  answer_box "$message_title" Return # heat 2 has no start time
  ! has_entry 201 || fail "Set time stored competitor 201 under heat 2, which has not started"

  click_control "$marathon" 120 $((1320 + 720)) 615 360 # heat 1's number
  settime_competitor 202
  wait_for "$bound" "Set time stored no entry for competitor 202 of the started heat 1" has_entry 202
  ! has_entry 201 || fail "competitor 201 was stored after all"
  has_no_window "$message_title" || fail "Set time for the started heat showed a message"
  [ ! -s "$HOME/.local/share/Kestrova/errlog.txt" ] || fail "the error log holds: $(tr -d '\r' <"$HOME/.local/share/Kestrova/errlog.txt")"
}

# coloured_text_in <x> <y> <width> <height>: the area of the screen shows text in the pure
# blue or red that the marathon window's elapsed labels are written in (some pixels of it).
coloured_text_in() {
  ffmpeg -nostdin -v error -f x11grab -video_size "${3}x${4}" -i "$DISPLAY+$1,$2" -frames:v 1 \
    -f rawvideo -pix_fmt rgb24 - 2>/dev/null | od -An -v -tu1 | awk '
    { for (i = 1; i <= NF; i++) { c[n % 3] = $i; n++
        if (n % 3 == 0 && ((c[2] > 160 && c[0] < 90 && c[1] < 90) ||
                           (c[0] > 160 && c[1] < 90 && c[2] < 90))) k++ } }
    END { exit !(k >= 10) }'
}

# elapsed_shown <heat>: the marathon window's elapsed label of the heat shows a time (inside
# its border, which is drawn in the text's colour).
elapsed_shown() {
  local x y w h border=3
  read -r x y w h < <(control_on_screen "$marathon" 5040 $((1320 + 720 + 360 * ($1 - 1))) 975 330) ||
    return 1
  coloured_text_in $((x + border)) $((y + border)) $((w - 2 * border)) $((h - 2 * border))
}
no_elapsed_shown() { ! elapsed_shown "$1"; }

# A marathon heat's number names one heat. A start list whose heats 1 and 2 have empty
# numbers (heat 1 started at 10:00:00, as a front office may send it), opened from the
# capture window: heat 2 clicked and Start is refused with a message box and the start
# list is not written; a start typed "10:20 AM" into heat 3 shows its elapsed time beside
# it. Then with View recordings: Set time under heat 1 is refused with a message box and
# stores nothing; heat 3 takes its competitor.
case_marathon_heat_needs_its_own_number() {
  local marathon settime
  write_marathon_file
  sed -i -e 's|<heat id="1"><heat_num>1</heat_num>|<heat id="1"><heat_num/>|' \
    -e 's|<heat id="2"><heat_num>2</heat_num>|<heat id="2"><heat_num/>|' \
    -e '0,/<heat_start\/>/s//<heat_start>10:00:00<\/heat_start>/' "$(marathon_file)"
  marathon_heat_started 1 || fail "heat 1 of the start list is not started"
  grep -q '<heat id="2"><heat_num/>' "$(marathon_file)" || fail "heat 2 of the start list has a number"
  start_program
  start_capture
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  marathon=$(wait_window "Kestrova marathon") || exit 1

  click_control "$marathon" 120 $((1320 + 720 + 360)) 615 360 # heat 2's number
  cp -p "$(marathon_file)" "$work/marathon.before"
  click_control "$marathon" 5520 120 800 375 # Start
  answer_box "$message_title" Return         # heat 2 has no heat ID: nothing started
  marathon_heat_started 2 && fail "Start started heat 2, which has no number"
  cmp -s "$(marathon_file)" "$work/marathon.before" || fail "the refused start wrote the start list"

  # The clock's labels as the judgement sees them: heat 1's time shown, the labels of heats
  # 3 and 4, not started, emptied by the clock.
  wait_for "$bound" "heat 1, started at 10:00:00, shows no elapsed time" elapsed_shown 1
  wait_for "$bound" "heat 4, not started, shows an elapsed time" no_elapsed_shown 4
  wait_for "$bound" "heat 3, not started, shows an elapsed time" no_elapsed_shown 3
  click_control "$marathon" 3840 $((1320 + 720 + 720)) 1095 330 # heat 3's start
  xdotool key --clearmodifiers ctrl+a
  xdotool type "10:20 AM"
  wait_for "$bound" "the typed start of heat 3 was not saved" \
    grep -q '<heat_start>10:20 AM</heat_start>' "$(marathon_file)"
  wait_for "$bound" "heat 3, started \"10:20 AM\", shows no elapsed time" elapsed_shown 3

  stop_pid "$program_pid"
  start_program
  start_viewing
  menu_item "$viewer_window" "$viewer_file_menu_x" "$viewer_item_marathon"
  answer_box "$message_title" Return # a new marathon result file was made
  marathon=$(wait_window "Kestrova marathon") || exit 1
  settime=$(wait_window "Kestrova Marathon set time") || exit 1
  [ -f "$(marathon_results)" ] || fail "no marathon result file"
  cp -p "$(marathon_results)" "$work/results.before"
  click_control "$marathon" 120 $((1320 + 720)) 615 360 # heat 1's number
  settime_competitor 110
  answer_box "$message_title" Return # heat 1 has no heat ID
  ! has_entry 110 || fail "Set time stored competitor 110 under heat 1, which has no number"
  cmp -s "$(marathon_results)" "$work/results.before" || fail "the refused Set time wrote the result file"

  click_control "$marathon" 120 $((1320 + 720 + 720)) 615 360 # heat 3's number
  settime_competitor 112
  wait_for "$bound" "Set time stored no entry for competitor 112 of heat 3" has_entry 112
  grep -q '<heat id="3"' "$(marathon_results)" || fail "competitor 112 is not under heat 3"
  has_no_window "$message_title" || fail "Set time for heat 3 showed a message"
  [ ! -s "$HOME/.local/share/Kestrova/errlog.txt" ] ||
    fail "the error log holds: $(tr -d '\r' <"$HOME/.local/share/Kestrova/errlog.txt")"
}

# framed_late <command...>: runs the command (keys that need no window manager) while the
# window manager is held, and holds it two seconds more, as a loaded machine may: the
# windows the command shows are framed only after the program's own looks at a new window
# (the last 1.5 s after its showing) are over.
framed_late() {
  kill -STOP "$wm_pid"
  "$@"
  sleep 2
  kill -CONT "$wm_pid"
}

# menu_item_framed_late <id> <menu x> <n>: menu_item, the windows it shows framed late.
menu_item_framed_late() {
  local keys=() i
  for ((i = 0; i < $3; i++)); do keys+=(Down); done
  click_in "$1" "$2" $((menu_bar / 2))
  framed_late xdotool key "${keys[@]}" Return
}

# Windows the window manager frames late, after the program has placed and fitted them
# with the frame it took from the other windows, come to rest where they do when they are
# framed at once: the marathon window beside the capture window, the result window beside
# the viewer, the print preview, each on the screen.
case_windows_framed_late() {
  capture_in_heats_folder
  write_marathon_file
  capture_heat 0 1
  menu_item_framed_late "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  local marathon viewer results
  marathon=$(wait_window "Kestrova marathon") || exit 1
  expect_all_on_screen
  expect_apart "$capture_window" "$marathon"
  menu_item "$capture_window" "$capture_form_menu_x" "$capture_item_marathon"
  wait_no_window "Kestrova marathon"

  xdotool windowactivate --sync "$capture_window" >/dev/null 2>&1
  framed_late xdotool key --clearmodifiers ctrl+l
  viewer=$(wait_window "$viewer_title") || exit 1
  results=$(wait_window "Kestrova Results") || exit 1
  expect_all_on_screen
  expect_apart "$viewer" "$results"

  menu_item_framed_late "$results" "$results_form_menu_x" "$results_item_print_results"
  wait_window "Printer preview" >/dev/null || exit 1
  expect_all_on_screen
}

# --- running ------------------------------------------------------------------------

# Every case: the functions case_<name> above, in the order of their names. The CTest
# entries (CMakeLists.txt) are found the same way, one per case.
mapfile -t all_cases < <(declare -F | sed -n 's/^declare -f case_//p')

start_display() {
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb_pid=$!
  local deadline
  deadline_in "$bound"
  until [ -s "$work/display" ] || past "$deadline"; do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "operator check: FAILED, the X server (Xvfb) did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  # The server answers before the window manager is started: with many servers starting
  # at once on a loaded machine, one may tell its number a moment before it takes clients.
  deadline_in "$bound"
  until xprop -root >/dev/null 2>&1; do
    if past "$deadline" || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "operator check: FAILED, the X server (Xvfb) on $DISPLAY does not answer" >&2
      cat "$work/xvfb.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  # A window manager that could not take the display is started again, a few times.
  local attempt
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    deadline_in "$bound"
    until past "$deadline"; do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  done
  echo "operator check: FAILED, the window manager (openbox) did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
}

# How long a case may take at most: every wait in it is bounded, but a command that never
# returns (an X query to a server that no longer answers) is not; such a case is ended
# here and told, with where it stood, and the check goes on with the next case. A CTest
# entry sets it (KESTROVA_OPERATOR_CASE_LIMIT) and ends the entry a while after it.
case_limit=${KESTROVA_OPERATOR_CASE_LIMIT:-300}

# process_tree <pid>: the process and all its descendants, one line each, with the kernel
# function each one sleeps in: where a case that stopped moving stands.
process_tree() {
  local child
  ps -o pid=,stat=,etimes=,wchan:24=,args= -p "$1" 2>/dev/null | cut -c 1-200
  for child in $(pgrep -P "$1"); do process_tree "$child"; done
}

# kill_tree <pid>: ends the process and all its descendants, the parent held first so
# that it starts no new one.
kill_tree() {
  local child
  kill -STOP "$1" 2>/dev/null
  for child in $(pgrep -P "$1"); do kill_tree "$child"; done
  kill -9 "$1" 2>/dev/null
}

# The commands a case ran are traced (bash's xtrace, with the time) to trace in the case's
# folder; a failed case shows the last of them.
trace_lines=40

run_case() {
  local name=$1 case_pid status deadline
  case_dir="$work/$name"
  mkdir -p "$case_dir/home" "$case_dir/run" "$case_dir/tmp"
  chmod 700 "$case_dir/run"
  echo "case $name"
  (
    export HOME="$case_dir/home" XDG_RUNTIME_DIR="$case_dir/run" TMPDIR="$case_dir/tmp"
    unset XDG_DATA_HOME XDG_CONFIG_HOME WAYLAND_DISPLAY
    exec {trace_fd}>"$case_dir/trace"
    BASH_XTRACEFD=$trace_fd
    PS4='+ ${EPOCHREALTIME} '
    set -x
    "case_$name"
  ) &
  case_pid=$!
  deadline_in "$case_limit"
  local started=$clock started_wall=$EPOCHSECONDS
  while running "$case_pid" && ! past "$deadline"; do nap 0.2; done
  if running "$case_pid"; then
    echo "  FAILED: the case did not end within $case_limit s; where it stood:" >&2
    process_tree "$case_pid" | sed 's/^/    /' >&2
    echo "  the wall clock moved $((EPOCHSECONDS - started_wall)) s in that time" >&2
    if ! timeout 10 xwininfo -root >/dev/null 2>&1; then
      echo "  the X server does not answer" >&2
      display_lost=1
    fi
    kill_tree "$case_pid"
  fi
  { wait "$case_pid"; } 2>/dev/null
  status=$?
  tick
  case_time=$(((clock - started) / 100))
  if [ "$status" -ne 0 ]; then
    if [ -z "$display_lost" ]; then
      mkdir -p "$shots"
      timeout 30 ffmpeg -nostdin -v error -y -f x11grab -video_size 1366x768 -i "$DISPLAY" \
        -frames:v 1 "$shots/$name.png" 2>/dev/null
    fi
    echo "  the case's last steps:" >&2
    tail -n "$trace_lines" "$case_dir/trace" | cut -c 1-200 | sed 's/^/    /' >&2
    echo "  the program's output:" >&2
    sed 's/^/    /' "$case_dir/program.log" >&2 2>/dev/null
  fi
  # Whatever the case left running ends here; its windows are gone before the next case.
  # A window manager held by the case goes on.
  kill -CONT "$wm_pid" 2>/dev/null
  while read -r pid; do stop_pid "$pid"; done <"$work/pids"
  : >"$work/pids"
  return "$status"
}

start_display
: >"$work/pids"
mkdir "$work/rest"
echo 0 >"$work/changes"
note_input
# The watch starts before the first case: xev takes the root window's reports at once.
watch_windows {nap_fd}>&- &
watch_pid=$!
ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=720x576:rate=25 -t 2 -target pal-dv \
  -f dv "$work/camera.dv" || { echo "operator check: FAILED, no DV file made" >&2; exit 1; }

cases=("${requested_cases[@]}")
[ ${#cases[@]} -eq 0 ] && cases=("${all_cases[@]}")
failed=()
display_lost=
for name in "${cases[@]}"; do
  if [ -n "$display_lost" ]; then
    echo "case $name: not run, the X server does not answer" >&2
    failed+=("$name")
    continue
  fi
  if run_case "$name"; then echo "  passed in $case_time s"; else failed+=("$name"); fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "operator check: FAILED: ${failed[*]} (screenshots in $shots)" >&2
  exit 1
fi
echo "operator check: all ${#cases[@]} cases passed"
