#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing (fresh machine).
set -euo pipefail
packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libcli11-dev libuchardet-dev
    qt6-base-dev libqt6printsupport6 qt6-translations-l10n
    librtmidi-dev librtaudio-dev libfluidsynth-dev fluid-soundfont-gm libsndfile1-dev fluidsynth
    jackd2 libjack-jackd2-dev
    fonts-liberation2 xvfb xauth poppler-utils
    python3 python3-mido libsmf-dev
    libsqlite3-dev sqlite3
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
