#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demonstration need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3 clang-format clang libclang-rt-14-dev lld
  libsqlcipher-dev libcurl4-openssl-dev nlohmann-json3-dev
  libcpp-httplib-dev libsodium-dev libssl-dev openssl ca-certificates
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qt6-5compat-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  libgl1-mesa-dri xvfb xauth x11-utils xdotool fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
