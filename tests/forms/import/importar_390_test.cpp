#include "forms/import/libro_390.h"
#include "impresos/fuente_impreso.h"

#include <QFile>
#include <sqlite3.h>

// The annual VAT summary of 2016, worked by hand. Boxes are those of the program's form (page,
// number), the official box beside each. Rates in force in 2016: 21, 10 and 4 % (Ley 37/1992 del
// IVA, arts. 90 and 91), equivalence surcharges 5,2, 1,4 and 0,5 % (art. 161).

// Named apart: the test files of this folder share one unit.
namespace importar_390 {

QDate D(int mes, int dia) {
    return QDate(2016, mes, dia);
}

// Records each error with the title it is reported under, answering from a list (then 0).
class Informes390 : public InformadorErrores {
public:
    struct Informe {
        QString modulo, procedimiento, contexto;
        long numero;
    };
    Informes390() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(this); }
    ~Informes390() override { InstalarInformadorErrores(anterior_); }
    int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override {
        informes.append({modulo, procedimiento, contexto, error.numero()});
        if (respuesta) return respuesta(informes.last());
        return RespuestaError::Otro;
    }
    std::function<int(const Informe&)> respuesta;
    QList<Informe> informes;

private:
    InformadorErrores* anterior_;
};

struct Esperada {
    int hoja, casilla;
    double valor;
    const char* fuente;
};

void Comprobar(const Resultado390& r, const std::vector<Esperada>& casillas) {
    for (const Esperada& e : casillas) {
        const auto i = r.numeros.find({e.hoja, e.casilla});
        const double v = i == r.numeros.end() ? 0 : i->second;
        EXPECT_DOUBLE_EQ(v, e.valor) << "hoja " << e.hoja << ", casilla " << e.casilla << ": "
                                     << e.fuente;
    }
}

// What the summary takes from the stored returns whatever the entries, as the closing notice
// names it after the periods without a return.
const QString kSoloDeLas303 = QStringLiteral(
    "los resultados de las autoliquidaciones ([85], [95], [97] y [98]), las compensaciones y "
    "regularizaciones de las deducciones ([61], [63] y [522]), las entregas intracomunitarias, "
    "exportaciones y operaciones no sujetas ([103], [104] y [110]) y las cuotas del régimen "
    "simplificado [76], [77], [78], [80] y [81].");
// What the notice asks for when no 303 of the year is stored.
const QString kEscribirOGrabar303 = QStringLiteral(
    " Escriba esos importes en el impreso, o grabe antes los modelos 303 del año y vuelva a "
    "importar.");

// A quarterly filer's year: sales at 21, 10 and 4 %, one with the 5,2 % surcharge, a credit
// note, current and capital-goods purchases, an intra-community acquisition with its counterpart;
// the four 303 returns imported from the entries and saved, the fourth quarter −150,00 carried
// forward ("C"). Then the same year from the stored returns alone.
//   Q1: sales 1.000,00 + 300,00 at 21 % (210,00 + 63,00, surcharge 15,60), 500,00 at 10 % (50,00),
//       200,00 at 4 % (8,00), credit note −100,00 (−21,00); purchase 400,00 at 21 % (84,00):
//       result 8 + 50 + 273 + 15,60 − 21 − 84 = 241,60.
//   Q2: sale 2.000,00 at 21 % (420,00); capital good 1.000,00 at 21 % (210,00): result 210,00.
//   Q3: sale 1.000,00 at 10 % (100,00); intra-community acquisition 500,00 at 21 %, 105,00 both
//       owed and deducted; purchase 200,00 at 21 % (42,00): result 100 + 105 − 105 − 42 = 58,00.
//   Q4: sale 400,00 at 21 % (84,00); capital good 1.000,00 at 21 % (210,00), purchase 240,00 at
//       10 % (24,00): result 84 − 234 = −150,00.
class AnyoTrimestral390 : public Libro390 {
protected:
    // The book, and the four returns imported from it and saved.
    void Libro() {
        Actividad("E", "G", "6521", "Tienda",
                  {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
        Asiento(D(1, 10), "I", "+", {{"Sí", 1000, 21, 210}});
        Asiento(D(2, 15), "I", "+", {{"Sí", 300, 21, 63, 5.2, 15.6}});
        Asiento(D(2, 3), "I", "+", {{"Sí", 500, 10, 50}});
        Asiento(D(3, 31), "I", "+", {{"Sí", 200, 4, 8}});
        Asiento(D(3, 1), "I", "+", {{"Sí", -100, 21, -21}});
        Asiento(D(1, 20), "G", "+", {{"Sí", 400, 21, 84}});
        Asiento(D(5, 5), "I", "+", {{"Sí", 2000, 21, 420}});
        Asiento(D(6, 6), "G", "I", {{"Sí", 1000, 21, 210}});
        Asiento(D(8, 1), "I", "+", {{"Sí", 1000, 10, 100}});
        Asiento(D(9, 2), "G", "B", {{"Sí", 500, 21, 105}});
        Asiento(D(9, 2), "I", "B", {{"Sí", 500, 21, 105}});
        Asiento(D(9, 20), "G", "+", {{"Sí", 200, 21, 42}});
        Asiento(D(11, 3), "I", "+", {{"Sí", 400, 21, 84}});
        Asiento(D(12, 1), "G", "I", {{"Sí", 1000, 21, 210}});
        Asiento(D(12, 2), "G", "+", {{"Sí", 240, 10, 24}});
        for (const char* t : {"1", "2", "3", "4"})
            Guardar303(QString::fromLatin1(t), false);
    }
};

TEST_F(AnyoTrimestral390, DesdeElLibroYDesdeLas303) {
    SinErrores sinErrores;
    Libro();
    EXPECT_DOUBLE_EQ(Casilla(4, 34), -150); // the fourth quarter's result [71]

    const Resultado390 libro = Calcular();
    Comprobar(libro, {
        // [01] to [06]: the four returns' [01] to [09], that is the year's sales by rate.
        {2, 1, 200, "[01] Q1 200 at 4 %"},
        {2, 2, 8, "[02]"},
        {2, 3, 1500, "[03] Q1 500 + Q3 1.000 at 10 %"},
        {2, 4, 150, "[04] 50 + 100"},
        {2, 5, 3700, "[05] Q1 1.000 + 300, Q2 2.000, Q4 400 at 21 %"},
        {2, 6, 777, "[06] 210 + 63 + 420 + 84"},
        {2, 23, -100, "[29] the credit note"},
        {2, 24, -21, "[30]"},
        {2, 44, 300, "[601] the sale under the 5,2 % surcharge"},
        {2, 45, 15.6, "[602]"},
        {2, 19, 500, "[25] the intra-community acquisition's counterpart at 21 %"},
        {2, 20, 105, "[26]"},
        {2, 94, 0, "[551] no service"},
        {2, 95, 0, "[552]"},
        // Deductible: current goods at 21 % and at 10 %, capital goods, the acquisition.
        {3, 34, 600, "current goods at 21 %: 400 + 200"},
        {3, 35, 126, "84 + 42"},
        {3, 32, 240, "current goods at 10 %"},
        {3, 33, 24, ""},
        {3, 48, 2000, "capital goods at 21 %: 1.000 + 1.000"},
        {3, 49, 420, ""},
        {4, 74, 500, "intra-community acquisition of current goods at 21 %"},
        {4, 75, 105, ""},
        // Results: [95] the positive results 241,60 + 210 + 58; [97] the fourth quarter's
        // −150,00 carried forward; [85] nothing carried from 2015.
        {7, 14, 509.6, "[95]"},
        {7, 16, 150, "[97]"},
        {7, 17, 0, "[98]"},
        {7, 3, 0, "[85]"},
        // [99]: the sales bases, 200 + 1.500 + 3.700 − 100 (the counterpart is an acquisition).
        {7, 18, 5300, "[99]"},
    });
    EXPECT_TRUE(libro.fijas.contains({2, 5}));
    EXPECT_FALSE(libro.numeros.contains({2, 7})); // page 2 writes only what is not zero
    EXPECT_FALSE(libro.fijas.contains({7, 18})); // page 7 is not marked
    EXPECT_EQ(T(libro, 1, 19), QStringLiteral("Tienda"));
    EXPECT_DOUBLE_EQ(N(libro, 1, 20), 1);
    EXPECT_EQ(T(libro, 1, 21), QStringLiteral("6521"));
    EXPECT_FALSE(libro.exonerado);
    EXPECT_TRUE(libro.avisos.isEmpty()) << libro.avisos.join(u'\n').toStdString();

    // Without the income entries page 2 comes from the stored returns, and agrees on every box
    // the 303 carries.
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE TipoIG = 'I'"));
    const Resultado390 declaraciones = Calcular();
    for (int b = 1; b <= 105; ++b) {
        SCOPED_TRACE(b);
        EXPECT_DOUBLE_EQ(N(declaraciones, 2, b), N(libro, 2, b));
    }
    for (int b = 1; b <= 38; ++b) {
        SCOPED_TRACE(b);
        EXPECT_DOUBLE_EQ(N(declaraciones, 7, b), N(libro, 7, b));
    }
}

// The same year imported into the 390 the build compiled and recalculated as the window does:
// the imported boxes as above, and the totals the form's own definitions compute.
//   [33] (2,27) = [01] + [03] + [05] + [25] + [29] = 200 + 1.500 + 3.700 + 500 − 100 = 5.800,00
//   [34] (2,28) = [02] + [04] + [06] + [26] + [30] = 8 + 150 + 777 + 105 − 21 = 1.019,00
//   [47] (2,41) = [34] + [602] = 1.019 + 15,60 = 1.034,60
//   [49] (3,9) = current goods 24 + 126 = 150,00; [51] (3,21) = capital goods 420,00;
//   [57] (4,13) = the intra-community acquisition 105,00
//   [64] (4,80) = [49] + [51] + [57] = 675,00, the four quarters' deductions 84 + 210 + 147 + 234
//   [65] (4,81) = [47] − [64] = 359,60, the four results 241,60 + 210 + 58 − 150
//   [84] (7,1) = [65]; [86] (7,4) = [84] − [85] = 359,60; [108] (7,27) = [99] = 5.300,00
TEST_F(AnyoTrimestral390, EnElImpresoCompiladoConSusTotales) {
    SinErrores sinErrores;
    Libro();
    Importar390(false, "C", true);
    const struct {
        int hoja, casilla;
        double valor;
        const char* oficial;
    } casillas[] = {
        {2, 1, 200, "[01]"},      {2, 2, 8, "[02]"},        {2, 3, 1500, "[03]"},
        {2, 4, 150, "[04]"},      {2, 5, 3700, "[05]"},     {2, 6, 777, "[06]"},
        {2, 23, -100, "[29]"},    {2, 24, -21, "[30]"},     {2, 44, 300, "[601]"},
        {2, 45, 15.6, "[602]"},   {2, 19, 500, "[25]"},     {2, 20, 105, "[26]"},
        {2, 27, 5800, "[33]"},    {2, 28, 1019, "[34]"},    {2, 41, 1034.6, "[47]"},
        {3, 9, 150, "[49]"},      {3, 21, 420, "[51]"},     {4, 13, 105, "[57]"},
        {4, 80, 675, "[64]"},     {4, 81, 359.6, "[65]"},   {7, 14, 509.6, "[95]"},
        {7, 16, 150, "[97]"},     {7, 17, 0, "[98]"},       {7, 3, 0, "[85]"},
        {7, 18, 5300, "[99]"},    {7, 1, 359.6, "[84]"},    {7, 4, 359.6, "[86]"},
        {7, 27, 5300, "[108]"},
    };
    for (const auto& c : casillas)
        EXPECT_NEAR(Casilla(c.hoja, c.casilla), c.valor, 0.001)
            << c.oficial << " (hoja " << c.hoja << ", casilla " << c.casilla << ")";
    // The totals are the form's, not fixed by the import.
    for (const auto& [hoja, casilla] : {std::pair{2, 27}, {2, 28}, {2, 41}, {4, 80}, {4, 81}})
        EXPECT_EQ(Texto(hoja, casilla), QString()) << hoja << ", " << casilla;
    EXPECT_EQ(Texto(1, 19), QStringLiteral("Tienda"));
    EXPECT_EQ(Texto(1, 21), QStringLiteral("6521"));
}

// Every box the import may write exists in the 390 the build compiled, with a kind that holds
// what is written (text in a text box, numbers in an amount, number or date part), and the
// form's modelo.txt declares exactly those boxes as written by the import, the constants of the
// boxes the older layout lacks among them.
TEST(ImpresoCompilado390, CasillasDeLaImportacion) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    ImpresoCargado impreso;
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("390"), QStringLiteral("A"),
                                        ContribuyentePrueba(false)));
    CasillasImportacion c(impreso);
    std::set<Casilla390> escritas;
    for (const CasillaImportada390& k : CasillasImportadas390()) {
        SCOPED_TRACE(QStringLiteral("hoja %1, casilla %2").arg(k.hoja).arg(k.numero).toStdString());
        EXPECT_TRUE(escritas.insert({k.hoja, k.numero}).second);
        ASSERT_TRUE(c.existe(k.hoja, k.numero));
        const QChar tipo = impreso.campo(k.hoja, k.numero).TipoCampo;
        if (k.tipo == 'A')
            EXPECT_EQ(tipo, QChar(u'A'));
        else
            EXPECT_TRUE(QStringLiteral("NPDXn").contains(tipo)) << tipo.toLatin1();
    }
    for (const Casilla390& k : {kCaja390Base4, kCaja390Base10, kCaja390Base21, kVolumenCaja390,
                                kCriterioCajaSi390, kDestinatarioCajaSi390})
        EXPECT_TRUE(escritas.contains(k)) << k.hoja << ", " << k.numero;

    std::set<Casilla390> declaradas;
    for (const CasillaFija& f : LeerModelo(QStringLiteral(RUK_DATOS "/forms/390")).fijas)
        if (f.uso.startsWith(QStringLiteral("importación:"))) declaradas.insert({f.hoja, f.numero});
    for (const Casilla390& k : escritas)
        EXPECT_TRUE(declaradas.contains(k)) << "sin declarar: " << k.hoja << ", " << k.numero;
    for (const Casilla390& k : declaradas)
        EXPECT_TRUE(escritas.contains(k)) << "no la escribe: " << k.hoja << ", " << k.numero;
}

// A monthly filer: December's −80,00 refunded ("D") makes [98]; January's amount carried from
// 2015 ([67], 40,00) makes [85]. April ("04") is a month, not the fourth quarter. The months
// without a stored return are named in the closing notice.
TEST_F(Libro390, MensualPrimerYUltimoMes) {
    SinErrores sinErrores;
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("01"), 4, 12, 40);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("01"), 4, 34, 25);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("04"), 4, 34, -999);
    for (int mes = 2; mes <= 9; ++mes)
        if (mes != 4)
            Almacenado(DbDatos, QStringLiteral("303E"),
                       QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), 4, 34, 10);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("12"), 4, 34, -80);
    const Resultado390 r = Calcular(true, false);
    Comprobar(r, {{7, 3, 40, "[85] January's [67]"},
                  {7, 17, 80, "[98] December's result, refunded"},
                  {7, 16, 0, "[97]"},
                  {7, 14, 95, "[95] 25 + 7 months of 10"}});
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0],
              QStringLiteral("No hay ningún modelo 303 grabado de los periodos 10 y 11.\n\nDe los "
                             "modelos 303 grabados, que no cubren esos periodos, se toman el IVA "
                             "devengado y el deducible (no hay asientos del régimen general en el "
                             "año), ") +
                  kSoloDeLas303);
    // Carried forward instead.
    const Resultado390 c = Calcular(true, true);
    EXPECT_DOUBLE_EQ(N(c, 7, 16), 80);
    EXPECT_DOUBLE_EQ(N(c, 7, 17), 0);
}

// A taxpayer with only simplified-regime and rental activities is told it need not file, and the
// form is filled all the same: the café's block on page 5 with its modules (units × price), and
// the quota derived J, which is the greater of the result F and the minimum quota I
// (instructions, section 6): 1.680,00 for the café, 400,00 for the bar whose result is 300,00.
TEST_F(Libro390, SoloSimplificadoYArrendamiento) {
    SinErrores sinErrores;
    // The rental is entered first; the café, main activity, is listed first.
    Actividad("E", "L", "8612", "Alquiler de local");
    Actividad("E", "S", "6721", "Cafetería",
              {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")},
               {QStringLiteral("UnidadRegularizada1"), Dinero(2)},
               {QStringLiteral("Precio1"), Dinero(1000)},
               {QStringLiteral("UnidadRegularizada2"), Dinero(1.5)},
               {QStringLiteral("Precio2"), Dinero(333.33)},
               {QStringLiteral("CuotaDevengada"), Dinero(2500)},
               {QStringLiteral("CuotaSoportada"), Dinero(800)},
               {QStringLiteral("Por1Devengada"), Dinero(20)},
               {QStringLiteral("IndiceTemporada"), Dinero(1)},
               {QStringLiteral("Resultado"), Dinero(1680)},
               {QStringLiteral("PorcentajeMinimo"), Dinero(16)},
               {QStringLiteral("CuotaMinima"), Dinero(400)},
               {QStringLiteral("CuotaDerivada"), Dinero(1680)}});
    Actividad("E", "S", "722 1", "Bar",
              {{QStringLiteral("CuotaDevengada"), Dinero(900)},
               {QStringLiteral("Resultado"), Dinero(300)},
               {QStringLiteral("CuotaMinima"), Dinero(400)},
               {QStringLiteral("CuotaDerivada"), Dinero(400)}});
    Asiento(D(3, 3), "I", "+", {{"Sí", 700, 10, 70}}, "S");

    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("                                 AVISO IMPORTANTE  \n\nNo tiene "
                                   "la obligación de presentar este modelo porque cumple con los "
                                   "requisitos : \n\n a) Actividades que tributen exclusivamente "
                                   "en régimen simplicado, y/o\n b) Arrendamiento de bienes "
                                   "inmuebles urbanos."),
                    {.titulo = QStringLiteral("Importación"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("No hay ningún modelo 303 grabado del año.\n\nSin modelos 303 "
                                   "grabados quedan a cero el IVA devengado y el deducible (no hay "
                                   "asientos del régimen general en el año), ") +
                        kSoloDeLas303 + kEscribirOGrabar303,
                    {.titulo = QStringLiteral("Importación"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    Importar390();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // Page 1: the café (main activity, key 1), the premises (key 3, no epigraph), the bar.
    EXPECT_EQ(Texto(1, 19), QStringLiteral("Cafetería"));
    EXPECT_DOUBLE_EQ(Casilla(1, 20), 1);
    EXPECT_EQ(Texto(1, 21), QStringLiteral("6721"));
    EXPECT_DOUBLE_EQ(Casilla(1, 23), 3);
    EXPECT_EQ(Texto(1, 24), QString());
    EXPECT_EQ(Texto(1, 27), QStringLiteral("722"));
    // Page 5, first block from box 2: 2 × 1.000,00 and 1,5 × 333,33 = 499,995, to the cent.
    EXPECT_EQ(Texto(5, 2), QStringLiteral("6721"));
    const std::pair<int, double> cafe[] = {{3, 2},      {4, 2000},  {5, 1.5},  {6, 500},
                                           {17, 2500},  {18, 820},  {19, 1},   {20, 1680},
                                           {21, 16},    {23, 400},  {24, 1680}};
    for (const auto& [casilla, valor] : cafe) {
        EXPECT_DOUBLE_EQ(Casilla(5, casilla), valor) << "hoja 5, casilla " << casilla;
        EXPECT_EQ(Texto(5, casilla), QStringLiteral("F")) << "hoja 5, casilla " << casilla;
    }
    // The bar in the second block: J = max(300, 400).
    EXPECT_EQ(Texto(5, 25), QStringLiteral("722"));
    EXPECT_DOUBLE_EQ(Casilla(5, 40), 900);
    EXPECT_DOUBLE_EQ(Casilla(5, 43), 300);
    EXPECT_DOUBLE_EQ(Casilla(5, 47), 400);
    // The simplified regime's income, into the volume of operations.
    EXPECT_DOUBLE_EQ(Casilla(7, 19), 700);
}

// No general-regime income entry: page 2 holds the stored returns' output VAT, their surcharge
// lines placed by rate: 5,2 % in (2,44)/(2,45) [601]/[602], a 4 % (the rate before 2012) in
// (2,33)/(2,34), 1,4 % in (2,42)/(2,43) [599]/[600], 0,5 % in (2,29)/(2,30) [35]/[36], and the
// tobacco 1,75 % in (2,35)/(2,36) [41]/[42] from whichever of the 303's rows it took.
TEST_F(Libro390, PaginaDosDesdeLasDeclaraciones) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda");
    Asiento(D(2, 2), "G", "+", {{"Sí", 100, 21, 21}});
    const struct {
        const char* periodo;
        int casilla;
        double valor;
    } filas[] = {{"1", 1, 1000}, {"1", 3, 210}, {"2", 1, 500}, {"2", 3, 105},
                 {"1", 10, 300}, {"1", 11, 5.2}, {"1", 12, 15.6}, {"2", 10, 200},
                 {"2", 11, 4},   {"2", 12, 8},  {"3", 13, 100}, {"3", 14, 1.4},
                 {"3", 15, 1.4}, {"4", 16, 50}, {"4", 17, 0.5}, {"4", 18, 0.25},
                 {"2", 16, 40},  {"2", 17, 1.75}, {"2", 18, 0.7},  {"4", 13, 60},
                 {"4", 14, 1.75}, {"4", 15, 1.05}, {"3", 10, 20},  {"3", 11, 1.75},
                 {"3", 12, 0.35}};
    for (const auto& f : filas)
        Almacenado(DbDatos, QStringLiteral("303E"), QString::fromLatin1(f.periodo), 1, f.casilla,
                   f.valor);
    const Resultado390 r = Calcular();
    Comprobar(r, {{2, 5, 1500, "[05] Q1 1.000 + Q2 500"},
                  {2, 6, 315, "[06]"},
                  {2, 44, 300, "[601]"},
                  {2, 45, 15.6, "[602]"},
                  {2, 33, 200, "the 4 % surcharge"},
                  {2, 34, 8, ""},
                  {2, 42, 100, "[599]"},
                  {2, 43, 1.4, "[600]"},
                  {2, 29, 50, "[35]"},
                  {2, 30, 0.25, "[36]"},
                  {2, 35, 120, "[41] the tobacco of [16], [19] and [22]"},
                  {2, 36, 2.1, "[42]"},
                  {3, 34, 100, "the purchase, from the entries"}});
}

// One kind of operation, one box: the counterpart of an intra-community acquisition of goods
// (class B) and a reverse-charge operation (class I) go to the same boxes whether they come from
// the entries or from a stored return's [10]/[11] and [12]/[13]; an output line at a rate that is
// none of 4, 10 and 21 % goes to (2,23)/(2,24) like the 303's [14]/[15]; an acquisition of
// capital goods (class C) is no sale of the volume of operations [99], nor is a surcharge base;
// an import (classes D and G) owes nothing in the summary, not even as a credit note.
TEST_F(Libro390, CadaOperacionEnSuCasilla) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda");
    struct Caso {
        const char* nombre;
        const char* clase;
        Linea303 linea;
        std::vector<Esperada> casillas;
    };
    const Caso casos[] = {
        {"adquisición intracomunitaria", "B", {"Sí", 1000, 21, 210},
         {{2, 19, 1000, "[25]"}, {2, 20, 210, "[26]"}, {2, 94, 0, "[551]"}, {2, 95, 0, "[552]"},
          {7, 18, 0, "[99]"}}},
        {"importación", "D", {"Sí", 1000, 21, 210},
         {{2, 19, 0, ""}, {2, 20, 0, ""}, {2, 5, 0, ""}, {2, 6, 0, ""}, {7, 18, 0, "[99]"}}},
        {"importación de bienes de inversión", "G", {"Sí", 1000, 21, 210},
         {{2, 5, 0, ""}, {2, 6, 0, ""}, {7, 18, 0, "[99]"}}},
        {"importación, abono", "D", {"Sí", -100, 21, -21}, {{2, 23, 0, ""}, {2, 24, 0, ""}}},
        {"inversión del sujeto pasivo", "I", {"Sí", 1000, 21, 210},
         {{2, 21, 1000, "[27]"}, {2, 22, 210, "[28]"}, {2, 94, 0, ""}, {7, 18, 0, "[99]"}}},
        {"otro tipo de IVA", "+", {"Sí", 100, 7, 7},
         {{2, 23, 100, ""}, {2, 24, 7, ""}, {2, 5, 0, ""}, {2, 6, 0, ""}, {7, 18, 100, "[99]"}}},
        {"adquisición de bienes de inversión", "C", {"Sí", 1000, 21, 210},
         {{2, 19, 1000, ""}, {2, 20, 210, ""}, {7, 18, 0, "[99]"}}},
        {"recargo al 4 %", "+", {"Sí", 1000, 21, 210, 4, 40},
         {{2, 5, 1000, ""}, {2, 33, 1000, ""}, {2, 34, 40, ""}, {7, 18, 1000, "[99]"}}},
        {"sin IVA", "+", {"No", 1000, 21, 210}, {{2, 5, 0, ""}, {7, 18, 0, "[99]"}}},
        // (mended) A mark in small letters carries VAT, as in its 303 and the VAT summary.
        {"marca sí en minúsculas", "+", {"sí", 1000, 21, 210}, {{2, 5, 1000, ""}, {2, 6, 210, ""}}},
        // (mended) A quota with no base is charged by its rate, as its 303 charges it, not taken
        // for a credit note.
        {"cuota sin base", "+", {"Sí", 0, 21, 21},
         {{2, 5, 0, ""}, {2, 6, 21, ""}, {2, 23, 0, ""}, {2, 24, 0, ""}}},
        {"no sujeta, abono", "X", {"Sí", -100, 21, -21}, {{2, 23, 0, ""}, {2, 24, 0, ""}}},
        // (mended) A credit note's surcharge is a modification of the surcharge [43]/[44], as in
        // its 303's [25]/[26], not a negative amount in the row of its rate.
        {"abono con recargo al 5,2 %", "+", {"Sí", -100, 21, -21, 5.2, -5.2},
         {{2, 23, -100, "[29]"}, {2, 24, -21, "[30]"}, {2, 37, -100, "[43]"},
          {2, 38, -5.2, "[44]"}, {2, 44, 0, "[601]"}, {2, 45, 0, "[602]"}}},
        // (mended) A line that charges no VAT charges no surcharge, as in its 303.
        {"recargo sin IVA marcado", "+", {"No", 1000, 21, 210, 5.2, 52},
         {{2, 44, 0, "[601]"}, {2, 45, 0, "[602]"}}},
        {"importación con recargo", "D", {"Sí", 1000, 21, 210, 5.2, 52},
         {{2, 44, 0, "[601]"}, {2, 45, 0, "[602]"}}},
        // (mended) An acquisition at a rate the form has no box for is neither a modification
        // nor a sale: it is left out and named.
        {"adquisición intracomunitaria al 16 %", "B", {"Sí", 100, 16, 16},
         {{2, 23, 0, "[29]"}, {2, 24, 0, "[30]"}, {2, 19, 0, ""}, {7, 18, 0, "[99]"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        Asiento(D(5, 5), "I", c.clase, {c.linea});
        Comprobar(Calcular(), c.casillas);
    }
    // (mended) A sale entered under the agricultural regime is the farmer's own: he charges no
    // VAT on it (Ley 37/1992 art. 129.Uno), neither in its 303 nor in the summary, whatever its
    // line says (it was charged 1.000/210).
    SCOPED_TRACE("venta del régimen agrario con IVA");
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
    Asiento(D(5, 5), "I", "+", {{"Sí", 1000, 21, 210}}, "A");
    Comprobar(Calcular(), {{2, 5, 0, "[05]"}, {2, 6, 0, "[06]"}});

    // The same operations from a stored return: [10]/[11] and [12]/[13].
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 1, 19, 1000);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 1, 20, 210);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 1, 29, 300);
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 1, 30, 63);
    Comprobar(Calcular(), {{2, 19, 1000, "[10]"},
                           {2, 20, 210, "[11]"},
                           {2, 21, 300, "[12]"},
                           {2, 22, 63, "[13]"},
                           {2, 94, 0, ""},
                           {2, 95, 0, ""}});
}

// The cash criterion: a sale collected in the year goes to [643] to [648] by its rate, not to
// [01] to [06]; one not yet collected, or collected the next year, waits; the year's sales under it make [653], not [99]. The
// two questions of section 1 answer Sí from the entries. (mended) A credit note under it is a
// modification [29]/[30] that lowers [653] and never [99] as well.
TEST_F(Libro390, CriterioDeCaja) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda");
    Asiento(D(3, 1), "I", "+", {{"Sí", 1000, 21, 210}}, "G", "Z", D(4, 2));
    Asiento(D(3, 2), "I", "+", {{"Sí", 200, 10, 20}, {"Sí", 100, 4, 4}}, "G", "Z", D(6, 1));
    Asiento(D(11, 1), "I", "+", {{"Sí", 500, 21, 105}}, "G", "Z");
    // Collected in January 2017: it waits, as one not yet collected.
    Asiento(D(12, 20), "I", "+", {{"Sí", 40, 21, 8.4}}, "G", "Z", QDate(2017, 1, 10));
    Asiento(D(5, 1), "I", "+", {{"Sí", 3000, 21, 630}});
    Asiento(D(4, 1), "I", "+", {{"Sí", -60, 21, -12.6}}, "G", "Z", D(4, 20));
    Resultado390 r = Calcular();
    Comprobar(r, {{2, 5, 3000, "[05] only the sale outside the criterion"},
                  {2, 6, 630, "[06]"},
                  {kCaja390Base4.hoja, kCaja390Base4.numero, 100, "[643]"},
                  {2, kCaja390Base4.numero + 1, 4, "[644]"},
                  {2, kCaja390Base10.numero, 200, "[645]"},
                  {2, kCaja390Base10.numero + 1, 20, "[646]"},
                  {2, kCaja390Base21.numero, 1000, "[647]: the November sale is not collected"},
                  {2, kCaja390Base21.numero + 1, 210, "[648]"},
                  {2, 23, -60, "[29] the credit note under the criterion"},
                  {2, 24, -12.6, "[30]"},
                  {7, 18, 3000, "[99]"},
                  {kVolumenCaja390.hoja, kVolumenCaja390.numero, 1780,
                   "[653]: 1.000 + 200 + 100 + 500 + 40 − 60"}});
    EXPECT_TRUE(r.fijas.contains(kCaja390Base21));
    EXPECT_EQ(T(r, 1, 53), QStringLiteral("X")); // not in insolvency proceedings
    EXPECT_EQ(T(r, kCriterioCajaSi390.hoja, kCriterioCajaSi390.numero), QStringLiteral("X"));
    EXPECT_EQ(T(r, 1, 55), QString());
    EXPECT_EQ(T(r, kDestinatarioCajaSi390.hoja, kDestinatarioCajaSi390.numero), QString());
    EXPECT_EQ(T(r, 1, 57), QStringLiteral("X"));

    // A purchase under it: the taxpayer is its recipient.
    Asiento(D(6, 1), "G", "+", {{"Sí", 100, 21, 21}}, "G", "Z");
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE TipoIG = 'I'"));
    r = Calcular();
    EXPECT_EQ(T(r, 1, 54), QString());
    EXPECT_EQ(T(r, 1, 55), QStringLiteral("X"));
    EXPECT_EQ(T(r, 1, 56), QStringLiteral("X"));
    EXPECT_EQ(T(r, 1, 57), QString());
}

// Eight activities: seven are listed on page 1 (main one first), the eighth is named in the
// closing notice; a fifth simplified business activity and a sixth agricultural one find no block
// and are named too. A business activity whose accrued quota is zero leaves its block free.
TEST_F(Libro390, ActividadesQueNoCaben) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Principal",
              {{QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    Actividad("E", "S", "6591", "Sin cuota");
    for (int i = 1; i <= 5; ++i)
        Actividad("E", "S", QStringLiteral("672%1").arg(i).toLatin1().constData(),
                  QStringLiteral("Bar %1").arg(i).toUtf8().constData(),
                  {{QStringLiteral("CuotaDevengada"), Dinero(100 * i)}});
    for (int i = 1; i <= 6; ++i)
        Actividad("A", "S", QStringLiteral("010%1").arg(i).toLatin1().constData(),
                  QStringLiteral("Finca %1").arg(i).toUtf8().constData(),
                  {{QStringLiteral("IngresosTrimestre1"), Dinero(1000)},
                   {QStringLiteral("CuotaDevengada"), Dinero(30)}});
    const Resultado390 r = Calcular();
    EXPECT_EQ(T(r, 1, 19), QStringLiteral("Principal"));
    EXPECT_EQ(T(r, 1, 37), QStringLiteral("Bar 5"));
    // The zero-quota block was taken over by the first bar.
    EXPECT_EQ(T(r, 5, 2), QStringLiteral("6721"));
    EXPECT_DOUBLE_EQ(N(r, 5, 17), 100);
    EXPECT_DOUBLE_EQ(N(r, 6, 40), 400);
    // Five agricultural blocks: codes 1 to 5 (the epigraph's last two digits), income and the
    // quota over the income, 30 / 1.000, with five decimals.
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(N(r, 5, 48 + 6 * i), i + 1);
        EXPECT_DOUBLE_EQ(N(r, 5, 49 + 6 * i), 1000);
        EXPECT_DOUBLE_EQ(N(r, 5, 50 + 6 * i), 0.03);
    }
    const QStringList esperados = {
        QStringLiteral("La actividad «Bar 5» (epígrafe 6725) no se ha importado en el régimen "
                       "simplificado: el impreso admite cuatro actividades empresariales en este "
                       "régimen."),
        QStringLiteral("La actividad «Finca 1» (epígrafe 0101) no figura en la relación de "
                       "actividades: el impreso admite siete."),
    };
    for (const QString& e : esperados)
        EXPECT_TRUE(r.avisos.contains(e)) << e.toStdString() << "\n"
                                          << r.avisos.join(u'\n').toStdString();
    EXPECT_TRUE(r.avisos.contains(QStringLiteral(
        "La actividad «Finca 6» (epígrafe 0106) no se ha importado en el régimen simplificado: "
        "el impreso admite cinco actividades agrícolas en este régimen.")));
    EXPECT_FALSE(r.exonerado);
}

// Representatives: the natural person's (a surname-only name without the comma), and a company's
// three blocks, a fourth over the third; the power's date in three boxes.
TEST_F(Libro390, Representantes) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda");
    const auto representante = [](const char* clase, const char* nif, const char* nombre,
                                  const QVariant& poder) {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Representantes (Codigo, Clase, Nif, Apellido1, Apellido2, "
                           "Nombre, Domicilio, Poblacion, FechaPoder, Notaria) VALUES (?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?)"),
            {kCodigo303, QString::fromLatin1(clase), QString::fromLatin1(nif),
             QStringLiteral("García"), QStringLiteral("López"), QString::fromUtf8(nombre),
             QStringLiteral("Avenida de la Constitución"),
             QStringLiteral("San Sebastián de los Reyes"), poder,
             QStringLiteral("Notaría Madrid")});
    };
    representante("2 Persona física", "11111111H", "", QVariant());
    representante("3 Otros", "22222222J", "Ana", QDate(2010, 5, 4));
    representante("3 Otros", "33333333P", "Eva", QVariant());
    representante("3 Otros", "44444444A", "Luz", QVariant());
    representante("3 Otros", "55555555K", "Pía", QDate(2015, 12, 31));
    representante(" ", "66666666Q", "Sin clase", QVariant());
    // Without a second surname the name ends at the first, with no blank left over.
    DbDatos.execute(QStringLiteral("UPDATE Representantes SET Apellido2 = '' WHERE Nif = ?"),
                    {QStringLiteral("33333333P")});
    const Resultado390 r = Calcular();
    EXPECT_EQ(T(r, 1, 40), QStringLiteral("11111111H"));
    EXPECT_EQ(T(r, 1, 41), QStringLiteral("García López"));
    EXPECT_EQ(T(r, 1, 43), QStringLiteral("Avenida de la Con"));
    EXPECT_EQ(T(r, 1, 49), QStringLiteral("San Sebastián de los"));
    EXPECT_EQ(T(r, 1, 59), QStringLiteral("Ana García López"));
    EXPECT_DOUBLE_EQ(N(r, 1, 62), 4);
    EXPECT_DOUBLE_EQ(N(r, 1, 63), 5);
    EXPECT_DOUBLE_EQ(N(r, 1, 64), 2010);
    EXPECT_EQ(T(r, 1, 65), QStringLiteral("Notaría Madr"));
    EXPECT_EQ(T(r, 1, 66), QStringLiteral("Eva García"));
    EXPECT_EQ(T(r, 1, 68), QStringLiteral("33333333P"));
    EXPECT_FALSE(r.numeros.contains({1, 69}));
    EXPECT_EQ(T(r, 1, 73), QStringLiteral("Pía García López"));
    EXPECT_DOUBLE_EQ(N(r, 1, 76), 31);
    EXPECT_DOUBLE_EQ(N(r, 1, 78), 2015);
}

// (mended) Without VAT activities there is nothing to summarise: a shop with entries and a
// stored 303 but no VAT card, or only the card the taxpayer window stores empty when it is
// opened (one blank in its texts, no epigraph), is told which card is missing and where it is
// added, and nothing is written.
TEST_F(Libro390, SinActividadesDeIva) {
    SinErrores sinErrores;
    Asiento(D(5, 5), "I", "+", {{"Sí", 1000, 21, 210}});
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 1, 7, 1000);
    for (const bool fichaVacia : {false, true}) {
        SCOPED_TRACE(fichaVacia);
        if (fichaVacia) Actividad("E", "G", " ", " ");
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("No existen datos para realizar la importación: el "
                                       "contribuyente no tiene ninguna actividad dada de alta en "
                                       "la ficha de I.V.A.\n\nEl modelo 390 parte de esas "
                                       "actividades. Añádalas en la ventana del contribuyente "
                                       "(opción 'Entrada de Datos' del menú principal), carpeta "
                                       "«I.V.A.», y vuelva a importar."),
                        {.titulo = QStringLiteral("Importación"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
        Importar390();
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(guion.mostrados().size(), 1);
        EXPECT_DOUBLE_EQ(Casilla(2, 5), 0);
        EXPECT_EQ(Texto(1, 53), QString());
        EXPECT_EQ(Texto(1, 21), QString());
    }
}

// (mended) Beside a café of the simplified regime, the card stored empty is no activity: page 1
// lists the café alone, and the café alone leaves the taxpayer not obliged to file.
TEST_F(Libro390, LaFichaSinEpigrafeNoSeLista) {
    SinErrores sinErrores;
    Actividad("E", "G", " ", " ");
    Actividad("E", "S", "6721", "Cafetería", {{QStringLiteral("CuotaDevengada"), Dinero(900)}});
    const Resultado390 r = Calcular();
    EXPECT_EQ(T(r, 1, 19), QStringLiteral("Cafetería"));
    EXPECT_EQ(T(r, 1, 21), QStringLiteral("6721"));
    EXPECT_FALSE(r.textos.contains({1, 22}));
    EXPECT_TRUE(r.exonerado);
}

// (mended) Periods without a stored 303: the notice says what came from the year's entries,
// which the missing returns do not touch, and what from the stored returns, which lack them. A
// side without general-regime entries comes from the returns; page 2 shows which source it took.
// With no 303 stored at all, it says so and which amounts stay at zero until they are typed or
// the returns are saved first.
TEST_F(Libro390, LoQueDicenLasDeclaracionesQueFaltan) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda");
    const struct Caso {
        const char* nombre;
        bool ingresos, gastos;
        std::vector<const char*> grabados;
        double ventas; // [05], from the entries or from the stored returns
        QString aviso;
    } casos[] = {
        {"asientos de los dos lados", true, true, {"1"}, 2000,
         QStringLiteral("No hay ningún modelo 303 grabado de los periodos 2, 3 y 4.\n\nEl IVA "
                        "devengado y el deducible se han tomado de los asientos del año.\n\nDe "
                        "los modelos 303 grabados, que no cubren esos periodos, se toman ") +
             kSoloDeLas303},
        {"solo gastos", false, true, {"1", "2", "3"}, 2100,
         QStringLiteral("No hay ningún modelo 303 grabado del periodo 4.\n\nEl IVA deducible se "
                        "ha tomado de los asientos del año.\n\nDe los modelos 303 grabados, que "
                        "no cubren ese periodo, se toman el IVA devengado (no hay asientos de "
                        "ingresos del régimen general en el año), ") +
             kSoloDeLas303},
        {"ningún 303 grabado", true, true, {}, 2000,
         QStringLiteral("No hay ningún modelo 303 grabado del año.\n\nEl IVA devengado y el "
                        "deducible se han tomado de los asientos del año.\n\nSin modelos 303 "
                        "grabados quedan a cero ") +
             kSoloDeLas303 + kEscribirOGrabar303},
        {"ningún 303 grabado ni asientos de gastos", true, false, {}, 2000,
         QStringLiteral("No hay ningún modelo 303 grabado del año.\n\nEl IVA devengado se ha "
                        "tomado de los asientos del año.\n\nSin modelos 303 grabados quedan a "
                        "cero el IVA deducible (no hay asientos de gastos del régimen general en "
                        "el año), ") +
             kSoloDeLas303 + kEscribirOGrabar303},
        {"solo ingresos", true, false, {"1", "3"}, 2000,
         QStringLiteral("No hay ningún modelo 303 grabado de los periodos 2 y 4.\n\nEl IVA "
                        "devengado se ha tomado de los asientos del año.\n\nDe los modelos 303 "
                        "grabados, que no cubren esos periodos, se toman el IVA deducible (no hay "
                        "asientos de gastos del régimen general en el año), ") +
             kSoloDeLas303},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        if (c.ingresos) {
            Asiento(D(2, 2), "I", "+", {{"Sí", 1500, 21, 315}});
            Asiento(D(8, 8), "I", "+", {{"Sí", 500, 21, 105}});
        }
        if (c.gastos) Asiento(D(2, 3), "G", "+", {{"Sí", 400, 21, 84}});
        // Each stored return declares 700,00 of sales at 21 % [07].
        for (const char* periodo : c.grabados)
            Almacenado(DbDatos, QStringLiteral("303E"), QString::fromLatin1(periodo), 1, 1, 700);
        const Resultado390 r = Calcular();
        EXPECT_DOUBLE_EQ(N(r, 2, 5), c.ventas);
        ASSERT_EQ(r.avisos.size(), 1);
        EXPECT_EQ(r.avisos[0], c.aviso);
    }
}

// (mended) What the summary cannot tell right is named: an intra-community acquisition at a rate
// it has no box for, an acquisition whose VAT no income entry charges, a negative [14]/[15] of a
// stored return counted as a sale's credit note in [99], and the periods that only stored returns
// declare when page 2 comes from the entries. Every period has a stored return, so that no other
// notice shows.
// (mended) An acquisition at a rate that is none of the year's leaves both its sides out, the
// deductible one with the output one, so that the result agrees with the year's 303s; one at 4 or
// 10 % goes to its boxes without a word, and so does a credit note on one at an earlier rate
// (8 %): a modification [29]/[30] outside the volume [99]. A year of purchases only (page 2 from
// the stored returns) names the acquisitions no entry charges. A counterpart typed by hand with
// another quota is named with both, and one beside the window's as charging the VAT twice.
TEST_F(Libro390, LoQueElResumenNoDistingueSeNombra) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda");
    const QString kOtroTipo = QStringLiteral(
        "Estas adquisiciones intracomunitarias tienen un tipo de IVA que no es de 2016 (el 4, el "
        "10 o el 21 %) y para el que el impreso no tiene casilla: se han dejado fuera del IVA "
        "devengado (casillas [21] a [26], [29] y [30]) y del IVA deducible, así que no cambian el "
        "resultado. Corrija el tipo en el asiento (o quite la línea si la adquisición está exenta) "
        "y vuelva a importar.\n\n");
    const QString kSinContrapartida = QStringLiteral(
        "Estas adquisiciones intracomunitarias no tienen su movimiento de contraprestación "
        "(ingreso): su IVA se deduce en el impreso, pero no figura como devengado en las casillas "
        "[21] a [26].\n\n");
    const QString kSoloCompras = QStringLiteral(
        "Estas adquisiciones intracomunitarias no tienen su movimiento de contraprestación "
        "(ingreso): su IVA se deduce en el impreso, pero ningún asiento del año lo devenga. Las "
        "casillas [21] a [26] se han tomado de los modelos 303 grabados: compruebe que lo "
        "incluyen.\n\n");
    const QString kOtraCuota = QStringLiteral(
        "Estas adquisiciones intracomunitarias tienen un movimiento de contraprestación (ingreso) "
        "escrito a mano con otra cuota: el impreso deduce la cuota de la adquisición y devenga en "
        "las casillas [21] a [26] la de la contraprestación. Corrija el asiento que no esté bien y "
        "vuelva a importar.\n\n");
    const QString kNegativas = QStringLiteral(
        "Los modelos 303 grabados tienen modificaciones negativas en las casillas [14] y [15]: se "
        "han sumado en las casillas [29] y [30] y restan del volumen de operaciones [99] y [108] "
        "como abonos de ventas. El modelo 303 no distingue el abono de una venta del de una "
        "adquisición intracomunitaria: si alguno es de una adquisición, corrija a mano la casilla "
        "[99].\n\n");
    // An entry: date, side, class, VAT line, invoice, and its pair mark (for a counterpart made
    // by the window, -1 stands for the entry before it).
    struct Apunte {
        QDate fecha;
        const char* tipo;
        const char* clase;
        Linea303 linea;
        const char* factura;
        int pareja = 0;
    };
    // A box of a stored 303: period, page, box, value.
    struct Grabada {
        const char* periodo;
        int hoja, casilla;
        double valor;
    };
    const struct Caso {
        const char* nombre;
        std::vector<Apunte> apuntes;
        std::vector<Grabada> grabadas;
        std::vector<Esperada> casillas;
        QStringList avisos;
    } casos[] = {
        {"adquisición al 5 %",
         {{D(5, 5), "G", "B", {"Sí", 1000, 5, 50}, "DE-7"},
          {D(5, 5), "I", "B", {"Sí", 1000, 5, 50}, "DE-7"}},
         {},
         {{2, 23, 0, "[29]"}, {2, 24, 0, "[30]"}, {2, 19, 0, "[25]"}, {7, 18, 0, "[99]"},
          {4, 74, 0, "[629]"}, {4, 75, 0, "[630]"}},
         {kOtroTipo + QStringLiteral("05/05/2016, factura DE-7, adquisición al 5,00 %\n"
                                     "05/05/2016, factura DE-7, contraprestación al 5,00 %")}},
        {"adquisición al 5 % sin contrapartida",
         {{D(5, 5), "G", "B", {"Sí", 1000, 5, 50}, "DE-7"},
          {D(5, 6), "I", "+", {"Sí", 2000, 21, 420}, "V-1"}},
         {},
         {{2, 19, 0, "[25]"}, {2, 5, 2000, "[05]"}, {4, 74, 0, "[629]"}, {4, 75, 0, "[630]"}},
         {kOtroTipo + QStringLiteral("05/05/2016, factura DE-7, adquisición al 5,00 %")}},
        {"un año solo de compras, al 5 %",
         {{D(5, 5), "G", "B", {"Sí", 1000, 5, 50}, "DE-7"}},
         {},
         {{2, 19, 0, "[25]"}, {4, 74, 0, "[629]"}, {4, 75, 0, "[630]"}},
         {QStringLiteral("Estas adquisiciones intracomunitarias tienen un tipo de IVA que no es de "
                         "2016 (el 4, el 10 o el 21 %) y para el que el impreso no tiene casilla: "
                         "se han dejado fuera del IVA deducible, pero el IVA devengado se ha "
                         "tomado de los modelos 303 grabados, que no distinguen el tipo. Corrija "
                         "el tipo en el asiento (o quite la línea si la adquisición está exenta) y "
                         "vuelva a importar.\n\n05/05/2016, factura DE-7, adquisición al 5,00 %")}},
        {"adquisición al 8 %, tipo anterior",
         {{D(5, 5), "G", "B", {"Sí", 1000, 8, 80}, "DE-7"},
          {D(5, 5), "I", "B", {"Sí", 1000, 8, 80}, "DE-7"}},
         {},
         {{2, 23, 0, "[29]"}, {2, 19, 0, "[25]"}, {4, 2, 0, "deducible al 8 %"},
          {4, 3, 0, "deducible al 8 %"}, {4, 74, 0, "[629]"}},
         {kOtroTipo + QStringLiteral("05/05/2016, factura DE-7, adquisición al 8,00 %\n"
                                     "05/05/2016, factura DE-7, contraprestación al 8,00 %")}},
        {"adquisición al 0 % y abono al 5 %",
         {{D(5, 5), "G", "C", {"Sí", 1000, 0, 0}, "FR-1"},
          {D(5, 5), "I", "C", {"Sí", 1000, 0, 0}, "FR-1"},
          {D(6, 1), "G", "B", {"Sí", -100, 5, -5}, "DE-9"},
          {D(6, 1), "I", "B", {"Sí", -100, 5, -5}, "DE-9"},
          {D(6, 2), "I", "+", {"Sí", 500, 21, 105}, "V-1"}},
         {},
         {{2, 23, 0, "[29]"}, {2, 24, 0, "[30]"}, {2, 5, 500, "[05]"}, {7, 18, 500, "[99]"},
          {4, 76, 0, "[633]"}, {4, 84, 0, "[639]"}, {4, 56, 0, "[62]"}},
         {kOtroTipo + QStringLiteral("05/05/2016, factura FR-1, adquisición al 0,00 %\n"
                                     "05/05/2016, factura FR-1, contraprestación al 0,00 %\n"
                                     "01/06/2016, factura DE-9, adquisición al 5,00 %\n"
                                     "01/06/2016, factura DE-9, contraprestación al 5,00 %")}},
        {"abono de una adquisición al 8 %, tipo anterior",
         {{D(6, 1), "G", "B", {"Sí", -100, 8, -8}, "DE-9"},
          {D(6, 1), "I", "B", {"Sí", -100, 8, -8}, "DE-9"},
          {D(6, 2), "I", "+", {"Sí", 500, 21, 105}, "V-1"}},
         {},
         {{2, 23, -100, "[29]"}, {2, 24, -8, "[30]"}, {2, 19, 0, "[25]"}, {2, 5, 500, "[05]"},
          {7, 18, 500, "[99]"}, {4, 84, -100, "[639]"}, {4, 56, -8, "[62]"}, {4, 2, 0, "al 8 %"}},
         {}},
        {"adquisiciones al 4 y al 10 %",
         {{D(5, 5), "G", "B", {"Sí", 1000, 4, 40}, "DE-7"},
          {D(5, 5), "I", "B", {"Sí", 1000, 4, 40}, "DE-7"},
          {D(5, 6), "G", "C", {"Sí", 500, 10, 50}, "FR-1"},
          {D(5, 6), "I", "C", {"Sí", 500, 10, 50}, "FR-1"}},
         {},
         {{2, 15, 1000, "[21]"}, {2, 16, 40, "[22]"}, {2, 17, 500, "[23]"}, {2, 18, 50, "[24]"},
          {2, 19, 0, "[25]"}, {2, 23, 0, "[29]"}, {4, 38, 1000, "deducible B al 4 %"},
          {4, 39, 40, "deducible B al 4 %"}, {4, 47, 500, "deducible C al 10 %"},
          {4, 48, 50, "deducible C al 10 %"}, {4, 74, 0, "[629]"}, {4, 76, 0, "[633]"},
          {7, 18, 0, "[99]"}},
         {}},
        {"un año solo de compras",
         {{D(5, 5), "G", "B", {"Sí", 1000, 21, 210}, "DE-7"}},
         {},
         {{2, 19, 0, "[25]"}, {4, 74, 1000, "[629]"}, {4, 75, 210, "[630]"}},
         {kSoloCompras + QStringLiteral("05/05/2016, factura DE-7")}},
        {"contrapartida de la ventana y otra a mano",
         {{D(5, 5), "G", "B", {"Sí", 1000, 21, 210}, "DE-7", 1},
          {D(5, 5), "I", "B", {"Sí", 1000, 21, 210}, "DE-7", -1},
          {D(5, 6), "I", "B", {"Sí", 1000, 21, 210}, "A-1"}},
         {},
         {{2, 19, 2000, "[25]"}, {2, 20, 420, "[26]"}, {4, 74, 1000, "[629]"},
          {4, 75, 210, "[630]"}},
         {QStringLiteral("Estas adquisiciones intracomunitarias tienen dos movimientos de "
                         "contraprestación (ingreso), el que hizo la ventana de movimientos y otro "
                         "escrito a mano: su IVA figura dos veces como devengado en las casillas "
                         "[21] a [26]. Borre el que sobra y vuelva a importar.\n\n"
                         "05/05/2016, factura DE-7 (contraprestación escrita a mano: 06/05/2016, "
                         "factura A-1)")}},
        {"contrapartida a mano a otro tipo",
         {{D(5, 5), "G", "B", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(5, 5), "I", "B", {"Sí", 1000, 10, 100}, "DE-7"}},
         {},
         {{2, 17, 1000, "[23]"}, {2, 18, 100, "[24]"}, {4, 74, 1000, "[629]"},
          {4, 75, 210, "[630]"}},
         {kOtraCuota + QStringLiteral("05/05/2016, factura DE-7: deduce 210,00, devenga 100,00")}},
        {"adquisición sin contrapartida",
         {{D(5, 5), "G", "B", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(5, 6), "I", "+", {"Sí", 2000, 21, 420}, "V-1"}},
         {},
         {{2, 19, 0, "[25]"}, {2, 5, 2000, "[05]"}},
         {kSinContrapartida + QStringLiteral("05/05/2016, factura DE-7")}},
        {"contrapartida tecleada a mano",
         {{D(5, 5), "G", "B", {"Sí", 1000, 21, 210}, "DE-7"},
          {D(5, 6), "I", "B", {"Sí", 1000, 21, 210}, "A-1"}},
         {},
         {{2, 19, 1000, "[25]"}, {2, 20, 210, "[26]"}},
         {}},
        {"abono negativo en un 303 grabado",
         {},
         {{"1", 1, 1, 2000}, {"2", 1, 33, -200}, {"2", 1, 34, -42}},
         {{2, 23, -200, "[29]"}, {2, 24, -42, "[30]"}, {7, 18, 1800, "[99]"}},
         {kNegativas + QStringLiteral("Periodo 2: [14] -200,00, [15] -42,00")}},
        {"solo [14] negativo en un 303 grabado",
         {},
         {{"1", 1, 1, 2000}, {"3", 1, 33, -200}},
         {{2, 23, -200, "[29]"}, {2, 24, 0, "[30]"}, {7, 18, 1800, "[99]"}},
         {kNegativas + QStringLiteral("Periodo 3: [14] -200,00, [15] 0,00")}},
        {"solo [15] negativo en un 303 grabado",
         {},
         {{"1", 1, 1, 2000}, {"4", 1, 34, -42}},
         {{2, 23, 0, "[29]"}, {2, 24, -42, "[30]"}, {7, 18, 2000, "[99]"}},
         {kNegativas + QStringLiteral("Periodo 4: [14] 0,00, [15] -42,00")}},
        {"abono negativo en un 303 grabado, página 2 de los asientos",
         {{D(5, 6), "I", "+", {"Sí", 2000, 21, 420}, "V-1"}},
         {{"1", 1, 1, 2000}, {"2", 1, 1, 2000}, {"2", 1, 33, -200}, {"2", 1, 34, -42}},
         {{2, 23, 0, "[29]"}, {2, 5, 2000, "[05]"}},
         {QStringLiteral("El IVA devengado se ha tomado de los asientos del año, que no tienen "
                         "ingresos del periodo 1: lo que declara como devengado el modelo 303 "
                         "grabado de ese periodo no figura en la hoja 2 ni en el volumen de "
                         "operaciones [99]. Escríbalo en el impreso.")}},
        {"asientos desde el tercer trimestre",
         {{D(8, 8), "I", "+", {"Sí", 1000, 21, 210}, "V-1"}},
         {{"1", 1, 1, 700}, {"2", 1, 3, 147}, {"3", 1, 1, 1000}},
         {{2, 5, 1000, "[05]"}, {7, 18, 1000, "[99]"}},
         {QStringLiteral("El IVA devengado se ha tomado de los asientos del año, que no tienen "
                         "ingresos de los periodos 1 y 2: lo que declaran como devengado los "
                         "modelos 303 grabados de esos periodos no figura en la hoja 2 ni en el "
                         "volumen de operaciones [99]. Escríbalo en el impreso.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        qint64 anterior = 0;
        for (const Apunte& a : c.apuntes) {
            Asiento(a.fecha, a.tipo, a.clase, {a.linea});
            const qint64 ultimo = UltimoContador();
            DbDatos.execute(QStringLiteral("UPDATE Movimientos SET NumeroFactura = ?, "
                                           "NumAdqIntracomunitaria = ? WHERE Contador = ?"),
                            {QString::fromLatin1(a.factura), a.pareja < 0 ? anterior : a.pareja,
                             ultimo});
            anterior = ultimo;
        }
        for (const char* periodo : {"1", "2", "3", "4"})
            Almacenado(DbDatos, QStringLiteral("303E"), QString::fromLatin1(periodo), 1, 43, 0);
        for (const Grabada& g : c.grabadas)
            Almacenado(DbDatos, QStringLiteral("303E"), QString::fromLatin1(g.periodo), g.hoja,
                       g.casilla, g.valor);
        const Resultado390 r = Calcular();
        Comprobar(r, c.casillas);
        EXPECT_EQ(r.avisos, c.avisos) << r.avisos.join(u"\n--\n").toStdString();
    }
}

// Through the frame into the form: page 2 only where not zero and marked; pages 3 to 7 every box,
// zeros included, overwriting what a box held; page 7 without the mark.
TEST_F(Libro390, EscribeElImpreso) {
    SinErrores sinErrores;
    Actividad("E", "G", "6521", "Tienda");
    Asiento(D(5, 5), "I", "+", {{"Sí", 1000, 21, 210}});
    Asiento(D(5, 6), "G", "+", {{"Sí", 100, 21, 21}});
    for (const char* t : {"1", "2", "3", "4"})
        Almacenado(DbDatos, QStringLiteral("303E"), QString::fromLatin1(t), 4, 34, 10);
    Importar390();
    EXPECT_DOUBLE_EQ(Casilla(2, 5), 1000);
    EXPECT_EQ(Texto(2, 5), QStringLiteral("F"));
    EXPECT_EQ(Texto(2, 1), QString());
    EXPECT_DOUBLE_EQ(Casilla(3, 34), 100);
    EXPECT_EQ(Texto(3, 34), QStringLiteral("F"));
    EXPECT_EQ(Texto(3, 2), QString());
    EXPECT_DOUBLE_EQ(Casilla(7, 14), 40);
    EXPECT_EQ(Texto(7, 14), QString());
    EXPECT_DOUBLE_EQ(Casilla(7, 18), 1000);
    EXPECT_EQ(Texto(1, 19), QStringLiteral("Tienda"));
    EXPECT_EQ(Texto(1, 55), QStringLiteral("X"));

    // A box the form lacks is refused: nothing is written in its place.
    CasillasImportacion c(impreso);
    Resultado390 r;
    r.numeros[{2, 99}] = 5;
    EXPECT_THROW(Escribir390(c, r), ErrorSistema);
}

// A table locked by another program: the reporter names it and offers the retry, and retrying
// goes on where it stopped.
TEST_F(Libro390, TablaBloqueadaSeReintenta) {
    Actividad("E", "G", "6521", "Tienda");
    Asiento(D(5, 5), "I", "+", {{"Sí", 1000, 21, 210}});
    Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 4, 34, 30);
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(instalacion.datos() +
                                                 QStringLiteral("RUK16.MDB"))
                                  .constData(),
                              &otro, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Informes390 informes;
    informes.respuesta = [&otro](const Informes390::Informe&) {
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        return RespuestaError::Reintentar;
    };
    Importar390();
    sqlite3_close_v2(otro);
    ASSERT_EQ(informes.informes.size(), 1);
    EXPECT_EQ(informes.informes[0].modulo, QStringLiteral("Rutinas Impreso"));
    EXPECT_EQ(informes.informes[0].procedimiento, QStringLiteral("ICargarValImportar()"));
    EXPECT_EQ(informes.informes[0].contexto, QStringLiteral("Iva"));
    EXPECT_EQ(informes.informes[0].numero, 3187); // could not read: locked
    EXPECT_EQ(Texto(1, 19), QStringLiteral("Tienda"));
    EXPECT_DOUBLE_EQ(Casilla(2, 5), 1000);
    EXPECT_DOUBLE_EQ(Casilla(7, 14), 30);
}

// Giving a failed read up keeps what was gathered until then (the activities of page 1). A
// failure of the year's output or deductible VAT is reported under its own title, and the import
// goes on with the stored returns.
TEST_F(Libro390, LecturaFallida) {
    Actividad("E", "G", "6521", "Tienda");
    Asiento(D(5, 5), "I", "+", {{"Sí", 1000, 21, 210}});
    const auto almacenar = [this] {
        Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 1, 1, 700);
        Almacenado(DbDatos, QStringLiteral("303E"), QStringLiteral("2"), 4, 34, 30);
    };
    {
        DbDatos.execute(QStringLiteral("DROP TABLE Liquidaciones"));
        Informes390 informes;
        Importar390();
        ASSERT_EQ(informes.informes.size(), 1);
        EXPECT_EQ(informes.informes[0].contexto, QStringLiteral("Liquidaciones"));
        EXPECT_EQ(Texto(1, 19), QStringLiteral("Tienda"));
        EXPECT_EQ(Texto(1, 55), QStringLiteral("X"));
        EXPECT_DOUBLE_EQ(Casilla(7, 14), 0);
        EXPECT_DOUBLE_EQ(Casilla(2, 5), 0);
    }
    DbDatos.execute(QStringLiteral("CREATE TABLE Liquidaciones (Codigo TEXT(10), Modelo TEXT(4), "
                                   "Tipo TEXT(2), Hoja SHORT, IndexCampo SHORT, TipoCampo "
                                   "TEXT(1), ValorNume DOUBLE, ValorAlfa TEXT(255))"));
    almacenar();
    // The entries' table without its VAT columns: both sums fail, the rest is read (the
    // simplified regime's income reads the date, the marks and the bases).
    DbDatos.execute(QStringLiteral("DROP TABLE Movimientos"));
    DbDatos.execute(QStringLiteral(
        "CREATE TABLE Movimientos (Codigo TEXT(9), Contador COUNTER, Fecha DATETIME, TipoIG "
        "TEXT(1), RegimenIva TEXT(1), ClaveCriterioCaja TEXT(1), IvaDeducible1 TEXT(2), "
        "IvaDeducible2 TEXT(2), IvaDeducible3 TEXT(2), BaseImponible1 CURRENCY, BaseImponible2 "
        "CURRENCY, BaseImponible3 CURRENCY)"));
    Informes390 informes;
    Importar390();
    ASSERT_EQ(informes.informes.size(), 2);
    EXPECT_EQ(informes.informes[0].modulo, QStringLiteral("IVA DEVENGADO 390"));
    EXPECT_EQ(informes.informes[0].procedimiento, QStringLiteral("ICargarValImportar()"));
    EXPECT_EQ(informes.informes[0].contexto, QString());
    EXPECT_EQ(informes.informes[1].modulo, QStringLiteral("IVA Deducible 390"));
    EXPECT_DOUBLE_EQ(Casilla(2, 5), 700);
    EXPECT_DOUBLE_EQ(Casilla(7, 14), 30);
}

// The program's wiring: the summaries' import serves the 390, the 210, the 340, the IGIC 421
// and 425 and the withholding certificates.
TEST(ImportacionResumenes, LosResumenesConImportacion) {
    const ServiciosImpreso antes = ServiciosDeImpreso();
    ServiciosDeImpreso() = ServiciosImpreso();
    RegistrarImportaciones();
    EXPECT_TRUE(ImportacionDeModelo(QStringLiteral("390")));
    for (const char* modelo : {"210", "340", "347", "421", "425", "001", "002", "003"})
        EXPECT_TRUE(ImportacionDeModelo(QString::fromLatin1(modelo))) << modelo;
    EXPECT_TRUE(ImportacionDeModelo(QStringLiteral("303")));
    ServiciosDeImpreso() = antes;
}

} // namespace importar_390
