/*
 * A window-level test of form 340 with its own fixture. The fixture installs the seed data, opens
 * the databases, reformats the data database and sets the lock wait to zero. It also swaps in a
 * fresh set of form services and puts the previous set back when it is destroyed. The test creates
 * a taxpayer, a client and four book entries, then opens the second quarter's form as a user. It
 * imports the entries and writes the file through the output dialog, then checks the declarant
 * record and the two detail lines.
 */
#include "escenario_ventanas.h"
#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/imprimir.h"
#include "forms/output/registrar_salida.h"
#include "platform/text/cp1252.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace modelo_340_ventanas {

using Dialogos::Respuesta;

// Registered at static initialisation; gtest takes ownership of the environment.
[[maybe_unused]] const auto* const kEspacioModelo340 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-340");

// Whole euros wrapped as an Importe, the type the money columns are bound with.
QVariant Euros(int euros) {
    return QVariant::fromValue(Importe::desdeEntero(euros));
}

class Modelo340Ventanas : public ::testing::Test {
protected:
    // The current services are captured in the initializer, before the body replaces them, so that
    // the destructor can put them back.
    Modelo340Ventanas() : impresoAntes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        // Zero lock wait for the test's database work.
        Espacio().setEsperaBloqueo(0);
        // A fresh service set, so the registrations below land on a clean one that the destructor
        // then discards.
        ServiciosDeImpreso() = ServiciosImpreso();
        // What the program wires at start-up for this road.
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }
    ~Modelo340Ventanas() override { ServiciosDeImpreso() = impresoAntes_; }

    InstalacionPrueba instalacion;
    // Scripted answers for the program's dialogs, queued before the dialogs appear.
    Dialogos::Guion guion;

private:
    ServiciosImpreso impresoAntes_;
};

// The second quarter of a taxpayer's books: the form window imports it (a sale and a purchase
// of the quarter; a sale of March and one of another regime left out), and the output dialog
// writes the file: the declarant's record with the count and totals, then the two lines.
TEST_F(Modelo340Ventanas, TrimestreImportadoYGrabado) {
    instalacion.contribuyente(kCodigo);
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = '12345678Z', Apellido1 = "
                                     "'Peña', Nombre = 'Luis' WHERE Codigo = ?"),
                      {kCodigo});
    // Requeried so the recordset sees the NIF and name just written.
    RsContribuyentes.requery();
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                   "CodigoPais) VALUES (?, 'B1234567X', 'Cliente Uno', 'ES')"),
                    {kCodigo});
    struct Asiento {
        const char* tipo;
        QDate fecha;
        int base, cuota;
        const char* regimen;
    };
    // Only the first two fall in the second quarter under regime G. The March sale and the regime
    // S sale stay out, leaving 2 records and bases of 1000 + 200.
    const Asiento asientos[] = {{"I", QDate(2016, 5, 3), 1000, 210, "G"},
                                {"G", QDate(2016, 6, 9), 200, 42, "G"},
                                {"I", QDate(2016, 3, 31), 50, 10, "G"},
                                {"I", QDate(2016, 5, 4), 70, 7, "S"}};
    for (const Asiento& a : asientos)
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, "
                           "FechaFactura, ClaseMov, NifClienteProveedor, "
                           "ContadorClienteProveedor, PorcentajeIva1, BaseImponible1, CuotaIva1, "
                           "CuotaIva2, CuotaIva3) VALUES (?, ?, ?, ?, ?, '+', 'B1234567X', 1, ?, "
                           "?, ?, ?, ?)"),
            {kCodigo, QString::fromLatin1(a.tipo), QString::fromLatin1(a.regimen), a.fecha, a.fecha,
             Euros(21), Euros(a.base), Euros(a.cuota), Euros(0), Euros(0)});

    DirectorioPrueba destino;
    bool abierto = false, salidaVista = false;
    double registros = 0, bases = 0;
    {
        const auto enVentana = [&](VentanaImpreso& f) {
            abierto = QTest::qWaitFor([&] { return f.Abierto(); });
            if (!abierto) {
                f.close();
                return;
            }
            // Queued before Menu(50), whose import asks this.
            guion.responder(Respuesta::Si,
                            QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                            {.titulo = QStringLiteral("Importar Datos"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
            f.Accion(QStringLiteral("Menu(50)"))->trigger();
            // Boxes 9 and 10 of sheet 1 are read inside the window and checked after it closes.
            registros = f.Impreso().campo(1, 9).ValorNume;
            bases = f.Impreso().campo(1, 10).ValorNume;
            // Runs when the output dialog shows. It sets the file name and the folder, queues the
            // end message, and writes with button 1.
            AlMostrarse<Imprimir> salida([&](Imprimir& d) {
                salidaVista = true;
                EXPECT_TRUE(d.Op(4)->isChecked());
                d.Cmp(1)->setText(destino.ruta());
                d.Cmp(0)->setText(QStringLiteral("segundo.340"));
                guion.responder(Respuesta::Aceptar,
                                QStringLiteral("El proceso de grabación ha terminado."),
                                {.titulo = QStringLiteral("Información")});
                d.CmOp(1)->click();
                EXPECT_TRUE(d.resultado().terminado);
                // Rejected only if writing left the dialog open, so the window can close.
                if (d.isVisible()) d.reject();
            });
            // Menu(35) opens the output dialog.
            f.Accion(QStringLiteral("Menu(35)"))->trigger();
            if (f.EstadoCambios() == -1)
                guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
            f.close();
        };
        // No first quarter was filed: the window asks before opening the second.
        guion.responder(Respuesta::Si, QStringLiteral("La declaración del periodo anterior no "
                                                      "esta realizada, desea continuar."));
        AbrirImpresoComoUsuario(QStringLiteral("340"), QStringLiteral("2"), kCodigo, enVentana);
    }
    ASSERT_TRUE(abierto) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(salidaVista);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    // The sale and the purchase of the quarter.
    EXPECT_DOUBLE_EQ(registros, 2);
    EXPECT_DOUBLE_EQ(bases, 1200);

    QFile f(destino.ruta(QStringLiteral("segundo.340")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    // The split leaves an empty piece after the last LF, so three records give four pieces.
    ASSERT_EQ(lineas.size(), 4); // three records and the end
    // chopped(1) drops the CR before the text is decoded from CP1252.
    const QString declarante = DecodificarCp1252(lineas[0].chopped(1));
    // Record type 1, model 340, year 2016, then the NIF.
    EXPECT_EQ(declarante.left(17), QStringLiteral("1340201612345678Z"));
    EXPECT_EQ(declarante.mid(107, 13), QStringLiteral("3402016060001"));
    // Period 2T and a record count of 2.
    EXPECT_EQ(declarante.mid(135, 11), QStringLiteral("2T000000002"));
    // Bases 1000 + 200; totals 1210 + 242.
    EXPECT_EQ(declarante.mid(146, 18), QStringLiteral(" 00000000000120000"));
    // Totals with VAT: 1210 + 242 = 1452.00, written in cents.
    EXPECT_EQ(declarante.mid(182, 18), QStringLiteral(" 00000000000145200"));
    // The first detail line carries E and the second R.
    EXPECT_EQ(lineas[1].mid(98, 1), QByteArray("E"));
    EXPECT_EQ(lineas[2].mid(98, 1), QByteArray("R"));
    // Detail lines start with record type 2.
    EXPECT_EQ(lineas[2].left(17), QByteArray("2340201612345678Z"));
}

} // namespace modelo_340_ventanas
