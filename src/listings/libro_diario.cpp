#include "listings/libro_diario.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "listings/curso_listado.h"
#include "listings/limites_mov.h"

#include <algorithm>

namespace {

const QString kProcedimientoDiario = QStringLiteral("ListadoDiario()");

enum class AlineaDiario { Izquierda, Centro, Derecha };

struct ColumnaDiario {
    const char* campo;
    const char* titulo; // nullptr: under the heading of the column before
    double x;
    double ancho;
    AlineaDiario alinea;
};

// The income journal's columns, left to right.
constexpr ColumnaDiario kColumnasIngresos[] = {
    {"Fecha", "Fecha", 0, 16, AlineaDiario::Izquierda},
    {"Concepto", "Concepto", 17, 22, AlineaDiario::Izquierda},
    {"Comentario", "Descripción", 40, 33, AlineaDiario::Izquierda},
    {"NifClienteProveedor", "Cliente               N.I.F.         Nombre", 74, 17, AlineaDiario::Izquierda},
    {"NombreClienteProveedor", nullptr, 92, 33, AlineaDiario::Izquierda},
    {"FechaFactura", "Fecha  Factura", 126, 16, AlineaDiario::Izquierda},
    {"Numero", "Nº Fac.", 143, 15, AlineaDiario::Izquierda},
    {"ImporteFactura", "Total Factura", 159, 18, AlineaDiario::Derecha},
    {"Retencion", "Retención", 178, 17, AlineaDiario::Derecha},
    {"BaseImponible", "Base Imponible", 196, 19, AlineaDiario::Derecha},
    {"PorcentajeIva", "%IVA", 216, 9, AlineaDiario::Derecha},
    {"CuotaIva", "Cuota IVA", 226, 16, AlineaDiario::Derecha},
    {"IvaDeducible", "Ded.", 243, 7, AlineaDiario::Centro},
    {"PorcentajeEquiva", "%Rec. Equiv.", 251, 9, AlineaDiario::Derecha},
    {"CuotaEquivalencia", "Cuota rec. Equiv.", 261, 16, AlineaDiario::Derecha},
};

// The expense journal's: the supplier's series and number, and the register number.
constexpr ColumnaDiario kColumnasGastos[] = {
    {"Fecha", "Fecha", 0, 16, AlineaDiario::Izquierda},
    {"Concepto", "Concepto", 17, 20, AlineaDiario::Izquierda},
    {"Comentario", "Comentario", 38, 26, AlineaDiario::Izquierda},
    {"NifClienteProveedor", "Proveedor               N.I.F.         Nombre", 65, 17, AlineaDiario::Izquierda},
    {"NombreClienteProveedor", nullptr, 83, 30, AlineaDiario::Izquierda},
    {"SerieFactura", "Serie NºFactura", 114, 6, AlineaDiario::Izquierda},
    {"NumeroFactura", nullptr, 121, 16, AlineaDiario::Izquierda},
    {"FechaFactura", "Fecha  Factura", 138, 15, AlineaDiario::Izquierda},
    {"Numero", "Nº Reg.", 154, 11, AlineaDiario::Izquierda},
    {"ImporteFactura", "Total Factura", 166, 17, AlineaDiario::Derecha},
    {"Retencion", "Retención", 184, 16, AlineaDiario::Derecha},
    {"BaseImponible", "Base Imponible", 201, 17, AlineaDiario::Derecha},
    {"PorcentajeIva", "%IVA", 219, 8, AlineaDiario::Derecha},
    {"CuotaIva", "Cuota IVA", 228, 15, AlineaDiario::Derecha},
    {"IvaDeducible", "Ded.", 244, 7, AlineaDiario::Centro},
    {"PorcentajeEquiva", "%  Equi.", 252, 8, AlineaDiario::Derecha},
    {"CuotaEquivalencia", "Cuota Rec.Equi.", 261, 16, AlineaDiario::Derecha},
};

constexpr const char* kSumadosDiario[] = {"ImporteFactura", "Retencion", "BaseImponible",
                                          "CuotaIva", "CuotaEquivalencia"};

template <size_t N>
const ColumnaDiario& ColumnaDeDiario(const ColumnaDiario (&columnas)[N], const char* campo) {
    for (const ColumnaDiario& c : columnas)
        if (qstrcmp(c.campo, campo) == 0) return c;
    return columnas[0];
}

// The columns' total, running total or label in a footer band.
template <size_t N>
void SumasDiario(Informes::Banda& banda, const ColumnaDiario (&columnas)[N], bool acumuladas,
                 double y) {
    for (const char* campo : kSumadosDiario) {
        const ColumnaDiario& c = ColumnaDeDiario(columnas, campo);
        Informes::Elemento& e = acumuladas ? banda.acumulado(QString::fromLatin1(campo), c.x, c.ancho)
                                           : banda.total(QString::fromLatin1(campo), c.x, c.ancho);
        e.en(y, 4);
        if (!acumuladas) e.negrita();
        // The sums carried forward stop at the last page: its totals follow them.
        if (acumuladas) e.soloSiSigue();
    }
}

template <size_t N>
Informes::Informe Diario(const CabeceraLibro& cabecera, const ColumnaDiario (&columnas)[N]) {
    using namespace Informes;
    double y = 0;
    Informe informe = InformeLibro(cabecera, &y);
    Banda& titulos = informe.cabeceraPagina();
    Banda& detalle = informe.detalle().alto(kAltoFilaLibro);
    for (size_t i = 0; i < N; ++i) {
        const ColumnaDiario& c = columnas[i];
        Elemento& valor = detalle.campo(QString::fromLatin1(c.campo), c.x, c.ancho);
        if (c.titulo) {
            // A heading over two fields spans both.
            const double ancho = i + 1 < N && !columnas[i + 1].titulo
                                     ? columnas[i + 1].x + columnas[i + 1].ancho - c.x
                                     : c.ancho;
            Elemento& titulo = TituloColumna(titulos, QString::fromUtf8(c.titulo), c.x, ancho, y);
            // The heading of the client's two fields keeps its line, its blanks placing its words.
            if (ancho > c.ancho) titulo.ajustar(false).puntos(6).en(y, kAltoFilaLibro);
            if (c.alinea == AlineaDiario::Derecha) titulo.derecha();
            if (c.alinea == AlineaDiario::Centro) titulo.centro();
        }
        if (c.alinea == AlineaDiario::Derecha) valor.derecha();
        if (c.alinea == AlineaDiario::Centro) valor.centro();
    }
    const double xSumas = ColumnaDeDiario(columnas, "ImporteFactura").x;

    Grupo& trimestre = informe.agruparPor(QStringLiteral("Trimestre"));
    Banda& pieTrimestre = trimestre.pie().alto(kAltoFilaLibro + 2);
    pieTrimestre.linea(xSumas, kAnchoLibro - xSumas);
    pieTrimestre
        .calculado([](const Fila& f) { return TituloTrimestre(f.valor(QStringLiteral("Trimestre")).toInt()); },
                   xSumas - 80, 78)
        .negrita()
        .derecha()
        .en(0.5, 4);
    SumasDiario(pieTrimestre, columnas, false, 0.5);

    Banda& pie = informe.piePagina();
    pie.texto(QStringLiteral("Suma y sigue"), xSumas - 80, 78).en(0.5, 4).derecha().soloSiSigue();
    SumasDiario(pie, columnas, true, 0.5);

    Banda& totales = informe.pieInforme().alto(kAltoFilaLibro + 3);
    totales.linea(xSumas, kAnchoLibro - xSumas);
    totales.texto(QStringLiteral("Totales . . . . . . . . . . . . . . . ."), xSumas - 80, 78)
        .negrita()
        .derecha()
        .en(0.5, 4);
    SumasDiario(totales, columnas, false, 0.5);
    return informe;
}

} // namespace

QString TituloLibroDiario(bool ingresos) {
    return ingresos ? QStringLiteral("Diario de Ingresos") : QStringLiteral("Diario de Gastos");
}

std::vector<FilaLibro> FilasLibroDiario(const std::vector<MovimientoLibro>& movimientos,
                                        const ClientesLibro& clientes, bool ingresos) {
    struct Clave {
        qint64 dia;
        QString numero;
        qint64 registro;
        qint64 contador;
        const MovimientoLibro* m;
    };
    std::vector<Clave> claves;
    claves.reserve(movimientos.size());
    for (const MovimientoLibro& m : movimientos)
        claves.push_back({m.fecha.toJulianDay(),
                          ingresos ? QString(QStringLiteral("000000000") + m.numeroFactura).right(9).toCaseFolded()
                                   : QString(),
                          ingresos ? 0 : m.numeroRegistro, m.contador, &m});
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        if (a.dia != b.dia) return a.dia < b.dia;
        if (const int n = a.numero.compare(b.numero); n != 0) return n < 0;
        if (a.registro != b.registro) return a.registro < b.registro;
        return a.contador < b.contador;
    });
    std::vector<FilaLibro> filas;
    filas.reserve(movimientos.size());
    for (const Clave& c : claves) {
        const MovimientoLibro& m = *c.m;
        bool primera = true;
        for (const LineaIva& linea : m.lineas) {
            // Whatever its flags: the journal holds every entry with a base.
            if (linea.base.esCero()) continue;
            FilaLibro f;
            f.movimiento = m.contador;
            f.trimestre = TrimestreLibro(m.fecha);
            f.baseImponible = linea.base;
            f.porcentajeIva = linea.porcentajeIva;
            f.cuotaIva = linea.cuotaIva;
            f.ivaDeducible = linea.deducible;
            f.porcentajeEquiva = linea.porcentajeEquiva;
            f.cuotaEquivalencia = linea.cuotaEquivalencia;
            if (primera) {
                primera = false;
                f.fecha = m.fecha;
                f.fechaFactura = m.fechaFactura;
                if (ingresos) {
                    f.numero = m.numeroFactura;
                } else {
                    if (m.numeroRegistro != 0) f.numero = QString::number(m.numeroRegistro);
                    f.serieFactura = m.serieFactura;
                    f.numeroFactura = m.numeroFactura;
                }
                if (const std::optional<ClienteLibro> cliente = clientes.de(m)) {
                    f.nif = cliente->nif;
                    f.nombre = cliente->nombre;
                }
                f.concepto = m.concepto;
                f.comentario = m.comentario;
                f.importeFactura = m.importeFactura;
                f.retencion = m.retencion;
            }
            filas.push_back(std::move(f));
        }
    }
    return filas;
}

const QStringList& ColumnasLibroDiario() {
    static const QStringList columnas{
        QStringLiteral("Trimestre"),        QStringLiteral("Fecha"),
        QStringLiteral("FechaFactura"),     QStringLiteral("Numero"),
        QStringLiteral("SerieFactura"),     QStringLiteral("NumeroFactura"),
        QStringLiteral("NifClienteProveedor"), QStringLiteral("NombreClienteProveedor"),
        QStringLiteral("Concepto"),         QStringLiteral("Comentario"),
        QStringLiteral("ImporteFactura"),   QStringLiteral("Retencion"),
        QStringLiteral("BaseImponible"),    QStringLiteral("PorcentajeIva"),
        QStringLiteral("CuotaIva"),         QStringLiteral("IvaDeducible"),
        QStringLiteral("PorcentajeEquiva"), QStringLiteral("CuotaEquivalencia")};
    return columnas;
}

Informes::Informe InformeLibroDiario(const CabeceraLibro& cabecera, bool ingresos) {
    return ingresos ? Diario(cabecera, kColumnasIngresos) : Diario(cabecera, kColumnasGastos);
}

void ListadoDiario() {
    for (;;) {
        const QStringList respuesta = PedirLimitesMov(QStringLiteral("D"));
        if (respuesta.isEmpty()) return;
        const bool ingresos = TipoListado != u"G";
        const LimitesLibro limites = LimitesDeMov(respuesta);
        const auto filas = ConReintentoListado(kProcedimientoDiario, QStringLiteral("Movimientos"), [&] {
            return FilasLibroDiario(
                LeerMovimientosLibro(DbDatos, limites,
                                     {ingresos ? QStringLiteral("I") : QStringLiteral("G"), QString()}),
                ClientesLibro::Leer(DbDatos, limites.codigo), ingresos);
        });
        if (!filas) return;
        if (filas->empty()) {
            AvisoSinRegistros();
            continue;
        }
        CabeceraLibro cabecera = CabeceraContribuyente(limites.codigo);
        cabecera.titulo = TituloLibroDiario(ingresos);
        cabecera.actividad = limites.epigrafe + QStringLiteral(" - ") + limites.descripcion;
        MostrarLibro(kProcedimientoDiario, limites.codigo, *filas,
                     InformeLibroDiario(cabecera, ingresos), ColumnasLibroDiario());
        return;
    }
}
