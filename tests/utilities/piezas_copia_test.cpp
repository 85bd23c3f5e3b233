#include "utilities/piezas_copia.h"

#include <gtest/gtest.h>

namespace {

// Bytes that differ from block to block, so that a piece out of place or a stretch lost shows.
QByteArray BytesDePiezas(qint64 longitud) {
    QByteArray bytes(longitud, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 i = 0; i < longitud; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x & 0xff);
    }
    return bytes;
}

} // namespace

// The lengths a database is cut into at 1400 KB a piece: one plain copy below 1,433,600 bytes,
// else pieces of 42 blocks of 32,767 bytes and the rest, the final partial block in the last one.
TEST(PiezasCopia, TamanosDeLasPiezas) {
    struct Caso {
        qint64 longitud;
        QList<qint64> piezas;
    };
    const Caso casos[] = {
        {0, {0}},
        {1, {1}},
        {1376214, {1376214}},        // a full piece's length is still one plain copy
        {1433599, {1433599}},        // one byte under 1400 × 1024
        {1433600, {1376214, 57386}}, // 43 blocks and 24,619 bytes
        {3000000, {1376214, 1376214, 247572}},
        {2752428, {1376214, 1376214}}, // exactly 84 blocks: no partial block
        {2752429, {1376214, 1376215}}, // a partial block joins the last full piece
        {2752428 + 32766, {1376214, 1408980}},
        {2752428 + 32767, {1376214, 1376214, 32767}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.longitud);
        EXPECT_EQ(PiezasCopia::Tamanos(c.longitud), c.piezas);
    }
    EXPECT_EQ(PiezasCopia::TamanoCompleto(), 1376214);
    // Below 32 KB nothing is cut.
    EXPECT_TRUE(PiezasCopia::Tamanos(100000, 31).isEmpty());
    // The smallest piece size still makes progress: one block a piece, and the partial block
    // in one of its own, since a full piece is past the limit.
    EXPECT_EQ(PiezasCopia::Tamanos(3 * 32767 + 5, 32), (QList<qint64>{32767, 32767, 32767, 5}));
}

// Cutting and joining give the bytes back, whatever the length.
TEST(PiezasCopia, CortarYJuntarDevuelvenLosBytes) {
    for (const qint64 longitud : {qint64(0), qint64(100), qint64(1433599), qint64(1433600),
                                  qint64(3000000), qint64(2752428), qint64(4200000)}) {
        SCOPED_TRACE(longitud);
        const QByteArray bytes = BytesDePiezas(longitud);
        const QList<QByteArray> piezas = PiezasCopia::Cortar(bytes);
        QList<qint64> tamanos;
        for (const QByteArray& p : piezas)
            tamanos << p.size();
        EXPECT_EQ(tamanos, PiezasCopia::Tamanos(longitud));
        const std::optional<QByteArray> juntas = PiezasCopia::Juntar(piezas);
        ASSERT_TRUE(juntas.has_value());
        EXPECT_TRUE(*juntas == bytes);
    }
}

// Pieces that a cut cannot give are not joined: a short or long piece, one missing, one extra.
TEST(PiezasCopia, PiezasIncoherentesNoSeJuntan) {
    const QList<QByteArray> piezas = PiezasCopia::Cortar(BytesDePiezas(3000000));
    ASSERT_EQ(piezas.size(), 3);
    struct Caso {
        const char* nombre;
        QList<QByteArray> piezas;
    };
    QList<QByteArray> corta = piezas;
    corta[0].chop(1);
    QList<QByteArray> bloqueMenos = piezas;
    bloqueMenos[1].chop(32767);
    QList<QByteArray> larga = piezas;
    larga[0].append('x');
    QList<QByteArray> vaciaAlFinal = piezas;
    vaciaAlFinal.append(QByteArray());
    QList<QByteArray> unaGrande{piezas[0] + piezas[1]};
    const Caso casos[] = {
        {"una pieza intermedia corta", corta},
        {"una pieza intermedia con un bloque menos", bloqueMenos},
        {"una pieza intermedia larga", larga},
        {"una pieza de más, vacía", vaciaAlFinal},
        {"las piezas en otro orden", {piezas[2], piezas[0], piezas[1]}},
        {"una sola pieza mayor que 1400 KB", unaGrande},
        {"ninguna pieza", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_FALSE(PiezasCopia::Juntar(c.piezas).has_value());
    }
}

TEST(PiezasCopia, NombreDeLaPieza) {
    EXPECT_EQ(PiezasCopia::NombrePieza(QStringLiteral("GEN16.MDB"), 1),
              QStringLiteral("GEN16.MDB.001"));
    EXPECT_EQ(PiezasCopia::NombrePieza(QStringLiteral("Ruk16.Mdb"), 12),
              QStringLiteral("Ruk16.Mdb.012"));
}

// The second set of names, and what a backup counts as its own in a folder: pieces of either
// set and the temporaries a write cut short leaves beside them; nothing else.
TEST(PiezasCopia, NombresDeLosDosJuegos) {
    const QString gen = QStringLiteral("GEN16.MDB");
    EXPECT_EQ(PiezasCopia::NombrePieza(gen, 3, 1), QStringLiteral("GEN16.MDB.B.003"));
    for (const char* nombre : {"GEN16.MDB.001", "gen16.mdb.b.020", "GEN16.MDB.002.Xa3f9Q",
                               "GEN16.MDB.B.001.abcdef"})
        EXPECT_TRUE(PiezasCopia::EsNombreDePieza(QString::fromLatin1(nombre), gen)) << nombre;
    for (const char* nombre : {"GEN16.MDB", "GEN16.MDB.01", "GEN16.MDB.C.001", "GEN16.MDB.001.abc",
                               "XGEN16.MDB.001", "GEN16.MDB.0001", "RUK16.MDB.001"})
        EXPECT_FALSE(PiezasCopia::EsNombreDePieza(QString::fromLatin1(nombre), gen)) << nombre;
}
