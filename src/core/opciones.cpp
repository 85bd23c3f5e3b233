#include "core/opciones.h"

#include "core/contribuyente_actual.h"

#include "core/rutinas_ventanas.h"

#include <QHash>

namespace {

QHash<QString, Abridor>& Abridores() {
    static QHash<QString, Abridor> abridores;
    return abridores;
}

Abridor& NoDisponible() {
    static Abridor noDisponible;
    return noDisponible;
}

// Builders of the table's rows.
EntradaOpcion Impreso(int indice, const char* titulo, const char* tag, bool activa = true,
                      bool visible = true) {
    return {Opciones::ClaveLbOp(indice), QString::fromUtf8(titulo), Accion::Ventana,
            Apertura{QStringLiteral("ImpresosPan"), QString::fromUtf8(tag),
                     QString::number(indice)},
            QString(), true, activa, visible};
}

EntradaOpcion Listado(int indice, const char* titulo, const char* listado,
                      const char* argumento = "") {
    return {Opciones::ClaveLbOp(indice), QString::fromUtf8(titulo), Accion::Listado,
            Apertura{QString::fromUtf8(listado), QString(), QString::fromUtf8(argumento)},
            QString(), true};
}

EntradaOpcion Ventana(const QString& clave, const char* titulo, const char* ventana,
                      bool contribuyente = false, const char* tag = "",
                      const char* parametros = "", bool visible = true) {
    return {clave, QString::fromUtf8(titulo), Accion::Ventana,
            Apertura{QString::fromUtf8(ventana), QString::fromUtf8(tag),
                     QString::fromUtf8(parametros)},
            QString(), contribuyente, true, visible};
}

EntradaOpcion Otra(const QString& clave, const char* titulo, Accion accion, const char* destino,
                   bool contribuyente = false, bool visible = true) {
    return {clave, QString::fromUtf8(titulo), accion, Apertura{}, QString::fromUtf8(destino),
            contribuyente, true, visible};
}

EntradaOpcion Oculta(int indice, const char* titulo, bool activa) {
    return {Opciones::ClaveLbOp(indice), QString::fromUtf8(titulo), Accion::Ninguna, Apertura{},
            QString(), false, activa, false};
}

QString Clave(const char* menu, int indice) {
    return QStringLiteral("%1(%2)").arg(QString::fromUtf8(menu)).arg(indice);
}

// A form label is enabled exactly while the program has its form: those of the models not built
// (193, 007, 310, 311, 370, 371, 01, 01C) stay disabled, whatever a favourite may still ask.
QList<EntradaOpcion> CrearTabla() {
    const auto lb = [](int i) { return Opciones::ClaveLbOp(i); };
    QList<EntradaOpcion> t = {
        // Datos generales
        Ventana(lb(0), "Entrada de datos", "EntradaDatos"),
        Ventana(lb(1), "Entrada de movimientos", "Movimientos"),
        // Informativas and certificates
        Impreso(2, "Modelo 180", "A180"),
        {lb(3), QStringLiteral("Modelo 184"), Accion::Ventana,
         Apertura{QStringLiteral("ImpresosPan184")}, QString(), true, true, true},
        Impreso(4, "Modelo 190", "A190"),
        Impreso(5, "Modelo 193", "A193", false, false),
        Impreso(6, "Modelo 347", "A347"),
        Impreso(7, "Certificado modelo 193", "A007", false, false),
        Impreso(8, "Certificado socios", "A008"),
        // Liquidaciones de I.R.P.F.
        Impreso(9, "Modelo 111", "T110"),
        Impreso(10, "Modelo 115", "T115"),
        Impreso(11, "Modelo 130", "T130"),
        Impreso(12, "Modelo 131", "T131"),
        Oculta(13, "Modelo 180", true),
        Listado(14, "Provisiones", "ListadoSuplidosFondos", "P"),
        Listado(15, "Ficha del contribuyente", "ListadoFichas"),
        Impreso(16, "Certificado arrendamientos", "A001"),
        Impreso(17, "Certificado rentas del trabajo", "A002"),
        Impreso(18, "Certificado actividades", "A003"),
        Impreso(19, "Certificado 184", "A008"),
        // Otros listados
        Listado(20, "Diario Ingresos - Gastos", "ListadoDiario"),
        Listado(21, "Contribuyentes", "ListadoContribuyentes"),
        Listado(22, "Clientes - Proveedores", "ListadoCliPro"),
        Listado(23, "Resumen liquidaciones", "ListadoLiquidaciones"),
        Listado(24, "Resumen actividad directa", "ListadoActDirectas"),
        Listado(25, "Resumen I.V.A.", "ListadoResumenIVA"),
        // Liquidaciones de I.V.A.
        Impreso(26, "Modelo 303", "T303"),
        Impreso(27, "Modelo 310", "T310", false, false),
        Impreso(28, "Modelo 311", "T311", false, false),
        Impreso(29, "Modelo 340", "T340"),
        Impreso(30, "Modelo 370", "T370", false, false),
        Impreso(31, "Modelo 371", "T371", false, false),
        Impreso(32, "Modelo 349", "T349"),
        Impreso(33, "Modelo 390", "A390"),
        // Listados libros oficiales
        Listado(34, "Renta", "ListadoVentasCompras"),
        Listado(35, "I.V.A.", "ListadoLibroRegistro"),
        Listado(36, "Suplidos", "ListadoSuplidosFondos", "S"),
        Listado(37, "Bienes de inversión", "ListadoBienesInversion"),
        // Otras opciones
        Ventana(lb(38), "Renumerar facturas", "LimitesRenum"),
        Otra(lb(39), "Generar movimientos", Accion::Menu, "MnGenMov"),
        Otra(lb(40), "Epígrafes I.A.E.", Accion::Menu, "MnEpi"),
        // Liquidaciones de I.G.I.C.
        Impreso(41, "Modelo 420", "T420"),
        Impreso(42, "Modelo 421", "T421"),
        Impreso(43, "Modelo 425", "A425"),
        // Otros impresos
        Impreso(44, "Modelo 01", "A01", false),
        Impreso(45, "Modelo 01C", "A01C", false),
        Impreso(46, "Modelo 030", "A030"),
        Impreso(47, "Modelo 036", "A036"),
        Impreso(48, "Modelo 037", "A037"),
        Impreso(49, "Modelo 840", "A840"),
        Otra(lb(50), "Más impresos ...", Accion::Menu, "Mn(60)", true),
        Oculta(51, "Certificado socios", false),
        Oculta(52, "Certificado mobiliario", false),
        // Acceder a ...: the family's income-tax, invoicing and company-tax programs
        Otra(lb(100), "VUB Renta", Accion::Familia, "KIV"),
        Otra(lb(101), "VUB Facturación", Accion::Familia, "TOV"),
        Otra(lb(102), "VUB Sociedades", Accion::Familia, "DRU"),
        // The bottom bar
        Otra(lb(110), "UTILIDADES", Accion::Menu, "Mn(20)"),
        // Enabled by the start-up when last year's data is there to transfer.
        {lb(111), QStringLiteral("Traspaso de datos"), Accion::Propia, Apertura{},
         QStringLiteral("AbrirTraspaso"), false, false, true},
        Otra(lb(112), "Ejercicios anteriores", Accion::Propia, "BuscarExesAnteriores"),
        Otra(lb(113), "Actualizar versión", Accion::Propia, "ActualizarAutomatica"),
        Otra(lb(120), "Página web", Accion::Propia, "PaginaWeb"),
        Otra(lb(121), "Correo electrónico", Accion::Propia, "CorreoMaker"),

        // Mn(20) "Utilidades"
        Ventana(Clave("MnUti", 0), "Renumerar Facturas", "LimitesRenum", false, "", "", false),
        Otra(Clave("MnUti", 1), "Generador de Movimientos", Accion::Menu, "MnGenMov", false,
             false),
        Otra(Clave("MnUti", 2), "Mantenimiento de Epígrafes", Accion::Menu, "MnEpi"),
        Otra(Clave("MnUti", 5), "Cambiar Directorio de Datos", Accion::Propia,
             "CambiarDirectorio"),
        Otra(Clave("MnUti", 10), "Gestión de Códigos", Accion::Menu, "MnCod"),
        Ventana(Clave("MnUti", 20), "Teléfonos y Email", "TelEmail", true),
        Otra(Clave("MnUti", 25), "Edición de Cartas", Accion::Propia, "EdicionCartas", true),
        Otra(Clave("MnUti", 30), "Etiquetas Postales", Accion::Propia, "EtiquetasPostales", true),
        Ventana(Clave("MnUti", 35), "Cambio Tipos IVA", "CambiarTipoIVA", false, "M"),
        Otra(Clave("MnUti", 45), "Utilidades para Base de Datos", Accion::Menu, "MnBD"),
        Ventana(Clave("MnUti", 47), "Toma previa de Datos", "TomaDeDatos"),
        Otra(Clave("MnUti", 52), "Actualizador de Versiones", Accion::Propia, "ActualizarManual"),
        Otra(Clave("MnUti", 55), "Manual de Ayuda", Accion::Propia, "MostrarAyuda"),
        Ventana(Clave("MnUti", 60), "Acerca de VUB Ruk ...", "AcercaDe"),
        // MnGenMov
        Ventana(Clave("MnGenMov", 0), "Movimiento Diario de Ingresos", "MovDiariosIng"),
        Ventana(Clave("MnGenMov", 10), "Movimientos Periódicos", "MovPeriodicos"),
        Ventana(Clave("MnGenMov", 20), "Movimientos de amortización", "MovAmortizacion"),
        // MnEpi
        Ventana(Clave("MnEpi", 0), "I.G.I.C.", "Epigrafes", false, "C"),
        Ventana(Clave("MnEpi", 5), "I.V.A.", "Epigrafes", false, "I"),
        Ventana(Clave("MnEpi", 10), "Módulos", "Epigrafes", false, "R"),
        // MnCod
        Ventana(Clave("MnCod", 0), "Duplicar", "CambiarDuplicarCodigo", true, "D"),
        Ventana(Clave("MnCod", 5), "Cambiar", "CambiarDuplicarCodigo", true, "C"),
        Ventana(Clave("MnCod", 10), "Importar", "TraspasarCodigos", false, "T", "I"),
        Ventana(Clave("MnCod", 15), "Exportar", "TraspasarCodigos", false, "T", "E"),
        // MnBD
        Ventana(Clave("MnBD", 0), "Buscar un Valor", "Buscar", true),
        {Clave("MnBD", 5), QStringLiteral("Copia de Seguridad"), Accion::Utilidad,
         Apertura{QStringLiteral("FicheroSeparar")}, QString(), false, true, true},
        {Clave("MnBD", 6), QStringLiteral("Restaurar Copia Seguridad"), Accion::Utilidad,
         Apertura{QStringLiteral("FicheroJuntar")}, QString(), false, true, true},
        {Clave("MnBD", 10), QStringLiteral("Analizar la Base de Datos"), Accion::Utilidad,
         Apertura{QStringLiteral("AnalizarBD")}, QString(), false, true, true},
        Ventana(Clave("MnBD", 20), "Gestión de Movimientos", "GestionarMov"),
        // Mn(50) "Listado libros oficiales": the same as the option labels
        Otra(Clave("MnLibros", 0), "I.V.A.", Accion::Opcion, "35"),
        Otra(Clave("MnLibros", 10), "Renta", Accion::Opcion, "34"),
        Otra(Clave("MnLibros", 20), "Suplidos", Accion::Opcion, "36"),
        Otra(Clave("MnLibros", 30), "Provisiones", Accion::Opcion, "14"),
        Otra(Clave("MnLibros", 40), "Bienes de inversión", Accion::Opcion, "37"),
        // Mn(60) "Otros Impresos +"
        Ventana(Clave("MnOtrosImpMas", 0), "Modelo 308   Régimen Rec. Equivalencia",
                "ImpresosPan", true, "T308", "Modelo 308"),
        Ventana(Clave("MnOtrosImpMas", 10), "Modelo 309   Liquidación No Periódica",
                "ImpresosPan", true, "T309", "Modelo 309"),
        // The non-residents' return, which no option label opens.
        Ventana(Clave("MnOtrosImpMas", 20), "Modelo 210", "ImpresosPan", true, "A210",
                "Modelo 210"),
    };
    return t;
}

} // namespace

namespace Opciones {

const QList<EntradaOpcion>& Tabla() {
    static const QList<EntradaOpcion> tabla = CrearTabla();
    return tabla;
}

const EntradaOpcion* Buscar(const QString& clave) {
    for (const EntradaOpcion& entrada : Tabla()) {
        if (entrada.clave == clave) return &entrada;
    }
    return nullptr;
}

QString ClaveLbOp(int indice) {
    return QStringLiteral("LbOp(%1)").arg(indice);
}

int IndiceDeClave(const QString& clave) {
    const qsizetype abre = clave.indexOf(u'(');
    return clave.mid(abre + 1, clave.size() - abre - 2).toInt();
}

void Registrar(const QString& ventana, Abridor abridor) {
    Abridores().insert(ventana, std::move(abridor));
}

void FijarNoDisponible(Abridor abridor) {
    NoDisponible() = std::move(abridor);
}

bool Registrada(const QString& ventana) {
    const auto abridor = Abridores().constFind(ventana);
    return abridor != Abridores().constEnd() && *abridor;
}

bool Incluida(const QString& clave) {
    const EntradaOpcion* entrada = Buscar(clave);
    if (!entrada) return false;
    switch (entrada->accion) {
    case Accion::Ventana:
    case Accion::Listado:
    case Accion::Utilidad:
        return Registrada(entrada->apertura.ventana);
    case Accion::Opcion:
        return Incluida(ClaveLbOp(entrada->destino.toInt()));
    case Accion::Menu:
    case Accion::Familia:
    case Accion::Propia:
        return true;
    case Accion::NoDisponible:
    case Accion::Ninguna:
        return false;
    }
    return false;
}

void QuitarRegistros() {
    Abridores().clear();
    NoDisponible() = nullptr;
    ServiciosPrincipal() = Servicios{};
}

void Abrir(const Apertura& apertura) {
    if (Registrada(apertura.ventana)) {
        Abridores()[apertura.ventana](apertura);
    } else if (NoDisponible()) {
        NoDisponible()(apertura);
    } else {
        OpcionNoIncluida();
    }
}

void LlamarOpcion(const QString& letra, int carpeta) {
    Apertura apertura;
    if (letra == u'E')
        apertura = Apertura(QStringLiteral("EntradaDatos"), QString(), QString(), carpeta);
    else if (letra == u'M')
        apertura = Apertura(QStringLiteral("Movimientos"));
    else
        return;
    Abrir(apertura);
    PunteroPorDefecto();
}

Servicios& ServiciosPrincipal() {
    static Servicios servicios;
    return servicios;
}

bool HayContribuyentes() {
    const auto& comprobar = ServiciosPrincipal().hayContribuyentes;
    return comprobar ? comprobar() : ::HayContribuyentes();
}

} // namespace Opciones
