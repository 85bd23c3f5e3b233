#pragma once

// The hand-worked taxpayer of the VAT register's tests.

#include "libro_prueba_listados.h"

#include "listings/libro_iva.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"

// Its issued invoices of the first half of 2016, worked by hand (VAT Regulation, art. 63: every
// invoice issued, with its date, number, customer, base, rate, quota and surcharge):
//
//   date   number NIF        total     withh.  base      rate quota    RE
//   10-01  A 12   B22222222    242,00         200,00    21     42,00
//   10-01  A 100  B11111111    121,00         100,00    21     21,00          (12 before 100)
//   15-02  A 13   B22222222    473,00  15,00  300,00    21     63,00          (two lines: total
//                                             100,00    10     10,00           and withholding once)
//   20-02  A 14   B11111111   -121,00        -100,00    21    -21,00          (credit note)
//   01-03  A 15   B11111111    126,20         100,00    21     21,00  5,20    (surcharge 5,2 %)
//   05-03  A 16   B11111111    171,00          50,00  0      0,00  Ex          (exempt line 1 and
//                                             100,00    21     21,00           a taxable line 2)
//   10-03  A 17   (blank)       12,10          10,00    21      2,10
//   15-03  A 18   X9999999Z     24,20          20,00    21      4,20          (not in the file)
//   20-03  A 19   B22222222  1.210,00       1.000,00    21    210,00          cash criterion,
//                                                                              collected 15-05 by
//                                                                              transfer
//   first quarter:            2.258,50  15,00 1.880,00        373,30  5,20
//   12-04  A 20   B11111111    605,00         500,00    21    105,00
//   20-04  A 21   (its only line "No": no VAT operation, not in the register)
//   second quarter:             605,00   0,00   500,00        105,00  0,00
//   totals:                   2.863,50  15,00 2.380,00        478,30  5,20
class LibroIvaPrueba : public LibroListados {
protected:
    LibroIvaPrueba() {
        norte = Cliente("B11111111", "Muebles Norte SL");
        sur = Cliente("B22222222", "Ferretería Sur SL");
        Cliente("B11111111", "Otro Norte con el mismo NIF");
    }

    void Emitidas() {
        Asiento({.fecha = "10-01-2016", .fechaFactura = "10-01-2016", .serie = "A", .numero = "100",
                 .nif = "B11111111", .total = "121", .lineas = {{"100", "21", "21"}}});
        Asiento({.fecha = "11-01-2016", .fechaFactura = "10-01-2016", .serie = "A", .numero = "12",
                 .nif = "B22222222", .total = "242", .lineas = {{"200", "21", "42"}}});
        Asiento({.fecha = "15-02-2016", .fechaFactura = "15-02-2016", .serie = "A", .numero = "13",
                 .nif = "B22222222", .total = "473", .retencion = "15",
                 .lineas = {{"300", "21", "63"}, {"100", "10", "10"}}});
        Asiento({.fecha = "20-02-2016", .fechaFactura = "20-02-2016", .serie = "A", .numero = "14",
                 .nif = "B11111111", .total = "-121", .lineas = {{"-100", "21", "-21"}}});
        Asiento({.fecha = "01-03-2016", .fechaFactura = "01-03-2016", .serie = "A", .numero = "15",
                 .nif = "B11111111", .total = "126,20",
                 .lineas = {{"100", "21", "21", "Sí", "5,2", "5,20"}}});
        Asiento({.fecha = "05-03-2016", .fechaFactura = "05-03-2016", .serie = "A", .numero = "16",
                 .nif = "B11111111", .total = "171",
                 .lineas = {{"50", "0", "0", "Ex"}, {"100", "21", "21"}}});
        Asiento({.fecha = "10-03-2016", .fechaFactura = "10-03-2016", .serie = "A", .numero = "17",
                 .total = "12,10", .lineas = {{"10", "21", "2,10"}}});
        Asiento({.fecha = "15-03-2016", .fechaFactura = "15-03-2016", .serie = "A", .numero = "18",
                 .nif = "X9999999Z", .total = "24,20", .lineas = {{"20", "21", "4,20"}}});
        Asiento({.fecha = "20-03-2016", .fechaFactura = "20-03-2016", .serie = "A", .numero = "19",
                 .nif = "B22222222", .contadorCliPro = sur, .total = "1.210",
                 .lineas = {{"1.000", "21", "210"}}, .criterioCaja = "Z",
                 .fechaCobro = "15-05-2016", .importeCobro = "1.210", .medioCobro = "C",
                 .cuentaCobro = "ES7620770024003102575766"});
        Asiento({.fecha = "12-04-2016", .fechaFactura = "12-04-2016", .serie = "A", .numero = "20",
                 .nif = "B11111111", .total = "605", .lineas = {{"500", "21", "105"}}});
        Asiento({.fecha = "20-04-2016", .fechaFactura = "20-04-2016", .serie = "A", .numero = "21",
                 .nif = "B11111111", .total = "30", .lineas = {{"30", "0", "0", "No"}}});
        // Another side and another activity: not in this book.
        Asiento({.tipoIG = "G", .fecha = "10-01-2016", .registro = 1, .total = "10",
                 .lineas = {{"10", "0", "0"}}});
    }

    // The rows of the limits written under a new run's Id, laid out as the listing lays them.
    Informes::Maquetacion Libro(const LimitesLibro& limites, bool emitidas, QString* id = nullptr) {
        const std::vector<FilaLibro> filas = FilasLibroIva(
            LeerMovimientosLibro(DbDatos, limites,
                                 {emitidas ? QStringLiteral("I") : QStringLiteral("G"), QString()}),
            ClientesLibro::Leer(DbDatos, limites.codigo), emitidas);
        EXPECT_TRUE(CrearLibroRegistro());
        const QString run = NuevoIdLibro();
        GrabarFilasLibro(DbTemporal, run, filas);
        if (id) *id = run;
        CabeceraLibro cabecera = CabeceraContribuyente(limites.codigo);
        cabecera.titulo = TituloLibroIva(emitidas);
        cabecera.actividad = limites.epigrafe + QStringLiteral(" - ") + limites.descripcion;
        Informes::FilasRecordset fuente(DbTemporal.openRecordset(
            ConsultaFilasLibro(ColumnasLibroIva()), {run}, TipoRecordset::Snapshot));
        return Informes::Maquetar(InformeLibroIva(cabecera, emitidas), fuente);
    }

    // n invoices of 12,10 of 10 February, numbered from 1: a book of several pages.
    void Muchas(int n) {
        for (int i = 1; i <= n; ++i) {
            const QByteArray numero = QByteArray::number(i);
            Asiento({.fecha = "10-02-2016", .fechaFactura = "10-02-2016", .numero = numero.constData(),
                     .nif = "B11111111", .total = "12,10", .lineas = {{"10", "21", "2,10"}}});
        }
    }

    qint64 norte = 0;
    qint64 sur = 0;
};

