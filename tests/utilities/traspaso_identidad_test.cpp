/*
 * Checks that carrying one taxpayer's books into the new year keeps each 2016 entry on the same
 * activity and client. TraspasoIdentidad adds 2015 rows to ruk15 and 2016 rows to DbDatos.
 * Movimiento writes each entry with its activity's identity and its client's NIF in its own
 * Comentario and NifClienteProveedor. After a transfer, MovimientosAjenos follows each entry's
 * counters and compares what they reach with what the entry wrote down. Actividades, Clientes,
 * Bienes and DelCodigo read back a code's rows as sorted text, or as whole rows, for
 * before-and-after comparisons. The tests call Traspasar per code on fixed cases, on random books
 * and on a typed bar.
 */
#include "utilities/traspaso_contribuyente.h"

#include "traspaso_prueba.h"

#include <QHash>
#include <QRandomGenerator>
#include <functional>
#include <iostream>

// Named apart: the test files of this folder are compiled in batches.
namespace traspaso_identidad_prueba {

// Builds an amount from text through Importe::desdeTexto and dereferences the result, so the text
// has to be one that it accepts, such as 5000.
QVariant Dinero(const char* texto) {
    return QVariant::fromValue(*Importe::desdeTexto(QString::fromLatin1(texto)));
}

// Its helpers are public: the cases' own steps call them.
class TraspasoIdentidad : public TraspasoPrueba {
public:
    // What identifies an activity to the user: its epigraph and the whole of its address.
    static QString Identidad(const QVariant& epigrafe, const QVariant& descripcion,
                             const QVariant& domicilio, const QVariant& poblacion) {
        // A null field gives an empty part and every part is trimmed: 659, COMERCIO 2015, empty
        // and null give 659|COMERCIO 2015||. A bar inside a field is not escaped, so two different
        // activities can give the same text, as in UnaBarraTecleadaNoHaceIgualesDosActividades.
        QStringList r;
        for (const QVariant& v : {epigrafe, descripcion, domicilio, poblacion})
            r << (v.isNull() ? QString() : v.toString().trimmed());
        return r.join(u'|');
    }

    // Returns the new row's counter, which Movimiento takes as an entry's activity. Domicile and
    // town default to empty text, not null, so their parts come out blank either way.
    qint64 Directa15(const QString& codigo, const char* epigrafe, const char* descripcion,
                     const char* domicilio = "", const char* poblacion = "") {
        return Alta(ruk15, QStringLiteral("Actividades Directas"),
                    {{"Codigo", codigo}, {"Epigrafe", QString::fromUtf8(epigrafe)},
                     {"Descripcion", QString::fromUtf8(descripcion)},
                     {"Domicilio", QString::fromUtf8(domicilio)},
                     {"Poblacion", QString::fromUtf8(poblacion)}});
    }
    qint64 Modulo15(const QString& codigo, const char* epigrafe, const char* descripcion,
                    const char* domicilio = "", const char* poblacion = "") {
        return Alta(ruk15, QStringLiteral("Modulos Empresariales"),
                    {{"Codigo", codigo}, {"Epigrafe", QString::fromUtf8(epigrafe)},
                     {"Descripcion", QString::fromUtf8(descripcion)},
                     {"Domicilio", QString::fromUtf8(domicilio)},
                     {"Poblacion", QString::fromUtf8(poblacion)}});
    }
    // Serves both years, since db chooses ruk15 or DbDatos; the returned counter is what
    // Movimiento takes as the client.
    qint64 Cliente(BaseDatos& db, const QString& codigo, const char* nif, const char* nombre) {
        return Alta(db, QStringLiteral("ClientesProveedores"),
                    {{"Codigo", codigo}, {"Nif", QString::fromUtf8(nif)},
                     {"Nombre", QString::fromUtf8(nombre)}});
    }
    qint64 Directa16(const QString& codigo, const char* epigrafe, const char* descripcion,
                     const char* domicilio = "", const char* poblacion = "") {
        return Alta(DbDatos, QStringLiteral("Actividades Directas"),
                    {{"Codigo", codigo}, {"Epigrafe", QString::fromUtf8(epigrafe)},
                     {"Descripcion", QString::fromUtf8(descripcion)},
                     {"Domicilio", QString::fromUtf8(domicilio)},
                     {"Poblacion", QString::fromUtf8(poblacion)}});
    }

    // An entry of the year on that direct activity and client, which writes down in its own
    // comment and NIF what they are, to be checked after any transfer.
    void Movimiento(const QString& codigo, qint64 actividad, qint64 cliente) {
        // Reads the activity by code and counter and stops at the first row. A row that is found
        // always gives at least three bars, so an empty identity means the row is missing, and the
        // assertion then stops the helper before any entry is written.
        QString identidad, nif;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Epigrafe, Descripcion, Domicilio, Poblacion FROM "
                                             "[Actividades Directas] WHERE Codigo = ? AND Contador = ?"),
                              {codigo, actividad}, [&](const QVector<QVariant>& f) {
                                  identidad = Identidad(f[0], f[1], f[2], f[3]);
                                  return false;
                              });
        // A client counter of 0, or one with no row, leaves nif empty, so the entry is written
        // without a client NIF.
        DbDatos.recorrerFilas(QStringLiteral("SELECT Nif FROM ClientesProveedores WHERE Codigo = ? "
                                             "AND Contador = ?"),
                              {codigo, cliente}, [&](const QVector<QVariant>& f) {
                                  nif = f[0].toString().trimmed();
                                  return false;
                              });
        ASSERT_FALSE(identidad.isEmpty());
        // Dated 1 March 2016; Comentario and NifClienteProveedor are read back by
        // MovimientosAjenos and compared with what the counters reach after a transfer.
        Alta(DbDatos, QStringLiteral("Movimientos"),
             {{"Codigo", codigo}, {"TipoActividad", QStringLiteral("D")},
              {"NumeroActividad", actividad}, {"ContadorClienteProveedor", cliente},
              {"NifClienteProveedor", nif}, {"Comentario", identidad},
              {"Fecha", QDate(2016, 3, 1)}});
    }
    // An entry on every direct activity of the code, with its first client.
    void MovimientosEnCadaActividad(const QString& codigo) {
        // Counters in ascending order, so the entries are written in that order.
        QList<qint64> actividades;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Contador FROM [Actividades Directas] WHERE "
                                             "Codigo = ? ORDER BY Contador"),
                              {codigo}, [&](const QVector<QVariant>& f) {
                                  actividades << f[0].toLongLong();
                                  return true;
                              });
        qint64 cliente = 0;
        // Min over no rows gives one null row, which toLongLong turns into 0, so a code with no
        // clients gets entries without a client.
        DbDatos.recorrerFilas(QStringLiteral("SELECT Min(Contador) FROM ClientesProveedores WHERE "
                                             "Codigo = ?"),
                              {codigo}, [&](const QVector<QVariant>& f) {
                                  cliente = f[0].toLongLong();
                                  return false;
                              });
        for (const qint64 a : actividades)
            Movimiento(codigo, a, cliente);
    }

    // Each entry of the code whose activity or client is not the one it wrote down (the whole
    // activity, or only its epigraph); and how many entries it has.
    QStringList MovimientosAjenos(const QString& codigo, int& cuantos,
                                  bool soloEpigrafe = false) const {
        QStringList r;
        // Reset here, so a caller can reuse one variable across calls.
        cuantos = 0;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Contador, NumeroActividad, ContadorClienteProveedor, Comentario, "
                           "NifClienteProveedor FROM Movimientos WHERE Codigo = ? ORDER BY Contador"),
            {codigo}, [&](const QVector<QVariant>& m) {
                ++cuantos;
                // These placeholders stay when the counters now reach nothing: <ninguna> for a
                // lost activity, and <ninguno> for a lost client. An entry with no client (counter
                // 0) starts from an empty NIF instead, which matches the empty one it wrote down.
                QString identidad = QStringLiteral("<ninguna>");
                QString nif = m[2].toLongLong() == 0 ? QString() : QStringLiteral("<ninguno>");
                DbDatos.recorrerFilas(
                    QStringLiteral("SELECT Epigrafe, Descripcion, Domicilio, Poblacion FROM "
                                   "[Actividades Directas] WHERE Codigo = ? AND Contador = ?"),
                    {codigo, m[1]}, [&](const QVector<QVariant>& f) {
                        identidad = Identidad(f[0], f[1], f[2], f[3]);
                        return false;
                    });
                DbDatos.recorrerFilas(QStringLiteral("SELECT Nif FROM ClientesProveedores WHERE "
                                                     "Codigo = ? AND Contador = ?"),
                                      {codigo, m[2]}, [&](const QVector<QVariant>& f) {
                                          nif = f[0].toString().trimmed();
                                          return false;
                                      });
                const QString apuntada = m[3].toString().trimmed();
                // With soloEpigrafe only the text before the first bar is compared, so
                // 453|TIENDA|MAYOR 1| and 453|MODULO|PAIS 7| count as the same.
                const bool misma = soloEpigrafe ? identidad.section(u'|', 0, 0) ==
                                                      apuntada.section(u'|', 0, 0)
                                                : identidad == apuntada;
                // For example, entry 5, written on 659|COMERCIO 2015|| with B11111111, whose
                // counters now reach 721|TAXI 2016|| and B22222222, yields: movimiento 5 de
                // 659|COMERCIO 2015|| / B11111111 está en 721|TAXI 2016|| / B22222222.
                if (!misma || nif != m[4].toString().trimmed())
                    r << QStringLiteral("movimiento %1 de %2 / %3 está en %4 / %5")
                             .arg(m[0].toString(), m[3].toString().trimmed(),
                                  m[4].toString().trimmed(), identidad, nif);
                return true;
            });
        return r;
    }
    QStringList Actividades(const QString& codigo) const {
        QStringList r;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Epigrafe, Descripcion, Domicilio, Poblacion FROM "
                                             "[Actividades Directas] WHERE Codigo = ?"),
                              {codigo}, [&](const QVector<QVariant>& f) {
                                  r << Identidad(f[0], f[1], f[2], f[3]);
                                  return true;
                              });
        // Sorted so that the comparison ignores the order in which rows come; duplicates stay, so
        // an activity carried twice shows twice.
        r.sort();
        return r;
    }
    QStringList Clientes(const QString& codigo) const {
        QStringList r;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Nif, Nombre FROM ClientesProveedores WHERE "
                                             "Codigo = ?"),
                              {codigo}, [&](const QVector<QVariant>& f) {
                                  // Each client is NIF, space, name; one without a NIF gives a
                                  // leading space, as in " SIN NIF".
                                  r << f[0].toString().trimmed() + u' ' + f[1].toString().trimmed();
                                  return true;
                              });
        r.sort();
        return r;
    }
    QStringList Bienes(const QString& codigo) const {
        QStringList r;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Descripcion, FechaBaja FROM [Bienes Inversion] "
                                             "WHERE Codigo = ?"),
                              {codigo}, [&](const QVector<QVariant>& f) {
                                  // A good with a FechaBaja gets " (baja)", so a later run that
                                  // lost the write-off would show here.
                                  r << f[0].toString().trimmed() +
                                           (f[1].isNull() ? QString() : QStringLiteral(" (baja)"));
                                  return true;
                              });
        r.sort();
        return r;
    }
    // Every row of the code in this year's data database.
    QStringList DelCodigo(const QString& codigo) const {
        QStringList r;
        // Whole rows of seven tables, each ordered by Contador except CodigosTraspasados; compared
        // before and after a refused run to show that the code was left as it was.
        for (const char* tabla : {"Actividades Directas", "Modulos Empresariales", "ClientesProveedores",
                                  "Bienes Inversion", "Iva", "Movimientos", "CodigosTraspasados"})
            r += Filas(DbDatos, QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?%2")
                                    .arg(QString::fromLatin1(tabla),
                                         QString::fromLatin1(tabla) == u"CodigosTraspasados"
                                             ? QString()
                                             : QStringLiteral(" ORDER BY Contador")),
                       {codigo});
        return r;
    }
};

// The identities of the three 2015 activities as Identidad writes them; 659 has no address, hence
// its two empty parts.
const QString kComercio = QStringLiteral("659|COMERCIO 2015||");
const QString kMayor = QStringLiteral("453|TIENDA|C/ MAYOR 1|ALCOY");
const QString kPais = QStringLiteral("453|TIENDA|AV. PAIS 7|ONTINYENT");

// The year transfer's cases: the 2015 books of a shopkeeper (a direct activity, two shops of one
// epigraph under modules that leave them, a client and a capital good), with 2016 data typed
// before the transfer or after it, transferred once or twice in either mode. Every entry of 2016
// keeps its activity and client, or the code is refused naming what would be lost and left as it
// was; every activity, client and good is there once.
TEST_F(TraspasoIdentidad, CadaMovimientoConservaSuActividadYSuCliente) {
    using P = TraspasoIdentidad;
    const auto todos = FicherosTraspaso::Todos;
    const auto solo347 = FicherosTraspaso::Solo347;
    struct Caso {
        const char* nombre;
        std::function<void(P&, const QString&)> antes; // 2016 typed before the first run
        QList<FicherosTraspaso> pasadas;
        std::function<void(P&, const QString&)> entreMedias; // after each run but the last
        QString motivo;                                     // of the first run; empty: carried
        // Expected after the last pass that carried; each list is compared sorted.
        QStringList actividades;
        QStringList clientes;
        QStringList bienes;
    };
    const auto nada = [](P&, const QString&) {};
    const auto movimientos = [](P& p, const QString& c) { p.MovimientosEnCadaActividad(c); };
    // A transfer of all files leaves the 2015 direct activity and both 453 shops among the direct
    // activities.
    const QStringList de2015{kComercio, kMayor, kPais};
    const QStringList cliente15{QStringLiteral("B11111111 CLIENTE VIEJO"),
                                QStringLiteral(" SIN NIF")};
    const QStringList furgoneta{QStringLiteral("FURGONETA")};
    // With sólo 347 neither 659 nor the capital good is expected, only the two shops and the
    // clients. A later sólo 347 run after a full one takes nothing away.
    const Caso casos[] = {
        {"primera vez, todo", nada, {todos}, nada, {}, de2015, cliente15, furgoneta},
        {"dos veces, todo, con movimientos y una baja entre medias", nada, {todos, todos},
         [](P& p, const QString& c) {
             p.MovimientosEnCadaActividad(c);
             DbDatos.execute(QStringLiteral("UPDATE [Bienes Inversion] SET FechaBaja = ? WHERE "
                                            "Codigo = ?"),
                             {QDate(2016, 6, 30), c});
         },
         {}, de2015, cliente15, {QStringLiteral("FURGONETA (baja)")}},
        {"dos veces, sólo 347", nada, {solo347, solo347}, movimientos, {}, {kMayor, kPais},
         cliente15, {}},
        {"347 y luego todo, con movimientos entre medias", nada, {solo347, todos}, movimientos, {},
         de2015, cliente15, furgoneta},
        {"todo y luego 347, con movimientos entre medias", nada, {todos, solo347}, movimientos, {},
         de2015, cliente15, furgoneta},
        {"2016 antes: otra actividad y otro cliente",
         [](P& p, const QString& c) {
             const qint64 a = p.Directa16(c, "721", "TAXI 2016");
             p.Movimiento(c, a, p.Cliente(DbDatos, c, "B22222222", "CLIENTE NUEVO"));
         },
         {todos}, nada,
         QStringLiteral("tiene movimientos de 2016 de la actividad 721 TAXI 2016, que tras el "
                        "traspaso ya no estaría"),
         {QStringLiteral("721|TAXI 2016||")}, {QStringLiteral("B22222222 CLIENTE NUEVO")}, {}},
        {"2016 antes: la misma actividad y otro cliente",
         [](P& p, const QString& c) {
             const qint64 a = p.Directa16(c, "659", "COMERCIO 2015");
             p.Movimiento(c, a, p.Cliente(DbDatos, c, "B22222222", "CLIENTE NUEVO"));
         },
         {todos}, nada,
         QStringLiteral("tiene movimientos de 2016 del cliente o proveedor B22222222 CLIENTE "
                        "NUEVO, que tras el traspaso ya no estaría"),
         {kComercio}, {QStringLiteral("B22222222 CLIENTE NUEVO")}, {}},
        {"2016 antes: la tienda de Ontinyent y el cliente, con otros contadores",
         [](P& p, const QString& c) {
             // OTRO is added first so that the 2016 client counters differ from 2015's, and the
             // old client is typed in lowercase. The entry's NIF is then set to uppercase so that
             // it matches the 2015 client the transfer leaves.
             p.Cliente(DbDatos, c, "B33333333", "OTRO");
             const qint64 cliente = p.Cliente(DbDatos, c, "b11111111", "CLIENTE VIEJO");
             const qint64 a = p.Directa16(c, "453", "TIENDA", "AV. PAIS 7", "ONTINYENT");
             p.Movimiento(c, a, cliente);
             DbDatos.execute(QStringLiteral("UPDATE Movimientos SET NifClienteProveedor = "
                                            "'B11111111' WHERE Codigo = ?"),
                             {c});
         },
         {todos, todos}, movimientos, {}, de2015, cliente15, furgoneta},
        {"2016 antes: una tienda de 453 que 2015 no tiene", 
         [](P& p, const QString& c) {
             // The Xativa shop is not among 2015's, and epigraph 453 matches two 2015 shops, so no
             // single activity can be chosen and the refusal says it is there more than once. The
             // entry has no client.
             const qint64 a = p.Directa16(c, "453", "TIENDA", "OTRA CALLE", "XATIVA");
             p.Movimiento(c, a, 0);
         },
         {todos}, nada,
         QStringLiteral("tiene movimientos de 2016 de la actividad 453 TIENDA, que tras el "
                        "traspaso está más de una vez"),
         {QStringLiteral("453|TIENDA|OTRA CALLE|XATIVA")}, {}, {}},
        {"2016 antes, sólo 347: lo de 2016 se queda al lado",
         [](P& p, const QString& c) {
             // With sólo 347, the 2016 taxi activity and new client stay, and the 2015 shops and
             // clients are added beside them.
             const qint64 a = p.Directa16(c, "721", "TAXI 2016");
             p.Movimiento(c, a, p.Cliente(DbDatos, c, "B22222222", "CLIENTE NUEVO"));
         },
         {solo347, solo347}, movimientos, {},
         {QStringLiteral("721|TAXI 2016||"), kMayor, kPais},
         {QStringLiteral("B11111111 CLIENTE VIEJO"), QStringLiteral(" SIN NIF"),
          QStringLiteral("B22222222 CLIENTE NUEVO")},
         {}},
    };
    // The 2015 books, one code for each case.
    const auto codigo = [](int i) { return QStringLiteral("C%1").arg(i + 1); };
    // Each case gets its own code, starting at C1, so that all the 2015 books are written before
    // CerrarAnterior closes them.
    for (int i = 0; i < static_cast<int>(std::size(casos)); ++i) {
        const QString c = codigo(i);
        Contribuyente15(c);
        Contribuyente16(c);
        Directa15(c, "659", "COMERCIO 2015");
        Modulo15(c, "453", "TIENDA", "C/ MAYOR 1", "ALCOY");
        Modulo15(c, "453", "TIENDA", "AV. PAIS 7", "ONTINYENT");
        Alta(ruk15, QStringLiteral("ClientesProveedores"),
             {{"Codigo", c}, {"Nif", QStringLiteral("B11111111")},
              {"Nombre", QStringLiteral("CLIENTE VIEJO")}, {"VolumenVentas", Dinero("5000")}});
        // One without a NIF: known by its name.
        Alta(ruk15, QStringLiteral("ClientesProveedores"),
             {{"Codigo", c}, {"Nombre", QStringLiteral("SIN NIF")}, {"VolumenCompras", Dinero("700")}});
        Alta(ruk15, QStringLiteral("Bienes Inversion"),
             {{"Codigo", c}, {"Descripcion", QStringLiteral("FURGONETA")},
              {"FechaCompra", QDate(2014, 5, 2)}, {"ValorCompra", Dinero("12000")},
              {"TipoAmortizacion", QStringLiteral("A")}, {"PorcentajeAmortizacion", Dinero("16")},
              {"Años", Dinero("14")}, {"FechaUtilizacion", QDate(2014, 5, 2)}});
    }
    CerrarAnterior();
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString c = codigo(n++);
        // 2016 rows typed before any run.
        caso.antes(*this, c);

        for (int pasada = 0; pasada < caso.pasadas.size(); ++pasada) {
            SCOPED_TRACE(pasada + 1);
            // A snapshot for this pass, compared only if the pass is refused.
            const QStringList antes = DelCodigo(c);
            const ResultadoTraspaso r = Traspasar(c, caso.pasadas[pasada]);
            // Only the first pass may be refused; every later one has to carry.
            EXPECT_EQ(r.motivo, pasada == 0 ? caso.motivo : QString());
            EXPECT_EQ(r.traspasado, r.motivo.isEmpty());
            // A refused pass leaves every row of the code as it was and ends the case; no later
            // pass runs.
            if (!r.traspasado) {
                EXPECT_EQ(DelCodigo(c), antes);
                break;
            }
            int cuantos = 0;
            EXPECT_EQ(MovimientosAjenos(c, cuantos), QStringList());
            // entreMedias runs between passes and never after the last one.
            if (pasada + 1 < caso.pasadas.size())
                caso.entreMedias(*this, c);
        }
        int cuantos = 0;
        EXPECT_EQ(MovimientosAjenos(c, cuantos), QStringList());
        const auto ordenadas = [](QStringList l) {
            l.sort();
            return l;
        };
        EXPECT_EQ(Actividades(c), ordenadas(caso.actividades));
        EXPECT_EQ(Clientes(c), ordenadas(caso.clientes));
        EXPECT_EQ(Bienes(c), ordenadas(caso.bienes));
    }
}

// Random pairs of 2015 and 2016 books of one code, transferred once and again: every 2016 entry
// keeps its activity and client by epigraph and NIF, or the code is refused naming what would be
// lost, exactly when the 2015 books leave that record out or more than once; and a second run of
// the same mode doubles nothing.
TEST_F(TraspasoIdentidad, LibrosAlAzar) {
    // A new seed each run, printed and traced, so a failing set of books can be built again by
    // fixing the seed.
    const quint32 semilla = QRandomGenerator::global()->generate();
    std::cout << "semilla de LibrosAlAzar: " << semilla << std::endl;
    SCOPED_TRACE(testing::Message() << "semilla " << semilla);
    QRandomGenerator azar(semilla);
    // Picks an element at random; bounded(n) gives 0 to n-1.
    const auto uno = [&](const QStringList& de) { return de[azar.bounded(de.size())]; };
    const QStringList epigrafesDirectos{QStringLiteral("659"), QStringLiteral("721"),
                                        QStringLiteral("453")};
    const QStringList epigrafesModulos{QStringLiteral("453"), QStringLiteral("501"),
                                       QStringLiteral("6591")};
    const QStringList calles{QStringLiteral("MAYOR 1"), QStringLiteral("PAIS 7")};
    const QStringList nifs{QStringLiteral("B11111111"), QStringLiteral("B22222222"),
                           QStringLiteral("B33333333")};

    struct Actividad {
        QString epigrafe, descripcion, domicilio;
    };
    // 2015: what the 2016 direct activities and clients of each code will be after a transfer
    // of all.
    constexpr int kVueltas = 25;
    // Filled while the 2015 books are written and read later for each code.
    QList<Actividad> despuesDe[kVueltas];
    QStringList clientesDespuesDe[kVueltas];
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        const QString c = QStringLiteral("R%1").arg(vuelta);
        Contribuyente15(c);
        Contribuyente16(c);
        QList<Actividad>& despues = despuesDe[vuelta];
        QStringList& clientesDespues = clientesDespuesDe[vuelta];
        // bounded(3) gives zero to two direct activities, each expected after the transfer just as
        // it is.
        for (int i = azar.bounded(3); i > 0; --i) {
            const Actividad a{uno(epigrafesDirectos), QStringLiteral("DIRECTA"), uno(calles)};
            Directa15(c, qPrintable(a.epigrafe), "DIRECTA", qPrintable(a.domicilio));
            despues << a;
        }
        for (int i = azar.bounded(3); i > 0; --i) {
            const Actividad a{uno(epigrafesModulos), QStringLiteral("MODULO"), uno(calles)};
            Modulo15(c, qPrintable(a.epigrafe), "MODULO", qPrintable(a.domicilio));
            // A module activity is expected among the direct ones only when EpigrafeSaleDeModulos
            // accepts its epigraph.
            if (EpigrafeSaleDeModulos(a.epigrafe))
                despues << a;
        }
        // Zero to two clients; the same NIF can come twice.
        for (int i = azar.bounded(3); i > 0; --i) {
            const QString nif = uno(nifs);
            Alta(ruk15, QStringLiteral("ClientesProveedores"),
                 {{"Codigo", c}, {"Nif", nif}, {"Nombre", QString(QStringLiteral("C ") + nif)},
                  {"VolumenVentas", Dinero("100")}});
            clientesDespues << nif;
        }
    }
    CerrarAnterior();
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        SCOPED_TRACE(vuelta);
        const QString c = QStringLiteral("R%1").arg(vuelta);
        const QList<Actividad>& despues = despuesDe[vuelta];
        const QStringList& clientesDespues = clientesDespuesDe[vuelta];
        // 2016 typed before the transfer, or not.
        QList<std::pair<Actividad, QString>> usados; // what the entries point to
        // About half the codes get one or two 2016 direct activities, each with an entry and a
        // client of its own. The description DIRECTA or MODULO lets such an activity match a 2015
        // direct activity or a module that left modules.
        if (azar.bounded(2) == 1) {
            for (int i = azar.bounded(1, 3); i > 0; --i) {
                const Actividad a{uno(epigrafesDirectos),
                                  azar.bounded(2) ? QStringLiteral("DIRECTA") : QStringLiteral("MODULO"),
                                  uno(calles)};
                const QString nif = uno(nifs);
                const qint64 act = Directa16(c, qPrintable(a.epigrafe), qPrintable(a.descripcion),
                                             qPrintable(a.domicilio));
                Movimiento(c, act, Cliente(DbDatos, c, qPrintable(nif), qPrintable(QStringLiteral("C ") + nif)));
                usados.append({a, nif});
            }
        }
        const auto modo1 = azar.bounded(2) ? FicherosTraspaso::Todos : FicherosTraspaso::Solo347;

        // The rule, written here: with all files, an entry's activity is there once by epigraph,
        // or once as the whole activity; its client once by NIF.
        bool debeRechazarse = false;
        // With sólo 347 no refusal is expected.
        if (modo1 == FicherosTraspaso::Todos) {
            for (const auto& [a, nif] : usados) {
                int epigrafe = 0, entera = 0;
                for (const Actividad& d : despues) {
                    epigrafe += d.epigrafe == a.epigrafe;
                    entera += d.epigrafe == a.epigrafe && d.descripcion == a.descripcion &&
                              d.domicilio == a.domicilio;
                }
                // Several alike in all are the same activity to whoever reads the books.
                const bool actividad = epigrafe == 1 || entera >= 1;
                // For example, if despues holds 453 DIRECTA MAYOR 1 and 453 MODULO PAIS 7, an
                // entry on 453 DIRECTA MAYOR 1 counts epigrafe 2 and entera 1 and is kept. An
                // entry on 453 MODULO MAYOR 1 counts epigrafe 2 and entera 0 and is refused.
                debeRechazarse = debeRechazarse || !actividad ||
                                 clientesDespues.count(nif) == 0;
            }
        }
        int cuantosAntes = 0;
        // Counts the entries before the run; the list it returns is not used.
        MovimientosAjenos(c, cuantosAntes, true);
        const QStringList antes = DelCodigo(c);
        const ResultadoTraspaso r = Traspasar(c, modo1);
        SCOPED_TRACE(r.motivo.toStdString());
        int cuantos = 0;
        if (r.traspasado) {
            EXPECT_EQ(MovimientosAjenos(c, cuantos, true), QStringList());
            EXPECT_EQ(cuantos, cuantosAntes);
        } else {
            // The refusal is one of the two kinds the rule covers: an activity, or a client whose
            // NIF starts with B.
            EXPECT_TRUE(r.motivo.startsWith(QStringLiteral("tiene movimientos de 2016 de la "
                                                           "actividad ")) ||
                        r.motivo.startsWith(QStringLiteral("tiene movimientos de 2016 del "
                                                           "cliente o proveedor B")));
            EXPECT_EQ(DelCodigo(c), antes);
            // The refusal names a record the entries point to.
            bool nombrado = false;
            for (const auto& [a, nif] : usados)
                nombrado = nombrado || r.motivo.contains(a.epigrafe + u' ' + a.descripcion) ||
                           r.motivo.contains(nif + QStringLiteral(" C ") + nif);
            EXPECT_TRUE(nombrado);
        }
        // The decision has to agree with the rule worked out above, in both directions.
        EXPECT_EQ(!r.traspasado, debeRechazarse);
        if (!r.traspasado)
            continue;

        // Entries typed now on what it carried, and the same mode again: nothing doubled.
        MovimientosEnCadaActividad(c);
        const QStringList actividades = Actividades(c);
        const QStringList clientes = Clientes(c);
        const QStringList bienes = Bienes(c);
        // cuantosAntes now counts these new entries as well.
        MovimientosAjenos(c, cuantosAntes, true);
        const ResultadoTraspaso otra = Traspasar(c, modo1);
        // A second run of the same mode has to carry, since every entry now points to carried
        // records, and the lists must stay the same: nothing is added twice.
        EXPECT_TRUE(otra.traspasado) << otra.motivo.toStdString();
        EXPECT_EQ(MovimientosAjenos(c, cuantos, true), QStringList());
        EXPECT_EQ(cuantos, cuantosAntes);
        EXPECT_EQ(Actividades(c), actividades);
        EXPECT_EQ(Clientes(c), clientes);
        EXPECT_EQ(Bienes(c), bienes);
    }
}

// A "|" typed in a description or an address joins no two fields: a 2015 shop described "TIENDA|A"
// at "B" is not the 2016 shop "TIENDA" at "A|B", and the transfer of the 347 carries it beside it.
TEST_F(TraspasoIdentidad, UnaBarraTecleadaNoHaceIgualesDosActividades) {
    const QString c = QStringLiteral("BARRA");
    Contribuyente15(c);
    Contribuyente16(c);
    // The 2015 module shop: description TIENDA|A at B, with no town.
    Modulo15(c, "453", "TIENDA|A", "B");
    CerrarAnterior();
    // Typed after CerrarAnterior, straight into DbDatos: description TIENDA at A|B.
    Directa16(c, "453", "TIENDA", "A|B");
    // With sólo 347 nothing is refused, and the 2015 shop is added beside the 2016 one.
    const ResultadoTraspaso r = Traspasar(c, FicherosTraspaso::Solo347);
    EXPECT_TRUE(r.traspasado) << r.motivo.toStdString();
    int cuantos = 0;
    EXPECT_EQ(MovimientosAjenos(c, cuantos), QStringList());
    // Both shops, each written here with its own fields joined.
    EXPECT_EQ(Actividades(c), QStringList({QStringLiteral("453|TIENDA|A|B|"),
                                           QStringLiteral("453|TIENDA|A|B|")}));
}

} // namespace traspaso_identidad_prueba
