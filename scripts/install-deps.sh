#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12. Safe to run again: it only
# installs packages that are missing. Needs root (or sudo) when something is missing.
set -euo pipefail

packages=(g++ cmake make pkg-config zlib1g-dev libdeflate-dev libgtest-dev qpdf poppler-utils mupdf-tools clang libclang-rt-14-dev
          qt6-base-dev xvfb xauth fonts-dejavu-core python3-fonttools clang-format)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
