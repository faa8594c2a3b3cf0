#!/usr/bin/env bash
# Installs the Debian 12 packages Kelpo needs to build and test, when missing.
set -euo pipefail
packages=(g++ cmake make ccache pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev sqlite3 fonts-dejavu-core fonts-liberation2 poppler-utils clang-format gpsbabel libxml2-utils clang lld libclang-rt-14-dev llvm locales libgeographiclib-dev libxcb1-dev libicu-dev mdbtools-dev libnetcdf-dev gmt-gshhg-low gmt-gshhg-high xtide-data libtcd-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Kelpo needs these packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi
