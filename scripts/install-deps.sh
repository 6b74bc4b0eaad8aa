#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-speech-dev qt6-speech-flite-plugin libflite1
    qt6-declarative-dev
    libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev
    libmpfr-dev libgmp-dev libfontconfig-dev
    fonts-dejavu-core
    poppler-utils
    xvfb
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
else
    echo "Missing packages (${missing[*]}) and no sudo to install them." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive

# Another install (a desktop's updater, a second build started at the same
# time) may hold the package lock. apt-get then exits at once with status 100;
# wait for that install to end instead, say so once, and go on.
poll="${QXZTK_LOCK_POLL_SECONDS:-5}"
apt_get() {
    local err status said=0
    err="$(mktemp)"
    while true; do
        "${sudo_cmd[@]}" apt-get "$@" 2>"$err" && status=0 || status=$?
        if [ "$status" -eq 100 ] && grep -q -e "Could not get lock" -e "Unable to acquire the dpkg frontend lock" \
            -e "Unable to lock" "$err"; then
            if [ "$said" -eq 0 ]; then
                holder="$(grep -o -m1 'held by process.*' "$err" || true)"
                echo "Another package install holds the package lock${holder:+ ($holder)}:" \
                    "waiting for it to end..." >&2
                said=1
            fi
            sleep "$poll"
            continue
        fi
        cat "$err" >&2
        rm -f "$err"
        return "$status"
    done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
