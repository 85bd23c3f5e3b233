// The withholding returns 111 (stored as "110") and 115 imported from the period's expense
// entries: payees counted by NIF, bases and withholdings summed, the signing block written; the
// 115 and the yearly 180 telling the same lessors apart.

#include "forms/import/importar_180.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"

namespace {

// One expense entry as the withholding returns read it: date, class, payee's NIF, bases (up to
// three lines) and withholding; under the cash criterion, its collection date.
struct Apunte {
    QDate fecha;
    const char* clase;
    const char* nif;
    double base1, retencion;
    double base2 = 0;
    const char* tipo = "G";
    QDate cobro = QDate();
};

class Libro111 : public Libro303 {
protected:
    void Anotar(const Apunte& a) {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                           "NifClienteProveedor, BaseImponible1, BaseImponible2, Retencion, "
                           "Concepto, ClaveCriterioCaja, FechaCobroCriterioCaja) VALUES "
                           "(?, ?, 'G', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kCodigo303, QString::fromLatin1(a.tipo), a.fecha, QString::fromLatin1(a.clase),
             a.nif ? QVariant(QString::fromLatin1(a.nif)) : QVariant(), Dinero(a.base1),
             Dinero(a.base2), Dinero(a.retencion), QStringLiteral("NOMINA"),
             a.cobro.isValid() ? QVariant(QStringLiteral("Z")) : QVariant(),
             a.cobro.isValid() ? QVariant(a.cobro) : QVariant()});
    }
    void Anotar(std::initializer_list<Apunte> apuntes) {
        for (const Apunte& a : apuntes)
            Anotar(a);
    }

    // The fixture book of the first quarter.
    // Payrolls (class "E", art. 99 LIRPF / 80 RIRPF): employee 11111111H in January and February
    // (2.000,00 each, 300,00 withheld), employee 22222222J in March (1.500,00 as 1.000,00 +
    // 500,00 on two lines, 150,00 withheld) and in April (outside the quarter).
    // Professionals (class "F", art. 95.1 RIRPF 2016): B12345674 at 15 % on 1.000,00 (150,00),
    // 33333333P starting out at 7 % on 800,00 (56,00); an invoice of 44444444A without
    // withholding (class "+"), left out; an income entry with a withholding, left out.
    void LibroPrimerTrimestre() {
        Anotar({{QDate(2016, 1, 31), "E", "11111111H", 2000, 300},
                {QDate(2016, 2, 29), "E", "11111111H", 2000, 300},
                {QDate(2016, 3, 31), "E", "22222222J", 1000, 150, 500},
                {QDate(2016, 4, 30), "E", "22222222J", 1500, 150},
                {QDate(2016, 1, 15), "F", "B12345674", 1000, 150},
                {QDate(2016, 2, 10), "F", "33333333P", 800, 56},
                {QDate(2016, 3, 3), "+", "44444444A", 500, 0},
                {QDate(2016, 3, 4), "F", "66666666Q", 900, 135, 0, "I"}});
    }

    // Rents of urban premises (class "A") at 19 % (art. 100 RIRPF 2016): premises 1 from
    // 55555555K at 1.000,00 a month (190,00), premises 2 from B76543210 at 600,00 (114,00).
    void LibroAlquileres() {
        for (int mes = 1; mes <= 4; ++mes)
            Anotar({{QDate(2016, mes, 1), "A", "55555555K", 1000, 190},
                    {QDate(2016, mes, 1), "A", "B76543210", 600, 114}});
    }
};

// Model 111, first quarter: [01] two employees, [02] 2.000 + 2.000 + 1.000 + 500 = 5.500,
// [03] 300 + 300 + 150 = 750; [07] two professionals, [08] 1.000 + 800 = 1.800, [09] 150 + 56 =
// 206; [28] = [03] + [09] = 956 and [30] = [28] - [29] = 956; the signing block from the
// taxpayer's place and account.
TEST_F(Libro111, Modelo111PrimerTrimestre) {
    SinErrores sinErrores;
    LibroPrimerTrimestre();
    Importar(QStringLiteral("110"), QStringLiteral("1"), false);
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 5500);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 750);
    for (int k : {4, 5, 6, 10, 11, 12, 13, 21, 23}) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(Casilla(1, k), 0);
    }
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 8), 1800);
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 206);
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 956); // [28]
    EXPECT_DOUBLE_EQ(Casilla(1, 24), 956); // [30]
    EXPECT_EQ(Texto(1, 37), QStringLiteral("SORIA"));
    EXPECT_DOUBLE_EQ(Casilla(1, 38), 20);
    EXPECT_EQ(Texto(1, 39), QStringLiteral("ENERO"));
    EXPECT_DOUBLE_EQ(Casilla(1, 40), 2017);
    EXPECT_EQ(Texto(1, 26), QStringLiteral("ES91  2100  0418  45  0200051332"));
    EXPECT_TRUE(avisos.mostrados().isEmpty());
}

// The same taxpayer monthly, period "02": February alone, employee 11111111H (2.000, 300) and the
// professional 33333333P (800, 56); [28] = 300 + 56.
TEST_F(Libro111, Modelo111Febrero) {
    SinErrores sinErrores;
    LibroPrimerTrimestre();
    Importar(QStringLiteral("110"), QStringLiteral("02"), true);
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 2000);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 300);
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 8), 800);
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 56);
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 356);
}

// Model 115, first quarter: [01] two lessors, [02] 3 x (1.000 + 600) = 4.800, [03] 3 x (190 +
// 114) = 912 = [05] and the amount to pay; the signing block without a place.
TEST_F(Libro111, Modelo115PrimerTrimestre) {
    SinErrores sinErrores;
    LibroAlquileres();
    LibroPrimerTrimestre(); // none of these is a rent
    Importar(QStringLiteral("115"), QStringLiteral("1"), false);
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 4800);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 912);
    EXPECT_DOUBLE_EQ(Casilla(1, 4), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 5), 912);
    EXPECT_DOUBLE_EQ(Casilla(1, 6), 912);
    EXPECT_DOUBLE_EQ(Casilla(1, 31), 2017);
    EXPECT_EQ(Texto(1, 30), QStringLiteral("ENERO"));
    EXPECT_EQ(Texto(1, 7), QStringLiteral("ES91  2100  0418  45  0200051332"));
}

// A monthly VAT filer's 115 covers one month.
TEST_F(Libro111, Modelo115Mensual) {
    SinErrores sinErrores;
    LibroAlquileres();
    Importar(QStringLiteral("115"), QStringLiteral("04"), true);
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 1600);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 304);
}

// How payees are counted, and which entries a return takes: box 1 (payees) and the base and
// withholding boxes of the section.
TEST_F(Libro111, CasosDeRecuento) {
    struct Caso {
        const char* que;
        const char* modelo;
        QList<Apunte> apuntes;
        int perceptores, base, retencion; // 111: employees [01]-[03]; 115: [01]-[03]
    };
    const QDate ene(2016, 1, 10);
    const QList<Caso> casos = {
        {"same employee twice, another once",
         "110",
         {{ene, "E", "11111111H", 100, 10},
          {ene, "E", "11111111H", 100, 10},
          {ene, "E", "22222222J", 100, 10}},
         2,
         300,
         30},
        {"an employee without withholding still counts",
         "110",
         {{ene, "E", "11111111H", 100, 0}},
         1,
         100,
         0},
        {"NIFs compared trimmed and in capitals",
         "110",
         {{ene, "E", "11111111H", 100, 10},
          {ene, "E", "11111111h", 100, 10},
          {ene, "E", " 1111111H", 100, 10},
          {ene, "E", "1111111H ", 100, 10}},
         2,
         400,
         40},
        {"entries without NIF count once each",
         "110",
         {{ene, "E", nullptr, 100, 10}, {ene, "E", "", 100, 10}, {ene, "E", "  ", 100, 10}},
         3,
         300,
         30},
        {"no ceiling on employees", "110", {}, 1200, 1200, 120},
        {"two rents of the same lessor",
         "115",
         {{ene, "A", "55555555K", 1000, 190}, {ene, "A", "55555555K", 1000, 190}},
         1,
         2000,
         380},
        {"no ceiling on lessors", "115", {}, 150, 150, 15},
        {"cash criterion: by collection month",
         "115",
         {{QDate(2016, 4, 1), "A", "55555555K", 1000, 190, 0, "G", QDate(2016, 3, 31)},
          {QDate(2016, 3, 1), "A", "B76543210", 600, 114, 0, "G", QDate(2016, 4, 1)}},
         1,
         1000,
         190},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        for (const Apunte& a : c.apuntes)
            Anotar(a);
        Espacio().beginTrans();
        if (c.apuntes.isEmpty())
            for (int n = 0; n < c.perceptores; ++n) {
                const QByteArray nif = QByteArray::number(10000000 + n) + 'X';
                Anotar({ene, c.modelo == QByteArray("115") ? "A" : "E", nif.constData(), 1, 0.1});
            }
        Espacio().commitTrans();
        SinErrores sinErrores;
        Importar(QString::fromLatin1(c.modelo), QStringLiteral("1"), false);
        EXPECT_DOUBLE_EQ(Casilla(1, 1), c.perceptores);
        EXPECT_NEAR(Casilla(1, 2), c.base, 1e-6);
        EXPECT_NEAR(Casilla(1, 3), c.retencion, 1e-6);
    }
}

// Professionals: only invoices with a withholding count; the withholding's sign does not matter
// (a refund counts), and a payee is counted apart in each section.
TEST_F(Libro111, ProfesionalesConRetencion) {
    SinErrores sinErrores;
    const QDate ene(2016, 1, 10);
    Anotar({{ene, "F", "B12345674", 1000, 150},
            {ene, "F", "B12345674", -200, -30},
            {ene, "+", "77777777B", 300, 45},
            {ene, "F", "88888888Y", 700, 0},
            {ene, "E", "B12345674", 100, 10}});
    Importar(QStringLiteral("110"), QStringLiteral("1"), false);
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 2);
    EXPECT_DOUBLE_EQ(Casilla(1, 8), 1100);
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 165);
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 1);
}

// Entries without the payee's NIF are counted, and the user is told which ones.
TEST_F(Libro111, SinNifSeAvisa) {
    SinErrores sinErrores;
    Anotar({{QDate(2016, 2, 3), "E", nullptr, 100, 10},
            {QDate(2016, 3, 5), "F", "", 200, 30},
            {QDate(2016, 3, 6), "F", "", 200, 0}});
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("Estos apuntes no tienen el NIF del perceptor: cada uno se ha "
                                   "contado como un perceptor distinto.\n\n"
                                   "03/02/2016, NOMINA\n05/03/2016, NOMINA"),
                    {.titulo = QStringLiteral("Importación")});
    Importar(QStringLiteral("110"), QStringLiteral("1"), false);
    EXPECT_TRUE(guion.agotado());
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 1);
}

// A period without entries: the message, and only the year of today in the form.
TEST_F(Libro111, SinApuntes) {
    struct Caso {
        const char* modelo;
        int anyo;
    };
    for (const Caso& c : {Caso{"110", 40}, Caso{"115", 31}}) {
        SCOPED_TRACE(c.modelo);
        SinErrores sinErrores;
        Anotar(
            {QDate(2016, 5, 1), c.modelo == QByteArray("115") ? "A" : "E", "11111111H", 100, 10});
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("No existen datos para realizar la importación"),
                        {.titulo = QStringLiteral("Importación")});
        Importar(QString::fromLatin1(c.modelo), QStringLiteral("1"), false, false);
        EXPECT_TRUE(guion.agotado());
        EXPECT_DOUBLE_EQ(Casilla(1, c.anyo), 2017);
        EXPECT_DOUBLE_EQ(Casilla(1, 1), 0);
    }
}

// A failed read of the entries is reported as the reading of "Movimientos", and the import ends
// with nothing written: no year, no signing block, no message of its own.
TEST_F(Libro111, ErrorAlLeerLosApuntes) {
    DbDatos.execute(QStringLiteral("DROP TABLE Movimientos"));
    for (const char* modelo : {"110", "115"}) {
        SCOPED_TRACE(modelo);
        InformadorGrabador informador;
        Dialogos::Guion guion;
        Importar(QString::fromLatin1(modelo), QStringLiteral("1"), false, false);
        ASSERT_EQ(informador.llamadas.size(), 1);
        EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ICargarValImportar()"));
        EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Movimientos"));
        EXPECT_TRUE(guion.mostrados().isEmpty());
        EXPECT_DOUBLE_EQ(Casilla(1, 1), 0);
    }
}

// Who a payee is, decided once for the quarterly returns and the 180: the client or supplier
// record an entry names (an entry without NIF, or with another one, is its record's lessor), else
// his NIF; a lessor whose entries add nothing is none. Each row through the real imports: the
// first quarter's 115 (or 111, [07] to [09]) and the year's 180, whose records are the same
// lessors with the same bases and withholdings. The one lawful difference: a lessor with two
// records (two premises) is one person in the 115's [01] and two records of the 180, the design
// counting a lessor as many times as he figures (Orden HAP/1732/2014, Annex III, field 136).
TEST_F(Libro111, PerceptoresComoLos180) {
    struct Entrada {
        const char* clase;
        const char* nif;
        int cliente; // 1-based in the row's records; 0 none
        double base, retencion;
    };
    struct Caso {
        const char* que;
        const char* modelo;
        QList<const char*> clientes; // their NIFs
        QList<Entrada> entradas;     // all in January
        int perceptores;
        double base, retencion;
        int registros180; // -1: not a rent
    };
    const QList<Caso> casos = {
        {"an entry without NIF names its lessor's record",
         "115",
         {"55555555K"},
         {{"A", nullptr, 1, 1000, 190}, {"A", "55555555K", 0, 1000, 190}},
         1,
         2000,
         380,
         1},
        {"an entry's record decides over a NIF typed on it",
         "115",
         {"55555555K"},
         {{"A", "11111111H", 1, 1000, 190}, {"A", "55555555K", 1, 1000, 190}},
         1,
         2000,
         380,
         1},
        {"a lessor whose entries add nothing is no lessor",
         "115",
         {},
         {{"A", "55555555K", 0, 1000, 190},
          {"A", "55555555K", 0, -1000, -190},
          {"A", "B76543214", 0, 600, 114}},
         1,
         600,
         114,
         1},
        {"a record without NIF is one lessor, each entry of none another",
         "115",
         {""},
         {{"A", nullptr, 1, 100, 19},
          {"A", nullptr, 1, 100, 19},
          {"A", nullptr, 0, 100, 19},
          {"A", nullptr, 0, 100, 19}},
         3,
         400,
         76,
         3},
        {"one lessor with two premises: one person, two records",
         "115",
         {"55555555K", "55555555K"},
         {{"A", "55555555K", 1, 1000, 190}, {"A", "55555555K", 2, 600, 114}},
         1,
         1600,
         304,
         2},
        {"a professional's invoice without NIF names its record",
         "110",
         {"B12345674"},
         {{"F", nullptr, 1, 1000, 150}, {"F", "B12345674", 0, 500, 75}},
         1,
         1500,
         225,
         -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
        QList<qint64> registros;
        for (const char* nif : c.clientes) {
            Fila(QStringLiteral("ClientesProveedores"),
                 {{QStringLiteral("Nif"), QString::fromLatin1(nif)},
                  {QStringLiteral("Nombre"), QStringLiteral("ARRENDADOR")}});
            DbDatos.recorrerFilas(QStringLiteral("SELECT Max(Contador) FROM ClientesProveedores"),
                                  {}, [&](const QVector<QVariant>& f) {
                                      registros << f[0].toLongLong();
                                      return false;
                                  });
        }
        for (const Entrada& e : c.entradas)
            DbDatos.execute(
                QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, "
                               "ClaseMov, NifClienteProveedor, ContadorClienteProveedor, "
                               "BaseImponible1, Retencion, Concepto) VALUES "
                               "(?, 'G', 'G', ?, ?, ?, ?, ?, ?, 'ALQUILER')"),
                {kCodigo303, QDate(2016, 1, 10), QString::fromLatin1(e.clase),
                 e.nif ? QVariant(QString::fromLatin1(e.nif)) : QVariant(),
                 e.cliente > 0 ? registros[e.cliente - 1] : 0, Dinero(e.base),
                 Dinero(e.retencion)});
        Importar(QString::fromLatin1(c.modelo), QStringLiteral("1"), false);
        const int k = c.registros180 < 0 ? 7 : 1;
        EXPECT_DOUBLE_EQ(Casilla(1, k), c.perceptores);
        EXPECT_DOUBLE_EQ(Casilla(1, k + 1), c.base);
        EXPECT_DOUBLE_EQ(Casilla(1, k + 2), c.retencion);
        if (c.registros180 < 0) continue;
        PasoImportacion paso;
        const Declaracion180 d = Recoger180(DbDatos, kCodigo303, paso);
        ASSERT_EQ(d.arrendadores.size(), c.registros180);
        Importe base, retencion;
        for (const Arrendador180& a : d.arrendadores) {
            base += a.base;
            retencion += a.retencion;
        }
        EXPECT_DOUBLE_EQ(base.aDouble(), c.base);
        EXPECT_DOUBLE_EQ(retencion.aDouble(), c.retencion);
    }
}

} // namespace
