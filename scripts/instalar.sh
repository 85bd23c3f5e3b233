#!/usr/bin/env bash
# Lays out the program directory. Sourced by run.sh and by its test.
#
#   instalar_programa <build tree> <program directory>
#
# The program files are installed over the directory as it stands and nothing is deleted: a data
# directory may have been made there. The installation is refused when the data directory that
# the shared VUB.INI records lies inside the program directory, since a build tree is laid out
# again and may be deleted whole.

# The shared INI file the programs read: in VUB_WINDIR, else in the user's configuration folder;
# its name in any case of letters.
fichero_vub_ini() {
    local carpeta
    if [[ -n "${VUB_WINDIR:-}" ]]; then
        carpeta=$VUB_WINDIR
    else
        carpeta=${XDG_CONFIG_HOME:-${HOME:-}/.config}/vub
    fi
    carpeta=${carpeta%/}
    local f
    for f in "$carpeta"/*; do
        if [[ -f "$f" && "${f##*/}" == VUB.INI ]]; then
            echo "$f"
            return
        fi
    done
    for f in "$carpeta"/*; do
        if [[ -f "$f" && "$(basename "$f" | tr '[:lower:]' '[:upper:]')" == VUB.INI ]]; then
            echo "$f"
            return
        fi
    done
    echo "$carpeta/VUB.INI"
}

# A key of [General] in the shared INI file, as the programs read it: section and key in any case,
# the first of each, blanks and one pair of quotes around the value dropped. The file is
# Windows-1252 unless it is UTF-8 (with or without its mark); the value is written in UTF-8.
valor_vub_ini() {
    local clave=$1 fichero
    fichero=$(fichero_vub_ini)
    [[ -f "$fichero" ]] || return 0
    local texto
    if texto=$(iconv -f UTF-8 -t UTF-8 "$fichero" 2>/dev/null); then
        texto=${texto#$'\xEF\xBB\xBF'}
    else
        texto=$(iconv -c -f WINDOWS-1252 -t UTF-8 "$fichero")
    fi
    # A lone CR ends a line too.
    printf '%s\n' "$texto" | tr '\r' '\n' | LC_ALL=C awk -v clave="$clave" '
        function limpio(t) { sub(/^[ \t\v\f]+/, "", t); sub(/[ \t\v\f]+$/, "", t); return t }
        BEGIN { clave = tolower(clave); estado = 0 }
        {
            linea = limpio($0)
            if (substr(linea, 1, 1) == "[") {
                cierre = index(linea, "]")
                if (cierre > 1) {
                    if (estado == 1) exit
                    if (estado == 0 && tolower(limpio(substr(linea, 2, cierre - 2))) == "general")
                        estado = 1
                    next
                }
            }
            if (estado != 1 || substr(linea, 1, 1) == ";") next
            igual = index($0, "=")
            if (igual == 0 || tolower(limpio(substr($0, 1, igual - 1))) != clave) next
            valor = limpio(substr($0, igual + 1))
            primera = substr(valor, 1, 1)
            if (length(valor) >= 2 && (primera == "\"" || primera == "\047") &&
                substr(valor, length(valor), 1) == primera)
                valor = substr(valor, 2, length(valor) - 2)
            print valor
            exit
        }'
}

# The recorded data directory as a full path (a relative one lies in the recorded program
# directory, or in the one to install when none is recorded); nothing when none is recorded.
directorio_datos_registrado() {
    local destino=$1 datos programa
    datos=$(valor_vub_ini PathDatos)
    [[ -n "$datos" ]] || return 0
    if [[ "$datos" != /* ]]; then
        programa=$(valor_vub_ini PathAplicacion)
        [[ -n "$programa" ]] || programa=$destino
        datos=${programa%/}/$datos
    fi
    echo "$datos"
}

# Fails with the reason when the recorded data directory lies inside the program directory (or is
# it), links followed.
comprobar_datos_fuera() {
    local destino=$1 datos real_datos real_destino
    datos=$(directorio_datos_registrado "$destino")
    [[ -n "$datos" ]] || return 0
    real_datos=$(realpath -m -- "$datos")
    real_destino=$(realpath -m -- "$destino")
    if [[ "$real_datos/" == "${real_destino%/}/"* ]]; then
        {
            echo "No se instala el programa: el directorio de datos registrado en $(fichero_vub_ini)"
            echo "    $datos"
            echo "está dentro del directorio de instalación $real_destino, que puede borrarse"
            echo "entero al reinstalar o al limpiar la construcción. Copie los datos a un directorio"
            echo "fuera de él, selecciónelo con la opción 'Cambiar Directorio de Datos' del programa"
            echo "y vuelva a ejecutar scripts/run.sh."
        } >&2
        return 1
    fi
}

instalar_programa() {
    local construccion=$1 destino=$2
    comprobar_datos_fuera "$destino" || return 1
    cmake --install "$construccion" --prefix "$destino" >/dev/null
}
