#!/usr/bin/env bash
# Sourced by the test runner: starts a private PulseAudio daemon (a null sink as the default output,
# its monitor as the default source, as a user who records what plays sets it in the mixer; tp_mic,
# a source remapped from that monitor, for the tests that record by name) and an Xvfb display for
# the tests, and stops them again on exit.
# Nothing of the host's desktop or sound is used.

TP_ENV_DIR=$(mktemp -d /tmp/tp-testenv-XXXXXX)
chmod 700 "$TP_ENV_DIR"
export XDG_RUNTIME_DIR="$TP_ENV_DIR/run"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
export TP_PULSE_HOME="$TP_ENV_DIR/home"
mkdir -p "$XDG_RUNTIME_DIR" "$TP_PULSE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER

tp_env_stop() {
  tp_mail_peers_stop
  HOME="$TP_PULSE_HOME" pulseaudio --kill >/dev/null 2>&1 || true
  if [ -n "${TP_XVFB_PID:-}" ]; then kill "$TP_XVFB_PID" >/dev/null 2>&1 || true; fi
  if [ -n "${TP_WM_PID:-}" ]; then kill "$TP_WM_PID" >/dev/null 2>&1 || true; fi
  if [ -n "${TP_XVFB_WM_PID:-}" ]; then kill "$TP_XVFB_WM_PID" >/dev/null 2>&1 || true; fi
  rm -rf "$TP_ENV_DIR"
}
trap tp_env_stop EXIT

# The mail servers and the fake NetworkManager on loopback (scripts/peers/mail-peers.sh).
source "$(dirname "${BASH_SOURCE[0]}")/peers/mail-peers.sh"
tp_mail_peers_start

HOME="$TP_PULSE_HOME" pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-target=file:"$TP_ENV_DIR/pulse.log" \
  -L module-native-protocol-unix \
  -L "module-null-sink sink_name=tp_null sink_properties=device.description=TormandPRO-Test" \
  -L "module-remap-source source_name=tp_mic master=tp_null.monitor" || true
for _ in $(seq 1 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if pactl info >/dev/null 2>&1; then
  pactl set-default-sink tp_null
  pactl set-default-source tp_null.monitor
  export TP_PULSE=1
  echo "test-env: PulseAudio with null sink tp_null, default source tp_null.monitor"
else
  echo "test-env: PulseAudio could not be started; sound tests will be skipped"
fi

# Starts Xvfb on the first free display from $1 on; sets TP_NEUES_DISPLAY and TP_NEUES_PID.
tp_xvfb_starten() {
  TP_NEUES_DISPLAY=""
  TP_NEUES_PID=""
  local n
  for n in $(seq "$1" $(($1 + 30))); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$TP_ENV_DIR/xvfb-$n.log" 2>&1 &
      TP_NEUES_PID=$!
      for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
      done
      TP_NEUES_DISPLAY=":$n"
      return 0
    fi
  done
  return 1
}

# A display for the tests that show real windows (screenshots, clipboard between processes).
if tp_xvfb_starten 90; then
  TP_XVFB_PID=$TP_NEUES_PID
  export TP_XVFB_DISPLAY=$TP_NEUES_DISPLAY
  echo "test-env: Xvfb on $TP_XVFB_DISPLAY"
fi

# A second display with a window manager (openbox), as on a desktop: for the tests of which
# window comes up in front of which, and where windows are placed with their frames.
if command -v openbox >/dev/null 2>&1 && tp_xvfb_starten 121; then
  TP_XVFB_WM_PID=$TP_NEUES_PID
  DISPLAY=$TP_NEUES_DISPLAY HOME="$TP_ENV_DIR" openbox --sm-disable >"$TP_ENV_DIR/openbox.log" 2>&1 &
  TP_WM_PID=$!
  for _ in $(seq 1 50); do
    DISPLAY=$TP_NEUES_DISPLAY xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  export TP_XVFB_WM_DISPLAY=$TP_NEUES_DISPLAY
  echo "test-env: Xvfb with openbox on $TP_XVFB_WM_DISPLAY"
fi
