#include "libro_prueba_listados.h"

#include "listings/limites_renum_reglas.h"
#include "listings/renumeracion.h"
#include "platform/error_sistema.h"

#include <functional>

namespace renumeracion {

// ----- The checks of "&Aceptar" -----

// Fields that pass every check: taxpayer A1, its direct activity 7, the issued invoices of the first
// quarter from number 101.
CamposRenum Validos() {
    CamposRenum c;
    c.cmp[CampoRenum::Codigo] = QStringLiteral(" A1 ");
    c.cmp[CampoRenum::TipoActividad] = QStringLiteral("Directa");
    c.cmp[CampoRenum::Facturas] = QStringLiteral("Emitidas");
    c.cmp[CampoRenum::Desde] = QStringLiteral("01/01");
    c.cmp[CampoRenum::Hasta] = QStringLiteral("31/03");
    c.cmp[CampoRenum::Serie] = QStringLiteral("A ");
    c.cmp[CampoRenum::Numero] = QStringLiteral("101");
    c.cmp[CampoRenum::Nombre] = QStringLiteral("García López, Ana");
    c.cmp[CampoRenum::Actividad] = QStringLiteral("Librería|G");
    c.actividad = 7;
    return c;
}

// The window's checks in their order: the first that fails gives its message, the field that
// takes the focus and, for the first three, a beep.
TEST(ValidarLimitesRenum, ComprobacionesEnOrden) {
    struct Caso {
        const char* nombre;
        std::function<void(CamposRenum&)> cambiar;
        bool codigoExiste;
        const char* mensaje; // nullptr: accepted
        int campo;
        bool pitido;
    };
    const auto sin = [](CamposRenum&) {};
    const auto texto = [](int campo, const char* t) {
        return [campo, t](CamposRenum& c) { c.cmp[campo] = QString::fromUtf8(t); };
    };
    const Caso casos[] = {
        {"todo correcto", sin, true, nullptr, 0, false},
        {"el código no existe", sin, false, "El código no existe.", CampoRenum::Codigo, true},
        {"sin tipo de actividad", texto(CampoRenum::TipoActividad, " "), true,
         "El tipo de actividad ha de estar informado.", CampoRenum::TipoActividad, true},
        {"sin actividad elegida",
         [](CamposRenum& c) {
             c.cmp[CampoRenum::Actividad].clear();
             c.actividad = 0;
         },
         true, "No se ha seleccionado ninguna actividad.", CampoRenum::TipoActividad, true},
        {"un texto sin contador no es una actividad", [](CamposRenum& c) { c.actividad = 0; }, true,
         "No se ha seleccionado ninguna actividad.", CampoRenum::TipoActividad, true},
        {"número vacío", texto(CampoRenum::Numero, ""), true, "El número de factura ha de estar informado.",
         CampoRenum::Numero, false},
        {"número 0", texto(CampoRenum::Numero, "000"), true, "El número de factura ha de estar informado.",
         CampoRenum::Numero, false},
        {"número con blancos", texto(CampoRenum::Numero, "  7 "), true, nullptr, 0, false},
        {"sin día inicial", texto(CampoRenum::Desde, ""), true, "La fecha inicial no es correcta.",
         CampoRenum::Desde, false},
        {"día inicial imposible", texto(CampoRenum::Desde, "30/02"), true, "La fecha inicial no es correcta.",
         CampoRenum::Desde, false},
        {"29 de febrero, 2016 es bisiesto", texto(CampoRenum::Desde, "29/02"), true, nullptr, 0, false},
        {"día final imposible", texto(CampoRenum::Hasta, "31/04"), true, "La fecha final no es correcta.",
         CampoRenum::Hasta, false},
        {"el inicial después del final", texto(CampoRenum::Desde, "01/04"), true,
         "La fecha inicial no puede ser mayor que la fecha final.", CampoRenum::Desde, false},
        {"un solo día", texto(CampoRenum::Desde, "31/03"), true, nullptr, 0, false},
        {"sin facturas", texto(CampoRenum::Facturas, ""), true, "Se debe informar Facturas Emitidas o Recibidas.",
         CampoRenum::Facturas, false},
        // The number is checked before the days, the side last.
        {"número y fechas a la vez",
         [](CamposRenum& c) {
             c.cmp[CampoRenum::Numero].clear();
             c.cmp[CampoRenum::Desde].clear();
             c.cmp[CampoRenum::Facturas].clear();
         },
         true, "El número de factura ha de estar informado.", CampoRenum::Numero, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CamposRenum campos = Validos();
        c.cambiar(campos);
        const std::optional<FalloLimites> fallo = ValidarLimitesRenum(campos, c.codigoExiste);
        if (!c.mensaje) {
            EXPECT_FALSE(fallo) << fallo->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(fallo);
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(fallo->campo, c.campo);
        EXPECT_EQ(fallo->pitido, c.pitido);
    }
}

// What the fields ask for: the kind's letter, the side, the days of 2016, the series only for
// issued invoices.
TEST(ValidarLimitesRenum, PeticionDeLosCampos) {
    CamposRenum c = Validos();
    c.cmp[CampoRenum::TipoActividad] = QStringLiteral("Mod.Agraria");
    PeticionRenum p = PeticionDeCampos(c);
    EXPECT_EQ(p.codigo, QStringLiteral("A1"));
    EXPECT_EQ(p.tipoActividad, QStringLiteral("A"));
    EXPECT_EQ(p.actividad, 7);
    EXPECT_TRUE(p.emitidas);
    EXPECT_EQ(p.desde, QDate(2016, 1, 1));
    EXPECT_EQ(p.hasta, QDate(2016, 3, 31));
    EXPECT_EQ(p.serie, QStringLiteral("A"));
    EXPECT_EQ(p.primero, 101);
    c.cmp[CampoRenum::TipoActividad] = QStringLiteral("Mod.Empre.");
    c.cmp[CampoRenum::Facturas] = QStringLiteral("Recibidas");
    p = PeticionDeCampos(c);
    EXPECT_EQ(p.tipoActividad, QStringLiteral("E"));
    EXPECT_FALSE(p.emitidas);
    EXPECT_TRUE(p.serie.isEmpty());
}

// ----- The plan -----

FacturaRenum Factura(qint64 contador, const char* fecha, const char* serie, const char* numero,
                     qint64 registro = 0) {
    return {contador, QDate::fromString(QString::fromLatin1(fecha), QStringLiteral("dd-MM-yyyy")),
            QString::fromLatin1(serie), QString::fromLatin1(numero), registro};
}

PeticionRenum Emitidas(qint64 primero, const char* serie = "") {
    PeticionRenum p;
    p.emitidas = true;
    p.primero = primero;
    p.serie = QString::fromLatin1(serie);
    return p;
}

// The new number of each counter, in the plan's order.
QList<QPair<qint64, qint64>> Numeros(const PlanRenum& plan) {
    QList<QPair<qint64, qint64>> r;
    for (const PlanRenum::Cambio& c : plan.cambios)
        r.append({c.contador, c.numero});
    return r;
}

using Pares = QList<QPair<qint64, qint64>>;

// Invoices are numbered by date; those of one day by their current number read as a number (9
// before 10, which a text order would put after), then by counter, never by the order they were
// read in.
TEST(PlanificarRenumeracion, OrdenFechaNumeroContador) {
    struct Caso {
        const char* nombre;
        bool emitidas;
        QVector<FacturaRenum> facturas;
        Pares esperado;
    };
    const Caso casos[] = {
        // 10 January, 5 March and 5 February from 101: 101, 103, 102.
        {"el caso de tres fechas", true,
         {Factura(1, "10-01-2016", "", "7"), Factura(2, "05-03-2016", "", "8"), Factura(3, "05-02-2016", "", "9")},
         {{1, 101}, {3, 102}, {2, 103}}},
        {"un día: el número como número", true,
         {Factura(1, "05-03-2016", "", "10"), Factura(2, "05-03-2016", "", "9"), Factura(3, "05-03-2016", "", "100")},
         {{2, 101}, {1, 102}, {3, 103}}},
        {"un día, el mismo número: el contador", true,
         {Factura(9, "05-03-2016", "", "4"), Factura(3, "05-03-2016", "", "4"), Factura(5, "05-03-2016", "", "")},
         {{5, 101}, {3, 102}, {9, 103}}},
        {"recibidas: el número de registro", false,
         {Factura(1, "05-03-2016", "", "", 12), Factura(2, "05-03-2016", "", "", 3), Factura(3, "01-03-2016", "", "", 50)},
         {{3, 101}, {2, 102}, {1, 103}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionRenum p = Emitidas(101);
        p.emitidas = c.emitidas;
        const PlanRenum plan = PlanificarRenumeracion(p, c.facturas, {});
        EXPECT_FALSE(plan.rechazado()) << plan.mensaje.toStdString();
        EXPECT_EQ(Numeros(plan), c.esperado);
    }
}

// The refusals, each before any number is given, with the message the user reads.
TEST(PlanificarRenumeracion, Rechazos) {
    using R = PlanRenum::Rechazo;
    struct Caso {
        const char* nombre;
        PeticionRenum peticion;
        QVector<FacturaRenum> seleccion;
        QVector<FacturaRenum> ambito;
        R rechazo;
        const char* mensaje;
    };
    const QVector<FacturaRenum> dosSeries{Factura(1, "10-01-2016", "B", "1"), Factura(2, "11-01-2016", "A", "1"),
                                          Factura(3, "12-01-2016", "b ", "2")};
    const QVector<FacturaRenum> serieA{Factura(1, "10-01-2016", "A", "1"), Factura(2, "11-01-2016", "a", "2")};
    PeticionRenum recibidas = Emitidas(101);
    recibidas.emitidas = false;
    const Caso casos[] = {
        {"nada que renumerar", Emitidas(1), {}, {}, R::SinFacturas,
         "No existen facturas a renumerar con estos límites"},
        {"dos series sin serie", Emitidas(1), dosSeries, {}, R::SeriesDistintas,
         "Las facturas de los límites tienen series distintas (A, B): indique la serie."},
        {"una sin serie", Emitidas(1), {Factura(1, "10-01-2016", "", "1"), Factura(2, "11-01-2016", "A", "1")}, {},
         R::SeriesDistintas, "Las facturas de los límites tienen series distintas (A, sin serie): indique la serie."},
        {"dos series con serie", Emitidas(1, "C"), dosSeries, {}, R::Ninguno, nullptr},
        {"una serie en mayúsculas y minúsculas", Emitidas(1), serieA, {}, R::Ninguno, nullptr},
        {"el 103 ocupado fuera", Emitidas(101), serieA,
         {Factura(7, "12-04-2016", "A", "103"), Factura(8, "30-04-2016", "A", "0102"), Factura(9, "01-05-2016", "B", "101")},
         R::NumeroOcupado, "El número 102 ya lo tiene la factura del 30-04-2016, fuera de los límites."},
        {"el 103 ocupado dos veces: la primera factura", Emitidas(102), serieA,
         {Factura(7, "12-04-2016", "A", "103"), Factura(6, "12-05-2016", "A", "103"), Factura(5, "12-04-2016", "a", "103")},
         R::NumeroOcupado, "El número 103 ya lo tiene la factura del 12-04-2016, fuera de los límites."},
        {"la propia factura no ocupa", Emitidas(1), serieA,
         {Factura(1, "10-01-2016", "A", "1"), Factura(2, "11-01-2016", "A", "2")}, R::Ninguno, nullptr},
        {"otra serie no ocupa", Emitidas(101), serieA,
         {Factura(9, "12-04-2016", "B", "101"), Factura(8, "12-04-2016", "", "102")}, R::Ninguno, nullptr},
        {"la serie dada es la que cuenta", Emitidas(101, "B"), serieA,
         {Factura(9, "12-04-2016", "B", "102")}, R::NumeroOcupado,
         "El número 102 ya lo tiene la factura del 12-04-2016, fuera de los límites."},
        {"un texto que no es número no ocupa", Emitidas(101), serieA,
         {Factura(9, "12-04-2016", "A", "101-B")}, R::Ninguno, nullptr},
        {"fuera del tramo no ocupa", Emitidas(101), serieA,
         {Factura(9, "12-04-2016", "A", "100"), Factura(10, "12-04-2016", "A", "103")}, R::Ninguno, nullptr},
        {"recibidas: el registro", recibidas,
         {Factura(1, "10-01-2016", "X", "", 5), Factura(2, "11-01-2016", "Y", "", 6)},
         {Factura(9, "01-02-2016", "Z", "", 102)}, R::NumeroOcupado,
         "El número 102 ya lo tiene la factura del 01-02-2016, fuera de los límites."},
        {"hasta 999999999", Emitidas(999999998), serieA, {}, R::Ninguno, nullptr},
        {"más allá de 999999999", Emitidas(999999999), serieA, {}, R::Desbordamiento,
         "La última factura tendría el número 1000000000, mayor que 999999999."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PlanRenum plan = PlanificarRenumeracion(c.peticion, c.seleccion, c.ambito);
        EXPECT_EQ(plan.rechazo, c.rechazo);
        if (c.mensaje) {
            EXPECT_EQ(plan.mensaje, QString::fromUtf8(c.mensaje));
            EXPECT_TRUE(plan.cambios.isEmpty());
        } else {
            EXPECT_EQ(plan.cambios.size(), c.seleccion.size()) << plan.mensaje.toStdString();
        }
    }
}

// ----- Through the database -----

class Renumeracion : public LibroListados {
protected:
    PeticionRenum Peticion(qint64 primero, bool emitidas = true, const char* serie = "") const {
        PeticionRenum p;
        p.codigo = kCodigoLibro;
        p.tipoActividad = QStringLiteral("D");
        p.actividad = actividad;
        p.emitidas = emitidas;
        p.desde = QDate(2016, 1, 1);
        p.hasta = QDate(2016, 12, 31);
        p.serie = QString::fromLatin1(serie);
        p.primero = primero;
        return p;
    }
    qint64 Recibida(const char* fecha, int registro, const char* marca = "No") {
        AsientoPrueba a;
        a.tipoIG = "G";
        a.fecha = fecha;
        a.registro = registro;
        a.serie = "Z";
        a.numero = "F-1";
        a.lineas[0].deducible = marca;
        return Asiento(a);
    }
    // Series and number (or register number) of an entry: "A/101", "/7", "12".
    QString Numero(qint64 contador) {
        QString r;
        DbDatos.recorrerFilas(QStringLiteral("SELECT SerieFactura, NumeroFactura, NumeroRegistro, TipoIG "
                                             "FROM Movimientos WHERE Contador = ?"),
                              {contador}, [&](const QVector<QVariant>& f) {
                                  r = f[3].toString() == u"G" ? f[2].toString()
                                                              : f[0].toString() + u'/' + f[1].toString();
                                  return false;
                              });
        return r;
    }
    QStringList Numeros(const QList<qint64>& contadores) {
        QStringList r;
        for (const qint64 c : contadores)
            r << Numero(c);
        return r;
    }
};

// The three invoices from 101 in date order; the exempt invoice is an invoice and is numbered,
// the one whose first line is "No" keeps its number; without a series each keeps its own.
TEST_F(Renumeracion, EmitidasPorFechaConLaExenta) {
    const qint64 enero = Emitida("10-01-2016", "7");
    const qint64 marzo = Emitida("05-03-2016", "8");
    const qint64 febrero = Emitida("05-02-2016", "9");
    const qint64 exenta = Emitida("20-02-2016", "3", "", "Ex");
    const qint64 noSujeta = Emitida("21-02-2016", "5", "", "No");
    const PlanRenum plan = Renumerar(DbDatos, Peticion(101));
    ASSERT_FALSE(plan.rechazado()) << plan.mensaje.toStdString();
    EXPECT_EQ(plan.cambios.size(), 4);
    EXPECT_EQ(Numeros({enero, febrero, exenta, marzo, noSujeta}),
              QStringList({"/101", "/102", "/103", "/104", "/5"}));
}

// A series given is set on every renumbered invoice; outside the days, another side, another
// activity and a modules activity sharing the direct one's counter are left alone.
TEST_F(Renumeracion, SerieDadaYLimites) {
    const qint64 a = Emitida("10-01-2016", "1", "X");
    const qint64 b = Emitida("31-03-2016", "2", "");
    const qint64 fuera = Emitida("01-04-2016", "3", "X");
    const qint64 recibida = Recibida("15-01-2016", 40);
    AsientoPrueba modulos;
    modulos.fecha = "12-01-2016";
    modulos.numero = "77";
    const qint64 otra = Asiento(modulos);
    DbDatos.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = 'E' WHERE Contador = ?"), {otra});
    PeticionRenum p = Peticion(1, true, "A");
    p.hasta = QDate(2016, 3, 31);
    const PlanRenum plan = Renumerar(DbDatos, p);
    ASSERT_FALSE(plan.rechazado()) << plan.mensaje.toStdString();
    EXPECT_EQ(Numeros({a, b, fuera, recibida, otra}), QStringList({"A/1", "A/2", "X/3", "40", "/77"}));
}

// The same first and last day renumbers the invoices of that day only.
TEST_F(Renumeracion, UnSoloDia) {
    const qint64 antes = Emitida("04-03-2016", "1");
    const qint64 dia = Emitida("05-03-2016", "2");
    const qint64 despues = Emitida("06-03-2016", "3");
    PeticionRenum p = Peticion(50);
    p.desde = p.hasta = QDate(2016, 3, 5);
    ASSERT_FALSE(Renumerar(DbDatos, p).rechazado());
    EXPECT_EQ(Numeros({antes, dia, despues}), QStringList({"/1", "/50", "/3"}));
}

// Received invoices get register numbers whatever their VAT marks; their series and invoice
// numbers, the supplier's, stay.
TEST_F(Renumeracion, RecibidasPorRegistro) {
    const qint64 a = Recibida("10-02-2016", 9, "No");
    const qint64 b = Recibida("10-01-2016", 3, "Ex");
    const qint64 c = Recibida("10-02-2016", 4, "Sí");
    ASSERT_FALSE(Renumerar(DbDatos, Peticion(1, false, "Q")).rechazado());
    EXPECT_EQ(Numeros({b, c, a}), QStringList({"1", "2", "3"}));
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE SerieFactura = 'Z' "
                                                 "AND NumeroFactura = 'F-1'"),
                                  {}),
              3);
}

// Each refusal leaves every number as it was.
TEST_F(Renumeracion, RechazosNoCambianNada) {
    const qint64 a = Emitida("10-01-2016", "1", "A");
    const qint64 b = Emitida("11-01-2016", "2", "B");
    // Issued invoices are numbered per taxpayer: an invoice of another activity holds 103.
    DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Descripcion) VALUES (?, ?)"),
                    {kCodigoLibro, QStringLiteral("Otra")});
    const qint64 otraActividad = Ultimo(QStringLiteral("Actividades Directas"));
    AsientoPrueba x;
    x.fecha = "12-04-2016";
    x.serie = "A";
    x.numero = "103";
    const qint64 ocupada = Asiento(x);
    DbDatos.execute(QStringLiteral("UPDATE Movimientos SET NumeroActividad = ? WHERE Contador = ?"),
                    {otraActividad, ocupada});
    const QStringList antes = Numeros({a, b, ocupada});

    PeticionRenum p = Peticion(101);
    p.hasta = QDate(2016, 3, 31);
    PlanRenum plan = Renumerar(DbDatos, p);
    EXPECT_EQ(plan.mensaje, QStringLiteral("Las facturas de los límites tienen series distintas (A, B): indique la serie."));
    p.serie = QStringLiteral("A");
    p.primero = 102;
    plan = Renumerar(DbDatos, p);
    EXPECT_EQ(plan.mensaje, QStringLiteral("El número 103 ya lo tiene la factura del 12-04-2016, fuera de los límites."));
    p.primero = 999999999;
    plan = Renumerar(DbDatos, p);
    EXPECT_EQ(plan.rechazo, PlanRenum::Rechazo::Desbordamiento);
    EXPECT_EQ(Numeros({a, b, ocupada}), antes);

    // From 101 the numbers 101 and 102 are free.
    p.primero = 101;
    ASSERT_FALSE(Renumerar(DbDatos, p).rechazado());
    EXPECT_EQ(Numeros({a, b, ocupada}), QStringList({"A/101", "A/102", "A/103"}));
}

// A failure at any row undoes the rows written before it: all old numbers, never some new.
TEST_F(Renumeracion, UnFalloAMitadNoDejaNada) {
    QList<qint64> facturas;
    for (int i = 0; i < 5; ++i)
        facturas << Emitida("10-01-2016", QByteArray::number(i + 1).constData());
    const QStringList antes = Numeros(facturas);
    for (const int fallo : {1, 4}) {
        SCOPED_TRACE(fallo);
        EXPECT_THROW(Renumerar(DbDatos, Peticion(101),
                               [&](int i) {
                                   if (i == fallo) throw ErrorSistema(3260, QStringLiteral("bloqueado"));
                               }),
                     ErrorSistema);
        EXPECT_EQ(Espacio().transactionLevel(), 0);
        EXPECT_EQ(Numeros(facturas), antes);
    }
}

} // namespace renumeracion
