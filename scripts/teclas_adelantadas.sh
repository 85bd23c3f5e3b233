#!/usr/bin/env bash
# Types an entry ahead through the entry window as a user does, without waiting for any window,
# on a virtual display with a window manager, and tells how often the entry is stored exactly as
# typed.
#
#   scripts/teclas_adelantadas.sh [program directory] [runs]
#
# The program directory is the one scripts/run.sh lays out (build/dist by default): Ruk2016, the
# SQLite extension libruk_sqlite.so and the year folder 2016/. Each run starts that program with a
# data directory and a VUB.INI of its own in a temporary directory (VUB_WINDIR, HOME and the
# scratch directory private to the run; nothing of the user's is read or written), clicks
# "Entrada de movimientos" in the main window and at once types, with xdotool: the taxpayer's
# code and Enter, Enter on the kind of activity, Enter for the activity in "Búsqueda de
# Actividades", Enter on an empty "Día/Mes", then a new entry (income, general regime, dated
# 07/04, concept 1, NIF 11111111H, a total of 121,00) and Ctrl+G. The stored rows are read back
# with sqlite3 and the extension. A run counts as right when exactly that entry was added, the
# sale of 15/05 stored beforehand is unchanged and no client or supplier was made.
#
# The runs (20 by default) are made at 0, 10 and 20 ms between keys (RUK_PAUSAS, in ms). Xvfb,
# openbox, xdotool and sqlite3 are installed with apt-get when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencias.sh

PROGRAMA=$(realpath -- "${1:-build/dist}")
RONDAS=${2:-20}
read -r -a PAUSAS <<< "${RUK_PAUSAS:-0 10 20}"
CODIGO=LIBRERIA1

if [[ ! -x "$PROGRAMA/Ruk2016" || ! -d "$PROGRAMA/2016" ]]; then
    echo "No está el programa en $PROGRAMA: ejecute antes scripts/run.sh (o indique el directorio)." >&2
    exit 1
fi

RUK_PAQUETES=(xvfb xauth openbox xdotool sqlite3)
instalar_dependencias

TRABAJO=$(mktemp -d)
chmod 700 "$TRABAJO"
PANTALLA=""
GESTOR=""
PROGRAMA_PID=""
terminar() {
    [[ -n "$PROGRAMA_PID" ]] && kill "$PROGRAMA_PID" 2>/dev/null || true
    [[ -n "$GESTOR" ]] && kill "$GESTOR" 2>/dev/null || true
    [[ -n "$PANTALLA" ]] && kill "$PANTALLA" 2>/dev/null || true
    rm -rf "$TRABAJO"
}
trap terminar EXIT

# A display of its own: the first free number from 90 on.
numero=90
while [[ -e /tmp/.X11-unix/X$numero || -e /tmp/.X$numero-lock ]]; do numero=$((numero + 1)); done
export DISPLAY=:$numero
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
PANTALLA=$!
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
GESTOR=$!
sleep 1

sql() { # base, statement
    sqlite3 -bail -cmd ".load $PROGRAMA/libruk_sqlite" "$1" "$2"
}

# The data as a user left them: a bookseller with one direct-estimation activity, the concept
# "Ventas", a client and the sale of 15 May to that client (242,00: 200,00 at 21 %). The program
# keeps each table's next counter in MSysTablas.
PLANTILLA=$TRABAJO/plantilla
mkdir -p "$PLANTILLA"
cp "$PROGRAMA/2016/_GEN16.MDB" "$PLANTILLA/GEN16.MDB"
cp "$PROGRAMA/2016/_RUK16.MDB" "$PLANTILLA/RUK16.MDB"
chmod 600 "$PLANTILLA"/*.MDB
sql "$PLANTILLA/GEN16.MDB" "INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre,
    Siglas, Domicilio, Numero, CodigoPostal, Poblacion, Provincia, Telefono, Apl1, Apl2, Apl3, Apl4)
    VALUES ('$CODIGO', '12345678Z', 'MARTÍNEZ', 'SORIANO', 'LUCÍA', 'CL', 'MAYOR', '12', '46001',
    'VALENCIA', 'VALENCIA', '961234567', 1, 0, 0, 0);"
sql "$PLANTILLA/RUK16.MDB" "
    INSERT INTO [Actividades Directas] (Codigo, Contador, TipoActividad, Epigrafe, Descripcion, Domicilio,
        CodigoPostal, Poblacion, Provincia, Regimen, RegimenIVA)
        VALUES ('$CODIGO', 1, 'E', '659.4', 'COMERCIO MENOR DE LIBROS Y PAPELERÍA', 'CL MAYOR 12',
        '46001', 'VALENCIA', 'VALENCIA', 'N', 'G');
    INSERT INTO Conceptos (Codigo, DescripcionIngreso1, IvaIngreso1, RentaIngreso1, [347Ingreso1])
        VALUES ('$CODIGO', 'Ventas', 'Sí', 'Sí', 'Sí');
    INSERT INTO ClientesProveedores (Codigo, Contador, Nif, Nombre, Domicilio, CodigoPostal, Poblacion,
        Provincia, VolumenCompras, VolumenVentas, PagosMediante, ImporteMetalico, ImporteInmueble,
        Baja) VALUES ('$CODIGO', 1, '11111111H', 'COLEGIO SAN JOSÉ SL', 'CL COLÓN 4', '46004',
        'VALENCIA', 'VALENCIA', 0, 0, 0, 0, 0, 'Sí');
    INSERT INTO Movimientos (Codigo, Contador, TipoActividad, NumeroActividad, TipoIG, RegimenIva, Fecha,
        NumConcepto, Concepto, NifClienteProveedor, ContadorClienteProveedor, ImporteFactura,
        Retencion, ClaseMov, FechaFactura, SerieFactura, NumeroFactura, NumeroRegistro, Comentario,
        PorcentajeIva1, PorcentajeIva2, PorcentajeIva3, BaseImponible1, BaseImponible2,
        BaseImponible3, CuotaIva1, CuotaIva2, CuotaIva3, PorcentajeEquiva1, PorcentajeEquiva2,
        PorcentajeEquiva3, CuotaEquivalencia1, CuotaEquivalencia2, CuotaEquivalencia3,
        IvaDeducible1, IvaDeducible2, IvaDeducible3, IRPF1, IRPF2, IRPF3, C3471, C3472, C3473,
        Metalico, ImporteCriterioCaja, NumAdqIntracomunitaria, ClaveNif, TipoOperacion,
        ClaveDeclarado)
        SELECT '$CODIGO', 1, 'D', a.Contador, 'I', 'G', '2016-05-15', 1, 'Ventas', c.Nif, c.Contador,
        2420000, 0, '+', '2016-05-15', 'A', '2016-0112', 0, 'libros de texto', 210000, 0, 0,
        2000000, 0, 0, 420000, 0, 0, 0, 0, 0, 0, 0, 0, 'Sí', 'Sí', 'Sí', 'Sí', 'Sí', 'Sí', 'Sí',
        'Sí', 'Sí', 'No', 0, 0, '1', 'A', 'D'
        FROM [Actividades Directas] a, ClientesProveedores c WHERE a.Codigo = '$CODIGO' AND
        c.Codigo = '$CODIGO';
    UPDATE MSysTablas SET SiguienteContador = 2
        WHERE Nombre IN ('Actividades Directas', 'ClientesProveedores', 'Movimientos');"

FILAS_MOVIMIENTOS="SELECT * FROM Movimientos ORDER BY Contador"
FILAS_CLIENTES="SELECT Contador, Codigo, Nif, Nombre, Domicilio FROM ClientesProveedores ORDER BY Contador"
VENTA_ANTES=$(sql "$PLANTILLA/RUK16.MDB" "$FILAS_MOVIMIENTOS")
CLIENTES_ANTES=$(sql "$PLANTILLA/RUK16.MDB" "$FILAS_CLIENTES")
# The entry typed: its day, invoice day, side, concept, NIF, total, base and quota at 21 %.
ESPERADA="2016-04-07|2016-04-07|I|1|Ventas|11111111H|1210000|1000000|210000|210000"
NUEVAS="SELECT substr(Fecha, 1, 10), substr(FechaFactura, 1, 10), TipoIG, NumConcepto, Concepto,
    NifClienteProveedor, ImporteFactura, BaseImponible1, CuotaIva1, PorcentajeIva1
    FROM Movimientos WHERE Contador > (SELECT min(Contador) FROM Movimientos) ORDER BY Contador"

# The main window's option "Entrada de movimientos", in pixels from the window's corner.
OPCION_X=48
OPCION_Y=148

# The keys of a text, one word each (xdotool's names: a letter or a digit is its own name).
teclas() {
    local texto=$1 i
    for ((i = 0; i < ${#texto}; i++)); do
        case ${texto:i:1} in
            -) printf '%s ' minus ;;
            *) printf '%s ' "${texto:i:1}" ;;
        esac
    done
}

# One run: 0 when exactly the typed entry was stored and nothing else changed; the reason on
# standard output otherwise.
una_ronda() {
    local pausa=$1 ronda=$TRABAJO/ronda
    rm -rf "$ronda"
    mkdir -p "$ronda/datos" "$ronda/win" "$ronda/home" "$ronda/run"
    chmod 700 "$ronda" "$ronda/datos" "$ronda/run"
    cp "$PLANTILLA"/*.MDB "$ronda/datos/"
    printf '[General]\r\nPathAplicacion=%s/\r\nPathDatos=%s/\r\nCopiaSeguridadBD=N\r\nUltimoCodigoRUK=%s\r\n' \
        "$PROGRAMA" "$ronda/datos" "$CODIGO" > "$ronda/win/VUB.INI"
    (
        cd "$PROGRAMA"
        exec env VUB_WINDIR="$ronda/win" HOME="$ronda/home" XDG_CONFIG_HOME="$ronda/home/.config" \
            XDG_RUNTIME_DIR="$ronda/run" ./Ruk2016
    ) >"$ronda/salida.txt" 2>&1 &
    PROGRAMA_PID=$!
    local ventana
    if ! ventana=$(timeout 30 xdotool search --sync --onlyvisible --name "^VUB Ruk" | head -n 1) ||
        [[ -z "$ventana" ]]; then
        echo "la ventana principal no apareció"
        return 1
    fi
    # The main window has painted and has the keyboard.
    xdotool windowactivate --sync "$ventana" >/dev/null 2>&1 || true
    sleep 0.5
    # One command, so that nothing but the pause stands between the keys.
    xdotool mousemove --window "$ventana" "$OPCION_X" "$OPCION_Y" click 1 key --delay "$pausa" \
        $(teclas "$CODIGO") Return Return Return Return Return Return $(teclas 0704) Return \
        1 Return Return $(teclas 11111111H) Return $(teclas 121) Return ctrl+g
    # What was typed has been dealt with once nothing changes any more.
    local antes="" ahora
    for _ in $(seq 20); do
        sleep 0.5
        ahora=$(sql "$ronda/datos/RUK16.MDB" "$FILAS_MOVIMIENTOS" 2>/dev/null || true)
        [[ -n "$antes" && "$ahora" == "$antes" ]] && break
        antes=$ahora
    done
    sleep 1
    kill "$PROGRAMA_PID" 2>/dev/null || true
    wait "$PROGRAMA_PID" 2>/dev/null || true
    PROGRAMA_PID=""

    local base=$ronda/datos/RUK16.MDB nuevas venta clientes
    nuevas=$(sql "$base" "$NUEVAS")
    venta=$(sql "$base" "SELECT * FROM Movimientos ORDER BY Contador LIMIT 1")
    clientes=$(sql "$base" "$FILAS_CLIENTES")
    if [[ "$venta" != "$VENTA_ANTES" ]]; then
        echo "cambió la venta del 15/05"
        return 1
    fi
    if [[ "$clientes" != "$CLIENTES_ANTES" ]]; then
        echo "cambiaron los clientes: $(echo "$clientes" | tr '\n' ' ')"
        return 1
    fi
    if [[ "$nuevas" != "$ESPERADA" ]]; then
        echo "apuntes nuevos: ${nuevas:-ninguno}" | tr '\n' ' '
        echo
        return 1
    fi
}

printf '%-10s %6s %14s\n' "pausa (ms)" "rondas" "como tecleado"
for pausa in "${PAUSAS[@]}"; do
    bien=0
    for ronda in $(seq "$RONDAS"); do
        if motivo=$(una_ronda "$pausa"); then
            bien=$((bien + 1))
        else
            echo "  pausa $pausa, ronda $ronda: $motivo" >&2
        fi
    done
    printf '%-10s %6s %14s\n' "$pausa" "$RONDAS" "$bien"
done
