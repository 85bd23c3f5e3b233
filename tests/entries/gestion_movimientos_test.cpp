#include "entries/gestion_movimientos.h"
#include "libro_prueba.h"

namespace {

class GestionMovimientos : public LibroPrueba {
protected:
    qint64 Entrada(const char* tipo, qint64 numero, QDate fecha = QDate(2016, 3, 1)) {
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, NumeroActividad, "
                                       "TipoIG, Fecha) VALUES (?, ?, ?, 'I', ?)"),
                        {kCodigoMov, QString::fromLatin1(tipo), numero, fecha});
        return Valor(QStringLiteral("SELECT Max(Contador) FROM Movimientos"), {}).toLongLong();
    }
    qint64 Fila(const char* tabla, const char* descripcion) {
        DbDatos.execute(QStringLiteral("INSERT INTO [") + QString::fromLatin1(tabla) +
                            QStringLiteral("] (Codigo, Descripcion) VALUES (?, ?)"),
                        {kCodigoMov, QString::fromUtf8(descripcion)});
        return Valor(QStringLiteral("SELECT Max(Contador) FROM [") + QString::fromLatin1(tabla) + QStringLiteral("]"), {})
            .toLongLong();
    }
};

// Each entry's activity is sought in the table its kind names: a business-module activity whose
// counter no direct activity has is an activity, and a kind without that row is not, whatever
// the direct activities hold.
TEST_F(GestionMovimientos, LaActividadSeBuscaEnLaTablaDeSuTipo) {
    // Counters apart from the direct activity's, so that only the kind tells them.
    for (int i = 0; i < 3; ++i) {
        Fila("Modulos Empresariales", "relleno");
        Fila("Modulos Agrarios", "relleno");
    }
    const qint64 modulo = Fila("Modulos Empresariales", "Bar");
    const qint64 agraria = Fila("Modulos Agrarios", "Olivar");
    ASSERT_NE(modulo, actividad);
    DbDatos.execute(QStringLiteral("DELETE FROM [Modulos Agrarios] WHERE Descripcion = 'relleno'"));
    ASSERT_NE(agraria, actividad);
    Entrada("D", actividad);
    Entrada("D", actividad);
    Entrada("E", modulo);
    Entrada("A", agraria);
    const qint64 sinDirecta = Entrada("D", modulo);                 // no direct row with that number
    const qint64 sinAgraria = Entrada("A", actividad, QDate(2016, 5, 1)); // the direct one's number
    const qint64 otraSinAgraria = Entrada("A", actividad, QDate(2016, 4, 1));

    struct Esperada {
        const char* tipo;
        qint64 numero;
        const char* descripcion;
        long movimientos;
    };
    QList<Esperada> esperadas = {{"A", agraria, "Olivar", 1},
                                 {"A", actividad, "*** Sin actividad", 2},
                                 {"D", actividad, "Librería", 2},
                                 {"D", modulo, "*** Sin actividad", 1},
                                 {"E", modulo, "Bar", 1}};
    std::sort(esperadas.begin(), esperadas.end(), [](const auto& a, const auto& b) {
        return std::pair(QString::fromLatin1(a.tipo), a.numero) < std::pair(QString::fromLatin1(b.tipo), b.numero);
    });
    QList<ActividadDeMovimientos> lista = ActividadesDeMovimientos(DbDatos, kCodigoMov);
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
        return std::pair(a.tipo, a.numero) < std::pair(b.tipo, b.numero);
    });
    ASSERT_EQ(lista.size(), esperadas.size());
    for (int i = 0; i < lista.size(); ++i) {
        EXPECT_EQ(lista[i].tipo, QString::fromLatin1(esperadas[i].tipo)) << i;
        EXPECT_EQ(lista[i].numero, esperadas[i].numero) << i;
        EXPECT_EQ(lista[i].descripcion, QString::fromUtf8(esperadas[i].descripcion)) << i;
        EXPECT_EQ(lista[i].movimientos, esperadas[i].movimientos) << i;
    }
    QList<qint64> sin = MovimientosSinActividad(DbDatos, kCodigoMov);
    std::sort(sin.begin(), sin.end());
    EXPECT_EQ(sin, (QList<qint64>{sinDirecta, sinAgraria, otraSinAgraria}));

    // Deleting those entries keeps every entry of an existing activity.
    EliminarMovimientos(DbDatos, kCodigoMov, sin);
    EXPECT_EQ(Cuenta(), 4);
    EXPECT_TRUE(MovimientosSinActividad(DbDatos, kCodigoMov).isEmpty());
}

// The substitution moves every entry of one kind and number, and nothing of another kind with
// the same number.
TEST_F(GestionMovimientos, SustituirMueveSoloEsaActividad) {
    const qint64 modulo = Fila("Modulos Empresariales", "Bar");
    Entrada("D", 77);
    Entrada("D", 77);
    Entrada("E", 77);
    EXPECT_EQ(SustituirActividad(DbDatos, kCodigoMov, QStringLiteral("d"), 77, QStringLiteral("e"), modulo), 2);
    EXPECT_EQ(Cuenta(QStringLiteral(" AND TipoActividad = 'E' AND NumeroActividad = ?"), {modulo}), 2);
    EXPECT_EQ(Cuenta(QStringLiteral(" AND TipoActividad = 'E' AND NumeroActividad = 77")), 1);
}

} // namespace
