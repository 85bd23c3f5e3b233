/*
 * Builds the shared fixture for the report tests: a clients-by-province report description, the
 * field names its rows carry, and rows generated from per-province lists of amounts. FilasClientes
 * puts each row's values in the order of kCamposClientes, and ProvinciasLargas feeds it a long,
 * repeatable set of amounts.
 */
#pragma once

#include "platform/report/fuente_filas.h"
#include "platform/report/informe.h"
#include "platform/report/maquetacion.h"

#include <QDate>
#include <QPageSize>
#include <QStringList>

// The fixture report: clients by province, with their amounts summed per province, per page
// (carried forward and page totals) and over the whole listing.
inline Informes::Informe InformeClientes() {
    using namespace Informes;
    Informe informe(QStringLiteral("Listado de clientes"));
    informe.margenes(10, 10, 10, 10);
    // The header's running total reads the sum of the pages before, so the first page shows 0.
    Banda& cabecera = informe.cabeceraPagina().alto(14);
    cabecera.texto(QStringLiteral("Listado de clientes"), 0, 120).puntos(14).negrita();
    cabecera.texto(QStringLiteral("Suma anterior"), 100, 40).en(8, 6);
    cabecera.acumulado(QStringLiteral("Importe"), 150, 40).en(8, 6);
    // The footer's first line is this page's total; the second is the running total including this
    // page, beside the page number.
    Banda& pie = informe.piePagina().alto(12);
    pie.linea(0, 190);
    pie.texto(QStringLiteral("Total página"), 100, 40).en(0, 6);
    pie.total(QStringLiteral("Importe"), 150, 40).en(0, 6);
    pie.texto(QStringLiteral("Suma y sigue"), 100, 40).en(6, 6);
    pie.acumulado(QStringLiteral("Importe"), 150, 40).en(6, 6);
    pie.pagina(0, 60).en(6, 6);

    // repetirCabecera prints the province header again at the top of a page where that province
    // continues.
    Grupo& provincia = informe.agruparPor(QStringLiteral("Provincia")).repetirCabecera();
    provincia.cabecera().alto(7).campo(QStringLiteral("Provincia"), 0, 100).negrita();
    provincia.pie().alto(7).texto(QStringLiteral("Total provincia"), 60, 60);
    provincia.pie().cuenta(120, 20);
    provincia.pie().total(QStringLiteral("Importe"), 150, 40).negrita();

    Banda& detalle = informe.detalle();
    detalle.campo(QStringLiteral("Nombre"), 5, 90);
    detalle.campo(QStringLiteral("Fecha"), 100, 25);
    detalle.campo(QStringLiteral("Importe"), 150, 40);

    Banda& final = informe.pieInforme().alto(8);
    final.texto(QStringLiteral("Total general"), 60, 60).negrita();
    final.total(QStringLiteral("Importe"), 150, 40).negrita();
    return informe;
}

// Rows from FilasClientes hold their values in this order, so index 3 is always the amount.
inline const QStringList kCamposClientes = {QStringLiteral("Provincia"), QStringLiteral("Nombre"),
                                            QStringLiteral("Fecha"), QStringLiteral("Importe")};

// Rows of the fixture: per province, that many clients with amounts in ten-thousandths.
struct ProvinciaPrueba {
    const char* nombre;
    std::vector<int64_t> importes;
};

inline QList<QVariantList> FilasClientes(const std::vector<ProvinciaPrueba>& provincias) {
    QList<QVariantList> filas;
    // n counts across all provinces, so client names are unique and dates run one day apart: the
    // first row is Cliente 001 on 2 January 2016.
    int n = 0;
    for (const ProvinciaPrueba& p : provincias)
        for (const int64_t importe : p.importes) {
            ++n;
            filas.append(QVariantList{QString::fromUtf8(p.nombre),
                                      QStringLiteral("Cliente %1").arg(n, 3, 10, QChar(u'0')),
                                      QDate(2016, 1, 1).addDays(n),
                                      QVariant::fromValue(Importe::desdeDiezmilesimas(importe))});
        }
    return filas;
}

// Many rows over a few provinces, with amounts that do not end in whole cents.
inline std::vector<ProvinciaPrueba> ProvinciasLargas() {
    std::vector<ProvinciaPrueba> provincias = {
        {"Álava", {}}, {"Badajoz", {}}, {"Cáceres", {}}, {"Ñ-Prueba", {}}};
    // A fixed seed makes the sequence, and so every total, the same on each run; semilla stays
    // below 2^31, so the product stays below 2^61 and fits in int64_t.
    int64_t semilla = 12345;
    // 23 + 71 + 5 + 40 gives 139 rows.
    const int cuantas[] = {23, 71, 5, 40};
    for (size_t p = 0; p < provincias.size(); ++p)
        for (int i = 0; i < cuantas[p]; ++i) {
            semilla = (semilla * 1103515245 + 12345) % 2147483648;
            // Amounts fall from -50000000 to 199999999 ten-thousandths, that is from -5000 to just
            // under 20000.
            provincias[p].importes.push_back(semilla % 250000000 - 50000000);
        }
    return provincias;
}
