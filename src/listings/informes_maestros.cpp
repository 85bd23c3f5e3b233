#include "listings/informes_maestros.h"

#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "listings/informe_libro.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "platform/ui/reloj.h"

namespace {

using Informes::Banda;
using Informes::Elemento;
using Informes::Informe;

constexpr double kAltoCabeceraMaestro = 24;
constexpr double kYTitulosMaestro = 15;
constexpr double kAltoPieMaestro = 9;

struct ColumnaMaestro {
    const char* campo;
    const char* titulo;
    double x;
    double ancho;
};

// The page header: the listing's name at the left, the title in the middle, the year at the
// right where given, the lines below it, and the column headings at its foot; the page footer.
Informe InformeMaestro(const QString& titulo, const QString& listado, const QString& ejercicio,
                       const QStringList& lineas, bool empresa) {
    Informe informe(titulo);
    informe.apaisado().margenes(10, 10, 10, 10).fuente(QStringLiteral("DejaVu Sans"), 7);
    Banda& cabecera = informe.cabeceraPagina().alto(kAltoCabeceraMaestro);
    cabecera.texto(listado, 0, 80).en(0, 4).puntos(7);
    cabecera.texto(titulo, 80, kAnchoLibro - 160).en(0, 6).puntos(12).negrita().centro();
    if (!ejercicio.isEmpty())
        cabecera.texto(ejercicio, kAnchoLibro - 80, 80).en(0, 6).puntos(10).negrita().derecha();
    double y = 7;
    for (const QString& linea : lineas) {
        cabecera.texto(linea, 0, kAnchoLibro).en(y, 4).puntos(8).negrita();
        y += 4;
    }
    cabecera.linea(0, kAnchoLibro).en(kAltoCabeceraMaestro - 0.8);

    Banda& pie = informe.piePagina().alto(kAltoPieMaestro);
    pie.linea(0, kAnchoLibro);
    pie.texto(TextoFecha(Hoy()), 0, 40).en(2, 5);
    if (empresa) pie.texto(NombreUsuario, 60, kAnchoLibro - 120).en(2, 5).centro();
    pie.pagina(kAnchoLibro - 60, 60).en(2, 5).derecha();
    return informe;
}

void ColumnasMaestro(Informe& informe, std::initializer_list<ColumnaMaestro> columnas,
              const QStringList& importes) {
    Banda& cabecera = informe.cabeceraPagina();
    Banda& detalle = informe.detalle().alto(kAltoFilaLibro);
    for (const ColumnaMaestro& c : columnas) {
        const QString campo = QString::fromLatin1(c.campo);
        Elemento& t = TituloColumna(cabecera, QString::fromUtf8(c.titulo), c.x, c.ancho,
                                    kYTitulosMaestro);
        Elemento& v = detalle.campo(campo, c.x, c.ancho).en(0, kAltoFilaLibro);
        if (importes.contains(campo)) {
            t.derecha();
            v.derecha();
        }
    }
}

// The report footer's totals of the money columns, after the caption.
Banda& TotalesMaestro(Informe& informe, std::initializer_list<ColumnaMaestro> columnas,
               const QStringList& sumadas, double xRotulo, double anchoRotulo) {
    Banda& pie = informe.pieInforme().alto(kAltoFilaLibro + 3);
    pie.texto(QStringLiteral("Totales . . . . . . . . . . . . . . . ."), xRotulo, anchoRotulo)
        .en(1, kAltoFilaLibro)
        .negrita()
        .derecha();
    for (const ColumnaMaestro& c : columnas) {
        const QString campo = QString::fromLatin1(c.campo);
        if (!sumadas.contains(campo)) continue;
        pie.linea(c.x, c.ancho);
        pie.total(campo, c.x, c.ancho).en(1, kAltoFilaLibro).negrita();
    }
    return pie;
}

} // namespace

Informes::FilasLista FilasConCampo(Recordset& rs, const QString& campo,
                                   const std::function<QVariant(const Recordset&)>& calcular) {
    QStringList campos;
    for (const DefinicionCampo& d : rs.fields())
        campos << d.nombre;
    const int n = int(campos.size());
    campos << campo;
    QList<QVariantList> filas;
    if (!(rs.bof() && rs.eof())) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QVariantList fila;
            fila.reserve(n + 1);
            for (int i = 0; i < n; ++i)
                fila << rs.value(i);
            fila << calcular(rs);
            filas << fila;
        }
    }
    return Informes::FilasLista(campos, filas);
}

Informes::Informe InformeContribuyentes() {
    Informe informe = InformeMaestro(QStringLiteral("Contribuyentes"),
                                     QStringLiteral("Listado Contribuyentes"), QString(), {}, true);
    ColumnasMaestro(informe,
             {{"Codigo", "Código", 0, 18},
              {"Nif", "N.I.F.", 18, 20},
              {"vNom", "Apellidos y Nombre", 38, 70},
              {"Domicilio", "Domicilio", 108, 60},
              {"Numero", "Nº", 168, 10},
              {"CodigoPostal", "C.Postal", 178, 14},
              {"Poblacion", "Población", 192, 55},
              {"Telefono", "Teléfono", 247, 30}},
             {});
    return informe;
}

Informes::FilasLista FilasContribuyentes(Recordset& rs) {
    return FilasConCampo(rs, QStringLiteral("vNom"),
                         [](const Recordset& r) { return QVariant(NombreCompleto(r)); });
}

Informes::Informe InformeClientesProveedores(bool proveedores, const QString& codigo,
                                             bool mayores) {
    const QString titulo = proveedores ? QStringLiteral("Listado de Proveedores")
                                       : QStringLiteral("Listado de Clientes");
    Informe informe = InformeMaestro(titulo, QStringLiteral("Listado Clientes-Proveedores"),
                                     QStringLiteral("Ejercicio ") + QString::number(kAnyoFiscal),
                                     {codigo}, true);
    Banda& cabecera = informe.cabeceraPagina();
    if (proveedores) {
        const std::initializer_list<ColumnaMaestro> columnas = {
            {"Nif", "N.I.F.", 0, 18},
            {"Nombre", "Apellidos y Nombre", 18, 44},
            {"Domicilio", "Domicilio", 62, 34},
            {"Poblacion", "Población", 96, 26},
            {"Telefono", "Teléfono", 122, 18},
            {"ArrendadoAlquiler", "Alquiler", 140, 17},
            {"ArrendadoGastos", "Gastos", 157, 17},
            {"ArrendadoRetencion", "Retención", 174, 17},
            {"VolumenCompras1T", "Trimestre 1", 191, 17},
            {"VolumenCompras2T", "Trimestre 2", 208, 17},
            {"VolumenCompras3T", "Trimestre 3", 225, 17},
            {"VolumenCompras4T", "Trimestre 4", 242, 17},
            {"VolumenCompras", "TOTAL", 259, 18}};
        const QStringList importes{"ArrendadoAlquiler", "ArrendadoGastos", "ArrendadoRetencion",
                                   "VolumenCompras1T",  "VolumenCompras2T", "VolumenCompras3T",
                                   "VolumenCompras4T",  "VolumenCompras"};
        cabecera.texto(QStringLiteral("C  O  M  P  R  A  S"), 191, 86)
            .en(kYTitulosMaestro - 4, 4)
            .negrita()
            .centro();
        ColumnasMaestro(informe, columnas, importes);
        TotalesMaestro(informe, columnas, importes, 62, 78);
    } else {
        const std::initializer_list<ColumnaMaestro> columnas = {
            {"Nif", "N.I.F.", 0, 18},
            {"Nombre", "Apellidos y Nombre", 18, 50},
            {"Domicilio", "Domicilio", 68, 40},
            {"Poblacion", "Población", 108, 30},
            {"Telefono", "Teléfono", 138, 20},
            {"ArrendadoIngresos", "Ingresos alquiler ", 158, 19},
            {"VolumenVentas1T", "Trimestre 1", 177, 20},
            {"VolumenVentas2T", "Trimestre 2", 197, 20},
            {"VolumenVentas3T", "Trimestre 3", 217, 20},
            {"VolumenVentas4T", "Trimestre 4", 237, 20},
            {"VolumenVentas", "TOTAL", 257, 20}};
        const QStringList importes{"ArrendadoIngresos", "VolumenVentas1T", "VolumenVentas2T",
                                   "VolumenVentas3T",   "VolumenVentas4T", "VolumenVentas"};
        cabecera.texto(QStringLiteral("V  E  N  T  A  S"), 177, 100)
            .en(kYTitulosMaestro - 4, 4)
            .negrita()
            .centro();
        ColumnasMaestro(informe, columnas, importes);
        TotalesMaestro(informe, columnas, importes, 68, 90);
    }
    if (mayores) {
        Banda& pie = informe.pieInforme();
        pie.alto(pie.alto() + kAltoFilaLibro + 2);
        pie.texto(QStringLiteral("NOTA: sólo mayores de 3.005,06 euros"), 0, 100)
            .en(kAltoFilaLibro + 4, kAltoFilaLibro);
    }
    return informe;
}

Informes::Informe InformeBienesInversion(const QString& nif, const QString& nombre) {
    Informe informe = InformeMaestro(QStringLiteral("Bienes de Inversión "),
                                     QStringLiteral("Listado Libro Registro"),
                                     QStringLiteral("Ejercicio ") + QString::number(kAnyoFiscal),
                                     {QStringLiteral("N.I.F. ") + nif + QStringLiteral("   ") + nombre},
                                     false);
    const std::initializer_list<ColumnaMaestro> columnas = {
        {"NumeroAnotacion", "Nº Anota.", 0, 14},
        {"Descripcion", "Descripción del bien", 14, 50},
        {"FechaCompra", "F. Adquis.", 64, 17},
        {"FechaUtilizacion", "F. Utiliza.", 81, 17},
        {"ValorCompra", "Valor Compra", 98, 20},
        {"ValorResidual", "Val. Residual", 118, 19},
        {"PorcentajeAmortizacion", "%Amort.", 137, 12},
        {"AmortizacionAnual", "Amort.Anual", 149, 19},
        {"vAcumulada", "A. Acumulada", 168, 20},
        {"AmortizacionTotal", "Valor Actual", 188, 20},
        {"FechaBaja", "Fecha Baja", 208, 17},
        {"MotivoBaja", "Motivo", 225, 52}};
    const QStringList importes{"ValorCompra",       "ValorResidual", "PorcentajeAmortizacion",
                               "AmortizacionAnual", "vAcumulada",    "AmortizacionTotal"};
    ColumnasMaestro(informe, columnas, importes);
    TotalesMaestro(informe, columnas,
            {"ValorCompra", "ValorResidual", "AmortizacionAnual", "vAcumulada", "AmortizacionTotal"},
            14, 50);
    return informe;
}

Informes::FilasLista FilasBienesInversion(Recordset& rs) {
    return FilasConCampo(rs, QStringLiteral("vAcumulada"), [](const Recordset& r) {
        return QVariant::fromValue(Informes::ImporteDeValor(r.value(QStringLiteral("AmortizacionAnual"))) +
                                   Informes::ImporteDeValor(r.value(QStringLiteral("AmortizacionAntes"))));
    });
}
