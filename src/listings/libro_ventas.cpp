#include "listings/libro_ventas.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "entries/libro_movimientos.h"
#include "listings/curso_listado.h"
#include "listings/limites_mov.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <algorithm>

namespace {

const QString kProcedimientoVentas = QStringLiteral("ListadoVentasCompras()");
constexpr int kConceptosVentas = 13;
// Where the amount columns start, and the most each may take.
constexpr double kXImportesVentas = 100;
constexpr double kAnchoMaximoImporte = 22;

QString NumeroLibroVentas(const MovimientoLibro& m, bool ventas) {
    if (ventas) return m.numeroFactura;
    return m.numeroRegistro != 0 ? QString::number(m.numeroRegistro) : QString();
}

} // namespace

Importe ImporteRenta(const MovimientoLibro& m) {
    const std::optional<ApunteRenta> apunte = RentaDeAsiento(AsientoRentaDe(m));
    return apunte ? apunte->importe : Importe();
}

QString TituloLibroVentas(bool ventas) {
    return ventas ? QStringLiteral("Libro Registro de Ventas e Ingresos")
                  : QStringLiteral("Libro Registro de Compras y Gastos");
}

LibroVentas FilasLibroVentas(const std::vector<MovimientoLibro>& movimientos,
                             const ClientesLibro& clientes, bool ventas) {
    struct Clave {
        qint64 dia;
        QString numero;
        qint64 contador;
        const MovimientoLibro* m;
    };
    std::vector<Clave> claves;
    for (const MovimientoLibro& m : movimientos)
        claves.push_back({m.fechaImpresa().toJulianDay(),
                          QString(QString(14, u'0') + NumeroLibroVentas(m, ventas)).right(14).toCaseFolded(),
                          m.contador, &m});
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        if (a.dia != b.dia) return a.dia < b.dia;
        if (const int n = a.numero.compare(b.numero); n != 0) return n < 0;
        return a.contador < b.contador;
    });
    LibroVentas libro;
    for (const Clave& c : claves) {
        const MovimientoLibro& m = *c.m;
        const Importe importe = ImporteRenta(m);
        if (m.numConcepto <= 0 || importe.esCero()) continue;
        if (m.numConcepto > kConceptosVentas) {
            libro.sinColumna.push_back(m);
            continue;
        }
        FilaLibro f;
        f.movimiento = m.contador;
        // Its own date, even of another year: an official book shows what the invoice says.
        f.fechaFactura = m.fechaImpresa();
        f.trimestre = TrimestreLibro(m.fechaImpresa());
        f.numero = NumeroLibroVentas(m, ventas);
        const std::optional<ClienteLibro> cliente = clientes.de(m);
        if (cliente) {
            f.nif = cliente->nif;
            f.nombre = cliente->nombre;
        }
        f.importes[m.numConcepto - 1] = importe;
        libro.usados[m.numConcepto - 1] = true;
        libro.filas.push_back(std::move(f));
    }
    return libro;
}

const QStringList& ColumnasLibroVentas() {
    static const QStringList columnas = [] {
        QStringList c{QStringLiteral("FechaFactura"), QStringLiteral("Numero"),
                      QStringLiteral("NifClienteProveedor"), QStringLiteral("NombreClienteProveedor")};
        for (int n = 1; n <= kConceptosVentas; ++n)
            c += QStringLiteral("Importe%1").arg(n);
        return c;
    }();
    return columnas;
}

Informes::Informe InformeLibroVentas(const CabeceraLibro& cabecera, bool ventas,
                                     const std::array<QString, 13>& titulos,
                                     const std::array<bool, 13>& usados) {
    using namespace Informes;
    double y = 0;
    Informe informe = InformeLibro(cabecera, &y);
    Banda& encabezados = informe.cabeceraPagina();
    Banda& detalle = informe.detalle().alto(kAltoFilaLibro);
    TituloColumna(encabezados, QStringLiteral("Fecha"), 0, 17, y);
    detalle.campo(QStringLiteral("FechaFactura"), 0, 17);
    TituloColumna(encabezados, ventas ? QStringLiteral("Nº Fra.") : QStringLiteral("Nº Reg."), 18, 18, y);
    detalle.campo(QStringLiteral("Numero"), 18, 18);
    TituloColumna(encabezados, QStringLiteral("N.I.F."), 37, 19, y);
    detalle.campo(QStringLiteral("NifClienteProveedor"), 37, 19);
    TituloColumna(encabezados, QStringLiteral("Nombre"), 57, 42, y);
    detalle.campo(QStringLiteral("NombreClienteProveedor"), 57, 42);

    // A concept with rows keeps its column even without a name: its amounts must show.
    std::vector<int> conceptos;
    for (int n = 0; n < kConceptosVentas; ++n)
        if (!titulos[n].trimmed().isEmpty() || usados[n]) conceptos.push_back(n);
    const double ancho =
        conceptos.empty() ? kAnchoMaximoImporte
                          : std::min(kAnchoMaximoImporte,
                                     (kAnchoLibro - kXImportesVentas) / double(conceptos.size()));
    Banda& pie = informe.piePagina();
    Banda& totales = informe.pieInforme().alto(kAltoFilaLibro + 3);
    totales.linea(kXImportesVentas, kAnchoLibro - kXImportesVentas);
    totales.texto(QStringLiteral("Totales . . . . . . . . . . . . . . . ."), 30, 68).negrita().derecha();
    pie.texto(QStringLiteral("Suma y sigue"), 30, 68).en(0.5, 4).derecha().soloSiSigue();
    double x = kXImportesVentas;
    for (const int n : conceptos) {
        const QString campo = QStringLiteral("Importe%1").arg(n + 1);
        const QString titulo = titulos[n].trimmed().isEmpty()
                                   ? QStringLiteral("Concepto %1").arg(n + 1)
                                   : titulos[n].trimmed();
        TituloColumna(encabezados, titulo, x, ancho - 0.5, y).derecha();
        detalle.campo(campo, x, ancho - 0.5).formato(QStringLiteral("#,##0.00"));
        totales.total(campo, x, ancho - 0.5).negrita();
        pie.acumulado(campo, x, ancho - 0.5).en(0.5, 4).soloSiSigue();
        x += ancho;
    }
    return informe;
}

QString AvisoSinColumna(const std::vector<MovimientoLibro>& movimientos, bool ventas) {
    if (movimientos.empty()) return QString();
    QString texto = QStringLiteral("Los conceptos 14 y 15 no tienen columna en el libro. Estos "
                                   "movimientos no se han listado:\n");
    for (const MovimientoLibro& m : movimientos) {
        texto += u'\n' + TextoFecha(m.fechaImpresa()) + QStringLiteral("  ") +
                 (ventas ? QStringLiteral("Nº Fra. ") : QStringLiteral("Nº Reg. ")) +
                 NumeroLibroVentas(m, ventas) + QStringLiteral("  concepto ") +
                 QString::number(m.numConcepto) + QStringLiteral("  ") +
                 ImporteConMiles(ImporteRenta(m));
    }
    return texto;
}

void ListadoVentasCompras() {
    for (;;) {
        const QStringList respuesta = PedirLimitesMov(QStringLiteral("VC"));
        if (respuesta.isEmpty()) return;
        const bool ventas = TipoListado != u"G";
        const LimitesLibro limites = LimitesDeMov(respuesta);
        std::array<QString, 13> titulos;
        const auto libro = ConReintentoListado(kProcedimientoVentas, QStringLiteral("Movimientos"), [&] {
            const ConceptosMov conceptos = LeerConceptosMov(DbDatos, limites.codigo);
            for (int n = 0; n < kConceptosVentas; ++n)
                titulos[n] = ventas ? conceptos[n].DescripcionIngreso : conceptos[n].DescripcionGasto;
            return FilasLibroVentas(
                LeerMovimientosLibro(DbDatos, limites,
                                     {ventas ? QStringLiteral("I") : QStringLiteral("G"), QString()}),
                ClientesLibro::Leer(DbDatos, limites.codigo), ventas);
        });
        if (!libro) return;
        if (libro->filas.empty() && libro->sinColumna.empty()) {
            AvisoSinRegistros();
            continue;
        }
        if (!libro->filas.empty()) {
            CabeceraLibro cabecera = CabeceraContribuyente(limites.codigo);
            cabecera.titulo = TituloLibroVentas(ventas);
            cabecera.actividad = limites.descripcion;
            if (!MostrarLibro(kProcedimientoVentas, limites.codigo, libro->filas,
                              InformeLibroVentas(cabecera, ventas, titulos, libro->usados),
                              ColumnasLibroVentas()))
                return;
        }
        const QString aviso = AvisoSinColumna(libro->sinColumna, ventas);
        if (!aviso.isEmpty()) Dialogos::Informacion(aviso);
        return;
    }
}
