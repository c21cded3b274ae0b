#!/usr/bin/env bash
# Installs what TormandPRO needs to build, run and test on Debian 12.
# Idempotent and non-interactive: only packages that are missing are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools
  qt6-svg-dev qt6-multimedia-dev qt6-webengine-dev libqt6opengl6-dev qt6-l10n-tools
  qt6-qpa-plugins libqt6sql6-sqlite qt6-translations-l10n
  libespeak-ng-dev espeak-ng espeak-ng-data
  libcurl4-openssl-dev libgmime-3.0-dev libzip-dev libfontconfig-dev fontconfig
  poppler-utils antiword catdoc
  libpulse-dev pulseaudio pulseaudio-utils sox libsox-fmt-all xvfb xauth xclip x11-utils imagemagick
  openbox pavucontrol
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-14 libclang-rt-14-dev
  unrtf html2text ghostscript
  qpdf xdotool x11-xkb-utils
  fonts-dejavu-core
  libqt6webenginecore6-bin
  dovecot-core dovecot-pop3d python3-aiosmtpd python3-dbusmock python3-dbus dbus-daemon openssl curl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
# Another installation (an update running in the background) holds the package lock: wait for it
# (up to 10 minutes) instead of failing at once.
LOCK=(-o DPkg::Lock::Timeout="${TP_APT_LOCK_TIMEOUT:-600}")
$SUDO apt-get "${LOCK[@]}" update -qq
$SUDO apt-get "${LOCK[@]}" install -y -qq --no-install-recommends "${missing[@]}"
