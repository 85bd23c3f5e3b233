#include "apoyo/apoyo.h"
#include "apoyo/danos_bd.h"
#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/sistema/fichero_entero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ErroresJet;

// Named apart: the test files of this folder may share one unit.
namespace reparacion_bd_prueba {

const QString kClave = QStringLiteral(";pwd=tolmo");
constexpr int kFilas = 2000;

// The files of a directory but the journals the layer keeps beside its databases.
QStringList Ficheros(const QString& carpeta) {
    QStringList r;
    for (const QString& f : QDir(carpeta).entryList(QDir::Files))
        if (!f.endsWith(QStringLiteral("-journal")))
            r.append(f);
    return r;
}

QByteArray Bytes(const QString& fichero) {
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class ReparacionBd : public ::testing::Test {
protected:
    ReparacionBd() : fichero(dir.ruta(QStringLiteral("RUK16.MDB"))) {
        EspacioTrabajo espacio;
        BaseDatos b = espacio.createDatabase(fichero, kClave);
        b.execute(QStringLiteral("CREATE TABLE T (Codigo TEXT(9), Nombre TEXT(60))"));
        b.execute(QStringLiteral("CREATE INDEX Principal ON T (Codigo) WITH PRIMARY"));
        b.execute(QStringLiteral("CREATE TABLE Otra (Codigo TEXT(9))"));
        espacio.beginTrans();
        for (int i = 0; i < kFilas; ++i)
            b.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                      {QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                       QStringLiteral("Nombre de la fila %1").arg(i)});
        b.execute(QStringLiteral("INSERT INTO Otra VALUES ('A')"));
        espacio.commitTrans();
        b.close();
    }

    // The codes T holds, in the order of its primary index.
    QStringList Codigos() const {
        EspacioTrabajo e;
        Recordset rs = e.openDatabase(fichero, false, true, kClave).openRecordset(QStringLiteral("T"));
        QStringList codigos;
        for (; !rs.eof(); rs.moveNext())
            codigos.append(rs.value(QStringLiteral("Codigo")).toString());
        return codigos;
    }

    static bool Privado(const QString& f) {
        return (QFileInfo(f).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                              QFile::WriteOther)) == 0;
    }

    DirectorioPrueba dir;
    QString fichero;
};

// A sound file is compacted through a new file checked beside it; the original is kept, the file
// stays private, and what a rebuild cut short left beside it goes.
TEST_F(ReparacionBd, SanaSeCompactaGuardandoElOriginal) {
    const QByteArray antes = Bytes(fichero);
    // What a killed rebuild or reindex leaves, their journals too: a stale journal beside the
    // new file would be rolled back into it.
    const char* const restos[] = {".reparada", ".reparada-journal", ".reindexada",
                                  ".reindexada-journal"};
    for (const char* resto : restos)
        GrabarFicheroEntero(fichero + QString::fromLatin1(resto), "restos");
    const QString original = dir.ruta(QStringLiteral("RUK16.MDB.20160301101500"));
    int avances = 0;
    const InformeReparacion informe =
        EspacioTrabajo::repairDatabase(fichero, kClave, {original, [&] { ++avances; }});
    EXPECT_EQ(informe.estado, InformeReparacion::Estado::Sana);
    EXPECT_TRUE(informe.tablas.isEmpty());
    EXPECT_GT(avances, 0);
    EXPECT_EQ(Bytes(original), antes);
    EXPECT_TRUE(Privado(original));
    EXPECT_TRUE(Privado(fichero));
    EXPECT_EQ(Codigos().size(), kFilas);
    EXPECT_EQ(DanosBd::Integridad(fichero), QStringLiteral("ok"));
    for (const char* resto : restos)
        EXPECT_FALSE(QFileInfo::exists(fichero + QString::fromLatin1(resto))) << resto;
    EXPECT_EQ(Ficheros(dir.ruta()).size(), 2);

    // The place of the original is never written over.
    const QByteArray compactado = Bytes(fichero);
    EXPECT_EQ(NumeroError([&] { EspacioTrabajo::repairDatabase(fichero, kClave, {original, {}}); }),
              BaseYaExiste);
    EXPECT_EQ(NumeroError([&] {
                  EspacioTrabajo::compactDatabase(fichero, QString(), kClave, {original, {}});
              }),
              BaseYaExiste);
    EXPECT_EQ(Bytes(fichero), compactado);
    EXPECT_EQ(Bytes(original), antes);
}

// A damaged entry of an index is built again from the rows: every row kept, the index sound.
TEST_F(ReparacionBd, IndiceDanadoSeReindexa) {
    const QList<int> hojas = DanosBd::PaginasHoja(fichero, QStringLiteral("T|Principal"));
    ASSERT_GT(hojas.size(), 3);
    DanosBd::CambiarClave(fichero, hojas[2]);
    ASSERT_NE(DanosBd::Integridad(fichero), QStringLiteral("ok"));
    const InformeReparacion informe = EspacioTrabajo::repairDatabase(fichero, kClave);
    EXPECT_EQ(informe.estado, InformeReparacion::Estado::Reindexada);
    EXPECT_EQ(DanosBd::Integridad(fichero), QStringLiteral("ok"));
    const QStringList codigos = Codigos();
    ASSERT_EQ(codigos.size(), kFilas);
    for (int i = 0; i < kFilas; ++i)
        ASSERT_EQ(codigos[i], QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
    EXPECT_FALSE(QFileInfo::exists(fichero + QStringLiteral(".reindexada")));
}

// A page of a table that cannot be read: every other row is saved, and the rows of that page are
// reported lost, as the range of their numbers. The first and the last pages are found too, when
// the table's first or last row number cannot be read.
TEST_F(ReparacionBd, PaginaDeTablaDanadaSalvaLasDemasFilas) {
    const QList<int> hojas = DanosBd::PaginasHoja(fichero, QStringLiteral("T"));
    ASSERT_GT(hojas.size(), 4);
    const QByteArray sano = Bytes(fichero);
    for (const int cual : {0, 2, static_cast<int>(hojas.size()) - 1}) {
        SCOPED_TRACE(cual);
        GrabarFicheroEntero(fichero, sano);
        const QList<qint64> filas = DanosBd::FilasDePagina(fichero, hojas[cual]);
        ASSERT_FALSE(filas.isEmpty());
        DanosBd::Borrar(fichero, hojas[cual]);
        const QByteArray danado = Bytes(fichero);
        const QString original = dir.ruta(QStringLiteral("original%1").arg(cual));
        const InformeReparacion informe =
            EspacioTrabajo::repairDatabase(fichero, kClave, {original, {}});

        EXPECT_EQ(informe.estado, InformeReparacion::Estado::Salvada);
        const auto perdidas = informe.conPerdidas();
        ASSERT_EQ(perdidas.size(), 1);
        EXPECT_EQ(perdidas[0].nombre, QStringLiteral("T"));
        EXPECT_EQ(perdidas[0].filas, kFilas - filas.size());
        ASSERT_EQ(perdidas[0].perdidos.size(), 1);
        EXPECT_EQ(perdidas[0].perdidos[0].first, filas.first());
        EXPECT_EQ(perdidas[0].perdidos[0].second, filas.last());
        for (const InformeReparacion::Tabla& t : informe.tablas) {
            if (t.nombre == u"Otra") {
                EXPECT_EQ(t.filas, 1);
            }
        }

        EXPECT_EQ(DanosBd::Integridad(fichero), QStringLiteral("ok"));
        EXPECT_TRUE(Privado(fichero));
        EXPECT_EQ(Bytes(original), danado);
        // The rows saved are the rows that were there, in their index.
        QStringList esperados;
        for (qint64 n = 1; n <= kFilas; ++n)
            if (!filas.contains(n))
                esperados.append(QStringLiteral("%1").arg(n - 1, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(Codigos(), esperados);
        EXPECT_EQ(NumeroError([&] { EspacioTrabajo().openDatabase(fichero); }), ClaveNoValida);
    }
}

// Nothing can be saved from a file whose header or table definitions cannot be read: 3343, and
// the file is left as it was, with nothing beside it.
TEST_F(ReparacionBd, SinCabeceraNadaSeSalva) {
    const QByteArray sano = Bytes(fichero);
    const std::function<void()> danos[] = {
        [&] { DanosBd::BorrarCabecera(fichero); },
        [&] {
            for (int pagina : DanosBd::PaginasHoja(fichero, QStringLiteral("MSysCampos")))
                DanosBd::Borrar(fichero, pagina);
        },
        // Rows of tables the program no longer knows are no database of its.
        [&] {
            for (int pagina : DanosBd::PaginasHoja(fichero, QStringLiteral("MSysTablas")))
                DanosBd::Borrar(fichero, pagina);
        },
    };
    for (const auto& danar : danos) {
        GrabarFicheroEntero(fichero, sano);
        danar();
        const QByteArray danado = Bytes(fichero);
        EXPECT_EQ(NumeroError([&] {
                      EspacioTrabajo::repairDatabase(fichero, kClave,
                                                     {dir.ruta(QStringLiteral("original")), {}});
                  }),
                  FormatoNoReconocido);
        EXPECT_EQ(Bytes(fichero), danado);
        EXPECT_EQ(Ficheros(dir.ruta()), QStringList{QStringLiteral("RUK16.MDB")});
    }
}

} // namespace reparacion_bd_prueba
