/*
 * Checks the outlays ("S") and fund provisions ("P") books against February entries worked out by
 * hand. Leido sends the year's entries of one class through the book's row builder, writes the
 * rows to the scratch database under a fresh id, lays them out, saves a PDF and reads its first
 * page back as text lines. Two tests compare those printed lines, and the third checks the built
 * rows directly after emptying the client file.
 */
#include "libro_prueba_listados.h"

#include "listings/libro_suplidos.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/salida_informe.h"

namespace libro_suplidos {

// The variable exists only so that the registration runs during static initialization. Google Test
// takes ownership of the environment object.
[[maybe_unused]] const auto* const kEspacioLibroSuplidos =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// A taxpayer's outlays and provisions of February, worked by hand:
//   outlays ("S"):  05-02 nº 1 "Correos" 12,35 for X9999999Z, not in the file (printed: an outlay
//                   is an outlay whoever it was for); 05-02 nº 2 "Notaría" 150,00, no NIF (once);
//                   10-02 nº 3 "Tasas" 60,00 for B11111111, two clients with that NIF (once)
//                   total 222,35
//   provisions ("P"): 07-02 invoice 12 for 500,00, 07-02 invoice 100 for 300,00 (12 first);
//                   total 800,00
//   an entry of another class is in neither list.
class LibroSuplidosPrueba : public LibroListados {
protected:
    // Entries go in out of their expected print order (register 3 before 2 and 1, provision 5
    // before 4), so the printed order has to come from the book itself.
    LibroSuplidosPrueba() {
        Cliente("B11111111", "Muebles Norte SL");
        // Two clients share one NIF, and the expected "Tasas" row shows only "Muebles Norte SL".
        Cliente("B11111111", "Otro Norte con el mismo NIF");
        Asiento({.fecha = "10-02-2016", .fechaFactura = "09-02-2016", .serie = "A", .numero = "5",
                 .registro = 3, .nif = "B11111111", .total = "60", .lineas = {{"0", "0", "0"}},
                 .clase = "S", .comentario = "Tasas"});
        Asiento({.fecha = "05-02-2016", .registro = 2, .total = "150", .lineas = {{"0", "0", "0"}},
                 .clase = "S", .comentario = "Notaría"});
        Asiento({.fecha = "05-02-2016", .registro = 1, .nif = "X9999999Z", .total = "12,35",
                 .lineas = {{"0", "0", "0"}}, .clase = "S", .comentario = "Correos"});
        Asiento({.tipoIG = "G", .fecha = "07-02-2016", .numero = "100", .registro = 5, .total = "300",
                 .lineas = {{"0", "0", "0"}}, .clase = "P", .comentario = "Provisión B"});
        Asiento({.tipoIG = "G", .fecha = "07-02-2016", .numero = "12", .registro = 4, .total = "500",
                 .lineas = {{"0", "0", "0"}}, .clase = "P", .comentario = "Provisión A"});
        // A class "+" sale, which must appear in neither list.
        Asiento({.fecha = "07-02-2016", .numero = "13", .registro = 6, .total = "121",
                 .lineas = {{"100", "21", "21"}}, .clase = "+", .comentario = "Venta"});
    }

    // The filter pair gets nothing in its first slot and the class in its second. Only "S" sets
    // the flag, which selects the outlays row builder and title. The PDF is named after the class,
    // and an empty document gives an empty list.
    QStringList Leido(const QString& clase) {
        const bool suplidos = clase == u"S";
        const std::vector<FilaLibro> filas = FilasLibroSuplidos(
            LeerMovimientosLibro(DbDatos, Anyo(), {QString(), clase}),
            ClientesLibro::Leer(DbDatos, kCodigoLibro), suplidos);
        EXPECT_TRUE(CrearLibroRegistro());
        const QString id = NuevoIdLibro();
        GrabarFilasLibro(DbTemporal, id, filas);
        CabeceraLibro cabecera = CabeceraContribuyente(kCodigoLibro);
        cabecera.titulo = TituloLibroSuplidos(suplidos);
        cabecera.actividad = QStringLiteral("%1 - Librería").arg(actividad);
        Informes::FilasRecordset fuente(DbTemporal.openRecordset(
            ConsultaFilasLibro(ColumnasLibroSuplidos()), {id}, TipoRecordset::Snapshot));
        const QString ruta = instalacion.dir.ruta(clase + QStringLiteral(".pdf"));
        Informes::GuardarPdf(Informes::Maquetar(InformeLibroSuplidos(cabecera), fuente), ruta);
        return LineasPagina(PaginasPdf(ruta).value(0));
    }
};

// Compares the first eight lines. The total is 12,35 + 150,00 + 60,00 = 222,35.
TEST_F(LibroSuplidosPrueba, SuplidosLeidosDelPdf) {
    const QStringList lineas = Leido(QStringLiteral("S"));
    const QStringList esperadas = {
        "Listado de Suplidos Ejercicio 2016",
        "N.I.F. 12345678Z Peña Ibáñez Núria",
        QStringLiteral("Actividad %1 - Librería").arg(actividad),
        "Nº Anot. Descripción Importe N.I.F. Nombre Fecha Factura Serie Nº Factura",
        "1 Correos 12,35 X9999999Z 05-02-2016",
        "2 Notaría 150,00 05-02-2016",
        // One text "A 5": the tool runs its narrow blank into the letters.
        "3 Tasas 60,00 B11111111 Muebles Norte SL 09-02-2016 A5",
        "Total . . . . . . . 222,35",
    };
    EXPECT_EQ(lineas.mid(0, esperadas.size()).join(u'\n').toStdString(),
              esperadas.join(u'\n').toStdString());
    // The page footer is the last non-blank line.
    EXPECT_TRUE(lineas.last().endsWith(QStringLiteral("Página 1 de 1")));
}

TEST_F(LibroSuplidosPrueba, ProvisionesLeidasDelPdf) {
    const QStringList lineas = Leido(QStringLiteral("P"));
    EXPECT_EQ(lineas.value(0), QStringLiteral("Provisión de Fondos Ejercicio 2016"));
    // Indices 4 to 6 skip the title, taxpayer, activity and column-header lines. The total is
    // 500,00 + 300,00 = 800,00.
    EXPECT_EQ(lineas.mid(4, 3).join(u'\n').toStdString(),
              QStringList({QStringLiteral("4 Provisión A 500,00 07-02-2016 12"),
                           QStringLiteral("5 Provisión B 300,00 07-02-2016 100"),
                           QStringLiteral("Total . . . . . . . 800,00")})
                  .join(u'\n')
                  .toStdString());
}

// (mended) With no client or supplier in the file an outlay without NIF is still listed.
TEST_F(LibroSuplidosPrueba, SinClientesEnElFichero) {
    // Removes every client of the taxpayer, so ClientesLibro::Leer finds none for the rows.
    DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores WHERE Codigo = ?"), {kCodigoLibro});
    const std::vector<FilaLibro> filas = FilasLibroSuplidos(
        LeerMovimientosLibro(DbDatos, Anyo(), {QString(), QStringLiteral("S")}),
        ClientesLibro::Leer(DbDatos, kCodigoLibro), true);
    // The three outlays come in book order, so index 1 is "Notaría" and index 2 is "Tasas".
    // "Tasas" keeps its NIF, but no name is found for it. Its series and number are joined by a
    // blank, "A 5", which the PDF showed as "A5".
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[1].comentario, QStringLiteral("Notaría"));
    EXPECT_TRUE(filas[2].nombre.isEmpty());
    EXPECT_EQ(filas[2].nif, QStringLiteral("B11111111"));
    EXPECT_EQ(filas[2].concepto, QStringLiteral("A 5"));
}

} // namespace libro_suplidos
