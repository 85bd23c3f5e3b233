#!/usr/bin/env bash
# Types entries ahead through the entry window as a user does, without waiting for any window,
# on a virtual display with a window manager, and tells how often each is stored exactly as the
# same keys and clicks store it at a person's pace.
#
#   scripts/teclas_adelantadas.sh [program directory] [runs]
#
# The program directory is the one scripts/run.sh lays out (build/dist by default): Ruk2016, the
# SQLite extension libruk_sqlite.so and the year folder 2016/. Each run starts that program with a
# data directory and a VUB.INI of its own in a temporary directory (VUB_WINDIR, HOME and the
# scratch directory private to the run; nothing of the user's is read or written), clicks
# "Entrada de movimientos" in the main window and at once types, with one xdotool command: the
# taxpayer's code and Enter, Enter on the kind of activity, Enter for the activity in "Búsqueda
# de Actividades", Enter on an empty "Día/Mes", Enter on income and on the general regime, then
# an entry dated 07/04 of a total of 121,00 and Ctrl+G. The scenarios (RUK_ESCENARIOS, names
# separated by blanks; all by default) tell the rest:
#   entrada    concept 1, the client's NIF 11111111H, and on past the total and the withholding
#              to the series B, the invoice number 2016-0113 and the description "venta de
#              prueba";
#   nif-s      a NIF that is not in the file, 00000000T, the question that offers to add the client
#              answered with "S", then the new client's name "NUEVO CLIENTE" and Enter through its
#              address to the total;
#   nif-alt-s  the same, the question answered with Alt+S;
#   nif-intro  the same, the question answered with Enter;
#   concepto   concept 2, which does not exist, the question that offers to add it answered with
#              "S", then its text "SERVICIOS" and the client's NIF; after Ctrl+G, Esc closes the
#              list shown for the next entry and Esc leaves the window, which keeps the concept;
#   grabar     the entry of "entrada" followed, instead of Ctrl+G, by a click on "Grabar" as soon
#              as the entry window shows, whatever of the keys it has dealt with;
#   ficha-vacia instead of the entry window, "Entrada de datos" on a taxpayer who has no clients
#              yet (NUEVO1, the last one used) and, as soon as its window shows, a click on its
#              folder "Clientes/Proveedores": the file is empty, so its question "No existen
#              registros. ¿Crear un registro ahora?" comes before the card. Typed ahead: "s", the
#              NIF 129273398 and Enter, "n" to the question on its control character, the name
#              "MUSTER GMBH", Enter on the street type, the street "HAUPTSTRASSE", the number 1,
#              Enter on the stair, floor and door, the postal code 80331, Ctrl+G and Esc.
# The stored rows are read back with sqlite3 and the extension. A run counts as right when
# exactly the scenario's entry (or none) was added, the sale of 15/05 stored beforehand is unchanged, the
# clients and the concepts are the scenario's (the one client or concept it adds, nothing else)
# and nothing else was stored; a run that stores nothing is wrong too.
#
# The runs (20 by default) are made at 0, 10 and 20 ms between keys (RUK_PAUSAS, in ms), with the
# machine quiet (RUK_CARGA="tranquila", the default), loaded (RUK_CARGA="cargada") or both
# (RUK_CARGA="tranquila cargada"). Loaded, the script keeps RUK_OCUPADOS busy processes per core
# (4 by default) running while the loaded runs last; they end with the runs, with the script and,
# should the script be killed, by themselves. The virtual display takes the first free number from
# RUK_PANTALLA on (90 by default). With RUK_GESTOR_PARADO set to a number of seconds, the window
# manager is stopped right before the click and let go on that long after (a stalled desktop: it
# holds the click back meanwhile); what was typed is looked at only once it goes on again. The
# table gives, for each scenario, pause and load, the runs and the runs right; each wrong run's
# reason goes to standard error. The exit status is 0 when every run was right and 1 otherwise.
# Xvfb, openbox, xdotool and sqlite3 are installed with apt-get when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencias.sh

PROGRAMA=$(realpath -- "${1:-build/dist}")
RONDAS=${2:-20}
read -r -a PAUSAS <<< "${RUK_PAUSAS:-0 10 20}"
read -r -a ESCENARIOS <<< "${RUK_ESCENARIOS:-entrada nif-s nif-alt-s nif-intro concepto grabar ficha-vacia}"
read -r -a CARGAS <<< "${RUK_CARGA:-tranquila}"
OCUPADOS=${RUK_OCUPADOS:-4}
GESTOR_PARADO=${RUK_GESTOR_PARADO:-0}
PRIMERA_PANTALLA=${RUK_PANTALLA:-90}
CODIGO=LIBRERIA1

if [[ ! -x "$PROGRAMA/Ruk2016" || ! -d "$PROGRAMA/2016" ]]; then
    echo "No está el programa en $PROGRAMA: ejecute antes scripts/run.sh (o indique el directorio)." >&2
    exit 1
fi
for escenario in "${ESCENARIOS[@]}"; do
    if [[ " entrada nif-s nif-alt-s nif-intro concepto grabar ficha-vacia " != *" $escenario "* ]]; then
        echo "Escenario desconocido: $escenario (entrada, nif-s, nif-alt-s, nif-intro, concepto, grabar," \
            "ficha-vacia)." >&2
        exit 1
    fi
done
for carga in "${CARGAS[@]}"; do
    if [[ "$carga" != tranquila && "$carga" != cargada ]]; then
        echo "Carga desconocida: $carga (tranquila, cargada)." >&2
        exit 1
    fi
done
if [[ ! "$OCUPADOS" =~ ^[1-9][0-9]*$ || ! "$PRIMERA_PANTALLA" =~ ^[0-9]+$ || ! "$RONDAS" =~ ^[1-9][0-9]*$ ||
    ! "$GESTOR_PARADO" =~ ^[0-9]+$ ]]; then
    echo "RUK_OCUPADOS y las rondas han de ser números positivos, y RUK_PANTALLA y RUK_GESTOR_PARADO números." >&2
    exit 1
fi

RUK_PAQUETES=(xvfb xauth openbox xdotool sqlite3)
instalar_dependencias

TRABAJO=$(mktemp -d)
chmod 700 "$TRABAJO"
PANTALLA=""
GESTOR=""
PROGRAMA_PID=""
OCUPADOS_PIDS=()

# The busy processes: pure loops, as many per core as asked, each ending as soon as the script is
# gone, so that not even a killed script leaves one behind. They run in a session of their own, as
# the other programs of a loaded machine do: where the scheduler shares the processor out by
# session, loops in the program's own session would all but stop it instead of loading it.
cargar() {
    local nucleos i
    nucleos=$(nproc)
    for ((i = 0; i < OCUPADOS * nucleos; i++)); do
        # shellcheck disable=SC2016 # the loop's own argument
        setsid sh -c 'while kill -0 "$1" 2>/dev/null; do :; done' ocupado $$ &
        OCUPADOS_PIDS+=($!)
    done
}

descargar() {
    local pid
    for pid in "${OCUPADOS_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${OCUPADOS_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    OCUPADOS_PIDS=()
}

terminar() {
    descargar
    [[ -z "$GESTOR" ]] || kill -CONT "$GESTOR" 2>/dev/null || true
    [[ -z "$PROGRAMA_PID" ]] || kill "$PROGRAMA_PID" 2>/dev/null || true
    [[ -z "$GESTOR" ]] || kill "$GESTOR" 2>/dev/null || true
    [[ -z "$PANTALLA" ]] || kill "$PANTALLA" 2>/dev/null || true
    rm -rf "$TRABAJO"
}
trap terminar EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# A display of its own: the first free number from RUK_PANTALLA on. Another script may take the
# same number at the same moment; the Xvfb that loses it ends, and the next number is tried.
numero=$PRIMERA_PANTALLA
for _ in $(seq 20); do
    while [[ -e /tmp/.X11-unix/X$numero || -e /tmp/.X$numero-lock ]]; do numero=$((numero + 1)); done
    export DISPLAY=:$numero
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    PANTALLA=$!
    for _ in $(seq 50); do
        kill -0 "$PANTALLA" 2>/dev/null || break
        xdotool getmouselocation >/dev/null 2>&1 && break
        sleep 0.1
    done
    kill -0 "$PANTALLA" 2>/dev/null && break
    PANTALLA=""
    numero=$((numero + 1))
done
if [[ -z "$PANTALLA" ]]; then
    echo "No se pudo abrir una pantalla virtual desde :$PRIMERA_PANTALLA." >&2
    exit 1
fi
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
FILAS_CONCEPTOS="SELECT * FROM Conceptos ORDER BY Codigo"
VENTA_ANTES=$(sql "$PLANTILLA/RUK16.MDB" "$FILAS_MOVIMIENTOS")
CLIENTES_ANTES=$(sql "$PLANTILLA/RUK16.MDB" "$FILAS_CLIENTES")
CONCEPTOS_ANTES=$(sql "$PLANTILLA/RUK16.MDB" "$FILAS_CONCEPTOS")
# The entries added: day, invoice day, side, concept, NIF and the client's counter, total, base,
# quota and rate, withholding, series, invoice number and description.
NUEVAS="SELECT substr(Fecha, 1, 10), substr(FechaFactura, 1, 10), TipoIG, NumConcepto, Concepto,
    NifClienteProveedor, ContadorClienteProveedor, ImporteFactura, BaseImponible1, CuotaIva1,
    PorcentajeIva1, Retencion, SerieFactura, NumeroFactura, Comentario
    FROM Movimientos WHERE Contador > (SELECT min(Contador) FROM Movimientos) ORDER BY Contador"

# The main window's options "Entrada de datos" and "Entrada de movimientos", in pixels from the
# window's corner.
OPCION_X=48
OPCION_DATOS_Y=128
OPCION_MOVIMIENTOS_Y=148
# The taxpayer window's folder "Clientes/Proveedores", in pixels from the window's corner.
CARPETA_CLIENTES_X=560
CARPETA_CLIENTES_Y=23
# The entry window's option "Grabar", in pixels from the window's corner.
GRABAR_X=746
GRABAR_Y=476

# The keys of a text, one word each (xdotool's names: a letter or a digit is its own name).
teclas() {
    local texto=$1 i
    for ((i = 0; i < ${#texto}; i++)); do
        case ${texto:i:1} in
            -) printf '%s ' minus ;;
            ' ') printf '%s ' space ;;
            *) printf '%s ' "${texto:i:1}" ;;
        esac
    done
}

# Each scenario sets TECLAS, what is typed after the click on "Entrada de movimientos", CLIC, the
# click that follows at once (xdotool's commands; none for most), and what a run of it leaves
# stored: ESPERADA, the entry added; CLIENTES, the clients; CONCEPTOS_SQL, the change that turns
# the concepts as they were into the expected ones. escenario_comun sets what most scenarios share:
# the option "Entrada de movimientos" (OPCION_Y), nothing clicked before the keys (ANTES, xdotool's
# commands), the clients read as FILAS_CLIENTES reads them (CLIENTES_SQL), the data as the template
# has them (PREPARAR_GEN, statements on the general file) and LIBRERIA1 as the last code used.
escenario_comun() {
    OPCION_Y=$OPCION_MOVIMIENTOS_Y
    ANTES=()
    CLIENTES_SQL=$FILAS_CLIENTES
    PREPARAR_GEN=""
    ULTIMO_CODIGO=$CODIGO
}
# The keys up to the entry's date, and from its date on.
ANTES_DE_LA_FECHA="$(teclas "$CODIGO") Return Return Return Return Return Return"
ENTRADA="$(teclas 0704) Return 1 Return Return $(teclas 11111111H) Return $(teclas 121) Return"
NIF_NUEVO=00000000T
CLIENTE_NUEVO="NUEVO CLIENTE"

# After the total: Enter through the withholding, the class and the invoice date, then the
# series, the invoice number, Enter on the register number and the description.
HASTA_LA_DESCRIPCION="Return Return Return $(teclas B) Return $(teclas 2016-0113) Return Return \
    $(teclas "venta de prueba")"

escenario_entrada() {
    escenario_comun
    read -r -a TECLAS <<< "$ANTES_DE_LA_FECHA $ENTRADA $HASTA_LA_DESCRIPCION ctrl+g"
    ESPERADA="2016-04-07|2016-04-07|I|1|Ventas|11111111H|1|1210000|1000000|210000|210000|0|B|2016-0113|venta de prueba"
    CLIENTES=$CLIENTES_ANTES
    CONCEPTOS_SQL=""
    CLIC=()
}

# A new NIF whose question is answered with the keys given.
escenario_nif() {
    escenario_comun
    read -r -a TECLAS <<< "$ANTES_DE_LA_FECHA $(teclas 0704) Return 1 Return Return \
        $(teclas "$NIF_NUEVO") Return $1 $(teclas "$CLIENTE_NUEVO") Return Return Return Return \
        Return Return Return Return Return Return $(teclas 121) Return ctrl+g"
    ESPERADA="2016-04-07|2016-04-07|I|1|Ventas|$NIF_NUEVO|2|1210000|1000000|210000|210000|0|||"
    CLIENTES="$CLIENTES_ANTES
2|$CODIGO|$NIF_NUEVO|$CLIENTE_NUEVO|"
    CONCEPTOS_SQL=""
    CLIC=()
}
escenario_nif-s() { escenario_nif S; }
escenario_nif-alt-s() { escenario_nif alt+s; }
escenario_nif-intro() { escenario_nif Return; }

escenario_concepto() {
    escenario_comun
    read -r -a TECLAS <<< "$ANTES_DE_LA_FECHA $(teclas 0704) Return 2 Return S $(teclas SERVICIOS) \
        Return $(teclas 11111111H) Return $(teclas 121) Return ctrl+g Escape Escape"
    ESPERADA="2016-04-07|2016-04-07|I|2|SERVICIOS|11111111H|1|1210000|1000000|210000|210000|0|||"
    CLIENTES=$CLIENTES_ANTES
    CONCEPTOS_SQL="UPDATE Conceptos SET DescripcionIngreso2 = 'SERVICIOS', IvaIngreso2 = 'Sí',
        RentaIngreso2 = 'Sí', [347Ingreso2] = 'Sí' WHERE Codigo = '$CODIGO'"
    CLIC=()
}

# A taxpayer just made, NUEVO1, with nothing in its files yet: "Entrada de datos" shows it, the
# click on its clients' folder goes as soon as its window shows, and the keys at once after it.
CODIGO_NUEVO=NUEVO1
escenario_ficha-vacia() {
    escenario_comun
    OPCION_Y=$OPCION_DATOS_Y
    ULTIMO_CODIGO=$CODIGO_NUEVO
    PREPARAR_GEN="INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre, Siglas,
        Domicilio, Numero, CodigoPostal, Poblacion, Provincia, CodigoAdministracion,
        AdministracionHacienda, Apl1, Apl2, Apl3, Apl4)
        VALUES ('$CODIGO_NUEVO', '00000001R', 'PÉREZ', 'GIL', 'ANA', 'CL', 'MAYOR', '3', '46001',
        'VALENCIA', 'VALENCIA', '46600', 'VALENCIA', 1, 0, 0, 0)"
    ANTES=(search --sync --onlyvisible --name '^Entrada de Datos'
        mousemove --window %1 "$CARPETA_CLIENTES_X" "$CARPETA_CLIENTES_Y" click 1)
    read -r -a TECLAS <<< "s $(teclas 129273398) Return n $(teclas "MUSTER GMBH") Return Return \
        $(teclas HAUPTSTRASSE) Return 1 Return Return Return Return $(teclas 80331) Return ctrl+g"
    CLIC=()
    ESPERADA=""
    CLIENTES_SQL="SELECT Contador, Codigo, Nif, Nombre, Siglas, Domicilio, Numero, Escalera, Piso,
        Puerta, CodigoPostal FROM ClientesProveedores ORDER BY Contador"
    CLIENTES="$(sql "$PLANTILLA/RUK16.MDB" "$CLIENTES_SQL")
2|$CODIGO_NUEVO|129273398|MUSTER GMBH|CL|HAUPTSTRASSE|1||||80331"
    CONCEPTOS_SQL=""
}

# The click goes to the entry window as soon as it is shown, wherever the window manager put it.
escenario_grabar() {
    escenario_comun
    read -r -a TECLAS <<< "$ANTES_DE_LA_FECHA $ENTRADA"
    CLIC=(search --sync --onlyvisible --name '^Movimientos$'
        mousemove --window %1 "$GRABAR_X" "$GRABAR_Y" click 1)
    ESPERADA="2016-04-07|2016-04-07|I|1|Ventas|11111111H|1|1210000|1000000|210000|210000|0|||"
    CLIENTES=$CLIENTES_ANTES
    CONCEPTOS_SQL=""
}

parar_programa() {
    kill "$PROGRAMA_PID" 2>/dev/null || true
    wait "$PROGRAMA_PID" 2>/dev/null || true
    PROGRAMA_PID=""
}

# One run: MOTIVO empty when exactly the scenario's rows were stored and nothing else changed;
# the reason otherwise.
una_ronda() {
    local pausa=$1 ronda=$TRABAJO/ronda
    MOTIVO=""
    rm -rf "$ronda"
    mkdir -p "$ronda/datos" "$ronda/win" "$ronda/home" "$ronda/run"
    chmod 700 "$ronda" "$ronda/datos" "$ronda/run"
    cp "$PLANTILLA"/*.MDB "$ronda/datos/"
    [[ -z "$PREPARAR_GEN" ]] || sql "$ronda/datos/GEN16.MDB" "$PREPARAR_GEN"
    printf '[General]\r\nPathAplicacion=%s/\r\nPathDatos=%s/\r\nCopiaSeguridadBD=N\r\nUltimoCodigoRUK=%s\r\n' \
        "$PROGRAMA" "$ronda/datos" "$ULTIMO_CODIGO" > "$ronda/win/VUB.INI"
    (
        cd "$PROGRAMA"
        exec env VUB_WINDIR="$ronda/win" HOME="$ronda/home" XDG_CONFIG_HOME="$ronda/home/.config" \
            XDG_RUNTIME_DIR="$ronda/run" ./Ruk2016
    ) >"$ronda/salida.txt" 2>&1 &
    PROGRAMA_PID=$!
    local ventana
    if ! ventana=$(timeout 30 xdotool search --sync --onlyvisible --name "^VUB Ruk" | head -n 1) ||
        [[ -z "$ventana" ]]; then
        MOTIVO="la ventana principal no apareció"
        parar_programa
        return
    fi
    # The main window has painted and has the keyboard.
    xdotool windowactivate --sync "$ventana" >/dev/null 2>&1 || true
    sleep 0.5
    local parada=""
    if ((GESTOR_PARADO > 0)); then
        kill -STOP "$GESTOR"
        (sleep "$GESTOR_PARADO"; kill -CONT "$GESTOR" 2>/dev/null) &
        parada=$!
    fi
    # One command, so that nothing but the pause stands between the keys. A click on a window
    # that opens first (ANTES) takes a command of its own, after which the keys go at once: keys
    # in the same command would go to the window found, not where the keyboard is.
    local teclear=(key --delay "$pausa" "${TECLAS[@]}")
    if ((${#ANTES[@]})); then
        timeout 120 xdotool mousemove --window "$ventana" "$OPCION_X" "$OPCION_Y" click 1 "${ANTES[@]}" ||
            true
        timeout 120 xdotool "${teclear[@]}" || true
    elif ! timeout 120 xdotool mousemove --window "$ventana" "$OPCION_X" "$OPCION_Y" click 1 \
        "${teclear[@]}" "${CLIC[@]}" && ((${#CLIC[@]})); then
        # The search dies when a window it walks through goes meanwhile (the activity look-up
        # closing): the keys have gone, and the click goes on its own as soon as a search lives.
        for _ in $(seq 200); do
            timeout 30 xdotool "${CLIC[@]}" 2>/dev/null && break
        done
    fi
    [[ -z "$parada" ]] || wait "$parada" || true
    # What was typed has been dealt with once neither the rows nor the program's processor time
    # change any more.
    local antes="" ahora
    for _ in $(seq 40); do
        sleep 0.5
        ahora=$(sql "$ronda/datos/RUK16.MDB" "$FILAS_MOVIMIENTOS; $CLIENTES_SQL" 2>/dev/null || true)
        ahora+=" $(cut -d ' ' -f 14,15 "/proc/$PROGRAMA_PID/stat" 2>/dev/null || true)"
        [[ "$ahora" == "$antes" ]] && break
        antes=$ahora
    done
    parar_programa

    local base=$ronda/datos/RUK16.MDB nuevas venta clientes conceptos esperados
    nuevas=$(sql "$base" "$NUEVAS")
    venta=$(sql "$base" "SELECT * FROM Movimientos ORDER BY Contador LIMIT 1")
    clientes=$(sql "$base" "$CLIENTES_SQL")
    conceptos=$(sql "$base" "$FILAS_CONCEPTOS")
    esperados=$CONCEPTOS_ANTES
    if [[ -n "$CONCEPTOS_SQL" ]]; then
        cp "$PLANTILLA/RUK16.MDB" "$ronda/esperada.MDB"
        esperados=$(sql "$ronda/esperada.MDB" "$CONCEPTOS_SQL; $FILAS_CONCEPTOS")
    fi
    # Every difference is told, so that one run shows all that went astray.
    local diferencias=()
    [[ "$venta" == "$VENTA_ANTES" ]] || diferencias+=("cambió la venta del 15/05")
    [[ "$clientes" == "$CLIENTES" ]] || diferencias+=("clientes: ${clientes//$'\n'/ }")
    [[ "$conceptos" == "$esperados" ]] || diferencias+=("conceptos: ${conceptos//$'\n'/ }")
    [[ "$nuevas" == "$ESPERADA" ]] || diferencias+=("apuntes nuevos: ${nuevas:-ninguno}")
    if ((${#diferencias[@]})); then
        MOTIVO=$(printf '%s; ' "${diferencias[@]}")
        MOTIVO=${MOTIVO%; }
        MOTIVO=${MOTIVO//$'\n'/ }
    fi
}

todas_bien=1
printf '%-10s %10s %10s %6s %14s\n' escenario "pausa (ms)" carga rondas "como tecleado"
for carga in "${CARGAS[@]}"; do
    [[ "$carga" == cargada ]] && cargar
    for escenario in "${ESCENARIOS[@]}"; do
        "escenario_$escenario"
        for pausa in "${PAUSAS[@]}"; do
            bien=0
            for ronda in $(seq "$RONDAS"); do
                una_ronda "$pausa"
                if [[ -z "$MOTIVO" ]]; then
                    bien=$((bien + 1))
                else
                    todas_bien=0
                    echo "  $escenario, pausa $pausa, $carga, ronda $ronda: $MOTIVO" >&2
                fi
            done
            printf '%-10s %10s %10s %6s %14s\n' "$escenario" "$pausa" "$carga" "$RONDAS" "$bien"
        done
    done
    descargar
done
[[ $todas_bien == 1 ]]
