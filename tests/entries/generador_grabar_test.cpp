#include "entries/generador_grabar.h"
#include "entries/libro_movimientos.h"
#include "libro_prueba.h"

#include "platform/error_sistema.h"

namespace {

class GrabarGeneradosPrueba : public LibroPrueba {
protected:
    LoteGenerado Lote(const QString& tipoIG, qint64 concepto) {
        LoteGenerado l;
        l.codigo = kCodigoMov + QStringLiteral("  ");
        l.tipoActividad = QStringLiteral("D");
        l.numeroActividad = actividad;
        l.tipoIG = tipoIG;
        l.numConcepto = concepto;
        l.concepto = QStringLiteral("Alquiler local");
        l.claseMov = QStringLiteral("A");
        l.regimenIva = QStringLiteral("S");
        l.porcentajeIva = Euros("21");
        l.porcentajeRecargo = Euros("5.2");
        l.conceptos = LeerConceptosMov(DbDatos, kCodigoMov);
        return l;
    }
    QVector<MovimientoGenerado> Meses(int n, const QString& nif) {
        QVector<MovimientoGenerado> r;
        for (int m = 1; m <= n; ++m)
            r.append({QDate(2016, m, 28), Euros("1000"), Euros("950.41"), Euros("199.59"), Euros("0"),
                      Euros("150"), QStringLiteral("Alquiler del mes"), nif});
        return r;
    }
    QVariantMap Fila(int n) {
        qint64 contador = 0;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE Codigo = ? ORDER BY Fecha"),
                              {kCodigoMov}, [&](const QVector<QVariant>& f) {
                                  contador = f[0].toLongLong();
                                  return --n >= 0;
                              });
        return *LeerMovimiento(DbDatos, kCodigoMov, contador);
    }
};

// Every column the batch names, the side's flags of the concept, and the client found by NIF.
TEST_F(GrabarGeneradosPrueba, GuardaCadaFilaComoUnMovimiento) {
    DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionGasto2, IvaGasto2, "
                                   "RentaGasto2, [347Gasto2], IvaIngreso2, RentaIngreso2, [347Ingreso2]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {kCodigoMov, QStringLiteral("Alquiler local"), QStringLiteral("Ex"),
                     QStringLiteral("No"), QStringLiteral("Sí"), QStringLiteral("Sí"),
                     QStringLiteral("Sí"), QStringLiteral("No")});
    const qint64 cliente = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
    EXPECT_EQ(GrabarGenerados(DbDatos, Lote(QStringLiteral("G"), 2), Meses(3, QStringLiteral(" B1 "))), 3);
    ASSERT_EQ(Cuenta(), 3);
    const QVariantMap f = Fila(1);
    EXPECT_EQ(f.value("Fecha").toDate(), QDate(2016, 2, 28));
    EXPECT_EQ(f.value("FechaFactura").toDate(), QDate(2016, 2, 28));
    EXPECT_EQ(f.value("TipoActividad").toString(), QStringLiteral("D"));
    EXPECT_EQ(f.value("NumeroActividad").toLongLong(), actividad);
    EXPECT_EQ(f.value("TipoIG").toString(), QStringLiteral("G"));
    EXPECT_EQ(f.value("NumConcepto").toLongLong(), 2);
    EXPECT_EQ(f.value("Concepto").toString(), QStringLiteral("Alquiler local"));
    EXPECT_EQ(f.value("ClaseMov").toString(), QStringLiteral("A"));
    EXPECT_EQ(f.value("RegimenIva").toString(), QStringLiteral("S"));
    EXPECT_EQ(f.value("Comentario").toString(), QStringLiteral("Alquiler del mes"));
    EXPECT_EQ(Dinero(f.value("ImporteFactura")), Euros("1000"));
    EXPECT_EQ(Dinero(f.value("Retencion")), Euros("150"));
    EXPECT_EQ(Dinero(f.value("BaseImponible1")), Euros("950.41"));
    EXPECT_EQ(Dinero(f.value("CuotaIva1")), Euros("199.59"));
    EXPECT_EQ(Dinero(f.value("PorcentajeIva1")), Euros("21"));
    EXPECT_EQ(Dinero(f.value("PorcentajeEquiva1")), Euros("5.2"));
    EXPECT_EQ(Dinero(f.value("BaseImponible2")), Euros("0"));
    for (const char* c : {"IvaDeducible1", "IvaDeducible2", "IvaDeducible3"})
        EXPECT_EQ(f.value(c).toString(), QStringLiteral("Ex")) << c;
    for (const char* c : {"IRPF1", "IRPF2", "IRPF3"})
        EXPECT_EQ(f.value(c).toString(), QStringLiteral("No")) << c;
    for (const char* c : {"C3471", "C3472", "C3473"})
        EXPECT_EQ(f.value(c).toString(), QStringLiteral("Sí")) << c;
    EXPECT_EQ(f.value("NifClienteProveedor").toString(), QStringLiteral("B1"));
    EXPECT_EQ(f.value("ContadorClienteProveedor").toLongLong(), cliente);
    EXPECT_EQ(f.value("SerieFactura").toString(), QString());
}

// No concept, or a NIF that names no client: flags "Sí", no client.
TEST_F(GrabarGeneradosPrueba, SinConceptoNiClienteConocido) {
    for (const qint64 concepto : {qint64(0), qint64(-3), qint64(16)}) {
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        GrabarGenerados(DbDatos, Lote(QStringLiteral("I"), concepto), Meses(1, QStringLiteral("Z9")));
        const QVariantMap f = Fila(0);
        for (const char* c : {"IvaDeducible1", "IRPF2", "C3473"})
            EXPECT_EQ(f.value(c).toString(), QStringLiteral("Sí")) << c << " " << concepto;
        EXPECT_EQ(f.value("NifClienteProveedor").toString(), QString());
        EXPECT_EQ(f.value("ContadorClienteProveedor").toLongLong(), 0);
    }
}

// A failure on the third entry leaves none of the batch; the same batch saved again is stored
// once.
TEST_F(GrabarGeneradosPrueba, UnFalloAMitadNoDejaNadaDelLote) {
    GrabarGenerados(DbDatos, Lote(QStringLiteral("I"), 1), Meses(1, QString()));
    const auto fallar = [](int n) {
        if (n == 2)
            throw ErrorSistema(3260, QStringLiteral("bloqueado"));
    };
    EXPECT_THROW(GrabarGenerados(DbDatos, Lote(QStringLiteral("I"), 1), Meses(5, QString()), fallar),
                 ErrorSistema);
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_EQ(Espacio().transactionLevel(), 0);
    EXPECT_EQ(GrabarGenerados(DbDatos, Lote(QStringLiteral("I"), 1), Meses(5, QString())), 5);
    EXPECT_EQ(Cuenta(), 6);
}

// A comment longer than the column is cut to it rather than failing the batch.
TEST_F(GrabarGeneradosPrueba, ElComentarioSeCortaAlAnchoDeLaColumna) {
    auto movs = Meses(1, QString());
    movs[0].comentario = QString(50, u'x');
    GrabarGenerados(DbDatos, Lote(QStringLiteral("I"), 1), movs);
    EXPECT_EQ(Fila(0).value("Comentario").toString(), QString(40, u'x'));
}

} // namespace
