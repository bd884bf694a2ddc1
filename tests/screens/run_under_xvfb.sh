#!/usr/bin/env bash
# Runs the screenshot check on an X server of its own: Xvfb with one 1366 x 768 screen of
# 24-bit colour, started by xvfb-run (-a: the first free display, with its own
# authority file). Without xvfb-run the check is skipped on a developer's machine
# (exit 77) but fails on CI (CI set); an X server that does not start fails it.
#   run_under_xvfb.sh <screens_check> [gtest arguments]
set -u
program=$1
shift

if ! command -v xvfb-run >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then
    echo "screenshot check: xvfb-run is missing (scripts/install-deps.sh installs xvfb)" >&2
    exit 1
  fi
  echo "screenshot check: SKIPPED, xvfb-run is not installed (scripts/install-deps.sh installs xvfb)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
export KESTROVA_SCREENS_STARTED="$work/started"

# Two runs started at the same moment may pick the same free display; such a server
# fails to start and is tried again.
for attempt in 1 2 3; do
  rm -f "$KESTROVA_SCREENS_STARTED"
  xvfb-run -a -e "$work/xvfb.log" -s "-screen 0 1366x768x24 -nolisten tcp" "$program" "$@"
  status=$?
  if [ -f "$KESTROVA_SCREENS_STARTED" ]; then
    exit "$status"
  fi
  echo "screenshot check: the X server (Xvfb) did not start, attempt $attempt:" >&2
  cat "$work/xvfb.log" >&2 2>/dev/null
  sleep 1
done
echo "screenshot check: FAILED, no X server could be started (xvfb-run exit $status)" >&2
exit 1
