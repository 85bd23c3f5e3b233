/*
 * Tests the model 180 form window from start to finish. Each test books rents against lessor cards
 * under one taxpayer code, opens the 180 as a user would and imports the books into it. It then
 * checks what the window shows, what gets stored and the fixed-width file written for the agency.
 * The fixture's helpers write rows straight into ClientesProveedores and Movimientos. Every dialog
 * must be answered in advance through the scripted `guion`, and each test ends by checking that
 * the script was used up and that `informador` received no calls.
 */
#include "escenario_ventanas.h"
#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_180.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/graba_telema.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "forms/output/telematico_informativo.h"
#include "maintenance/ventana_registro.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "platform/text/texto_telematico.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace modelo_180_ventanas {

using Dialogos::Respuesta;

// Registered during static initialisation, so the shared environment is in place before any test
// of the binary runs. Google Test takes ownership of the object; the pointer is kept only for that
// side effect.
[[maybe_unused]] const auto* const kEspacioModelo180 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-180");

class Modelo180Ventanas : public VentanasDePrueba {
protected:
    // Each test starts from a new installation with the import and output routines registered,
    // because the tests import into the window and write its file.
    Modelo180Ventanas() {
        Instalar();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    // Every card gets the same postal codes and situation. The 46002 given as
    // ArrendadoCodigoPostal is the value the written lessor record must end with.
    void Arrendador(const QString& nif, const QString& nombre) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, CodigoPostal, "
                                       "ArrendadoCodigoPostal, CodigoSituacion) VALUES (?, ?, ?, '46001', "
                                       "'46002', '3')"),
                        {kCodigo, nif, nombre});
    }

    // A negative base books a refund. An amount that Importe cannot convert falls back to a
    // default-constructed Importe rather than aborting the insert.
    void Alquiler(const QDate& fecha, const QString& nif, double base, double retencion) {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, NumeroActividad, TipoIG, "
                           "RegimenIva, Fecha, ClaseMov, NifClienteProveedor, BaseImponible1, "
                           "Retencion) VALUES (?, 'D', 1, 'G', 'G', ?, 'A', ?, ?, ?)"),
            {kCodigo, fecha, nif, QVariant::fromValue(Importe::desdeDouble(base).value_or(Importe())),
             QVariant::fromValue(Importe::desdeDouble(retencion).value_or(Importe()))});
    }

    DirectorioPrueba salida;
};

// Two lessors' rents of the four quarters in the books (1.000,00 and 600,00 a month at 19 %,
// RIRPF art. 100; the second refunds 9.000,00 in December); the 180 opened in the form window,
// imported, saved as shown and written as the agency's file, read back against the 2016 design.
// The cards name the lessors as typed; the file as the design names a person or a company.
TEST_F(Modelo180Ventanas, DelLibroAlFicheroPorLaVentanaDelImpreso) {
    AltaContribuyente(kCodigo);
    Arrendador(QStringLiteral("55555555K"), QStringLiteral("López Ruiz, Juan"));
    Arrendador(QStringLiteral("B76543214"), QStringLiteral("Inmuebles, S.L."));
    // Twelve rents each: the first lessor totals 12.000,00 base and 2.280,00 withheld, and the
    // second totals 7.200,00 and 1.368,00.
    for (int mes = 1; mes <= 12; ++mes) {
        Alquiler(QDate(2016, mes, 1), QStringLiteral("55555555K"), 1000, 190);
        Alquiler(QDate(2016, mes, 1), QStringLiteral("B76543214"), 600, 114);
    }
    // The refund brings the second lessor to 7.200,00 − 9.000,00 = −1.800,00, so the declared base
    // is 12.000,00 − 1.800,00 = 10.200,00.
    Alquiler(QDate(2016, 12, 20), QStringLiteral("B76543214"), -9000, 0);

    QString fichero;
    bool abierto = false;
    QList<double> mostrados;
    // If the window never reports itself open, it is closed so the opener returns and the ASSERT
    // on `abierto` fails instead of hanging.
    const auto enVentana = [&](VentanaImpreso& f) {
        abierto = QTest::qWaitFor([&] { return f.Abierto(); });
        if (!abierto) {
            f.close();
            return;
        }
        ImportarEnVentana(f);
        for (int c : {7, 9, 35, 37}) mostrados << f.Impreso().campo(1, c).ValorNume;
        // Expected in order: 12000, 2280, −1800 and 1368 per lessor. The totals page then shows a
        // count of 2, a base of 10200 and withholdings of 2280 + 1368 = 3648.
        for (int c : {10, 11, 12}) mostrados << f.Impreso().campo(11, c).ValorNume;
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
        // The writer gets the window's return, the taxpayer's record, the 2016 design folder and a
        // fixed date for today, so the file does not vary with the day the test runs.
        RegistroRecordset titular(RsContribuyentes);
        EntornoTelematico e;
        e.impreso = &f.Impreso();
        e.contribuyente = &titular;
        e.codigo = kCodigo;
        e.carpetaDisenos = PathAplicacion + QStringLiteral("2016/");
        e.carpetaTrabajo = salida.ruta();
        e.hoy = QDate(2017, 1, 20);
        PeticionTelematica p;
        p.modelo = QStringLiteral("180");
        p.periodo = QStringLiteral("A");
        p.fichero = QStringLiteral("arrend.180");
        p.directorio = salida.ruta(QStringLiteral("Declaraciones/"));
        QDir().mkpath(p.directorio);
        // The closing notice is queued before the call, because the dialog would otherwise block
        // it.
        guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        const ResultadoTelematico r = PDFImprime32(p, e);
        EXPECT_TRUE(r.terminado) << r.errores.join(u", ").toStdString();
        fichero = r.rutaDestino;
        // A reply is queued only when the close will actually ask to save, because an unused reply
        // fails the final `agotado` check.
        if (f.EstadoCambios() == -1)
            guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
        f.close();
    };
    AbrirImpresoComoUsuario(QStringLiteral("180"), QStringLiteral("A"), kCodigo, enVentana);
    ASSERT_TRUE(abierto);
    EXPECT_EQ(mostrados, (QList<double>{12000, 2280, -1800, 1368, 2, 10200, 3648}));

    // Stored as shown.
    QHash<int, double> guardados;
    // The stored copy is keyed by 'E' plus the taxpayer code under model 180E. Field 35 must hold
    // the −1800 the window showed.
    DbDatos.recorrerFilas(QStringLiteral("SELECT IndexCampo, ValorNume FROM Liquidaciones WHERE Codigo = ? "
                                         "AND Modelo = '180E' AND Hoja = 1"),
                          {QString(u'E' + kCodigo)}, [&](const QVector<QVariant>& f) {
                              guardados.insert(f[0].toInt(), f[1].toDouble());
                              return true;
                          });
    EXPECT_DOUBLE_EQ(guardados.value(35, 0), -1800);

    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QList<QByteArray> lineas = f.readAll().split('\n');
    // One declarant record and two lessor records, each ending in a newline, so splitting leaves
    // an empty fourth piece.
    ASSERT_EQ(lineas.size(), 4);
    const QString declarante = QString::fromLatin1(lineas[0].chopped(1));
    const QString primero = QString::fromLatin1(lineas[1].chopped(1));
    const QString segundo = QString::fromLatin1(lineas[2].chopped(1));
    // Read by the design's fields: count, signed base and withholdings of the declarant; NIF,
    // refund, withholding and the premises' postal code of the second lessor.
    const auto campos = [](const QString& registro, const char* diseno) {
        QMap<int, QString> r;
        for (const CampoOficial& c : LeerRegistroOficial(QString::fromLatin1(diseno)))
            r[c.pos] = registro.mid(c.pos - 1, c.len);
        return r;
    };
    const QMap<int, QString> d = campos(declarante, "180_type1.csv");
    EXPECT_EQ(d[136], QStringLiteral("000000002"));
    // Amounts carry two implied decimals, so 10.200,00 is written as 1020000 and 3.648,00 as
    // 364800, both zero-padded.
    EXPECT_EQ(d[145], QStringLiteral(" 000000001020000"));
    EXPECT_EQ(d[161], QStringLiteral("000000000364800"));
    // The lessors as the design names them: a person without the card's comma, a company whole.
    EXPECT_EQ(campos(primero, "180_type2.csv")[36], QStringLiteral("LOPEZ RUIZ JUAN").leftJustified(40));
    const QMap<int, QString> s = campos(segundo, "180_type2.csv");
    EXPECT_EQ(s[18], QStringLiteral("B76543214"));
    EXPECT_EQ(s[36], QStringLiteral("INMUEBLES, S.L.").leftJustified(40));
    // The second lessor's −1.800,00 is written as 180000 behind the N that leads the field.
    EXPECT_EQ(s[79], QStringLiteral("N0000000180000"));
    EXPECT_EQ(s[110], QStringLiteral("2016")); // the refunded rent's accrual year
    EXPECT_EQ(s[97], QStringLiteral("0000000136800"));
    EXPECT_EQ(s[135].right(5), QStringLiteral("46002"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// 41 lessors do not fit the form: the import in the form window tells the user, writes the file
// and opens the telematic file window; the user saves it to a directory typed, and the copy holds
// the declarant and the 41 records.
TEST_F(Modelo180Ventanas, CuarentaYUnArrendadoresPorLaVentanaTelematica) {
    AltaContribuyente(kCodigo);
    for (int n = 1; n <= 41; ++n) {
        // Builds 41 distinct NIFs, 10000001 to 10000041, each with its check letter. Each lessor
        // gets one June rent of 1.000,00 with 190,00 withheld.
        const QString nif = QString::number(10000000 + n) + LetraDni(10000000 + n);
        Arrendador(nif, QStringLiteral("ARRENDADOR %1").arg(n));
        Alquiler(QDate(2016, 6, 1), nif, 1000, 190);
    }
    const QString destino = salida.ruta(QStringLiteral("Envíos/2016"));
    QDir().mkpath(destino);
    bool abierto = false;
    const auto enVentana = [&](VentanaImpreso& f) {
        abierto = QTest::qWaitFor([&] { return f.Abierto(); });
        if (!abierto) {
            f.close();
            return;
        }
        PreguntaImportar();
        // The import warns that the lessors do not fit the form and writes the file itself. The
        // writer's closing notice follows.
        guion.responder(Respuesta::Aceptar, AvisoDirecto180(), {.titulo = QStringLiteral("Importación")});
        guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        // Handles the telematic file window when it shows: it must propose 180.LAS, and it is
        // given the typed directory before its button is pressed.
        AlMostrarse<GrabaTelema> al([&](GrabaTelema& v) {
            EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("180.LAS"));
            v.Cmp(1)->setText(destino);
            v.CmOp(2)->click();
        });
        f.Accion(QStringLiteral("Menu(50)"))->trigger();
        EXPECT_TRUE(al.vista);
        EXPECT_EQ(f.Impreso().campo(10, 2).ValorAlfa, QString());
        if (f.EstadoCambios() == -1)
            guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
        f.close();
    };
    AbrirImpresoComoUsuario(QStringLiteral("180"), QStringLiteral("A"), kCodigo, enVentana);
    ASSERT_TRUE(abierto);
    QFile copia(destino + QStringLiteral("/180.LAS"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = copia.readAll().split('\n');
    // Declarant, 41 lessor records and the empty piece after the last newline.
    ASSERT_EQ(lineas.size(), 43);
    // From design position 136: count 41, base 41 × 1.000,00 = 41.000,00 and withholdings 41 ×
    // 190,00 = 7.790,00.
    EXPECT_EQ(lineas[0].mid(135, 40), QByteArray("000000041 000000004100000000000000779000"));
    EXPECT_EQ(lineas[41].mid(17, 9), QByteArray("10000041D"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace modelo_180_ventanas
