#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"

#include <QFile>
#include <sqlite3.h>

// The Canary IGIC returns of 2016, worked by hand. Boxes are those of the program's working
// sheets (page, number). Rates of 2016 (Ley 4/2012 de Canarias): 0 (art. 52), 3 (art. 54), 7
// (art. 51), 9,5 (art. 55), 13,5 (art. 56) and 20 % (art. 57).

// Named apart: the test files of this folder share one unit.
namespace importar_igic {

QDate D(int mes, int dia) {
    return QDate(2016, mes, dia);
}

class LibroIgic : public Libro303 {
protected:
    // An IGIC activity of the taxpayer: its regime and other columns by name.
    void Actividad(const char* regimen, QList<std::pair<QString, QVariant>> campos) {
        campos << std::pair{QStringLiteral("Regimen"), QString::fromLatin1(regimen)};
        Fila(QStringLiteral("IGIC"), campos);
    }

    // Loads a summary model (421, 425) and imports it as the form window does, then recalculates.
    void ImportarResumen(const QString& modelo, const QString& periodo,
                         const QString& trimestre4 = QStringLiteral("C")) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("IvaTrimestre4"), trimestre4);
        contribuyente.poner(QStringLiteral("BancoIBAN"), QStringLiteral("ES91"));
        contribuyente.poner(QStringLiteral("BancoEntidad"), QStringLiteral("2100"));
        // A fourth quarter is filed in January of the next year.
        ImportarImpreso(modelo, periodo,
                        {.importar = ImportarDatosResumenes, .hoy = QDate(2017, 1, 20)});
    }

    struct Esperada {
        int hoja, casilla;
        double valor;
        const char* fuente;
    };
    void Comprobar(std::initializer_list<Esperada> casillas) {
        for (const Esperada& e : casillas)
            EXPECT_DOUBLE_EQ(Casilla(e.hoja, e.casilla), e.valor)
                << "hoja " << e.hoja << ", casilla " << e.casilla << ": " << e.fuente;
    }
};

// ---------------------------------------------------------------------------------------------
// Model 420

// First quarter: sales 1.000,00 at 7 % (70,00), 500,00 at 3 % (15,00) and 200,00 at 0 %; a
// purchase with 35,00 of IGIC; an agricultural supplier's compensation of 4,00; and entries of
// the second quarter and without IGIC that stay out.
TEST_F(LibroIgic, Primer420BaseCuotaYTipoPorFila) {
    SinErrores sinErrores;
    Asiento(D(1, 10), "I", "+", {{"Sí", 1000, 7, 70}, {"Sí", 200, 0, 0}});
    Asiento(D(2, 3), "I", "+", {{"Sí", 500, 3, 15}});
    Asiento(D(3, 1), "G", "+", {{"Sí", 500, 7, 35}});
    Asiento(D(3, 2), "G", "+", {{"Sí", 100, 4, 4}}, "A");
    Asiento(D(3, 3), "I", "+", {{"No", 900, 7, 63}});
    Asiento(D(4, 1), "I", "+", {{"Sí", 800, 7, 56}});
    Importar(QStringLiteral("420"), QStringLiteral("1"), true);
    Comprobar({
        {1, 1, 200, "base at 0 %"},
        {1, 6, 0, "quota at 0 %"},
        {1, 21, 0, "rate 0"},
        {1, 2, 500, "base at 3 %"},
        {1, 7, 15, "500 × 3 %"},
        {1, 22, 3, "rate 3, its quota above zero"},
        {1, 3, 1000, "base at 7 %"},
        {1, 8, 70, "1.000 × 7 %"},
        {1, 23, 7, "rate 7"},
        {1, 24, 0, "no line at 9,5 %"},
        {1, 11, 85, "output IGIC 70 + 15"},
        {1, 12, 35, "deductible IGIC of the purchase"},
        {1, 14, 4, "agricultural regime's compensation"},
        {1, 17, 39, "35 + 4"},
        {1, 19, 0, "first quarter: nothing carried"},
        {1, 20, 46, "85 − 39"},
        {1, 33, 2016, "the fiscal year"},
    });
}

// The result is output less deductible IGIC: 85,00 − 35,00 = 50,00.
TEST_F(LibroIgic, Resultado420EsDevengadoMenosDeducible) {
    SinErrores sinErrores;
    Asiento(D(1, 10), "I", "+", {{"Sí", 1000, 7, 70}, {"Sí", 200, 0, 0}});
    Asiento(D(2, 3), "I", "+", {{"Sí", 500, 3, 15}});
    Asiento(D(3, 1), "G", "+", {{"Sí", 500, 7, 35}});
    Importar(QStringLiteral("420"), QStringLiteral("1"), false);
    EXPECT_DOUBLE_EQ(Casilla(1, 20), 50);
}

// The rate boxes show where the quarter's quota at the rate is above zero: a 9,5 % line with a
// zero quota leaves box 24 at 0; with a quota it shows 9,5. Likewise 13,5 and 20 %.
TEST_F(LibroIgic, Tipo420SoloConCuota) {
    struct Caso {
        double tanto, cuota;
        int casillaTipo;
        double esperado;
    } casos[] = {{9.5, 0, 24, 0},
                 {9.5, 9.5, 24, 9.5},
                 {13.5, 13.5, 28, 13.5},
                 {13.5, 0, 28, 0},
                 {20, 20, 50, 20}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tanto << " " << c.cuota);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        Asiento(D(5, 5), "I", "+", {{"Sí", 100, c.tanto, c.cuota}});
        Importar(QStringLiteral("420"), QStringLiteral("2"), false);
        EXPECT_DOUBLE_EQ(Casilla(1, c.casillaTipo), c.esperado);
    }
}

// After a first quarter whose result was −150,00 the second carries 150,00 in box 19, also when
// the second quarter has no entries: its year and the carried amount are still written (the
// 303's import keeps its carry-forward the same way).
TEST_F(LibroIgic, Segundo420ArrastraElNegativoAunSinAsientos) {
    SinErrores sinErrores;
    Almacenado(DbDatos, QStringLiteral("420E"), QStringLiteral("1"), 1, 20, -150);
    Almacenado(DbDatos, QStringLiteral("420E"), QStringLiteral("3"), 1, 20, -999);
    Importar(QStringLiteral("420"), QStringLiteral("2"), false);
    Comprobar({{1, 19, 150, "−(−150,00) of the first quarter"},
               {1, 20, -150, "nothing owed less 150,00"},
               {1, 33, 2016, "the fiscal year"}});
    Asiento(D(6, 30), "I", "+", {{"Sí", 1000, 7, 70}});
    Importar(QStringLiteral("420"), QStringLiteral("2"), false);
    Comprobar({{1, 19, 150, "carried"}, {1, 20, -80, "70 − 150"}});
    // A positive result carries nothing.
    DbDatos.execute(QStringLiteral("UPDATE Liquidaciones SET ValorNume = 40"));
    Importar(QStringLiteral("420"), QStringLiteral("2"), false);
    EXPECT_DOUBLE_EQ(Casilla(1, 19), 0);
}

// Lines at a rate the form has no row for (2,75 % ended in 2015, 35 % is not verified, 8 a typo)
// are added nowhere, and the import ends naming the rates and lines.
TEST_F(LibroIgic, Tipo420SinFilaSeAvisa) {
    Asiento(D(1, 10), "I", "+", {{"Sí", 1000, 2.75, 27.5}, {"Sí", 100, 7, 7}});
    Asiento(D(1, 11), "I", "+", {{"Sí", 200, 2.75, 5.5}});
    Asiento(D(1, 12), "I", "+", {{"Sí", 10, 35, 3.5}});
    Asiento(D(1, 13), "I", "+", {{"Sí", 50, 8, 4}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("El modelo 420 no tiene fila para el tipo de estas líneas de "
                                   "ingresos, que no se han sumado en ninguna casilla:\n"
                                   "Tipo 2,75 %: 2 líneas, base 1.200,00, cuota 33,00.\n"
                                   "Tipo 8 %: 1 línea, base 50,00, cuota 4,00.\n"
                                   "Tipo 35 %: 1 línea, base 10,00, cuota 3,50."),
                    {.titulo = QStringLiteral("Importación")});
    Importar(QStringLiteral("420"), QStringLiteral("1"), false);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
    Comprobar({{1, 3, 100, "only the 7 % line"}, {1, 8, 7, ""}, {1, 11, 7, "no other quota"}});
}

// A Null amount or rate counts as zero: a line without a rate is a line at 0 %, a line without a
// quota adds its base only.
TEST_F(LibroIgic, Nulo420CuentaComoCero) {
    SinErrores sinErrores;
    DbDatos.execute(
        QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                       "IvaDeducible1, BaseImponible1, PorcentajeIva1, CuotaIva1, IvaDeducible2, "
                       "BaseImponible2, PorcentajeIva2, CuotaIva2) VALUES (?, 'I', 'G', ?, '+', "
                       "'Sí', 300, NULL, NULL, 'Sí', 100, 7, NULL)"),
        {kCodigo303, D(2, 2)});
    Importar(QStringLiteral("420"), QStringLiteral("1"), false);
    Comprobar({{1, 1, 300, "Null rate: 0 %"}, {1, 3, 100, "base at 7 %"}, {1, 8, 0, "Null quota"}});
}

// A data file locked by another program: the reporter names what was being read and offers the
// retry, and retrying goes on where it stopped.
TEST_F(LibroIgic, Bloqueo420SeInformaYSeReintenta) {
    Asiento(D(4, 10), "I", "+", {{"Sí", 100, 7, 7}});
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(
                  QFile::encodeName(instalacion.datos() + QStringLiteral("RUK16.MDB")).constData(),
                  &otro, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    InformadorGrabador informador;
    informador.responder = [&otro](const InformadorGrabador::Llamada&) {
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        return RespuestaError::Reintentar;
    };
    Importar(QStringLiteral("420"), QStringLiteral("2"), false);
    sqlite3_close_v2(otro);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ICargarValImportar()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Liquidaciones"));
    EXPECT_EQ(informador.llamadas[0].numero, 3187); // could not read: locked
    EXPECT_DOUBLE_EQ(Casilla(1, 8), 7);
}

// ---------------------------------------------------------------------------------------------
// Model 421

// The fourth quarter adds the results of the first three with their sign: −50 + 20 − 30 = −60;
// the year's quotas come from the activities (1 % of 1.234,56 is 12,3456, 12,35 at the cent);
// box 22 is the return's year 2016 though it is imported in January 2017.
TEST_F(LibroIgic, Cuarto421ResultadosAnterioresYAnyo) {
    SinErrores sinErrores;
    Almacenado(DbDatos, QStringLiteral("421E"), QStringLiteral("1"), 1, 17, -50);
    Almacenado(DbDatos, QStringLiteral("421E"), QStringLiteral("2"), 1, 17, 20);
    Almacenado(DbDatos, QStringLiteral("421E"), QStringLiteral("3"), 1, 17, -30);
    Actividad("S", {{QStringLiteral("Epigrafe"), QStringLiteral("722 1")},
                    {QStringLiteral("Descripcion"), QStringLiteral("Transporte")},
                    {QStringLiteral("CuotaDevengada"), Dinero(1234.56)},
                    {QStringLiteral("CuotaSoportada"), Dinero(100)},
                    {QStringLiteral("CuotaDerivada"), Dinero(900)},
                    {QStringLiteral("UnidadRegularizada1"), Dinero(2.5)},
                    {QStringLiteral("Unidad1"), Dinero(9)}});
    Actividad("G", {{QStringLiteral("CuotaDevengada"), Dinero(5000)}});
    ImportarResumen(QStringLiteral("421"), QStringLiteral("4"));
    Comprobar({{1, 10, -60, "−50 + 20 − 30"},
               {1, 1, 1234.56, "fourth quarter: the accrued quota"},
               {1, 7, 1234.56, "accrued"},
               {1, 8, 112.35, "100 + 12,35"},
               {1, 9, 900, "derived"},
               {1, 25, 2.5, "regularised units"},
               {1, 6, 0, "no quarterly quota"},
               {1, 17, 960, "900 − (−60)"},
               {1, 22, 2016, "the return's year, not today's 2017"}});
    EXPECT_EQ(Texto(1, 24), QStringLiteral("722 "));
    // The bank text: a blank, then the IBAN, bank, branch, check digits and account.
    EXPECT_TRUE(Texto(1, 79).startsWith(QStringLiteral(" ES91  2100  ")))
        << Texto(1, 79).toStdString();
}

// The epigraphs the sheet holds in four characters, the blank kept.
TEST_F(LibroIgic, Epigrafe421) {
    const std::pair<const char*, const char*> casos[] = {{"722 1", "722 "},
                                                         {"69191", "6919"},
                                                         {"453 1", "453 "},
                                                         {"6531", "6531"},
                                                         {"722 2", "722 2"}};
    for (const auto& [epigrafe, esperado] : casos) {
        SCOPED_TRACE(epigrafe);
        DbDatos.execute(QStringLiteral("DELETE FROM IGIC"));
        Actividad("S", {{QStringLiteral("Epigrafe"), QString::fromLatin1(epigrafe)}});
        ImportarResumen(QStringLiteral("421"), QStringLiteral("1"));
        EXPECT_EQ(Texto(1, 24), QString::fromLatin1(esperado));
    }
}

// The second and third quarters carry what the quarter before left to compensate: box 16 takes
// its −20,00 off the quarter's 100,00.
TEST_F(LibroIgic, Trimestre421ArrastraElAnterior) {
    SinErrores sinErrores;
    for (const char* trimestre : {"2", "3"}) {
        SCOPED_TRACE(trimestre);
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        DbDatos.execute(QStringLiteral("DELETE FROM IGIC"));
        const int t = QString::fromLatin1(trimestre).toInt();
        Almacenado(DbDatos, QStringLiteral("421E"), QString::number(t - 1), 1, 17, -20);
        Actividad("S", {{QStringLiteral("Epigrafe"), QStringLiteral("6531")},
                        {QStringLiteral("CuotaTrimestre%1").arg(t), Dinero(100)}});
        ImportarResumen(QStringLiteral("421"), QString::fromLatin1(trimestre));
        Comprobar({{1, 6, 100, "the quarter's quota"},
                   {1, 16, 20, "the quarter before's −20,00"},
                   {1, 17, 80, "100 − 20"}});
    }
}

// Six activities: five slots; the sixth's quota counts in the total and it is named, but its
// previous quota never lands in sum 6 (the quarter's total). Second quarter: the first's −20,00
// is carried.
TEST_F(LibroIgic, Sexta421SinSitio) {
    Almacenado(DbDatos, QStringLiteral("421E"), QStringLiteral("1"), 1, 17, -20);
    for (int a = 1; a <= 6; ++a)
        Actividad("S", {{QStringLiteral("Epigrafe"), QStringLiteral("653%1").arg(a)},
                        {QStringLiteral("Descripcion"), QStringLiteral("Tienda %1").arg(a)},
                        {QStringLiteral("RendimientoPrevio"), Dinero(1000 * a)},
                        {QStringLiteral("Unidad7"), Dinero(a)},
                        {QStringLiteral("CuotaTrimestre2"), Dinero(10 * a)}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("El modelo 421 tiene casillas para cinco actividades. Las "
                                   "cuotas de estas se han sumado en los totales, pero no tienen "
                                   "casillas propias:\nActividad 6: epígrafe 6536, Tienda 6."),
                    {.titulo = QStringLiteral("Importación")});
    ImportarResumen(QStringLiteral("421"), QStringLiteral("2"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
    Comprobar({{1, 1, 1000, "first activity"},
               {1, 5, 5000, "fifth activity"},
               {1, 6, 210, "10 + 20 + ... + 60, the sixth included"},
               {1, 63, 5, "the fifth's last unit"},
               {1, 16, 20, "first quarter's −20,00"},
               {1, 17, 190, "210 − 20"}});
    EXPECT_EQ(Texto(1, 56), QStringLiteral("6535"));
}

// ---------------------------------------------------------------------------------------------
// Model 425

// Four stored 420 with results 100, 200, 50 and −80: payments of the year 350; the fourth
// quarter's −80 to compensate ("C") or refund ("D").
TEST_F(LibroIgic, Resumen425ResultadosDelAnyo) {
    SinErrores sinErrores;
    const double resultados[] = {100, 200, 50, -80};
    for (int t = 1; t <= 4; ++t) {
        const QString tipo = QString::number(t);
        Almacenado(DbDatos, QStringLiteral("420E"), tipo, 1, 20, resultados[t - 1]);
        Almacenado(DbDatos, QStringLiteral("420E"), tipo, 1, 3, 1000);
        Almacenado(DbDatos, QStringLiteral("420E"), tipo, 1, 8, 70);
        Almacenado(DbDatos, QStringLiteral("420E"), tipo, 1, 12, 10);
    }
    // A base at 20 % in the second quarter.
    Almacenado(DbDatos, QStringLiteral("420E"), QStringLiteral("2"), 1, 49, 500);
    // Model 421's rows are not part of the summary.
    Almacenado(DbDatos, QStringLiteral("421E"), QStringLiteral("1"), 1, 3, 555);
    struct Caso {
        const char* trimestre4;
        double compensar, devolver;
    } casos[] = {{"C", 80, 0}, {"D", 0, 80}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trimestre4);
        ImportarResumen(QStringLiteral("425"), QStringLiteral("A"),
                        QString::fromLatin1(c.trimestre4));
        Comprobar({{3, 125, 350, "100 + 200 + 50"},
                   {3, 127, c.compensar, "fourth quarter to compensate"},
                   {3, 128, c.devolver, "fourth quarter to refund"},
                   {2, 5, 4000, "4 × 1.000 at 7 %"},
                   {2, 6, 280, "4 × 70"},
                   {2, 44, 40, "4 × 10"},
                   {2, 3, 0, "421 rows left out"},
                   {2, 11, 500, "the base at 20 %"},
                   {3, 129, 4500, "the year's bases, 4 × 1.000 at 7 % and 500 at 20 %"},
                   {4, 1, 280, "page 4: output quotas"},
                   {4, 2, 40, "page 4: deductions"},
                   {4, 3, 240, "280 − 40"}});
        EXPECT_EQ(Texto(3, 125), QStringLiteral("F"));
    }
}

// Rates 57 to 61 are 3, 7, 9,5, 13,5 and 20 when the year had none; an activity's quota row is
// its 1 % of 1.234,56 (12,35) plus 100,00 borne.
TEST_F(LibroIgic, Resumen425TiposYActividad) {
    SinErrores sinErrores;
    for (int t = 1; t <= 4; ++t)
        Almacenado(DbDatos, QStringLiteral("420E"), QString::number(t), 1, 20, 0);
    Actividad("S", {{QStringLiteral("Epigrafe"), QStringLiteral("6531")},
                    {QStringLiteral("Descripcion"), QStringLiteral("Tienda")},
                    {QStringLiteral("CuotaDevengada"), Dinero(1234.56)},
                    {QStringLiteral("CuotaSoportada"), Dinero(100)},
                    {QStringLiteral("IndiceTemporada"), Dinero(1.2)},
                    {QStringLiteral("PorcentajeMinimo"), Dinero(20)},
                    {QStringLiteral("UnidadRegularizada3"), Dinero(4)}});
    ImportarResumen(QStringLiteral("425"), QStringLiteral("A"));
    Comprobar({{2, 57, 3, ""},
               {2, 58, 7, ""},
               {2, 59, 9.5, ""},
               {2, 60, 13.5, ""},
               {2, 61, 20, ""},
               {3, 66, 112.35, "12,35 + 100"},
               {3, 67, 1.2, "season index"},
               {3, 69, 20, "minimum percentage"},
               {3, 10, 1234.56, "accrued quota"},
               {3, 5, 4, "regularised unit 3"},
               {1, 19, 1, ""},
               {1, 21, 5, "simplified regime"}});
    EXPECT_EQ(Texto(1, 18), QStringLiteral("Tienda"));
    EXPECT_EQ(Texto(1, 20), QStringLiteral("6531"));
    EXPECT_EQ(Texto(3, 2), QStringLiteral("6531"));
}

// Eight activities: the fifth to seventh share page 1's last group and the eighth has no rows;
// each is named, and the seventh's rows keep its own values.
TEST_F(LibroIgic, Resumen425OchoActividades) {
    Almacenado(DbDatos, QStringLiteral("420E"), QStringLiteral("1"), 1, 20, 10);
    for (int a = 1; a <= 8; ++a)
        Actividad("G", {{QStringLiteral("Epigrafe"), QStringLiteral("653%1").arg(a)},
                        {QStringLiteral("Descripcion"), QStringLiteral("Tienda %1").arg(a)},
                        {QStringLiteral("CuotaDerivada"), Dinero(100 - a)},
                        {QStringLiteral("CuotaDevengada"), Dinero(1000 * a)}});
    Dialogos::Guion guion;
    guion.responder(
        Dialogos::Respuesta::Aceptar,
        QStringLiteral(
            "No está guardado el modelo 420 del trimestre 2.\n"
            "No está guardado el modelo 420 del trimestre 3.\n"
            "No está guardado el modelo 420 del trimestre 4.\n"
            "Actividad 5: epígrafe 6535, Tienda 5: comparte el grupo de la hoja 1 de las "
            "actividades quinta a séptima, que muestra la última.\n"
            "Actividad 6: epígrafe 6536, Tienda 6: comparte el grupo de la hoja 1 de las "
            "actividades quinta a séptima, que muestra la última.\n"
            "Actividad 7: epígrafe 6537, Tienda 7: comparte el grupo de la hoja 1 de las "
            "actividades quinta a séptima, que muestra la última.\n"
            "Actividad 8: epígrafe 6538, Tienda 8: la hoja 3 no tiene filas para ella y no se ha "
            "importado."),
        {.titulo = QStringLiteral("Importación")});
    ImportarResumen(QStringLiteral("425"), QStringLiteral("A"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_EQ(Texto(3, 56), QStringLiteral("6537"));
    Comprobar({{3, 64, 7000, "the seventh's accrued quota"},
               {3, 108, 70, "the seventh's 1 %"},
               {3, 10, 1000, "the first's"}});
    EXPECT_EQ(Texto(1, 46), QStringLiteral("Tienda 7"));
    EXPECT_EQ(Texto(1, 39), QStringLiteral("Tienda 4"));
}

// (mended) The IGIC card the taxpayer window stores empty when its folder is opened (simplified
// regime, one blank in its texts, no epigraph) is no activity: the 421 and the 425 list the shop
// alone, in the first place.
TEST_F(LibroIgic, LaFichaSinEpigrafeNoEsUnaActividad) {
    SinErrores sinErrores;
    for (int t = 1; t <= 4; ++t)
        Almacenado(DbDatos, QStringLiteral("420E"), QString::number(t), 1, 20, 0);
    Actividad("S", {{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                    {QStringLiteral("Epigrafe"), QStringLiteral(" ")},
                    {QStringLiteral("Descripcion"), QStringLiteral(" ")}});
    Actividad("S", {{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                    {QStringLiteral("Epigrafe"), QStringLiteral("6531")},
                    {QStringLiteral("Descripcion"), QStringLiteral("Tienda")}});
    ImportarResumen(QStringLiteral("421"), QStringLiteral("1"));
    EXPECT_EQ(Texto(1, 24), QStringLiteral("6531"));
    EXPECT_EQ(Texto(1, 32), QString());
    ImportarResumen(QStringLiteral("425"), QStringLiteral("A"));
    EXPECT_EQ(Texto(1, 18), QStringLiteral("Tienda"));
    EXPECT_EQ(Texto(1, 20), QStringLiteral("6531"));
    EXPECT_EQ(Texto(1, 25), QString());
    EXPECT_EQ(Texto(3, 2), QStringLiteral("6531"));
}

// Without any stored 420 or 421 there is nothing to summarise, and the user is told so.
TEST_F(LibroIgic, Resumen425SinLiquidaciones) {
    Actividad("G", {{QStringLiteral("CuotaDevengada"), Dinero(1000)}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No existen datos para realizar la importación"),
                    {.titulo = QStringLiteral("Importación")});
    ImportarResumen(QStringLiteral("425"), QStringLiteral("A"));
    EXPECT_TRUE(guion.agotado());
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Casilla(3, 10), 0);
}

} // namespace importar_igic
