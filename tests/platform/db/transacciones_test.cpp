#include "apoyo/disco_pequeno.h"
#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/sistema/bloqueo_fichero.h"

#include <QFile>

#include <functional>
#include <string>

using namespace ErroresJet;

namespace {

// The general and the data database of one workspace, and another program on the same files.
class TransaccionesPrueba : public BdPrueba {
protected:
    TransaccionesPrueba() {
        general = espacio.createDatabase(ruta(QStringLiteral("GEN16.MDB")));
        for (BaseDatos* b : {&bd, &general})
            b->execute(QStringLiteral("CREATE TABLE T (Codigo TEXT(9), Valor LONG)"));
        otro.setEsperaBloqueo(0);
    }

    void Anadir(BaseDatos& b, const char* codigo) {
        b.execute(QStringLiteral("INSERT INTO T (Codigo, Valor) VALUES (?, 1)"),
                  {QString::fromLatin1(codigo)});
    }

    // Rows as another program sees them.
    long Filas(const char* fichero) {
        EspacioTrabajo ajeno;
        return ajeno.openDatabase(ruta(QString::fromLatin1(fichero)))
            .openRecordset(QStringLiteral("T"))
            .recordCount();
    }

    BaseDatos general;
    EspacioTrabajo otro;
};

} // namespace

TEST_F(TransaccionesPrueba, AbarcaLaBaseGeneralYLaDeDatos) {
    espacio.beginTrans();
    Anadir(bd, "A");
    Anadir(general, "A");
    EXPECT_EQ(Filas("DATOS.MDB"), 0) << "nothing shows before the commit";
    espacio.rollback();
    EXPECT_EQ(Filas("DATOS.MDB"), 0);
    EXPECT_EQ(Filas("GEN16.MDB"), 0);

    espacio.beginTrans();
    Anadir(bd, "B");
    Anadir(general, "B");
    espacio.commitTrans();
    EXPECT_EQ(Filas("DATOS.MDB"), 1);
    EXPECT_EQ(Filas("GEN16.MDB"), 1);
}

// A commit of one file leaves its journal beside it with the header cleared, so that nothing
// plays it back, and no bigger than 1 MB however much the transaction wrote; a commit over both
// files leaves both journals empty. Another program sees every row.
TEST_F(TransaccionesPrueba, ElDiarioQuedaSinCabeceraYAcotado) {
    Anadir(bd, "A");
    espacio.beginTrans();
    for (int i = 0; i < 17; ++i)
        bd.execute(QStringLiteral("INSERT INTO T (Codigo, Valor) SELECT Codigo, Valor FROM T"));
    espacio.commitTrans();
    bd.execute(QStringLiteral("UPDATE T SET Valor = 2"));
    const auto diario = [&](const char* fichero) {
        QFile f(ruta(QString::fromLatin1(fichero) + QStringLiteral("-journal")));
        return f.open(QIODevice::ReadOnly) ? std::make_pair(f.size(), f.read(28))
                                           : std::make_pair(qint64(-1), QByteArray());
    };
    const auto [tamano, cabecera] = diario("DATOS.MDB");
    EXPECT_GT(tamano, 0);
    EXPECT_LE(tamano, 1048576);
    EXPECT_EQ(cabecera, QByteArray(28, '\0'));
    EXPECT_EQ(otro.openDatabase(ruta(QStringLiteral("DATOS.MDB")))
                  .contarFilas(QStringLiteral("SELECT Valor FROM T WHERE Valor = 2"), {}),
              131072);

    espacio.beginTrans();
    bd.execute(QStringLiteral("UPDATE T SET Valor = 3 WHERE Valor = 2"));
    Anadir(general, "B");
    espacio.commitTrans();
    EXPECT_EQ(diario("DATOS.MDB").first, 0);
    EXPECT_EQ(diario("GEN16.MDB").first, 0);
    EXPECT_EQ(Filas("GEN16.MDB"), 1);
    EspacioTrabajo ajeno;
    EXPECT_EQ(ajeno.openDatabase(ruta(QStringLiteral("DATOS.MDB")))
                  .contarFilas(QStringLiteral("SELECT Valor FROM T WHERE Valor = 3"), {}),
              131072);
}

TEST_F(TransaccionesPrueba, NivelesAnidados) {
    EXPECT_EQ(NumeroError([&] { espacio.commitTrans(); }), TransaccionNoIniciada);
    EXPECT_EQ(NumeroError([&] { espacio.rollback(); }), TransaccionNoIniciada);
    espacio.beginTrans();
    Anadir(bd, "externa");
    espacio.beginTrans();
    Anadir(bd, "interna");
    espacio.rollback();
    espacio.commitTrans();
    Recordset rs = bd.openRecordset(QStringLiteral("T"));
    EXPECT_EQ(Todos(rs, QStringLiteral("Codigo")), QStringList({"externa"}));
    for (int i = 0; i < 5; ++i)
        espacio.beginTrans();
    EXPECT_EQ(NumeroError([&] { espacio.beginTrans(); }), DemasiadasTransacciones);
    EXPECT_EQ(espacio.transactionLevel(), 5);
}

// Another program writing holds the file: writes raise the locked errors the reporter offers to
// retry, and succeed once it is done.
TEST_F(TransaccionesPrueba, EscriturasDeOtroProgramaBloquean) {
    Anadir(bd, "A");
    BaseDatos suya = otro.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
    otro.beginTrans();
    Anadir(suya, "B");

    Recordset pesimista = bd.openRecordset(QStringLiteral("T"));
    const long edicion = NumeroError([&] { pesimista.edit(); });
    EXPECT_TRUE(EsErrorBloqueo(edicion)) << edicion;
    Recordset optimista = bd.openRecordset(QStringLiteral("T"), TipoRecordset::Tabla, 0,
                                           BloqueoRecordset::Optimista);
    optimista.edit();
    optimista.setValue(QStringLiteral("Valor"), 2);
    const long actualizacion = NumeroError([&] { optimista.update(); });
    EXPECT_TRUE(EsErrorBloqueo(actualizacion)) << actualizacion;
    EXPECT_TRUE(EsErrorBloqueo(NumeroError([&] { Anadir(bd, "C"); })));

    otro.commitTrans();
    optimista.update();
    EXPECT_EQ(Filas("DATOS.MDB"), 2);
}

// A commit that meets a reader keeps the transaction, to be committed again or rolled back.
TEST_F(TransaccionesPrueba, UnCommitBloqueadoSeReintenta) {
    BaseDatos suya = otro.openDatabase(ruta(QStringLiteral("DATOS.MDB")));
    espacio.beginTrans();
    Anadir(bd, "A");
    otro.beginTrans();
    suya.openRecordset(QStringLiteral("T")).recordCount();
    EXPECT_TRUE(EsErrorBloqueo(NumeroError([&] { espacio.commitTrans(); })));
    EXPECT_EQ(espacio.transactionLevel(), 1);
    otro.commitTrans();
    espacio.commitTrans();
    EXPECT_EQ(Filas("DATOS.MDB"), 1);
}

// Two recordsets edit the same record: the later save would overwrite the earlier one.
TEST_F(TransaccionesPrueba, CambiosCruzadosEnElMismoRegistro) {
    Anadir(bd, "A");
    Recordset uno = bd.openRecordset(QStringLiteral("T"));
    Recordset dos = bd.openRecordset(QStringLiteral("T"));
    uno.edit();
    dos.edit();
    dos.setValue(QStringLiteral("Valor"), 2);
    dos.update();
    uno.setValue(QStringLiteral("Valor"), 3);
    EXPECT_EQ(NumeroError([&] { uno.update(); }), DatosCambiados);
    EXPECT_EQ(uno.value(QStringLiteral("Valor")).toInt(), 3) << "the edit stays to cancel";
    uno.cancelUpdate();
    EXPECT_EQ(uno.value(QStringLiteral("Valor")).toInt(), 2);
}

// Every file the layer opens carries the family's advisory lock.
TEST_F(TransaccionesPrueba, AperturaExclusiva) {
    const QString datos = ruta(QStringLiteral("DATOS.MDB"));
    EXPECT_TRUE(BloqueoFichero::EnUso(datos));
    EXPECT_EQ(NumeroError([&] { otro.openDatabase(datos, true); }), FicheroEnUso);
    EXPECT_EQ(NumeroError([&] { espacio.openDatabase(datos, true); }), FicheroEnUso);
    general.close();
    BaseDatos exclusiva = otro.openDatabase(ruta(QStringLiteral("GEN16.MDB")), true);
    EXPECT_EQ(NumeroError([&] { espacio.openDatabase(ruta(QStringLiteral("GEN16.MDB"))); }),
              AbiertaExclusiva);
    exclusiva.close();
    espacio.close();
    EXPECT_FALSE(BloqueoFichero::EnUso(datos));
    EXPECT_EQ(NumeroError([&] { bd.openRecordset(QStringLiteral("T")); }), ObjetoNoValido);
}

// A step of the layer made of several statements is all or nothing: when a later statement fails,
// the earlier ones are undone, in the file and in the catalogue, inside a transaction of the
// program too (which keeps its own changes).
TEST_F(TransaccionesPrueba, UnPasoDeVariasSentenciasFallaEntero) {
    general.execute(QStringLiteral("CREATE TABLE L (Texto MEMO)"));
    general.execute(QStringLiteral("INSERT INTO L VALUES (?)"), {QString(300, u'x')});
    struct Caso {
        const char* nombre;
        std::function<void()> paso;
    };
    const Caso casos[] = {
        // The table is made, then its index names a field it lacks.
        {"tabla e indice",
         [&] {
             general.ejecutarDdl({QStringLiteral("CREATE TABLE H (Codigo TEXT(9), Modelo TEXT(9))"),
                                  QStringLiteral("CREATE INDEX Principal ON H (Falta) WITH PRIMARY")});
         }},
        // The table is made, then a row does not fit its text column.
        {"select into",
         [&] { general.execute(QStringLiteral("SELECT Left(Texto, 300) AS X INTO H FROM L")); }},
    };
    for (const bool enTransaccion : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (enTransaccion ? " en transacción" : ""));
            if (enTransaccion) {
                espacio.beginTrans();
                Anadir(general, "antes");
            }
            EXPECT_NE(NumeroError(c.paso), 0);
            EXPECT_FALSE(general.tableDefs().contains(QStringLiteral("H")));
            if (enTransaccion)
                espacio.commitTrans();
            EspacioTrabajo ajeno;
            EXPECT_FALSE(ajeno.openDatabase(ruta(QStringLiteral("GEN16.MDB")))
                             .tableDefs()
                             .contains(QStringLiteral("H")));
        }
    }
    EXPECT_EQ(Filas("GEN16.MDB"), 2);
    // Nothing is left behind to stop the table being made.
    general.ejecutarDdl({QStringLiteral("CREATE TABLE H (Codigo TEXT(9), Modelo TEXT(9))"),
                         QStringLiteral("CREATE INDEX Principal ON H (Codigo, Modelo) WITH PRIMARY")});
    EXPECT_TRUE(general.tableDefs().item(QStringLiteral("H")).index(QStringLiteral("Principal")).primary());
}

namespace {

// A data file on a small disk of its own, with the numbered rows of a taxpayer.
class DiscoLlenoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        SALTAR_SIN_DISCO_PEQUENO(disco);
        espacio.setEsperaBloqueo(0);
        fichero = disco.ruta(QStringLiteral("RUK16.MDB"));
        bd = espacio.createDatabase(fichero);
        bd.ejecutarDdl({QStringLiteral("CREATE TABLE Actividades (Codigo TEXT(9), "
                                       "Contador COUNTER, Texto MEMO)"),
                        QStringLiteral("CREATE INDEX Principal ON Actividades (Codigo, Contador) "
                                       "WITH PRIMARY")});
        rs = bd.openRecordset(QStringLiteral("Actividades"));
        Anadir(rs, 1);
    }

    // A new row of the taxpayer "A" with a text of the size given; the counter it was given.
    static int Anadir(Recordset& r, int kilobytes) {
        r.addNew();
        r.setValue(QStringLiteral("Codigo"), QStringLiteral("A"));
        r.setValue(QStringLiteral("Texto"), QString(kilobytes * 1024, u'x'));
        const int contador = r.value(QStringLiteral("Contador")).toInt();
        r.update();
        return contador;
    }

    DiscoPequeno disco{512};
    EspacioTrabajo espacio;
    QString fichero;
    BaseDatos bd;
    Recordset rs;
};

} // namespace

// A full disk. Rows beyond what SQLite keeps in memory must be written during the transaction,
// and that failure makes SQLite undo the whole transaction by itself; fewer rows fail at the
// commit, which SQLite leaves to be rolled back. Either way the program sees the disk's error, its
// rollbacks are quiet, the level is 0, and once there is room the counters go on from the rows
// that stayed, stored in the file for the next program that adds one.
TEST_F(DiscoLlenoPrueba, LaTransaccionQueNoCabeSeDeshace) {
    struct Caso {
        const char* nombre;
        int filas;
        int nivelesDeFuera; // transactions of the program around the one that fails
    };
    const Caso casos[] = {
        {"una fila no cabe", 30, 0},
        {"el commit no cabe", 3, 0},
        {"dentro de otra transacción", 30, 2},
    };
    int filas = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        disco.llenar();
        for (int i = 0; i < c.nivelesDeFuera; ++i)
            espacio.beginTrans();
        long numero = 0;
        QString descripcion;
        try {
            EnTransaccion(espacio, [&] {
                for (int i = 0; i < c.filas; ++i)
                    Anadir(rs, 100);
            });
        } catch (const ErrorSistema& e) {
            numero = e.numero();
            descripcion = e.descripcion();
        }
        EXPECT_EQ(numero, DiscoLleno);
        EXPECT_EQ(descripcion, QStringLiteral("No hay espacio suficiente en el disco."));
        EXPECT_EQ(espacio.transactionLevel(), 0);
        // What the levels outside did went with it: no commit of theirs can keep it.
        for (int i = 0; i < c.nivelesDeFuera; ++i) {
            EXPECT_EQ(NumeroError([&] { espacio.commitTrans(); }), DiscoLleno);
            EXPECT_EQ(NumeroError([&] { espacio.rollback(); }), 0);
        }
        EXPECT_EQ(NumeroError([&] { espacio.rollback(); }), TransaccionNoIniciada);
        disco.vaciar();

        EXPECT_EQ(Anadir(rs, 1), ++filas);
        {
            // The next program to open the file.
            EspacioTrabajo otro;
            Recordset suyo =
                otro.openDatabase(fichero).openRecordset(QStringLiteral("Actividades"));
            int contador = 0;
            EXPECT_EQ(NumeroError([&] { contador = Anadir(suyo, 1); }), 0);
            EXPECT_EQ(contador, ++filas);
        }
        EXPECT_EQ(EnTransaccion(espacio, [&] { return Anadir(rs, 1); }), ++filas);
        QStringList contadores;
        for (int i = 1; i <= filas; ++i)
            contadores << QString::number(i);
        EXPECT_EQ(Todos(rs, QStringLiteral("Contador")), contadores);
    }
}
