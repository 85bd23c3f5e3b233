// The withholding certificates 001, 002 and 003 imported into the forms the build compiled: 002
// and 003 from a stored model 190 written box by box, 001 from the year's rent entries, as the 180.

#include "forms/import/certificados_retenciones.h"
#include "forms/import/libro_190.h"

#include <algorithm>
#include <random>
#include <tuple>

namespace certificados_retenciones {
namespace {

const QString kSinDatos = QStringLiteral("No existen datos para realizar la importación");

// The boxes of a 002 or 003 sheet that hold the five amounts of a payment, from the first.
struct Cinco {
    double percepcion, retencion, valoracion, efectuado, repercutido;
};

class Certificados : public Libro190 {
protected:
    void EsperarCinco(int hoja, int primera, const Cinco& e) {
        SCOPED_TRACE(primera);
        EXPECT_DOUBLE_EQ(Casilla(hoja, primera), e.percepcion);
        EXPECT_DOUBLE_EQ(Casilla(hoja, primera + 1), e.retencion);
        EXPECT_DOUBLE_EQ(Casilla(hoja, primera + 2), e.valoracion);
        EXPECT_DOUBLE_EQ(Casilla(hoja, primera + 3), e.efectuado);
        EXPECT_DOUBLE_EQ(Casilla(hoja, primera + 4), e.repercutido);
    }
    // A lessor's card (its yearly totals left stale, as the certificate must not read them) and a
    // rent paid to him in 2016: an expense of class "A".
    void Arrendador(int contador, const QString& nif, const QString& nombre) {
        Fila(QStringLiteral("ClientesProveedores"),
             {{QStringLiteral("Contador"), contador}, {QStringLiteral("Nif"), nif},
              {QStringLiteral("Nombre"), nombre}, {QStringLiteral("CodigoSituacion"), QStringLiteral("3")},
              {QStringLiteral("ArrendadoAlquiler"), Dinero(99999)},
              {QStringLiteral("ArrendadoRetencion"), Dinero(9999)}});
    }
    void Alquiler(int mes, const QString& nif, double base, double retencion) {
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                                       "NifClienteProveedor, BaseImponible1, Retencion) VALUES "
                                       "(?, 'G', 'G', ?, 'A', ?, ?, ?)"),
                        {kCodigo303, QDate(2016, mes, 1), nif, Dinero(base), Dinero(retencion)});
    }
    // The sheets that carry a payee: those the draft prints.
    int HojasConPerceptor(int casillaNombre) const {
        int n = 0;
        for (int h = 1; h <= impreso.numeroHojas(); ++h)
            if (!Texto(h, casillaNombre).trimmed().isEmpty()) ++n;
        return n;
    }
};

// Records what the direct print of the certificates is handed, and puts the service back.
class ImpresionDirecta {
public:
    ImpresionDirecta() : anterior_(ServiciosDeImpreso().imprimirCertificados) {
        ServiciosDeImpreso().imprimirCertificados =
            [this](const QString& modelo, ImpresoCargado& copia, int cuantos,
                   const std::function<void(int)>& rellenar) {
                modelos << modelo;
                for (int i = 0; i < cuantos; ++i) {
                    rellenar(i);
                    nombres << copia.campo(1, casillaNombre).ValorAlfa;
                }
            };
    }
    ~ImpresionDirecta() { ServiciosDeImpreso().imprimirCertificados = anterior_; }
    int casillaNombre = 2;
    QStringList modelos, nombres;

private:
    std::function<void(const QString&, ImpresoCargado&, int, const std::function<void(int)>&)>
        anterior_;
};

// The year's certificates of a small business: an employee paid this year's payroll and an arrear
// of 2015, a professional, and a payee paid both as an employee and as a professional.
//  - Employee, key A: 2016 payroll 18.000,00 with 2.340,00 withheld (13 %), social security
//    1.143,00 as deductible expense (art. 19.2.a Ley 35/2006); a 2015 arrear paid in 2016 of
//    1.200,00 with 156,00 withheld goes to the year it accrued (art. 14.2.b Ley 35/2006), which
//    the 190 marks with the accrual year.
//  - Professional, key G subkey 01: fees 4.000,00 at 15 % (art. 95.1 RIRPF 2016) = 600,00.
//  - Mixed payee: key A 6.000,00 / 900,00; key G 2.000,00 at 15 % = 300,00.
TEST_F(Certificados, EmpleadoConAtrasoProfesionalYAmbasClaves) {
    Perceptores190({
        {.nif = "11111111H", .nombre = "LOPEZ RUIZ, EVA", .clave = "A", .percepcion = 18000,
         .retencion = 2340, .gastos = 1143},
        {.nif = "11111111H", .nombre = "LOPEZ RUIZ, EVA", .clave = "A", .percepcion = 1200,
         .retencion = 156, .ejercicio = 2015},
        {.nif = "22222222J", .nombre = "SANZ MORA, LUIS", .clave = "G", .subclave = 1,
         .percepcion = 4000, .retencion = 600},
        {.nif = "33333333P", .nombre = "GIL PEÑA, ROSA", .clave = "A", .percepcion = 6000,
         .retencion = 900},
        {.nif = "33333333P", .nombre = "GIL PEÑA, ROSA", .clave = "G", .subclave = 1,
         .percepcion = 2000, .retencion = 300},
    });
    Declarante190("PEREZ GIL, ANA");

    ImportarCertificado("002");
    EXPECT_TRUE(avisos.textos().isEmpty()) << avisos.textos().join(u'\n').toStdString();
    ASSERT_EQ(HojasConPerceptor(2), 2);
    EXPECT_EQ(Texto(1, 1), QStringLiteral("11111111H"));
    EXPECT_EQ(Texto(1, 2), QStringLiteral("LOPEZ RUIZ, EVA"));
    EsperarCinco(1, 15, {18000, 2340, 0, 0, 0});
    EXPECT_DOUBLE_EQ(Casilla(1, 21), 0);
    EXPECT_DOUBLE_EQ(Casilla(1, 22), 1143);
    EXPECT_DOUBLE_EQ(Casilla(1, 23), 2015);
    EXPECT_DOUBLE_EQ(Casilla(1, 24), 1200);
    EXPECT_DOUBLE_EQ(Casilla(1, 25), 156);
    EXPECT_DOUBLE_EQ(Casilla(1, 28), 0); // no second accrual year
    EXPECT_EQ(Texto(2, 1), QStringLiteral("33333333P"));
    EsperarCinco(2, 15, {6000, 900, 0, 0, 0});
    // Signed by the 190's declarant, where the taxpayer lives, on the day of the import; the
    // payer's boxes come from the taxpayer's card.
    EXPECT_EQ(Texto(1, 58), QStringLiteral("PEREZ GIL, ANA"));
    EXPECT_EQ(Texto(1, 54), QStringLiteral("SORIA"));
    EXPECT_DOUBLE_EQ(Casilla(1, 55), 3);
    EXPECT_EQ(Texto(1, 56), QStringLiteral("FEBRERO"));
    EXPECT_DOUBLE_EQ(Casilla(1, 57), 2017);
    EXPECT_EQ(Texto(1, 3), QStringLiteral("12345678Z"));
    EXPECT_EQ(Texto(1, 0), QStringLiteral("2016"));

    ImportarCertificado("003");
    ASSERT_EQ(HojasConPerceptor(2), 2);
    EXPECT_EQ(Texto(1, 1), QStringLiteral("22222222J"));
    EsperarCinco(1, 15, {4000, 600, 0, 0, 0});
    EXPECT_EQ(Texto(2, 2), QStringLiteral("GIL PEÑA, ROSA"));
    EsperarCinco(2, 15, {2000, 300, 0, 0, 0});
    for (int b : {5, 10, 20, 25}) EsperarCinco(2, b, {0, 0, 0, 0, 0});
    EXPECT_EQ(Texto(2, 34), QStringLiteral("PEREZ GIL, ANA"));
}

// The sums of one payee, edge by edge, as the stored slots give them.
TEST_F(Certificados, CasosDelCertificadoDeTrabajo) {
    struct Caso {
        const char* que;
        QList<Ranura190> ranuras;
        int hojas;
        Cinco actual;
        double reducciones, gastos;
        double atraso1[5]; // year, perception, withholding, reductions, expenses
        double atraso2[5];
        double claveL;
    };
    const Caso casos[] = {
        {"dos ranuras del mismo NIF, una sola hoja con ambas sumadas",
         {{.nif = "11111111H", .nombre = "A", .percepcion = 100, .retencion = 10},
          {.nif = "11111111H", .nombre = "A", .percepcion = 50, .retencion = 5}},
         1, {150, 15, 0, 0, 0}, 0, 0, {}, {}, 0},
        {"NIF con blancos y en minúsculas: el mismo perceptor",
         {{.nif = "11111111H", .nombre = "A", .percepcion = 100},
          {.nif = " 11111111h ", .nombre = "A", .percepcion = 50}},
         1, {150, 0, 0, 0, 0}, 0, 0, {}, {}, 0},
        {"la tercera ranura de la hoja lleva especie e ingresos a cuenta",
         {{.nif = "1", .nombre = "X", .clave = "G", .percepcion = 1},
          {.nif = "2", .nombre = "Y", .clave = "G", .percepcion = 1},
          {.nif = "11111111H", .nombre = "A", .percepcion = 10, .valoracion = 300,
           .efectuado = 57, .repercutido = 12}},
         1, {10, 0, 300, 57, 12}, 0, 0, {}, {}, 0},
        {"clave B devengada en 2015: fuera del año, en el primer atraso",
         {{.nif = "11111111H", .nombre = "A", .clave = "B", .percepcion = 1000,
           .retencion = 150, .ejercicio = 2015}},
         1, {0, 0, 0, 0, 0}, 0, 0, {2015, 1000, 150, 0, 0}, {}, 0},
        {"un año de devengo, un atraso: dos ranuras de 2015 se suman",
         {{.nif = "11111111H", .nombre = "A", .percepcion = 400, .retencion = 40,
           .ejercicio = 2015, .reducciones = 7},
          {.nif = "11111111H", .nombre = "A", .percepcion = 600, .retencion = 60,
           .ejercicio = 2015, .gastos = 9}},
         1, {0, 0, 0, 0, 0}, 0, 0, {2015, 1000, 100, 7, 9}, {}, 0},
        {"reducciones y gastos van al atraso de su ranura; los del año, al año",
         {{.nif = "11111111H", .nombre = "A", .percepcion = 300, .ejercicio = 2014,
           .reducciones = 11, .gastos = 22},
          {.nif = "11111111H", .nombre = "A", .percepcion = 900, .reducciones = 70,
           .gastos = 80},
          {.nif = "11111111H", .nombre = "A", .percepcion = 200, .ejercicio = 2015,
           .gastos = 5}},
         1, {900, 0, 0, 0, 0}, 70, 80, {2014, 300, 0, 11, 22}, {2015, 200, 0, 0, 5}, 0},
        {"la clave L va a las rentas exentas",
         {{.nif = "11111111H", .nombre = "A", .clave = "L", .percepcion = 250}},
         1, {0, 0, 0, 0, 0}, 0, 0, {}, {}, 250},
        {"sin NIF: cada ranura es un perceptor",
         {{.nombre = "A", .percepcion = 100}, {.nombre = "A", .percepcion = 50}},
         2, {100, 0, 0, 0, 0}, 0, 0, {}, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        Perceptores190(c.ranuras);
        ImportarCertificado("002");
        EXPECT_EQ(HojasConPerceptor(2), c.hojas);
        const int hoja = 1;
        EsperarCinco(hoja, 15, c.actual);
        EXPECT_DOUBLE_EQ(Casilla(hoja, 21), c.reducciones);
        EXPECT_DOUBLE_EQ(Casilla(hoja, 22), c.gastos);
        for (int i = 0; i < 5; ++i) {
            EXPECT_DOUBLE_EQ(Casilla(hoja, 23 + i), c.atraso1[i]) << "atraso 1, " << i;
            EXPECT_DOUBLE_EQ(Casilla(hoja, 28 + i), c.atraso2[i]) << "atraso 2, " << i;
        }
        EXPECT_DOUBLE_EQ(Casilla(hoja, 53), c.claveL);
    }
}

// A payee whose latest slot is of key G and an earlier one of key A gets both certificates,
// each with its own amounts; and the 003's groups by key and subkey.
TEST_F(Certificados, ClavesDeAmbosGruposYGruposDelCertificadoDeActividades) {
    Perceptores190({
        {.nif = "11111111H", .nombre = "A", .clave = "A", .percepcion = 700, .retencion = 70},
        {.nif = "11111111H", .nombre = "A", .clave = "G", .percepcion = 300, .retencion = 45},
        {.nif = "22222222J", .nombre = "B", .clave = "H", .subclave = 3, .percepcion = 10},
        {.nif = "22222222J", .nombre = "B", .clave = "H", .subclave = 4, .percepcion = 20},
        {.nif = "22222222J", .nombre = "B", .clave = "H", .subclave = 1, .percepcion = 30},
        {.nif = "22222222J", .nombre = "B", .clave = "J", .percepcion = 40, .valoracion = 4},
        {.nif = "22222222J", .nombre = "B", .clave = "K", .percepcion = 50, .efectuado = 5},
        {.nif = "22222222J", .nombre = "B", .clave = "I", .percepcion = 60, .repercutido = 6},
    });
    ImportarCertificado("002");
    ASSERT_EQ(HojasConPerceptor(2), 1);
    EXPECT_EQ(Texto(1, 1), QStringLiteral("11111111H"));
    EsperarCinco(1, 15, {700, 70, 0, 0, 0});

    ImportarCertificado("003");
    ASSERT_EQ(HojasConPerceptor(2), 2);
    EXPECT_EQ(Texto(1, 1), QStringLiteral("11111111H"));
    EsperarCinco(1, 15, {300, 45, 0, 0, 0});
    EXPECT_EQ(Texto(2, 1), QStringLiteral("22222222J"));
    EsperarCinco(2, 5, {10, 0, 0, 0, 0});    // H subkey 03
    EsperarCinco(2, 25, {20, 0, 0, 0, 0});   // H subkey 04
    EsperarCinco(2, 20, {30, 0, 0, 0, 0});   // H other subkeys
    EsperarCinco(2, 10, {150, 0, 4, 5, 6});  // I, J and K together
    EsperarCinco(2, 15, {0, 0, 0, 0, 0});
}

// The fold places every box by its sheet and box number: the rows in any order give the same
// payees, an amount read before its slot's NIF included.
TEST(AcumularValoresHojas190, ElOrdenDeLasFilasNoCuenta) {
    QList<CasillaAlmacenada190> casillas;
    auto ranura = [&](int hoja, int k, const char* nif, const char* clave, double percepcion,
                      int ejercicio) {
        const int b = 44 * k + 4;
        casillas.append({hoja, b, 0, QString::fromLatin1(nif)});
        casillas.append({hoja, b + 2, 0, QStringLiteral("N") + QString::fromLatin1(nif)});
        casillas.append({hoja, b + 4, 0, QString::fromLatin1(clave)});
        casillas.append({hoja, b + 6, percepcion, {}});
        casillas.append({hoja, b + 8, double(ejercicio), {}});
        casillas.append({hoja, b + 20, percepcion / 10, {}});
    };
    ranura(1, 0, "1", "A", 100, 0);
    ranura(1, 1, "2", "A", 200, 2015);
    ranura(1, 2, "1", "A", 300, 2015);
    ranura(2, 0, "3", "G", 400, 0);
    ranura(2, 1, "2", "A", 500, 0);
    casillas.append({35, 26, 0, QStringLiteral(" FIRMA ")});
    const PerceptoresCertificado enOrden = AcumularValoresHojas190(casillas);
    ASSERT_EQ(enOrden.perceptores.size(), 3u);
    EXPECT_EQ(enOrden.declarante, QStringLiteral("FIRMA"));
    EXPECT_EQ(enOrden.perceptores[0].trabajo.percepcion.aDouble(), 100);
    EXPECT_EQ(enOrden.perceptores[0].atrasos.size(), 1);
    EXPECT_EQ(enOrden.perceptores[0].atrasos[0].reducciones.aDouble(), 30);
    EXPECT_EQ(enOrden.perceptores[1].trabajo.percepcion.aDouble(), 500);
    EXPECT_EQ(enOrden.perceptores[1].reducciones.aDouble(), 50);
    std::mt19937 azar(2016);
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        QList<CasillaAlmacenada190> barajadas = casillas;
        std::shuffle(barajadas.begin(), barajadas.end(), azar);
        const PerceptoresCertificado r = AcumularValoresHojas190(barajadas);
        ASSERT_EQ(r.perceptores.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const AcumuladoPerceptor& a = r.perceptores[i];
            const AcumuladoPerceptor& b = enOrden.perceptores[i];
            EXPECT_EQ(a.nif, b.nif);
            EXPECT_EQ(a.trabajo.percepcion, b.trabajo.percepcion);
            EXPECT_EQ(a.reducciones, b.reducciones);
            EXPECT_EQ(a.claveG.percepcion, b.claveG.percepcion);
            ASSERT_EQ(a.atrasos.size(), b.atrasos.size());
            for (int e = 0; e < a.atrasos.size(); ++e) {
                EXPECT_EQ(a.atrasos[e].ejercicio, b.atrasos[e].ejercicio);
                EXPECT_EQ(a.atrasos[e].percepcion, b.atrasos[e].percepcion);
                EXPECT_EQ(a.atrasos[e].reducciones, b.atrasos[e].reducciones);
            }
        }
    }
}

// Each key letter makes the certificate of its group: A to F and L earned income (002), G to K
// activities (003); any other letter neither. A row for each boundary.
TEST(AcumularValoresHojas190, CadaClaveASuCertificado) {
    struct Caso {
        const char* clave;
        bool trabajo, actividad;
    } casos[] = {{"A", true, false}, {"F", true, false},  {"f", true, false},
                 {"G", false, true}, {"K", false, true},  {"L", true, false},
                 {"M", false, false}, {"@", false, false}, {"", false, false},
                 {"AB", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        const QList<CasillaAlmacenada190> casillas = {{1, 4, 0, QStringLiteral("11111111H")},
                                                      {1, 8, 0, QString::fromLatin1(c.clave)},
                                                      {1, 10, 100, {}}};
        const PerceptoresCertificado r = AcumularValoresHojas190(casillas);
        ASSERT_EQ(r.perceptores.size(), 1u);
        EXPECT_EQ(r.perceptores[0].claveTrabajo, c.trabajo);
        EXPECT_EQ(r.perceptores[0].claveActividad, c.actividad);
    }
}

// Arrears of a fifth earlier year leave the year's sums, find no room on the certificate and
// are reported by name.
TEST_F(Certificados, QuintoEjercicioAnteriorSeAvisa) {
    QList<Ranura190> ranuras;
    for (int anyo : {2015, 2014, 2013, 2012, 2011})
        ranuras.append({.nif = "11111111H", .nombre = "LOPEZ RUIZ, EVA", .percepcion = 100,
                        .retencion = 10, .ejercicio = anyo});
    ranuras.append({.nif = "11111111H", .nombre = "LOPEZ RUIZ, EVA", .percepcion = 1000});
    Perceptores190(ranuras);
    ImportarCertificado("002");
    EXPECT_EQ(avisos.textos(),
              QStringList{QStringLiteral(
                  "El perceptor LOPEZ RUIZ, EVA (NIF 11111111H) cobró atrasos de más de 4 "
                  "ejercicios anteriores: los de 2011 no caben en su certificado y no figuran "
                  "en él.")});
    EXPECT_DOUBLE_EQ(Casilla(1, 15), 1000);
    EXPECT_DOUBLE_EQ(Casilla(1, 38), 2012);
}

// 61 payees of keys G to K: sheets 1 to 60 hold the first 60, the user is told, and all 61
// certificates are printed straight away from the same records on a copy of the form. The same
// for the 002 past 60 sheets and the 001 past 8.
TEST_F(Certificados, MasCertificadosQueHojasSeImprimenTodos) {
    struct Caso {
        const char* modelo;
        const char* clave;
        int hojas;
        int casillaNombre;
    };
    for (const Caso& c : {Caso{"003", "K", 60, 2}, Caso{"002", "C", 60, 2},
                          Caso{"001", nullptr, 8, 4}}) {
        SCOPED_TRACE(c.modelo);
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        for (int i = 0; i <= c.hojas; ++i) {
            const QString nombre = QStringLiteral("PERCEPTOR %1").arg(i + 1);
            if (c.clave) {
                const QByteArray nif = QStringLiteral("%1A").arg(i + 1, 8, 10, QChar(u'0')).toLatin1();
                const QByteArray suNombre = nombre.toLatin1();
                Perceptor190(i / 3 + 1, i % 3,
                             {.nif = nif.constData(), .nombre = suNombre.constData(),
                              .clave = c.clave, .percepcion = 10.0 + i});
            } else {
                Arrendador(i + 1, QStringLiteral("%1A").arg(i + 1), nombre);
                Alquiler(3, QStringLiteral("%1A").arg(i + 1), 1000, 190);
            }
        }
        Dialogos::Guion guion;
        ImpresionDirecta directa;
        directa.casillaNombre = c.casillaNombre;
        ImportarCertificado(c.modelo);
        EXPECT_EQ(guion.textos(),
                  QStringList{QStringLiteral("ATENCION. \r\rExisten más de %1 perceptores.  Se "
                                             "imprimiran todos los certificados "
                                             "automaticamente. ")
                                  .arg(c.hojas)});
        ASSERT_FALSE(guion.mostrados().isEmpty());
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Importación"));
        EXPECT_EQ(HojasConPerceptor(c.casillaNombre), c.hojas);
        EXPECT_EQ(Texto(c.hojas, c.casillaNombre),
                  QStringLiteral("PERCEPTOR %1").arg(c.hojas));
        ASSERT_EQ(directa.nombres.size(), c.hojas + 1);
        EXPECT_EQ(directa.modelos, QStringList{QString::fromLatin1(c.modelo)});
        EXPECT_EQ(directa.nombres.front(), QStringLiteral("PERCEPTOR 1"));
        EXPECT_EQ(directa.nombres.back(), QStringLiteral("PERCEPTOR %1").arg(c.hojas + 1));
        // The open form keeps what the import wrote on its first sheet.
        EXPECT_EQ(Texto(1, c.casillaNombre), QStringLiteral("PERCEPTOR 1"));
    }
}

// Nothing to certify: the user is told so. The 001 still gets the signing block on sheet 1.
TEST_F(Certificados, SinDatos) {
    for (const char* modelo : {"002", "003"}) {
        SCOPED_TRACE(modelo);
        Dialogos::Guion guion;
        ImpresionDirecta directa;
        ImportarCertificado(modelo);
        EXPECT_EQ(guion.textos(), QStringList{kSinDatos});
        EXPECT_EQ(HojasConPerceptor(2), 0);
        EXPECT_TRUE(directa.nombres.isEmpty());
    }
    // A lessor without withholding in the year gets no certificate, whatever his card says.
    Arrendador(1, QStringLiteral("1A"), QStringLiteral("SIN RETENCION"));
    Alquiler(1, QStringLiteral("1A"), 1000, 0);
    Dialogos::Guion guion;
    ImportarCertificado("001", QDate(2017, 1, 20));
    EXPECT_EQ(guion.textos(), QStringList{kSinDatos});
    EXPECT_DOUBLE_EQ(Casilla(1, 23), 2017);
    EXPECT_DOUBLE_EQ(Casilla(1, 25), 20);
    EXPECT_EQ(Texto(1, 28), QStringLiteral("PEREZ GIL, ANA"));
    EXPECT_EQ(HojasConPerceptor(4), 0);
}

// (mended) A saved 190 with nothing for the certificate says why: its payees are all of the other
// certificate's keys, or it has none (saved after an import past the form's 102 payees, or
// cleared by hand).
TEST_F(Certificados, SinPerceptoresDelCertificadoDiceElPorque) {
    struct Caso {
        const char* modelo;
        const char* clave; // the one payee's key; nullptr: the saved 190 has no payee
        const char* aviso;
    };
    const Caso casos[] = {
        {"002", "G", "El modelo 190 grabado no tiene perceptores de las claves A a F o L: no hay certificados 002 "
                     "que importar."},
        {"003", "A", "El modelo 190 grabado no tiene perceptores de las claves G a K: no hay certificados 003 que "
                     "importar."},
        {"002", nullptr, "El modelo 190 grabado no tiene ningún perceptor: no hay certificados que importar."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        Declarante190("PEREZ GIL, ANA");
        if (c.clave) Perceptores190({{.nif = "11111111H", .nombre = "UNO", .clave = c.clave, .percepcion = 100}});
        Dialogos::Guion guion;
        ImportarCertificado(c.modelo);
        EXPECT_EQ(guion.textos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(Texto(1, 1), QString());
    }
}

// Lessors with withholding, in the order they were entered: their rent and withholding of the
// year's entries (19 %, art. 100 RIRPF), signed by the taxpayer.
TEST_F(Certificados, ArrendadoresDelCertificado001) {
    Arrendador(2, QStringLiteral("B12345674"), QStringLiteral("LOCALES SORIA SL"));
    Arrendador(1, QStringLiteral("44444444A"), QStringLiteral("MARTIN SOLA, PEDRO"));
    for (int mes = 1; mes <= 12; ++mes) {
        Alquiler(mes, QStringLiteral("B12345674"), 1000, 190);
        Alquiler(mes, QStringLiteral("44444444A"), 500, 95);
    }
    ImportarCertificado("001");
    EXPECT_TRUE(avisos.textos().isEmpty());
    EXPECT_EQ(Texto(1, 3), QStringLiteral("44444444A"));
    EXPECT_EQ(Texto(1, 4), QStringLiteral("MARTIN SOLA, PEDRO"));
    EXPECT_DOUBLE_EQ(Casilla(1, 18), 6000);
    EXPECT_DOUBLE_EQ(Casilla(1, 17), 1140);
    EXPECT_EQ(Texto(2, 4), QStringLiteral("LOCALES SORIA SL"));
    EXPECT_DOUBLE_EQ(Casilla(2, 17), 2280);
    EXPECT_EQ(Texto(2, 28), QStringLiteral("PEREZ GIL, ANA"));
    EXPECT_EQ(Texto(2, 24), QStringLiteral("SORIA"));
    EXPECT_EQ(Texto(2, 26), QStringLiteral("FEBRERO"));
    EXPECT_EQ(HojasConPerceptor(4), 2);
    // Without a second surname, no blank before the comma.
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("Apellido2"), QString());
    ImportarImpreso(QStringLiteral("001"), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    EXPECT_EQ(Texto(1, 28), QStringLiteral("PEREZ, ANA"));
}

// The certificate and the 180 read the same lessors: for each, the 001's rent and withholding
// are the 180's base and withholding, refunds netted in, and a lessor whose rents carried no
// withholding (exempt, art. 75.3 RIRPF) is in neither: the 347 declares him.
TEST_F(Certificados, Certificado001YModelo180Coinciden) {
    Arrendador(1, QStringLiteral("44444444A"), QStringLiteral("MARTIN SOLA, PEDRO"));
    Arrendador(2, QStringLiteral("B12345674"), QStringLiteral("LOCALES SORIA SL"));
    Arrendador(3, QStringLiteral("55555555K"), QStringLiteral("SIN RETENER"));
    Alquiler(2, QStringLiteral("44444444A"), 700.5, 133.1);
    Alquiler(9, QStringLiteral("44444444A"), -100, 0);
    Alquiler(4, QStringLiteral("B12345674"), 1234.56, 234.57);
    Alquiler(5, QStringLiteral("55555555K"), 300, 0);
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("975123456"));
    contribuyente.poner(QStringLiteral("PersonaContacto"), QString());
    ImportarImpreso(QStringLiteral("180"), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    QList<std::tuple<QString, double, double>> en180;
    for (int k = 0; k < 3; ++k)
        en180.append({Texto(1, 28 * k + 2), Casilla(1, 28 * k + 7), Casilla(1, 28 * k + 9)});
    ImportarCertificado("001");
    ASSERT_EQ(HojasConPerceptor(4), 2);
    for (int h = 1; h <= 2; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(Texto(h, 3), std::get<0>(en180[h - 1]));
        EXPECT_DOUBLE_EQ(Casilla(h, 18), std::get<1>(en180[h - 1]));
        EXPECT_DOUBLE_EQ(Casilla(h, 17), std::get<2>(en180[h - 1]));
    }
    EXPECT_DOUBLE_EQ(Casilla(1, 18), 600.5);
    EXPECT_DOUBLE_EQ(Casilla(1, 17), 133.1);
    EXPECT_EQ(std::get<0>(en180[2]), QString());
}

} // namespace
} // namespace certificados_retenciones
