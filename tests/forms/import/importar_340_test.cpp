// Model 340: the lines of the work file, built from entries, and the import from the books into
// the work file and page 1. Every figure is worked by hand from the entry that the case types.

#include "forms/import/importar_340.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"

#include <QDir>
#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace importar_340 {

QString Campo(const QString& linea, int posicion, int longitud) {
    return linea.mid(posicion - 1, longitud);
}

std::optional<Importe> Eur(const char* texto) {
    return Importe::desdeTexto(QString::fromLatin1(texto));
}

Entrada340 Venta() {
    Entrada340 e;
    e.tipoIG = QStringLiteral("I");
    e.claseMov = QStringLiteral("+");
    e.nif = QStringLiteral("12345678Z");
    e.fecha = QDate(2016, 4, 12);
    e.fechaFactura = QDate(2016, 4, 11);
    e.porcentajeIva[0] = Eur("21");
    e.base[0] = Eur("100");
    e.cuota[0] = Eur("21");
    return e;
}

// One case: the entry, the lines expected and, per line, fields (position, length, text).
struct Campo340 {
    int posicion;
    int longitud;
    const char* texto;
};

TEST(Lineas340, CasosDeLasEntradas) {
    const Cliente340 cliente{QStringLiteral("Peña Álvarez, Jesús"), QStringLiteral("es")};
    struct Caso {
        const char* nombre;
        Entrada340 entrada;
        bool conCliente;
        int lineas;
        QList<Campo340> campos; // checked on every line
    };
    QList<Caso> casos;
    {
        // Three VAT lines, the second with a base and no quota: every line with a base is a
        // record, three, and the invoice of several records is key "C" with their count
        // (the agency's 2016 design of the 340, fields "CLAVE DE OPERACIÓN" and "NÚMERO DE
        // REGISTROS (DESGLOSE)").
        Entrada340 e = Venta();
        e.porcentajeIva[1] = Eur("10");
        e.base[1] = Eur("50");
        e.cuota[1] = Eur("0");
        e.porcentajeIva[2] = Eur("4");
        e.base[2] = Eur("25");
        e.cuota[2] = Eur("1");
        casos.append({"tres lineas, segunda cuota cero", e, true, 3,
                      {{99, 1, "E"}, {100, 1, "C"}, {244, 2, "03"}, {236, 8, "00000001"}}});
        // A line with neither base nor quota is none.
        e.base[1] = Eur("0");
        casos.append({"segunda linea vacia", e, true, 2, {{100, 1, "C"}, {244, 2, "02"}}});
    }
    {
        // A credit note: base -100.00 and quota -21.00, total -121.00.
        Entrada340 e = Venta();
        e.base[0] = Eur("-100");
        e.cuota[0] = Eur("-21");
        casos.append({"abono", e, true, 1,
                      {{122, 14, "N0000000010000"},
                       {136, 14, "N0000000002100"},
                       {150, 14, "N0000000012100"},
                       {117, 5, "02100"}}});
    }
    {
        // A cash-criterion sale dated in March, collected 10-05-2016: the date of the operation
        // and the collection date are the collection's, the key is "Z" (typed "z").
        Entrada340 e = Venta();
        e.fecha = QDate(2016, 3, 30);
        e.claveCriterioCaja = QStringLiteral("z");
        e.fechaCobro = QDate(2016, 5, 10);
        e.importeCriterioCaja = Eur("121");
        e.medioCriterioCaja = QStringLiteral("t");
        casos.append({"criterio de caja", e, true, 1,
                      {{100, 1, "Z"},
                       {101, 8, "20160411"},
                       {109, 8, "20160510"},
                       {445, 8, "20160510"},
                       {453, 13, "0000000012100"},
                       {466, 1, "T"}}});
    }
    {
        // The same sale with a second VAT line: an invoice of several records under the cash
        // criterion is key "2", with their count on each line.
        Entrada340 e = Venta();
        e.claveCriterioCaja = QStringLiteral("Z");
        e.fechaCobro = QDate(2016, 5, 10);
        e.importeCriterioCaja = Eur("132");
        e.porcentajeIva[1] = Eur("10");
        e.base[1] = Eur("10");
        e.cuota[1] = Eur("1");
        casos.append({"criterio de caja, dos lineas", e, true, 2,
                      {{100, 1, "2"}, {244, 2, "02"}, {109, 8, "20160510"}}});
    }
    {
        // A second quota: key "C" on each line, two lines ("02").
        Entrada340 e = Venta();
        e.porcentajeIva[1] = Eur("10");
        e.base[1] = Eur("10");
        e.cuota[1] = Eur("1");
        casos.append({"segunda cuota", e, true, 2, {{100, 1, "C"}, {244, 2, "02"}}});
    }
    {
        // A capital good with two VAT lines: a line for each, as the register holds them; the
        // annual proration 85,3 % rounded up to the whole percentage (art. 104.Dos LIVA).
        Entrada340 e = Venta();
        e.tipoIG = QStringLiteral("G");
        e.claseMov = QStringLiteral("C");
        e.cuota[1] = Eur("5");
        e.prorrataAnual = Eur("85.3");
        e.regulaAnualCuota = Eur("-3.5");
        e.fechaUtilizacion = QDate(2016, 6, 1);
        casos.append({"bien de inversion", e, true, 2,
                      {{99, 1, "I"},
                       {100, 1, " "},
                       {236, 3, "086"},
                       {239, 14, "N0000000000350"},
                       {307, 8, "20160601"}}});
    }
    {
        // An intra-community acquisition: the supplier's country is the operation's.
        Entrada340 e = Venta();
        e.tipoIG = QStringLiteral("G");
        e.claseMov = QStringLiteral("B");
        e.plazoOperacion = 30;
        e.tipoOperacion = QStringLiteral("A");
        e.claveDeclarado = QStringLiteral("D");
        e.poblacionOperador = QStringLiteral("Düsseldorf");
        casos.append({"intracomunitaria", e, true, 1,
                      {{76, 2, "ES"},
                       {99, 1, "U"},
                       {236, 1, "A"},
                       {237, 1, "D"},
                       {238, 2, "ES"},
                       {240, 3, "030"},
                       {318, 22, "DUSSELDORF            "}}});
    }
    {
        // An entry whose party has no client or supplier row: no line, since the design wants
        // the party's name (the entry is named instead, below).
        Entrada340 e = Venta();
        e.tipoIG = QStringLiteral("G");
        e.claseMov = QStringLiteral("B");
        casos.append({"sin cliente ni proveedor", e, false, 0, {}});
    }
    {
        // The party's name as the design asks: a company's (a NIF of an entity) and one
        // identified abroad (a VAT number, key 2) keep their signs.
        Entrada340 e = Venta();
        e.nif = QStringLiteral("B1234567X");
        casos.append({"sociedad", e, true, 1, {{36, 40, "PEÑA ALVAREZ, JESUS                     "}}});
        e.nif = QStringLiteral("IT1234567");
        e.claveNif = QStringLiteral("2");
        casos.append({"extranjero", e, true, 1, {{36, 40, "PEÑA ALVAREZ, JESUS                     "}}});
    }
    {
        // A received invoice, the supplier, a person, named as the design asks: without the
        // card's comma.
        Entrada340 e = Venta();
        e.tipoIG = QStringLiteral("G");
        e.numeroRegistro = 4711;
        casos.append({"recibida", e, true, 1,
                      {{36, 40, "PEÑA ALVAREZ JESUS                      "},
                       {76, 2, "ES"},
                       {99, 1, "R"},
                       {218, 18, "4711              "},
                       {236, 18, "000000000000000001"},
                       {254, 2, "01"},
                       {336, 14, " 0000000002100"},
                       {350, 8, "00000000"}}});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Trabajo340 t;
        AnadirEntrada340(t, c.entrada, c.conCliente ? &cliente : nullptr);
        const QStringList lineas = t.lineas();
        ASSERT_EQ(lineas.size(), c.lineas);
        EXPECT_EQ(t.registros, c.lineas);
        EXPECT_EQ(t.errores.isEmpty(), c.conCliente);
        for (const QString& l : lineas) {
            EXPECT_EQ(l.size(), 500);
            EXPECT_EQ(Campo(l, 1, 17), QString(17, u' '));
            for (const Campo340& f : c.campos)
                EXPECT_EQ(Campo(l, f.posicion, f.longitud), QString::fromUtf8(f.texto))
                    << "posicion " << f.posicion;
        }
    }
}

// A rate, a proration or a term typed negative has no place in its field, which the design
// takes without sign: the entry is named with the field, and gives no line.
TEST(Lineas340, NegativoDondeNoHaySigno) {
    const Cliente340 cliente{QStringLiteral("Peña Álvarez, Jesús"), QStringLiteral("es")};
    struct Caso {
        const char* campo;
        Entrada340 entrada;
    };
    QList<Caso> casos;
    {
        Entrada340 e = Venta();
        e.porcentajeIva[0] = Eur("-21");
        casos.append({"% I.V.A.", e});
        e = Venta();
        e.porcentajeEquiva[0] = Eur("-5.2");
        casos.append({"% Rcgo.", e});
        e = Venta();
        e.tipoIG = QStringLiteral("G");
        e.claseMov = QStringLiteral("C");
        e.prorrataAnual = Eur("-80");
        casos.append({"Prorrata anual", e});
        e = Venta();
        e.tipoIG = QStringLiteral("G");
        e.claseMov = QStringLiteral("B");
        e.plazoOperacion = -30;
        casos.append({"Plazo operación", e});
        // The amount collected of a sale, and paid of a purchase, under the cash criterion.
        for (const char* libro : {"I", "G"}) {
            e = Venta();
            e.tipoIG = QString::fromLatin1(libro);
            e.claveCriterioCaja = QStringLiteral("Z");
            e.fechaCobro = QDate(2016, 5, 10);
            e.importeCriterioCaja = Eur("-121");
            casos.append({"Importe criterio de caja", e});
        }
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Trabajo340 t;
        AnadirEntrada340(t, c.entrada, &cliente);
        EXPECT_TRUE(t.lineas().isEmpty());
        EXPECT_EQ(t.errores, QStringList{QStringLiteral("El apunte 12/04/2016 tiene negativo «%1», que el "
                                                        "fichero del modelo 340 admite sólo sin signo.")
                                             .arg(QString::fromUtf8(c.campo))});
    }
}

// Each amount is rounded once to the cent, and the totals are the sums of the amounts as the
// lines write them: 0,005 rounds to 0,01 on each of three lines, so the bases add to 0,03, not
// to 0,015 rounded.
TEST(Lineas340, TotalesDeLoEscrito) {
    Trabajo340 t;
    for (int i = 0; i < 3; ++i) {
        Entrada340 e = Venta();
        e.base[0] = Eur("0.005");
        e.cuota[0] = Eur("0.0049");
        e.equivalencia[0] = Eur("0.005");
        const Cliente340 cliente{QStringLiteral("Uno"), QString()};
        AnadirEntrada340(t, e, &cliente);
    }
    EXPECT_EQ(Campo(t.lineas()[0], 122, 14), QStringLiteral(" 0000000000001"));
    EXPECT_EQ(Campo(t.lineas()[0], 136, 14), QStringLiteral(" 0000000000000"));
    EXPECT_EQ(Campo(t.lineas()[0], 150, 14), QStringLiteral(" 0000000000002"));
    EXPECT_EQ(t.bases, Importe::desdeCentimos(3));
    EXPECT_EQ(t.cuotas, Importe());
    EXPECT_EQ(t.totales, Importe::desdeCentimos(6));
}

TEST(Lineas340, MesesDelPeriodo) {
    struct Caso {
        const char* periodo;
        bool mensual;
        QList<int> meses;
    };
    const Caso casos[] = {{"2", false, {4, 5, 6}}, {"4", false, {10, 11, 12}},
                          {"05", true, {5}},       {"11", false, {11}},
                          {"5", false, {}},        {"A", false, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        EXPECT_EQ(MesesImportacion340(QString::fromLatin1(c.periodo), c.mensual), c.meses);
    }
}

// The work file is the taxpayer's and the period's: two taxpayers, or two periods, never share
// one, and an odd taxpayer code still names one plain file in the folder.
TEST(Lineas340, FicheroDeCadaContribuyenteYPeriodo) {
    const QString a = FicheroTrabajo340(QStringLiteral("/t"), QStringLiteral("A1"), QStringLiteral("2"));
    EXPECT_NE(a, FicheroTrabajo340(QStringLiteral("/t"), QStringLiteral("A2"), QStringLiteral("2")));
    EXPECT_NE(a, FicheroTrabajo340(QStringLiteral("/t"), QStringLiteral("A1"), QStringLiteral("3")));
    const QString raro =
        FicheroTrabajo340(QStringLiteral("/t/"), QStringLiteral("../x/y"), QStringLiteral("1"));
    EXPECT_EQ(QFileInfo(raro).path(), QStringLiteral("/t"));
}

// The import from the books, through the frame of the summaries.
class Libro340 : public Libro303 {
protected:
    Libro340() { EXPECT_TRUE(trabajo.isValid()); }

    qint64 Cliente(const QString& nif, const QString& nombre, const QString& pais) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                       "CodigoPais) VALUES (?, ?, ?, ?)"),
                        {kCodigo303, nif, nombre, pais});
        qint64 contador = 0;
        DbDatos.recorrerConsulta(QStringLiteral("SELECT Max(Contador) FROM ClientesProveedores"),
                                 {}, [&](const FilaConsulta& f) {
                                     contador = f.entero(0);
                                     return false;
                                 });
        return contador;
    }

    // An entry of one VAT line with its client, as columns by name over these defaults.
    void Entrada(const QDate& fecha, const char* tipo, qint64 cliente, double base, double cuota,
                 QList<std::pair<QString, QVariant>> otros = {}) {
        QList<std::pair<QString, QVariant>> campos{
            {QStringLiteral("Codigo"), kCodigo303},
            {QStringLiteral("TipoIG"), QString::fromLatin1(tipo)},
            {QStringLiteral("RegimenIva"), QStringLiteral("G")},
            {QStringLiteral("Fecha"), fecha},
            {QStringLiteral("FechaFactura"), fecha},
            {QStringLiteral("ClaseMov"), QStringLiteral("+")},
            {QStringLiteral("NifClienteProveedor"), QStringLiteral("B1234567X")},
            {QStringLiteral("ContadorClienteProveedor"), cliente},
            {QStringLiteral("PorcentajeIva1"), Dinero(21)},
            {QStringLiteral("BaseImponible1"), Dinero(base)},
            {QStringLiteral("CuotaIva1"), Dinero(cuota)},
            {QStringLiteral("CuotaIva2"), Dinero(0)},
            {QStringLiteral("CuotaIva3"), Dinero(0)}};
        for (const auto& o : otros) {
            bool puesto = false;
            for (auto& c : campos)
                if (c.first == o.first) c.second = o.second, puesto = true;
            if (!puesto) campos << o;
        }
        QStringList columnas, marcas;
        QVariantList valores;
        for (const auto& [nombre, valor] : campos) {
            columnas << nombre;
            marcas << QStringLiteral("?");
            valores << valor;
        }
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (") + columnas.join(u", ") +
                            QStringLiteral(") VALUES (") + marcas.join(u", ") + u')',
                        valores);
    }

    void Importar340(const QString& periodo, bool mensual = false,
                     const QString& codigo = kCodigo303) {
        contribuyente = ContribuyentePrueba(mensual);
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("340"), periodo, contribuyente));
        impreso.contexto.codigo = codigo;
        LimpiarParaImportar(impreso);
        ImportacionImpreso datos;
        datos.codigoContribuyente = codigo;
        datos.periodo = periodo;
        datos.codigoModelo = QStringLiteral("340");
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.hoy = QDate(2017, 1, 20);
        fuente.carpetaTrabajo = trabajo.path();
        ImportarDatosResumenes(datos, fuente);
    }

    QStringList Lineas(const QString& periodo, const QString& codigo = kCodigo303) const {
        QFile f(FicheroTrabajo340(trabajo.path(), codigo, periodo));
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("sin fichero")};
        QStringList r;
        const QByteArray todo = f.readAll();
        for (const QByteArray& l : todo.split('\n'))
            if (!l.isEmpty()) {
                EXPECT_TRUE(l.endsWith('\r'));
                r << QString::fromLatin1(l.chopped(1));
            }
        return r;
    }

    // An import that names the entries without their party's name: its refusal listing them, no
    // work file left for the period, and page 1 not filled.
    void ImportarSinFichero(const QStringList& faltas) {
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("El fichero del modelo 340 está incompleto: no se han podido rellenar "
                                       "estos campos:\n\n") +
                            faltas.join(u'\n') + QStringLiteral("\n\nNo se ha grabado ningún fichero."),
                        {.titulo = QStringLiteral("Importación")});
        Importar340(QStringLiteral("1"));
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(FicheroTrabajo340(trabajo.path(), kCodigo303, QStringLiteral("1"))));
        EXPECT_DOUBLE_EQ(impreso.campo(1, 9).ValorNume, 0);
        EXPECT_DOUBLE_EQ(impreso.campo(1, 10).ValorNume, 0);
    }

    QTemporaryDir trabajo;
};

// A quarter: the issued, then the received, then the capital-goods, then the intra-community
// lines; entries outside the quarter, of another regime, without NIF, or under the cash
// criterion collected outside it are left out; one collected inside it comes in.
TEST_F(Libro340, TrimestreEnSuOrdenYTotales) {
    const qint64 cliente = Cliente(QStringLiteral("B1234567X"), QStringLiteral("Muñoz S.L."),
                                   QStringLiteral("ES"));
    const qint64 aleman = Cliente(QStringLiteral("N0000001J"), QStringLiteral("Müller GmbH"),
                                  QStringLiteral("DE"));
    Entrada(QDate(2016, 4, 2), "G", aleman, 300, 63, {{QStringLiteral("ClaseMov"), QStringLiteral("B")}});
    Entrada(QDate(2016, 4, 3), "G", cliente, 200, 42, {{QStringLiteral("ClaseMov"), QStringLiteral("C")}});
    Entrada(QDate(2016, 5, 4), "G", cliente, 100, 21);
    Entrada(QDate(2016, 6, 5), "I", cliente, 1000, 210);
    Entrada(QDate(2016, 3, 31), "I", cliente, 7, 1.47);                               // quarter 1
    Entrada(QDate(2016, 4, 6), "I", cliente, 9, 1.89, {{QStringLiteral("RegimenIva"), QStringLiteral("S")}});
    Entrada(QDate(2016, 4, 7), "I", cliente, 9, 1.89, {{QStringLiteral("NifClienteProveedor"), QStringLiteral(" ")}});
    // Invoiced in March, collected on 10-05-2016: this quarter.
    Entrada(QDate(2016, 3, 30), "I", cliente, 50, 10.5,
            {{QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z")},
             {QStringLiteral("FechaCobroCriterioCaja"), QDate(2016, 5, 10)}});
    // Invoiced in April, collected in July: next quarter.
    Entrada(QDate(2016, 4, 30), "I", cliente, 60, 12.6,
            {{QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z")},
             {QStringLiteral("FechaCobroCriterioCaja"), QDate(2016, 7, 1)}});
    Importar340(QStringLiteral("2"));

    const QStringList l = Lineas(QStringLiteral("2"));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(Campo(l[0], 99, 1) + Campo(l[1], 99, 1) + Campo(l[2], 99, 1) + Campo(l[3], 99, 1) +
                  Campo(l[4], 99, 1),
              QStringLiteral("EERIU"));
    EXPECT_EQ(Campo(l[0], 122, 14), QStringLiteral(" 0000000100000"));
    EXPECT_EQ(Campo(l[1], 109, 8), QStringLiteral("20160510"));
    EXPECT_EQ(Campo(l[1], 100, 1), QStringLiteral("Z"));
    EXPECT_EQ(Campo(l[0], 36, 11), QStringLiteral("MUÑOZ S.L. "));
    EXPECT_EQ(Campo(l[4], 36, 11), QStringLiteral("MULLER GMBH"));
    EXPECT_EQ(Campo(l[4], 238, 2), QStringLiteral("DE"));
    // Lines 1000 + 50 + 100 + 200 + 300 = 1650; quotas 210 + 10,50 + 21 + 42 + 63 = 346,50;
    // totals 1996,50.
    EXPECT_DOUBLE_EQ(impreso.campo(1, 9).ValorNume, 5);
    EXPECT_DOUBLE_EQ(impreso.campo(1, 10).ValorNume, 1650);
    EXPECT_DOUBLE_EQ(impreso.campo(1, 11).ValorNume, 346.5);
    EXPECT_DOUBLE_EQ(impreso.campo(1, 12).ValorNume, 1996.5);

    // Private to its owner.
    const QFileInfo info(FicheroTrabajo340(trabajo.path(), kCodigo303, QStringLiteral("2")));
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A monthly filer's May: the purchase of May and the sale collected in May.
    Importar340(QStringLiteral("05"), true);
    EXPECT_EQ(Lineas(QStringLiteral("05")).size(), 2);
}

// Which lines are records, and in which period, as the VAT register holds them and the return
// settles them: the register's rule (a line liable to VAT with an amount), in every book, and the
// VAT period of the entry. Each entry alone through the import of its quarter: its records and
// the sums of page 1.
TEST_F(Libro340, LineasComoElRegistroIva) {
    const qint64 cliente = Cliente(QStringLiteral("B1234567X"), QStringLiteral("Uno"), QStringLiteral("ES"));
    const auto linea2 = [](double base, double tipo, double cuota) {
        return QList<std::pair<QString, QVariant>>{{QStringLiteral("BaseImponible2"), Dinero(base)},
                                                   {QStringLiteral("PorcentajeIva2"), Dinero(tipo)},
                                                   {QStringLiteral("CuotaIva2"), Dinero(cuota)}};
    };
    const auto con = [](QList<std::pair<QString, QVariant>> a,
                        const QList<std::pair<QString, QVariant>>& b) { return a += b; };
    struct Caso {
        const char* nombre;
        const char* tipo;
        QDate fecha;
        double base, cuota; // of line 1
        QList<std::pair<QString, QVariant>> otros;
        const char* periodo;
        int lineas;
        double bases, cuotas, totales;
    };
    const Caso casos[] = {
        // A line not liable to VAT is no operation of the books (the record's non-subject keys
        // "S", "T", "W" are others).
        {"no sujeta", "I", QDate(2016, 2, 1), 100, 21,
         {{QStringLiteral("IvaDeducible1"), QStringLiteral("No")}}, "1", 0, 0, 0, 0},
        {"no sujeta y sujeta", "I", QDate(2016, 2, 1), 100, 21,
         con({{QStringLiteral("IvaDeducible1"), QStringLiteral("No")}}, linea2(50, 10, 5)), "1", 1,
         50, 5, 55},
        // An export marked "No" is one: the VAT return declares it ([60]) and the register lists
        // it.
        {"exportacion marcada No", "I", QDate(2016, 2, 1), 1500, 0,
         {{QStringLiteral("IvaDeducible1"), QStringLiteral("No")},
          {QStringLiteral("ClaseMov"), QStringLiteral("K")},
          {QStringLiteral("PorcentajeIva1"), Dinero(0)}},
         "1", 1, 1500, 0, 1500},
        // An exempt line is one, at its rate.
        {"exenta", "I", QDate(2016, 2, 1), 100, 0,
         {{QStringLiteral("IvaDeducible1"), QStringLiteral("Ex")},
          {QStringLiteral("PorcentajeIva1"), Dinero(0)}},
         "1", 1, 100, 0, 100},
        // A capital good's and an intra-community acquisition's second rate are declared.
        {"bien de inversion, dos tipos", "G", QDate(2016, 2, 1), 200, 42,
         con({{QStringLiteral("ClaseMov"), QStringLiteral("C")}}, linea2(100, 10, 10)), "1", 2,
         300, 52, 352},
        {"intracomunitaria, dos tipos", "G", QDate(2016, 2, 1), 300, 63,
         con({{QStringLiteral("ClaseMov"), QStringLiteral("B")}}, linea2(100, 10, 10)), "1", 2,
         400, 73, 473},
        // A line of surcharge alone is one; an empty first line is none.
        {"solo recargo", "I", QDate(2016, 2, 1), 100, 21,
         {{QStringLiteral("PorcentajeEquiva2"), Dinero(0.5)},
          {QStringLiteral("CuotaEquivalencia2"), Dinero(0.5)}},
         "1", 2, 100, 21, 121.5},
        {"primera linea vacia", "I", QDate(2016, 2, 1), 0, 0, linea2(100, 10, 10), "1", 1, 100,
         10, 110},
        {"sin operacion", "I", QDate(2016, 2, 1), 0, 0, {}, "1", 0, 0, 0, 0},
        // Under the cash criterion, collected in January of the next year: that year's.
        {"cobrada el ano siguiente", "I", QDate(2016, 11, 20), 100, 21,
         {{QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z")},
          {QStringLiteral("FechaCobroCriterioCaja"), QDate(2017, 1, 15)}},
         "1", 0, 0, 0, 0},
        {"cobrada el ano siguiente, su trimestre", "I", QDate(2016, 11, 20), 100, 21,
         {{QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z")},
          {QStringLiteral("FechaCobroCriterioCaja"), QDate(2017, 1, 15)}},
         "4", 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"), {});
        Entrada(c.fecha, c.tipo, cliente, c.base, c.cuota, c.otros);
        Importar340(QString::fromLatin1(c.periodo));
        EXPECT_EQ(Lineas(QString::fromLatin1(c.periodo)).size(), c.lineas);
        EXPECT_DOUBLE_EQ(impreso.campo(1, 9).ValorNume, c.lineas);
        EXPECT_DOUBLE_EQ(impreso.campo(1, 10).ValorNume, c.bases);
        EXPECT_DOUBLE_EQ(impreso.campo(1, 11).ValorNume, c.cuotas);
        EXPECT_DOUBLE_EQ(impreso.campo(1, 12).ValorNume, c.totales);
    }
}

// A supplier's invoice of 28-12-2015 booked on 10-01-2016 is filed in the first quarter with
// its own date, year included (the design's positions 101-108 hold the invoice's date).
TEST_F(Libro340, FacturaDelAnoAnteriorConSuFecha) {
    const qint64 cliente = Cliente(QStringLiteral("B1234567X"), QStringLiteral("Uno"), QStringLiteral("ES"));
    Entrada(QDate(2016, 1, 10), "G", cliente, 100, 21,
            {{QStringLiteral("FechaFactura"), QDate(2015, 12, 28)}});
    Importar340(QStringLiteral("1"));
    const QStringList l = Lineas(QStringLiteral("1"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(Campo(l[0], 101, 8), QStringLiteral("20151228"));
    EXPECT_EQ(Campo(l[0], 109, 8), QStringLiteral("20160110"));
}

// A period without entries leaves an empty work file in place of an earlier import's, so that
// the earlier lines are never filed for it, and writes nothing on the form.
TEST_F(Libro340, SinEntradasDejaElFicheroVacio) {
    const qint64 cliente = Cliente(QStringLiteral("B1234567X"), QStringLiteral("Uno"), QStringLiteral("ES"));
    Entrada(QDate(2016, 2, 2), "I", cliente, 100, 21);
    Importar340(QStringLiteral("1"));
    ASSERT_EQ(Lineas(QStringLiteral("1")).size(), 1);
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"), {});
    Importar340(QStringLiteral("1"));
    EXPECT_TRUE(Lineas(QStringLiteral("1")).isEmpty());
    EXPECT_DOUBLE_EQ(impreso.campo(1, 9).ValorNume, 0);
    // Another taxpayer's import of the same period is his own file.
    Importar340(QStringLiteral("1"), false, QStringLiteral("OTRO"));
    EXPECT_TRUE(QFile::exists(FicheroTrabajo340(trabajo.path(), QStringLiteral("OTRO"), QStringLiteral("1"))));
}

// An entry whose NIF has no client or supplier row would be written without the party's name:
// every such entry is named with its NIF, no work file is left for the period (not even an
// earlier import's), so that no file is written, and page 1 is not filled. An entry pointing to
// no row takes the first row of its NIF, as the accumulation does.
TEST_F(Libro340, SinClienteNiProveedorSeNombraSinFichero) {
    const qint64 cliente = Cliente(QStringLiteral("B1234567X"), QStringLiteral("Muñoz S.L."),
                                   QStringLiteral("ES"));
    Entrada(QDate(2016, 2, 2), "I", cliente, 100, 21);
    Importar340(QStringLiteral("1"));
    ASSERT_EQ(Lineas(QStringLiteral("1")).size(), 1);

    // Pointing to no row, with the NIF of one: its name.
    Entrada(QDate(2016, 2, 3), "I", 0, 50, 10.5);
    // Two entries of NIFs no row has, one of them on a dropped row's counter.
    Entrada(QDate(2016, 2, 4), "I", 0, 10, 2.1,
            {{QStringLiteral("NifClienteProveedor"), QStringLiteral("99999999R")},
             {QStringLiteral("SerieFactura"), QStringLiteral("A")},
             {QStringLiteral("NumeroFactura"), QStringLiteral("7")},
             {QStringLiteral("Concepto"), QStringLiteral("VENTA")}});
    Entrada(QDate(2016, 3, 5), "G", cliente + 100, 20, 4.2,
            {{QStringLiteral("NifClienteProveedor"), QStringLiteral("X1234567L")}});
    ImportarSinFichero({QStringLiteral("Falta el nombre del NIF 99999999R (apunte 04/02/2016, factura A/7, VENTA): "
                                       "no es de ningún cliente o proveedor."),
                        QStringLiteral("Falta el nombre del NIF X1234567L (apunte 05/03/2016): no es de ningún "
                                       "cliente o proveedor.")});

    // The two without a row gone: both sales named as the row names its party.
    DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE NifClienteProveedor <> 'B1234567X'"), {});
    Importar340(QStringLiteral("1"));
    const QStringList l = Lineas(QStringLiteral("1"));
    ASSERT_EQ(l.size(), 2);
    for (const QString& linea : l) EXPECT_EQ(Campo(linea, 36, 11), QStringLiteral("MUÑOZ S.L. "));
    EXPECT_DOUBLE_EQ(impreso.campo(1, 10).ValorNume, 150);
}

// An entry whose client or supplier card is there but with a blank name, or a person's name of
// signs only, would be written with blank positions 36 to 75: it is named as an entry without a
// card is, and no work file is left for the period.
TEST_F(Libro340, FichaSinNombreSeNombraSinFichero) {
    const qint64 empresa = Cliente(QStringLiteral("B1234567X"), QStringLiteral("   "), QStringLiteral("ES"));
    const qint64 persona = Cliente(QStringLiteral("11111111H"), QStringLiteral(". ,"), QStringLiteral("ES"));
    Entrada(QDate(2016, 2, 2), "I", empresa, 100, 21);
    Entrada(QDate(2016, 2, 3), "G", persona, 50, 10.5,
            {{QStringLiteral("NifClienteProveedor"), QStringLiteral("11111111H")},
             {QStringLiteral("Concepto"), QStringLiteral("COMPRA")}});
    ImportarSinFichero({QStringLiteral("Falta el nombre del NIF B1234567X (apunte 02/02/2016): su ficha de cliente "
                                       "o proveedor no tiene nombre."),
                        QStringLiteral("Falta el nombre del NIF 11111111H (apunte 03/02/2016, COMPRA): su ficha "
                                       "de cliente o proveedor no tiene nombre.")});
}

// Records each error with the title it is reported under, answering with a retry after which
// the lock is gone.
class Bloqueo340 : public InformadorErrores {
public:
    explicit Bloqueo340(sqlite3* otro) : otro_(otro), anterior_(InformadorErroresActual()) {
        InstalarInformadorErrores(this);
    }
    ~Bloqueo340() override { InstalarInformadorErrores(anterior_); }
    int tratar(const QString&, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override {
        informes << procedimiento + u' ' + contexto + u' ' + QString::number(error.numero());
        sqlite3_exec(otro_, "ROLLBACK", nullptr, nullptr, nullptr);
        return RespuestaError::Reintentar;
    }
    QStringList informes;

private:
    sqlite3* otro_;
    InformadorErrores* anterior_;
};

// A data file locked by another program: the reporter names what was being read and offers the
// retry, and the retried import writes the whole quarter.
TEST_F(Libro340, TablaBloqueadaSeReintenta) {
    const qint64 cliente = Cliente(QStringLiteral("B1234567X"), QStringLiteral("Uno"), QStringLiteral("ES"));
    Entrada(QDate(2016, 2, 2), "I", cliente, 100, 21);
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(instalacion.datos() + QStringLiteral("RUK16.MDB"))
                                  .constData(),
                              &otro, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Bloqueo340 bloqueo(otro);
    Importar340(QStringLiteral("1"));
    sqlite3_close_v2(otro);
    EXPECT_EQ(bloqueo.informes,
              QStringList{QStringLiteral("ICargarValImportar() ClientesProveedores 3187")});
    EXPECT_EQ(Lineas(QStringLiteral("1")).size(), 1);
    EXPECT_DOUBLE_EQ(impreso.campo(1, 10).ValorNume, 100);
}

// The program's wiring: model 340 has its import among the summaries.
TEST(ImportacionResumenes, El340TieneImportacion) {
    const ServiciosImpreso antes = ServiciosDeImpreso();
    ServiciosDeImpreso() = ServiciosImpreso();
    RegistrarImportaciones();
    EXPECT_TRUE(ImportacionDeModelo(QStringLiteral("340")));
    ServiciosDeImpreso() = antes;
}

} // namespace importar_340
