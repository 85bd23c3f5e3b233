#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when any is missing.
# Sourced by run.sh and test.sh.

RUK_PAQUETES=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-serialport-dev libxcb1-dev libsqlite3-dev sqlite3 libxlsxwriter-dev libpoppler-qt6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-translations-l10n xvfb xauth wmctrl xdg-utils poppler-utils fonts-dejavu-core unzip
)

instalar_dependencias() {
    local faltan=()
    local p
    for p in "${RUK_PAQUETES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            faltan+=("$p")
        fi
    done
    if [ ${#faltan[@]} -eq 0 ]; then
        return 0
    fi
    echo "Instalando: ${faltan[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
}

# The jobs of the build and of the tests: RUK_TRABAJOS when it is a positive number (a shared
# machine), else every core.
nucleos() {
    if [[ "${RUK_TRABAJOS:-}" =~ ^[1-9][0-9]*$ ]]; then
        echo "$RUK_TRABAJOS"
        return
    fi
    nproc 2>/dev/null || echo 2
}
