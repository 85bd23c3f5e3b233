/*
 * Lays out the one-page calculation report of an objective-estimation activity. The page header
 * carries the taxpayer's title. The detail band binds its fields to columns of the activity's
 * "Modulos Empresariales" row, adds figures computed from that row when printing, and adds others
 * taken from the card's texts in DetalleModulos. MaquetarDetalleModulos builds the band from top
 * to bottom with a running y offset. It then opens a snapshot limited to the matching taxpayer and
 * counter and passes the layout and that source to Maquetar.
 */
#include "taxpayers/detalle_modulos.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/informe.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"

namespace {

// Width of the printed line in layout units; every full-width text spans from 0 to this value.
constexpr double kAnchoDetalle = 180;

// A blank or unreadable text falls back to a default-constructed Importe, so the net and excess
// lines still print.
Importe ImporteDeTexto(const QString& texto) {
    return LeerImporte(texto.trimmed()).value_or(Importe());
}

Importe ImporteDeFila(const Informes::Fila& fila, const QString& campo) {
    return Informes::ImporteDeValor(fila.valor(campo));
}

} // namespace

Informes::Maquetacion MaquetarDetalleModulos(const DetalleModulos& d) {
    using namespace Informes;
    Informe informe(QStringLiteral("DETALLE DEL CALCULO"));
    Banda& pagina = informe.cabeceraPagina().alto(20);
    pagina.texto(QStringLiteral("DETALLE DEL CALCULO"), 0, kAnchoDetalle).centro().puntos(14).negrita();
    pagina.texto(u"Código  " + d.titulo, 0, kAnchoDetalle).en(8, 6);

    // The reduction is 5 % of the card's net figure, worked in CantidadExacta before it becomes an
    // Importe. For example, a net of 12.345,60 gives 617,28.
    const Importe neto = ImporteDeTexto(d.rdtoNetoModulos);
    const Importe reduccion = (CantidadExacta(neto) * CantidadExacta(5) / CantidadExacta(100)).aImporte();
    Banda& detalle = informe.detalle().alto(250);
    // Running top of the next line. Each helper writes one label-and-value row and then moves y
    // down by 5.5.
    double y = 0;
    const auto campo = [&](const QString& rotulo, const QString& columna) {
        detalle.texto(rotulo, 0, 90).en(y, 5);
        detalle.campo(columna, 95, 85).en(y, 5);
        y += 5.5;
    };
    const auto importe = [&](const QString& rotulo, const Importe& cantidad) {
        detalle.texto(rotulo, 0, 90).en(y, 5);
        detalle.valor(QVariant::fromValue(cantidad), 95, 40).en(y, 5).derecha();
        y += 5.5;
    };
    detalle.texto(QStringLiteral("DATOS  IDENTIFICATIVOS"), 0, kAnchoDetalle).en(y, 5).negrita();
    y += 6;
    campo(QString::fromUtf8("Epígrafe"), QStringLiteral("Epigrafe"));
    campo(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"));
    campo(QStringLiteral("Domicilio"), QStringLiteral("Domicilio"));
    campo(QString::fromUtf8("Código Postal"), QStringLiteral("CodigoPostal"));
    campo(QString::fromUtf8("Población"), QStringLiteral("Poblacion"));
    campo(QStringLiteral("Provincia"), QStringLiteral("Provincia"));
    y += 2;
    detalle.texto(QString::fromUtf8("Definición"), 0, 60).en(y, 5).negrita();
    detalle.texto(QStringLiteral("Unidades"), 62, 35).en(y, 5).derecha().negrita();
    detalle.texto(QStringLiteral("Rdto. Unidad"), 100, 35).en(y, 5).derecha().negrita();
    detalle.texto(QString::fromUtf8("Rdto. Módulo"), 140, 40).en(y, 5).derecha().negrita();
    y += 6;
    // Zero shows nothing in the module lines.
    const QString sinCero = QStringLiteral("#,##0.00;-#,##0.00;#;#");
    // Seven module lines, each bound to columns numbered from 1 to 7, such as Definicion1,
    // Unidad1, Precio1 and Rendimiento1.
    for (int i = 1; i <= 7; ++i) {
        const QString n = QString::number(i);
        detalle.campo(u"Definicion" + n, 0, 60).en(y, 5);
        detalle.campo(u"Unidad" + n, 62, 35).en(y, 5).derecha().formato(sinCero);
        detalle.campo(u"Precio" + n, 100, 35).en(y, 5).derecha().formato(sinCero);
        detalle.campo(u"Rendimiento" + n, 140, 40).en(y, 5).derecha().formato(sinCero);
        y += 5.5;
    }
    y += 2;
    const auto columna = [&](const QString& rotulo, const QString& nombre, bool negrita = false) {
        detalle.texto(rotulo, 0, 90).en(y, 5).negrita(negrita);
        detalle.campo(nombre, 95, 40).en(y, 5).derecha().negrita(negrita);
        y += 5.5;
    };
    columna(QStringLiteral("RENDIMIENTO NETO PREVIO"), QStringLiteral("RendimientoPrevio"), true);
    columna(QStringLiteral("Incentivos al empleo"), QStringLiteral("IncentivosEmpleo"));
    columna(QString::fromUtf8("Incentivos a la inversión"), QStringLiteral("IncentivosInversion"));
    detalle.texto(QStringLiteral("RENDIMIENTO NETO MINORADO"), 0, 90).en(y, 5).negrita();
    // Worked out per row as the previous yield minus both incentives. For example, 20.000,00 −
    // 1.000,00 − 500,00 gives 18.500,00.
    detalle
        .calculado(
            [](const Fila& f) {
                return QVariant::fromValue(ImporteDeFila(f, QStringLiteral("RendimientoPrevio")) -
                                           ImporteDeFila(f, QStringLiteral("IncentivosEmpleo")) -
                                           ImporteDeFila(f, QStringLiteral("IncentivosInversion")));
            },
            95, 40)
        .en(y, 5)
        .derecha()
        .negrita();
    y += 7;
    detalle.texto(QStringLiteral("INDICES CORRECTORES"), 0, 90).en(y, 5).negrita();
    y += 6;
    columna(QStringLiteral("1.- Especiales"), QStringLiteral("IndiceEspecial"));
    columna(QString::fromUtf8("2.- Empresa pequeña dimensión"), QString::fromUtf8("IndicePequeñaDimension"));
    // Prints the season days on the same y as the seasonal index line, because columna moves y
    // down only after it writes.
    detalle.calculado(
               [](const Fila& f) {
                   return QVariant(QString::fromUtf8("(Nº días: ") +
                                   f.valor(QStringLiteral("DiasTemporada")).toString() + u')');
               },
               140, 40)
        .en(y, 5);
    columna(QStringLiteral("3.- De temporada"), QStringLiteral("IndiceTemporada"));
    // The epigraph's threshold is not in the row, so it is printed from the card's text, with
    // thousands separators, beside the excess line.
    detalle.texto(u'(' + ImporteConMiles(ImporteDeTexto(d.exceso)) + u')', 140, 40).en(y, 5);
    columna(QStringLiteral("4.- Por exceso"), QStringLiteral("Exceso"));
    columna(QStringLiteral("5.- De inicio de nueva actividad"), QStringLiteral("IndiceInicioActividad"));
    y += 2;
    // These three lines come from the card's last computation rather than from the row, so they
    // match what the card showed.
    importe(QStringLiteral("RENDIMIENTO NETO DE MODULOS"), neto);
    importe(QString::fromUtf8("Reducción General  5%"), reduccion);
    importe(QStringLiteral("RENDIMIENTO NETO REDUCIDO"), neto - reduccion);
    y += 3;
    // Quarter columns start at 55, step by 32 and are 30 wide, so quarter 2 starts at 87 and
    // quarter 4 at 151.
    for (int q = 1; q <= 4; ++q)
        detalle.texto(QStringLiteral("Trimestre %1").arg(q), 55 + (q - 1) * 32, 30).en(y, 5).derecha().negrita();
    y += 6;
    // Each row pairs a label with a column root, and the quarter number is appended:
    // "CuotaTrimestre3" is the quota of the third quarter.
    const char* const filas[3][2] = {{"Rdto. neto a afectos pago frac.", "NetoTrimestre"},
                                     {"Días", "DiasTrimestre"},
                                     {"Cuota", "CuotaTrimestre"}};
    for (const auto& f : filas) {
        detalle.texto(QString::fromUtf8(f[0]), 0, 55).en(y, 5);
        for (int q = 1; q <= 4; ++q)
            detalle.campo(QString::fromLatin1(f[1]) + QString::number(q), 55 + (q - 1) * 32, 30)
                .en(y, 5)
                .derecha();
        y += 5.5;
    }
    informe.piePagina().alto(8).texto(NombreUsuario, 0, kAnchoDetalle).en(2, 5);

    // The taxpayer and the row are values of the statement.
    FilasRecordset filasRs(DbDatos.openRecordset(
        QStringLiteral("SELECT * FROM [Modulos Empresariales] WHERE Codigo = ? AND Contador = ?"),
        {d.codigo, d.contador}, TipoRecordset::Snapshot));
    return Maquetar(informe, filasRs);
}
