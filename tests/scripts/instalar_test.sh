#!/usr/bin/env bash
# The layout of the program directory (scripts/instalar.sh), in a private temporary directory
# that stands for the home folder and the Windows directory too.
#
#   instalar_test.sh conserva|rechaza <scripts/instalar.sh> <build tree>
#
# conserva: laid out twice over a tree holding the user's files, every one of them is kept.
# rechaza:  which recorded data directories lie inside the tree, and the refusal to install there.
set -uo pipefail
prueba=$1 guion=$2 construccion=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home VUB_WINDIR=$tmp/windows
unset XDG_CONFIG_HOME
mkdir -p "$HOME" "$VUB_WINDIR"
# shellcheck source=/dev/null
source "$guion"

fallos=0
fallo() {
    echo "FALLO: $*" >&2
    fallos=$((fallos + 1))
}

# The files of a tree with their contents, one line each.
huellas() {
    (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# The shared INI file with these bytes (printf escapes: \r, \xF1, ...).
ini() {
    rm -f "$VUB_WINDIR"/*
    # shellcheck disable=SC2059
    printf "$1" > "$VUB_WINDIR/VUB.INI"
}

# A tree as a user may have it: the data folder of an older installation, pictures, a note of
# their own beside the programs and in the year folder.
arbol_con_datos() {
    local d=$1
    mkdir -p "$d/Datos/Imagenes" "$d/2016"
    echo "general" > "$d/Datos/GEN16.MDB"
    echo "datos" > "$d/Datos/RUK16.MDB"
    echo "ejercicio anterior" > "$d/Datos/GEN15.MDB"
    echo "logo" > "$d/Datos/Imagenes/logo.bmp"
    echo "nota" > "$d/notas.txt"
    echo "mio" > "$d/2016/mio.txt"
}

conserva() {
    local dist=$tmp/dist
    arbol_con_datos "$dist"
    local antes
    antes=$(huellas "$dist")
    ini "[General]\r\nPathDatos=$HOME/Documents/Ruk2016/Datos/\r\n"
    local vez
    for vez in 1 2; do
        if ! instalar_programa "$construccion" "$dist"; then
            fallo "la instalación $vez se ha rechazado"
            continue
        fi
        local f
        for f in Ruk2016 Vub2016 2016/_GEN16.MDB 2016/_RUK16.MDB; do
            [[ -f "$dist/$f" ]] || fallo "instalación $vez: falta $f"
        done
        # Every file the user had is there, as it was.
        local despues
        despues=$(huellas "$dist")
        local perdidos
        perdidos=$(LC_ALL=C comm -23 <(LC_ALL=C sort <<<"$antes") <(LC_ALL=C sort <<<"$despues"))
        [[ -z "$perdidos" ]] || fallo "instalación $vez: perdidos o cambiados:"$'\n'"$perdidos"
    done
}

rechaza() {
    local dist=$tmp/dist anyo=$tmp/Año/dist
    mkdir -p "$dist/Datos" "$anyo/Datos" "$tmp/prog"
    ln -s "$dist/Datos" "$tmp/enlace"
    # The data directory as each INI file records it, and whether it lies inside the tree given ($dist unless told).
    local -a nombres=() ficheros=() dentro=() destinos=()
    caso() { nombres+=("$1"); ficheros+=("$2"); dentro+=("$3"); destinos+=("${4:-$dist}"); }
    caso "CRLF" "[General]\r\nPathDatos=$dist/Datos/\r\n" 1
    caso "CR solo" "[General]\rPathDatos=$dist/Datos\r" 1
    caso "mayúsculas y blancos" "[general]\n  pathDATOS  =  $dist/Datos  \n" 1
    caso "entre comillas" "[General]\nPathDatos=\"$dist/Datos/\"\n" 1
    caso "entre comillas, fuera" "[General]\nPathDatos='$HOME/Documents/Ruk2016/Datos/'\n" 0
    caso "Windows-1252" "[General]\nPathDatos=$tmp/A\xF1o/dist/Datos/\n" 1 "$anyo"
    caso "UTF-8 con marca" "\xEF\xBB\xBF[General]\nPathDatos=$tmp/A\xC3\xB1o/dist/Datos/\n" 1 "$anyo"
    caso "el mismo directorio" "[General]\nPathDatos=$dist\n" 1
    caso "por un enlace" "[General]\nPathDatos=$tmp/enlace/\n" 1
    caso "relativo al de programas" "[General]\nPathAplicacion=$dist/\nPathDatos=Datos\n" 1
    caso "relativo sin programas" "[General]\nPathDatos=Datos\n" 1
    caso "fuera" "[General]\nPathDatos=$HOME/Documents/Ruk2016/Datos/\n" 0
    caso "al lado, mismo principio" "[General]\nPathDatos=${dist}2/Datos/\n" 0
    caso "relativo a otro de programas" "[General]\nPathAplicacion=$tmp/prog/\nPathDatos=Datos\n" 0
    caso "nada registrado" "[General]\nPathAplicacion=$dist/\n" 0
    caso "comentado" "[General]\n;PathDatos=$dist/Datos\n" 0
    caso "en otra sección" "[Otros]\nPathDatos=$dist/Datos\n[General]\nCorreoSoporte=a@b.es\n" 0
    caso "antes de toda sección" "PathDatos=$dist/Datos\n[General]\n" 0
    caso "segunda sección General" "[General]\nClaveBD=x\n[General]\nPathDatos=$dist/Datos\n" 0
    local i
    for i in "${!nombres[@]}"; do
        ini "${ficheros[$i]}"
        if comprobar_datos_fuera "${destinos[$i]}" 2>/dev/null; then
            [[ ${dentro[$i]} == 0 ]] || fallo "${nombres[$i]}: no se ha rechazado"
        else
            [[ ${dentro[$i]} == 1 ]] || fallo "${nombres[$i]}: se ha rechazado"
        fi
    done

    # Where the programs look for the INI file when VUB_WINDIR is not set, its name in any case.
    rm -f "$VUB_WINDIR"/*
    local ubicacion
    for ubicacion in "$tmp/config/vub/VUB.INI" "$HOME/.config/vub/vub.ini"; do
        rm -rf "$tmp/config" "$HOME/.config"
        mkdir -p "$(dirname "$ubicacion")"
        printf '[General]\nPathDatos=%s/Datos/\n' "$dist" > "$ubicacion"
        if [[ $ubicacion == "$tmp/config/"* ]]; then
            (unset VUB_WINDIR; export XDG_CONFIG_HOME=$tmp/config
             ! comprobar_datos_fuera "$dist" 2>/dev/null) || fallo "$ubicacion: no se ha leído"
        else
            (unset VUB_WINDIR
             ! comprobar_datos_fuera "$dist" 2>/dev/null) || fallo "$ubicacion: no se ha leído"
        fi
    done

    # The refusal: the whole message, a failure, and nothing laid out or lost.
    local rechazo=$tmp/rechazo
    arbol_con_datos "$rechazo"
    ini "[General]\r\nPathDatos=$rechazo/Datos/\r\n"
    local antes
    antes=$(huellas "$rechazo")
    local mensaje estado
    mensaje=$(instalar_programa "$construccion" "$rechazo" 2>&1 >/dev/null)
    estado=$?
    [[ $estado -ne 0 ]] || fallo "rechazo: la instalación ha terminado bien"
    local esperado
    esperado="No se instala el programa: el directorio de datos registrado en $VUB_WINDIR/VUB.INI
    $rechazo/Datos/
está dentro del directorio de instalación $rechazo, que puede borrarse
entero al reinstalar o al limpiar la construcción. Copie los datos a un directorio
fuera de él, selecciónelo con la opción 'Cambiar Directorio de Datos' del programa
y vuelva a ejecutar scripts/run.sh."
    [[ "$mensaje" == "$esperado" ]] || fallo "rechazo: el mensaje es"$'\n'"$mensaje"
    [[ ! -e "$rechazo/Ruk2016" ]] || fallo "rechazo: se ha instalado el programa"
    [[ "$(huellas "$rechazo")" == "$antes" ]] || fallo "rechazo: el árbol ha cambiado"
}

case $prueba in
conserva) conserva ;;
rechaza) rechaza ;;
*) fallo "prueba desconocida: $prueba" ;;
esac
[[ $fallos -eq 0 ]]
