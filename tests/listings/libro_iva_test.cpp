#include "libro_iva_prueba.h"

#include "listings/libro_iva.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/salida_informe.h"
#include "platform/ui/reloj.h"

#include <QDir>

namespace libro_iva {

[[maybe_unused]] const auto* const kEspacioLibroIva =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// ----- The rows, without a database -----

LineaIva Linea(const char* base, const char* tipo, const char* cuota, const char* deducible = "Sí") {
    LineaIva l;
    l.base = Euros(base);
    l.porcentajeIva = Euros(tipo);
    l.cuotaIva = Euros(cuota);
    l.deducible = QString::fromUtf8(deducible);
    l.irpf = QStringLiteral("Sí");
    return l;
}

struct MovPrueba {
    qint64 contador;
    const char* fecha;
    const char* fechaFactura; // nullptr: none
    const char* numero;
    qint64 registro;
    const char* nif;
    qint64 cliPro;
    const char* total;
    std::vector<LineaIva> lineas;
    const char* clase = "+";
    const char* regimen = "G";
    const char* tipoIG = "I";
};

MovimientoLibro Mov(const MovPrueba& p) {
    MovimientoLibro m;
    m.contador = p.contador;
    m.fecha = FechaPrueba(p.fecha).toDate();
    if (p.fechaFactura) m.fechaFactura = FechaPrueba(p.fechaFactura).toDate();
    m.serieFactura = QStringLiteral("A");
    m.numeroFactura = QString::fromLatin1(p.numero);
    m.numeroRegistro = p.registro;
    m.nif = QString::fromLatin1(p.nif);
    m.contadorCliPro = p.cliPro;
    m.importeFactura = Euros(p.total);
    m.tipoIG = QString::fromLatin1(p.tipoIG);
    m.claseMov = QString::fromLatin1(p.clase);
    m.regimenIva = QString::fromLatin1(p.regimen);
    for (size_t i = 0; i < p.lineas.size(); ++i)
        m.lineas[i] = p.lineas[i];
    return m;
}

QString Texto(const std::optional<Importe>& i) {
    return i ? FormatearImporte(*i, u"#,##0.00") : QString();
}

// A row as the book shows it: date, number, NIF, name, total, base, quota, deductible, quarter.
QString Resumen(const FilaLibro& f) {
    return QStringList{f.fechaFactura ? TextoFecha(*f.fechaFactura) : QString(),
                       f.numero,
                       f.nif,
                       f.nombre,
                       Texto(f.importeFactura),
                       Texto(f.baseImponible),
                       Texto(f.cuotaIva),
                       f.ivaDeducible,
                       QString::number(f.trimestre)}
        .join(u'|');
}

// The rules of the register's rows, case by case; "(mended)" marks where the book no longer does
// what the old program did, and each of those rows fails on the old behaviour.
TEST(FilasLibroIva, CasosDeLasFilas) {
    ClientesLibro clientes;
    clientes.anadir(1, QStringLiteral("B11111111"), QStringLiteral("Norte"));
    clientes.anadir(2, QStringLiteral("B22222222"), QStringLiteral("Sur"));
    clientes.anadir(3, QStringLiteral("b11111111"), QStringLiteral("Norte repetido"));
    const ClientesLibro sinClientes;
    struct Caso {
        const char* nombre;
        std::vector<MovPrueba> movimientos;
        const ClientesLibro* clientes;
        bool emitidas;
        QStringList filas;
    };
    const std::vector<Caso> casos = {
        {"una línea sin importes no da fila",
         {{1, "10-01-2016", "10-01-2016", "7", 0, "B11111111", 0, "121,00",
           {Linea("100", "21", "21"), Linea("0", "10", "0")}}},
         &clientes, true,
         {"10-01-2016|A 7|B11111111|Norte|121,00|100,00|21,00|Sí|20161"}},
        // (mended) The quota of a line without base is declared in the VAT return: the book
        // lists it, where it left it out.
        {"una línea sin base con cuota da fila",
         {{1, "11-01-2016", "11-01-2016", "8", 0, "B11111111", 0, "5,00",
           {Linea("0", "21", "5")}}},
         &clientes, true,
         {"11-01-2016|A 8|B11111111|Norte|5,00|0,00|5,00|Sí|20161"}},
        {"las tres líneas No no dan fila (no son operaciones con IVA)",
         {{1, "10-01-2016", nullptr, "7", 0, "B11111111", 0, "50,00",
           {Linea("50", "0", "0", "No"), Linea("0", "0", "0", "No"), Linea("0", "0", "0", "No")}}},
         &clientes, true, {}},
        // (mended) An export, an intra-community delivery and an operation not subject marked
        // "No" are declared by the return's additional information ([60], [59], [61]): the book
        // lists them, where it left them out; under the surcharge regime the return takes none.
        {"exportación, entrega intracomunitaria y no sujeta marcadas No",
         {{1, "10-01-2016", "10-01-2016", "1", 0, "", 0, "1.500,00",
           {Linea("1.500", "0", "0", "No")}, "K"},
          {2, "11-01-2016", "11-01-2016", "2", 0, "", 0, "250,00",
           {Linea("250", "0", "0", "No")}, "H"},
          {3, "12-01-2016", "12-01-2016", "3", 0, "", 0, "90,00",
           {Linea("90", "0", "0", "No")}, "X"},
          {4, "13-01-2016", "13-01-2016", "4", 0, "", 0, "80,00",
           {Linea("80", "0", "0", "No")}, "K", "R"}},
         &clientes, true,
         {"10-01-2016|A 1|||1.500,00|1.500,00|0,00|No|20161",
          "11-01-2016|A 2|||250,00|250,00|0,00|No|20161",
          "12-01-2016|A 3|||90,00|90,00|0,00|No|20161"}},
        // (mended) A mark in small letters, as a transfer may carry it, is the same mark.
        {"una línea no en minúsculas no da fila",
         {{1, "10-01-2016", nullptr, "7", 0, "B11111111", 0, "50,00", {Linea("50", "0", "0", "no")}}},
         &clientes, true, {}},
        // A line left unmarked is an invoice of the book all the same: listed, its mark blank
        // (the return counts nothing of it and names its entry).
        {"una línea sin marca da fila, en blanco",
         {{1, "12-01-2016", "12-01-2016", "9", 0, "B11111111", 0, "121,00",
           {Linea("100", "21", "21", "")}}},
         &clientes, true,
         {"12-01-2016|A 9|B11111111|Norte|121,00|100,00|21,00||20161"}},
        {"dos líneas: el total y los datos de la factura una vez",
         {{1, "15-02-2016", "14-02-2016", "13", 0, "B22222222", 0, "473,00",
           {Linea("300", "21", "63"), Linea("100", "10", "10")}}},
         &clientes, true,
         {"14-02-2016|A 13|B22222222|Sur|473,00|300,00|63,00|Sí|20161",
          "|||||100,00|10,00|Sí|20161"}},
        {"(mended) exenta la línea 1 y gravada la 2: las dos, la exenta con Ex",
         {{1, "05-03-2016", "05-03-2016", "16", 0, "B11111111", 0, "171,00",
           {Linea("50", "0", "0", "Ex"), Linea("100", "21", "21")}}},
         &clientes, true,
         {"05-03-2016|A 16|B11111111|Norte|171,00|50,00|0,00|Ex|20161",
          "|||||100,00|21,00|Sí|20161"}},
        {"sin fecha de factura, con la del asiento",
         {{1, "12-04-2016", nullptr, "20", 0, "B11111111", 0, "12,10", {Linea("10", "21", "2,10")}}},
         &clientes, true,
         {"12-04-2016|A 20|B11111111|Norte|12,10|10,00|2,10|Sí|20162"}},
        {"(mended) sin fecha de factura, en su sitio por la fecha impresa y no el primero",
         {{1, "15-04-2016", nullptr, "30", 0, "", 0, "12,10", {Linea("10", "21", "2,10")}},
          {2, "10-04-2016", "10-04-2016", "31", 0, "", 0, "24,20", {Linea("20", "21", "4,20")}}},
         &clientes, true,
         {"10-04-2016|A 31|||24,20|20,00|4,20|Sí|20162",
          "15-04-2016|A 30|||12,10|10,00|2,10|Sí|20162"}},
        {"emitidas por número de nueve cifras: la 12 antes que la 100",
         {{1, "10-01-2016", "10-01-2016", "100", 0, "B11111111", 0, "121,00",
           {Linea("100", "21", "21")}},
          {2, "10-01-2016", "10-01-2016", "12", 0, "B22222222", 0, "242,00",
           {Linea("200", "21", "42")}}},
         &clientes, true,
         {"10-01-2016|A 12|B22222222|Sur|242,00|200,00|42,00|Sí|20161",
          "10-01-2016|A 100|B11111111|Norte|121,00|100,00|21,00|Sí|20161"}},
        {"recibidas por número de registro",
         {{1, "10-01-2016", "10-01-2016", "881", 2, "B11111111", 0, "121,00",
           {Linea("100", "21", "21")}},
          {2, "10-01-2016", "10-01-2016", "77", 1, "B22222222", 0, "242,00",
           {Linea("200", "21", "42")}}},
         &clientes, false,
         {"10-01-2016|1|B22222222|Sur|242,00|200,00|42,00|Sí|20161",
          "10-01-2016|2|B11111111|Norte|121,00|100,00|21,00|Sí|20161"}},
        {"(mended) NIF en blanco y ningún cliente: una vez",
         {{1, "10-03-2016", "10-03-2016", "17", 0, "", 0, "12,10", {Linea("10", "21", "2,10")}}},
         &sinClientes, true,
         {"10-03-2016|A 17|||12,10|10,00|2,10|Sí|20161"}},
        {"(mended) NIF que no está en el fichero: con su NIF y sin nombre",
         {{1, "15-03-2016", "15-03-2016", "18", 0, "X9999999Z", 0, "24,20",
           {Linea("20", "21", "4,20")}}},
         &clientes, true,
         {"15-03-2016|A 18|X9999999Z||24,20|20,00|4,20|Sí|20161"}},
        {"(mended) NIF repetido en el fichero: una vez, con el primero",
         {{1, "10-01-2016", "10-01-2016", "7", 0, "B11111111", 0, "121,00",
           {Linea("100", "21", "21")}}},
         &clientes, true,
         {"10-01-2016|A 7|B11111111|Norte|121,00|100,00|21,00|Sí|20161"}},
        {"un NIF en minúsculas encuentra a su cliente",
         {{1, "10-01-2016", "10-01-2016", "7", 0, "b22222222", 0, "121,00",
           {Linea("100", "21", "21")}}},
         &clientes, true,
         {"10-01-2016|A 7|b22222222|Sur|121,00|100,00|21,00|Sí|20161"}},
        {"número con letras: en mayúsculas o minúsculas ordena igual",
         {{1, "10-01-2016", "10-01-2016", "B3", 0, "", 0, "121,00", {Linea("100", "21", "21")}},
          {2, "10-01-2016", "10-01-2016", "a2", 0, "", 0, "242,00", {Linea("200", "21", "42")}}},
         &clientes, true,
         {"10-01-2016|A a2|||242,00|200,00|42,00|Sí|20161",
          "10-01-2016|A B3|||121,00|100,00|21,00|Sí|20161"}},
        {"el contador del cliente manda sobre el NIF",
         {{1, "10-01-2016", "10-01-2016", "7", 0, "B11111111", 3, "121,00",
           {Linea("100", "21", "21")}}},
         &clientes, true,
         {"10-01-2016|A 7|B11111111|Norte repetido|121,00|100,00|21,00|Sí|20161"}},
        // (mended) The quarter is the one it was booked in, its settlement period, as the VAT
        // return counts it; it was grouped by its invoice's date under the fourth quarter of 2015.
        {"factura de 2015 asentada en 2016: en el trimestre en que se asienta",
         {{1, "04-01-2016", "28-12-2015", "99", 0, "", 0, "121,00", {Linea("100", "21", "21")}},
          {2, "20-03-2016", "20-03-2016", "98", 0, "", 0, "121,00", {Linea("100", "21", "21")}},
          {3, "02-04-2016", "15-03-2016", "97", 0, "", 0, "121,00", {Linea("100", "21", "21")}}},
         &clientes, true,
         {"28-12-2015|A 99|||121,00|100,00|21,00|Sí|20161",
          "20-03-2016|A 98|||121,00|100,00|21,00|Sí|20161",
          "15-03-2016|A 97|||121,00|100,00|21,00|Sí|20162"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<MovimientoLibro> movimientos;
        for (const MovPrueba& p : c.movimientos)
            movimientos.push_back(Mov(p));
        QStringList filas;
        for (const FilaLibro& f : FilasLibroIva(movimientos, *c.clientes, c.emitidas))
            filas << Resumen(f);
        EXPECT_EQ(filas.join(u'\n').toStdString(), c.filas.join(u'\n').toStdString());
    }
}

// Under the cash criterion every row of the invoice carries its collection, with the means as
// the entry window names it; an invoice without the criterion carries none.
TEST(FilasLibroIva, CriterioDeCaja) {
    MovimientoLibro m = Mov({1, "20-03-2016", "20-03-2016", "19", 0, "", 0, "1.210,00",
                             {Linea("600", "21", "126"), Linea("400", "21", "84")}});
    m.claveCriterioCaja = QStringLiteral("Z");
    m.fechaCobro = QDate(2016, 5, 15);
    m.importeCobro = Euros("1.210,00");
    m.medioCobro = QStringLiteral("C");
    m.cuentaCobro = QStringLiteral("ES7620770024003102575766");
    MovimientoLibro sin = m;
    sin.contador = 2;
    sin.claveCriterioCaja = QStringLiteral(" ");
    const std::vector<FilaLibro> filas = FilasLibroIva({m, sin}, ClientesLibro(), true);
    ASSERT_EQ(filas.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i].fechaCobro, QDate(2016, 5, 15));
        EXPECT_EQ(filas[i].importeCobro, Euros("1.210,00"));
        EXPECT_EQ(filas[i].medioCobro, QStringLiteral("Cuenta"));
        EXPECT_EQ(filas[i].cuentaCobro, QStringLiteral("ES7620770024003102575766"));
        EXPECT_EQ(filas[i].movimiento, 1);
    }
    EXPECT_FALSE(filas[2].fechaCobro);
    EXPECT_TRUE(filas[3].medioCobro.isEmpty());
}

// ----- The hand-worked taxpayer, from the database to the PDF -----

// The issued register of the hand-worked taxpayer read back from its PDF: the rows in order, the
// cash collection under its invoice, each quarter's sums, the totals and the page footer.
TEST_F(LibroIvaPrueba, EmitidasLeidasDelPdf) {
    Emitidas();
    const Informes::Maquetacion m = Libro(Anyo(), true);
    ASSERT_EQ(m.paginas(), 1);
    const QString ruta = instalacion.dir.ruta(QStringLiteral("emitidas.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QStringList paginas = PaginasPdf(ruta);
    ASSERT_EQ(paginas.size(), 1);
    const QStringList lineas = LineasPagina(paginas[0]);
    const QStringList esperadas = {
        "Facturas Emitidas Ejercicio 2016",
        "N.I.F. 12345678Z Peña Ibáñez Núria",
        "Actividad 659.4 - Librería",
        "Fecha Serie NºFac. N.I.F. Nombre Total Factura Retención Base Imponible %IVA Cuota IVA "
        "Ded. %Rec. Cuota Rec.",
        "Equiv. Equiv.",
        "10-01-2016 A 12 B22222222 Ferretería Sur SL 242,00 0,00 200,00 21,00 42,00 Sí 0,00 0,00",
        "10-01-2016 A 100 B11111111 Muebles Norte SL 121,00 0,00 100,00 21,00 21,00 Sí 0,00 0,00",
        "15-02-2016 A 13 B22222222 Ferretería Sur SL 473,00 15,00 300,00 21,00 63,00 Sí 0,00 0,00",
        "100,00 10,00 10,00 Sí 0,00 0,00",
        "20-02-2016 A 14 B11111111 Muebles Norte SL -121,00 0,00 -100,00 21,00 -21,00 Sí 0,00 0,00",
        "01-03-2016 A 15 B11111111 Muebles Norte SL 126,20 0,00 100,00 21,00 21,00 Sí 5,20 5,20",
        "05-03-2016 A 16 B11111111 Muebles Norte SL 171,00 0,00 50,00 0,00 0,00 Ex 0,00 0,00",
        "100,00 21,00 21,00 Sí 0,00 0,00",
        "10-03-2016 A 17 12,10 0,00 10,00 21,00 2,10 Sí 0,00 0,00",
        "15-03-2016 A 18 X9999999Z 24,20 0,00 20,00 21,00 4,20 Sí 0,00 0,00",
        "20-03-2016 A 19 B22222222 Ferretería Sur SL 1.210,00 0,00 1.000,00 21,00 210,00 Sí 0,00 0,00",
        "Cobro 15-05-2016 Cuenta ES7620770024003102575766 1.210,00",
        "Total 1.er trimestre 2.258,50 15,00 1.880,00 373,30 5,20",
        "12-04-2016 A 20 B11111111 Muebles Norte SL 605,00 0,00 500,00 21,00 105,00 Sí 0,00 0,00",
        "Total 2.º trimestre 605,00 0,00 500,00 105,00 0,00",
        "Totales . . . . . . . . . . . . . . . . 2.863,50 15,00 2.380,00 478,30 5,20",
    };
    EXPECT_EQ(lineas.mid(0, esperadas.size()).join(u'\n').toStdString(),
              esperadas.join(u'\n').toStdString());
    ASSERT_EQ(lineas.size(), esperadas.size() + 1);
    EXPECT_TRUE(lineas.last().endsWith(QStringLiteral("Página 1 de 1"))) << lineas.last().toStdString();
    EXPECT_TRUE(lineas.last().startsWith(TextoFecha(Hoy()))) << lineas.last().toStdString();
}

// The received register: register numbers, the invoice's series and number in their own columns,
// a line "No" left out, two deductible lines of one invoice; an entry whose lines are all "No" is
// not there.
TEST_F(LibroIvaPrueba, RecibidasLeidasDelPdf) {
    Asiento({.tipoIG = "G", .fecha = "15-01-2016", .fechaFactura = "14-01-2016", .serie = "F",
             .numero = "77", .registro = 2, .nif = "B22222222", .total = "539",
             .lineas = {{"400", "21", "84"}, {"50", "10", "5", "No"}}});
    Asiento({.tipoIG = "G", .fecha = "10-01-2016", .fechaFactura = "08-01-2016", .numero = "881",
             .registro = 1, .nif = "B11111111", .total = "341",
             .lineas = {{"100", "21", "21"}, {"200", "10", "20"}}});
    Asiento({.tipoIG = "G", .fecha = "20-01-2016", .fechaFactura = "20-01-2016", .numero = "5",
             .registro = 3, .nif = "B11111111", .total = "60",
             .lineas = {{"60", "0", "0", "No"}}});
    const Informes::Maquetacion m = Libro(Anyo(), false);
    const QString ruta = instalacion.dir.ruta(QStringLiteral("recibidas.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QStringList lineas = LineasPagina(PaginasPdf(ruta).value(0));
    const QStringList esperadas = {
        "Facturas Recibidas Ejercicio 2016",
        "N.I.F. 12345678Z Peña Ibáñez Núria",
        "Actividad 659.4 - Librería",
        "Fecha Nº Reg. N.I.F. Nombre Serie Nº Factura Total Factura Retención Base Imponible %IVA "
        "Cuota IVA Ded. %Rec. Cuota Rec.",
        "Equiv. Equiv.",
        "08-01-2016 1 B11111111 Muebles Norte SL 881 341,00 0,00 100,00 21,00 21,00 Sí 0,00 0,00",
        "200,00 10,00 20,00 Sí 0,00 0,00",
        "14-01-2016 2 B22222222 Ferretería Sur SL F 77 539,00 0,00 400,00 21,00 84,00 Sí 0,00 0,00",
        "Total 1.er trimestre 880,00 0,00 700,00 125,00 0,00",
        "Totales . . . . . . . . . . . . . . . . 880,00 0,00 700,00 125,00 0,00",
    };
    EXPECT_EQ(lineas.mid(0, esperadas.size()).join(u'\n').toStdString(),
              esperadas.join(u'\n').toStdString());
}

// The limits narrow the entries read, every one a bound parameter: the days, the concept ("0"
// is concept 0, not every one), the NIF, and a client chosen from its list by its counter even
// when its NIF is another's.
TEST_F(LibroIvaPrueba, LimitesDeLasEntradas) {
    Emitidas();
    Asiento({.fecha = "25-03-2016", .fechaFactura = "25-03-2016", .numero = "50", .nif = "B11111111",
             .concepto = 0, .total = "1,21", .lineas = {{"1", "21", "0,21"}}});
    struct Caso {
        const char* nombre;
        std::function<void(LimitesLibro&)> limitar;
        QStringList numeros;
    };
    const Caso casos[] = {
        {"los días", [](LimitesLibro& l) { l.desde = QDate(2016, 3, 10); l.hasta = QDate(2016, 3, 20); },
         {"A 17", "A 18", "A 19"}},
        {"el concepto 0", [](LimitesLibro& l) { l.concepto = 0; }, {"50"}},
        {"el NIF", [](LimitesLibro& l) { l.nif = QStringLiteral("B22222222"); }, {"A 12", "A 13", "A 19"}},
        {"el cliente de la lista, por su contador",
         [this](LimitesLibro& l) {
             l.nif = QStringLiteral("B11111111");
             l.cliPro = sur;
         },
         {"A 19"}},
        {"un código con comillas que no existe",
         [](LimitesLibro& l) { l.codigo = QStringLiteral("L'1' OR '1'='1"); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LimitesLibro l = Anyo();
        c.limitar(l);
        QStringList numeros;
        for (const FilaLibro& f :
             FilasLibroIva(LeerMovimientosLibro(DbDatos, l, {QStringLiteral("I"), QString()}),
                           ClientesLibro::Leer(DbDatos, l.codigo), true))
            if (!f.numero.isEmpty()) numeros << f.numero;
        EXPECT_EQ(numeros, c.numeros);
    }
}

// Each run writes under an Id of its own and reads back only its rows, even in a table that still
// holds an earlier run's.
TEST_F(LibroIvaPrueba, CadaEjecucionLeeSusFilas) {
    Emitidas();
    QString primera;
    const Informes::Maquetacion m1 = Libro(Anyo(), true, &primera);
    const std::vector<FilaLibro> otras = FilasLibroIva(
        LeerMovimientosLibro(DbDatos, Anyo(), {QStringLiteral("I"), QString()}),
        ClientesLibro::Leer(DbDatos, kCodigoLibro), true);
    const QString segunda = NuevoIdLibro();
    EXPECT_NE(segunda, primera);
    EXPECT_LE(segunda.size(), 20);
    GrabarFilasLibro(DbTemporal, segunda, otras);
    Informes::FilasRecordset fuente(DbTemporal.openRecordset(
        ConsultaFilasLibro(ColumnasLibroIva()), {primera}, TipoRecordset::Snapshot));
    const Informes::Maquetacion m2 = Informes::Maquetar(
        InformeLibroIva(CabeceraContribuyente(kCodigoLibro), true), fuente);
    EXPECT_EQ(m2.filas(), m1.filas());
    EXPECT_EQ(m2.suma(QStringLiteral("ImporteFactura"), 0, m2.filas()), Euros("2.863,50"));
}

// Entries booked out of the order of their dates come back as they were booked; the register,
// which puts them in its own order, reads them in any order and gives the same rows.
TEST_F(LibroIvaPrueba, OrdenDeLasEntradas) {
    for (const char* fecha : {"20-03-2016", "10-01-2016", "15-02-2016"})
        Asiento({.fecha = fecha, .fechaFactura = fecha, .serie = "A", .numero = "1",
                 .total = "12,10", .lineas = {{"10", "21", "2,10"}}});
    std::vector<qint64> contadores;
    for (const MovimientoLibro& m :
         LeerMovimientosLibro(DbDatos, Anyo(), {QStringLiteral("I"), QString()}))
        contadores.push_back(m.contador);
    EXPECT_TRUE(std::is_sorted(contadores.begin(), contadores.end()));
    ASSERT_EQ(contadores.size(), 3u);

    const ClientesLibro clientes = ClientesLibro::Leer(DbDatos, kCodigoLibro);
    QStringList enOrden, sinOrden;
    for (const FilaLibro& f :
         FilasLibroIva(LeerMovimientosLibro(DbDatos, Anyo(), {QStringLiteral("I"), QString()}),
                       clientes, true))
        enOrden << QString::number(f.movimiento);
    for (const FilaLibro& f : FilasLibroIva(
             LeerMovimientosLibro(DbDatos, Anyo(), {QStringLiteral("I"), QString(), false}),
             clientes, true))
        sinOrden << QString::number(f.movimiento);
    EXPECT_EQ(sinOrden, enOrden);
    EXPECT_EQ(enOrden, QStringList({QString::number(contadores[1]), QString::number(contadores[2]),
                                    QString::number(contadores[0])}));
}

// A long register goes on to more pages: the column headings on each, the sum carried at the foot
// of each page, and "Página X de Y".
TEST_F(LibroIvaPrueba, VariasPaginas) {
    Muchas(120);
    const Informes::Maquetacion m = Libro(Anyo(), true);
    ASSERT_GE(m.paginas(), 3);
    const QString ruta = instalacion.dir.ruta(QStringLiteral("largo.pdf"));
    Informes::GuardarPdf(m, ruta);
    const QStringList paginas = PaginasPdf(ruta);
    ASSERT_EQ(paginas.size(), m.paginas());
    int filas = 0;
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p);
        const QStringList lineas = LineasPagina(paginas[p]);
        EXPECT_TRUE(lineas.value(3).startsWith(QStringLiteral("Fecha Serie NºFac.")));
        EXPECT_TRUE(lineas.last().endsWith(QStringLiteral("Página %1 de %2").arg(p + 1).arg(m.paginas())));
        filas += int(lineas.filter(QStringLiteral("10-02-2016 ")).size());
        // Nothing is carried forward after the last page's totals.
        const Importe llevado = m.suma(QStringLiteral("ImporteFactura"), 0, m.pagina(p).hasta);
        EXPECT_EQ(paginas[p].contains(QStringLiteral("Suma y sigue ") + ImporteConMiles(llevado)),
                  p + 1 < paginas.size());
    }
    EXPECT_EQ(filas, 120);
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Total 1.er trimestre 1.452,00 0,00 1.200,00 252,00 0,00")));
}

} // namespace libro_iva
