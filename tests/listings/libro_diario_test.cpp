#include "libro_prueba_listados.h"

#include "listings/libro_diario.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/salida_informe.h"

namespace libro_diario {

[[maybe_unused]] const auto* const kEspacioLibroDiario =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// A taxpayer's expenses, worked by hand (the journal holds every entry of the side, one row per
// line with a base, whatever its VAT flags):
//   15-01 reg 2, F/77, Ferretería Sur: 400 at 21 % deductible and 50 at 10 % "No";
//         total 539,00, withholding 0; two rows, the total once
//   10-01 reg 1, no invoice date, a supplier not in the file: 100 exempt "Ex"; total 100,00
//   20-01 reg 3, bases 0 (a withholding only): not in the journal
//   12-04 reg 4, 200 at 21 %, withholding 30; total 212,00
//   first quarter: total 639,00, withh. 0,00, bases 550,00, quotas 89,00
//   second quarter: 212,00, 30,00, 200,00, 42,00; totals 851,00, 30,00, 750,00, 131,00
class LibroDiarioPrueba : public LibroListados {
protected:
    LibroDiarioPrueba() {
        Cliente("B22222222", "Ferretería Sur SL");
        Asiento({.tipoIG = "G", .fecha = "15-01-2016", .fechaFactura = "14-01-2016", .serie = "F",
                 .numero = "77", .registro = 2, .nif = "B22222222", .total = "539",
                 .lineas = {{"400", "21", "84"}, {"50", "10", "5", "No"}}, .comentario = "Tornillos"});
        Asiento({.tipoIG = "G", .fecha = "10-01-2016", .numero = "9", .registro = 1, .nif = "X9999999Z",
                 .total = "100", .lineas = {{"100", "0", "0", "Ex"}}, .comentario = "Seguro"});
        Asiento({.tipoIG = "G", .fecha = "20-01-2016", .registro = 3, .total = "0", .retencion = "15",
                 .lineas = {{"0", "0", "0"}}});
        Asiento({.tipoIG = "G", .fecha = "12-04-2016", .fechaFactura = "12-04-2016", .numero = "31",
                 .registro = 4, .nif = "B22222222", .total = "212", .retencion = "30",
                 .lineas = {{"200", "21", "42"}}});
        Asiento({.tipoIG = "I", .fecha = "11-01-2016", .numero = "1", .total = "121",
                 .lineas = {{"100", "21", "21"}}});
    }
};

// The expense journal read back from its PDF: every entry with a base in date order, its flags
// in "Ded.", an empty invoice date left empty, a supplier not in the file blank, the quarters'
// sums and the totals.
TEST_F(LibroDiarioPrueba, GastosLeidosDelPdf) {
    const std::vector<FilaLibro> filas = FilasLibroDiario(
        LeerMovimientosLibro(DbDatos, Anyo(), {QStringLiteral("G"), QString()}),
        ClientesLibro::Leer(DbDatos, kCodigoLibro), false);
    ASSERT_EQ(filas.size(), 4u);
    ASSERT_TRUE(CrearLibroRegistro());
    const QString id = NuevoIdLibro();
    GrabarFilasLibro(DbTemporal, id, filas);
    CabeceraLibro cabecera = CabeceraContribuyente(kCodigoLibro);
    cabecera.titulo = TituloLibroDiario(false);
    cabecera.actividad = QStringLiteral("659.4 - Librería");
    Informes::FilasRecordset fuente(DbTemporal.openRecordset(ConsultaFilasLibro(ColumnasLibroDiario()),
                                                             {id}, TipoRecordset::Snapshot));
    const Informes::Maquetacion m = Informes::Maquetar(InformeLibroDiario(cabecera, false), fuente);
    const QString ruta = instalacion.dir.ruta(QStringLiteral("gastos.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QStringList lineas = LineasPagina(PaginasPdf(ruta).value(0));
    const QStringList esperadas = {
        "Diario de Gastos Ejercicio 2016",
        "N.I.F. 12345678Z Peña Ibáñez Núria",
        "Actividad 659.4 - Librería",
    };
    EXPECT_EQ(lineas.mid(0, 3), esperadas);
    const QStringList filasPdf = lineas.filter(QRegularExpression(QStringLiteral("^(\\d\\d-\\d\\d-2016|[\\d.,]+ )")));
    const QStringList esperadasFilas = {
        "10-01-2016 Concepto 1 Seguro 9 1 100,00 0,00 100,00 0,00 0,00 Ex 0,00 0,00",
        "15-01-2016 Concepto 1 Tornillos B22222222 Ferretería Sur SL F 77 14-01-2016 2 539,00 0,00 "
        "400,00 21,00 84,00 Sí 0,00 0,00",
        "50,00 10,00 5,00 No 0,00 0,00",
        "12-04-2016 Concepto 1 B22222222 Ferretería Sur SL 31 12-04-2016 4 212,00 30,00 200,00 21,00 "
        "42,00 Sí 0,00 0,00",
    };
    EXPECT_EQ(filasPdf.join(u'\n').toStdString(), esperadasFilas.join(u'\n').toStdString());
    EXPECT_TRUE(lineas.contains(QStringLiteral("Total 1.er trimestre 639,00 0,00 550,00 89,00 0,00")));
    EXPECT_TRUE(lineas.contains(QStringLiteral("Total 2.º trimestre 212,00 30,00 200,00 42,00 0,00")));
    EXPECT_TRUE(lineas.contains(
        QStringLiteral("Totales . . . . . . . . . . . . . . . . 851,00 30,00 750,00 131,00 0,00")));
    EXPECT_TRUE(lineas.last().endsWith(QStringLiteral("Página 1 de 1")));
}

// The income journal: its invoice number and the client's heading.
TEST_F(LibroDiarioPrueba, Ingresos) {
    const std::vector<FilaLibro> filas = FilasLibroDiario(
        LeerMovimientosLibro(DbDatos, Anyo(), {QStringLiteral("I"), QString()}),
        ClientesLibro::Leer(DbDatos, kCodigoLibro), true);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].numero, QStringLiteral("1"));
    EXPECT_FALSE(filas[0].fechaFactura);
    EXPECT_EQ(filas[0].trimestre, 20161);
    Informes::FilasLista vacia(ColumnasLibroDiario(), {});
    const QStringList textos =
        Informes::Maquetar(InformeLibroDiario(CabeceraLibro{TituloLibroDiario(true), {}, {}, {}}, true), vacia)
            .textos(0);
    EXPECT_TRUE(textos.contains(QStringLiteral("Diario de Ingresos")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Cliente               N.I.F.         Nombre")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Nº Fac.")));
}

} // namespace libro_diario
