/*
 * Tests for the Epigrafes window, which edits the legal module tables in the user's copy of the
 * legal database. Each test drives the window with option clicks and keystrokes, then opens the
 * databases itself to count rows or read fields. The installed file's SHA-256 is taken once the
 * fixture has seeded the installation, and is compared again after each window closes. Abrir shows
 * the window, waits until it is active and keeps the result of abrir() for the test to check.
 */
#include "taxpayers/epigrafes.h"
#include "taxpayers/modulos_empre.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Dialogos::Respuesta;

// Returns an empty array when the file cannot be opened, so a missing installed file would hash
// the same as another missing file.
QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class EpigrafesPrueba : public ::testing::Test {
protected:
    EpigrafesPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        // Hashed before any window opens, so every later comparison shows whether the window wrote
        // to the installed file.
        instalada = Huella(RutaLegalInstalada());
    }

    std::unique_ptr<Epigrafes> Abrir(const QString& tag) {
        auto v = std::make_unique<Epigrafes>(tag);
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        // Stored rather than asserted here, because ASSERT_* only works in functions returning
        // void; each test asserts it in its own body.
        abierta = v->abrir();
        return v;
    }

    // The key goes to whichever widget has focus, so the order of Teclear and Tecla calls decides
    // which field receives it.
    static void Tecla(int tecla, Qt::KeyboardModifiers estado = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), estado);
    }

    // Opens the file in its own workspace on each call, apart from any connection the window
    // holds.
    static long Filas(const QString& ruta, const QString& tabla, const QString& epigrafe) {
        EspacioTrabajo espacio;
        BaseDatos bd = espacio.openDatabase(ruta, false, true, ConectarConClave());
        // A null epigraph counts every row.
        if (epigrafe.isNull())
            return bd.contarFilas(QStringLiteral("SELECT * FROM [%1]").arg(tabla), {});
        // Only rows with Moneda 'E' are counted for a given epigraph.
        return bd.contarFilas(
            QStringLiteral("SELECT * FROM [%1] WHERE Moneda = 'E' AND Epigrafe = ?").arg(tabla),
            {epigrafe});
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    QByteArray instalada;
    bool abierta = false;
};

// The window edits the user's copy of the legal tables; the installed file stays byte for byte
// as it was, and the cards read the edited epigraph from the copy once the window is closed.
TEST_F(EpigrafesPrueba, NuevoEpigrafeEnLaCopiaDelUsuario) {
    // A failed read would leave both hashes empty and make every comparison below pass trivially.
    ASSERT_FALSE(instalada.isEmpty());
    {
        auto v = Abrir(QStringLiteral("R"));
        ASSERT_TRUE(abierta);
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8("Epígrafes Módulos"));
        EXPECT_TRUE(QFile::exists(RutaLegalUsuario()));
        // The user's copy must be readable by neither group nor others.
        EXPECT_EQ(QFile::permissions(RutaLegalUsuario()) & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
        EXPECT_FALSE(v->LbCodigoEpigrafe()->text().isEmpty());

        // Option 3 starts a new epigraph and enables the type combo.
        v->LbOp_Click(3);
        EXPECT_TRUE(v->CbTipo()->isEnabled());
        // An empty epigraph creates nothing; an existing one is refused.
        Teclear(v->Cmp(0), QString());
        Tecla(Qt::Key_Return);
        // 6732 already exists in the seeded tables.
        Teclear(v->Cmp(0), QStringLiteral("6732"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(guion.textos().contains(QString::fromUtf8("El epígrafe ya existe.")));

        Teclear(v->Cmp(0), QStringLiteral("9990"));
        Tecla(Qt::Key_Return);
        // An accepted code moves into the label and the entry field is hidden.
        EXPECT_EQ(v->LbCodigoEpigrafe()->text(), QStringLiteral("9990"));
        EXPECT_TRUE(v->Cmp(0)->isHidden());
        Teclear(v->Cmp(1), QStringLiteral("Actividad de prueba"));
        Teclear(v->Cmp(2), QStringLiteral("Personal asalariado"));
        // Fields 9 and 16 are read back below as the first price and the excess amount.
        Teclear(v->Cmp(9), QStringLiteral("1000"));
        Teclear(v->Cmp(16), QStringLiteral("5000"));
        // Ctrl+G saves the row.
        Tecla(Qt::Key_G, Qt::ControlModifier);

        // The same epigraph as an agricultural one is another row.
        v->LbOp_Click(3);
        // Index 1 is the agricultural type, so the same code 9990 makes a second row.
        v->CbTipo()->setCurrentIndex(1);
        Teclear(v->Cmp(0), QStringLiteral("9990"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(v->CbTipo()->currentText(), QStringLiteral("AGRARIA"));
        // Option 0 closes the window; the block then destroys it.
        v->LbOp_Click(0);
    }
    EXPECT_EQ(Huella(RutaLegalInstalada()), instalada);
    EXPECT_EQ(Filas(RutaLegalInstalada(), QStringLiteral("LegalModulos"), QStringLiteral("9990")), 0);
    // Two rows: the ordinary 9990 and the agricultural one.
    EXPECT_EQ(Filas(RutaLegalUsuario(), QStringLiteral("LegalModulos"), QStringLiteral("9990")), 2);
    // Once a user copy exists, RutaLegal points at it.
    EXPECT_EQ(RutaLegal(), RutaLegalUsuario());

    const auto legal = LeerEpigrafeModulos(QStringLiteral("9990"));
    ASSERT_TRUE(legal.has_value());
    EXPECT_EQ(legal->descripcion, QStringLiteral("Actividad de prueba"));
    EXPECT_EQ(legal->precios.value(0), Importe::desdeEntero(1000));
    ASSERT_TRUE(legal->fila.exceso.has_value());
    EXPECT_EQ(*legal->fila.exceso, Importe::desdeEntero(5000));

    // Opened again, it edits the same copy while the program reads it.
    {
        auto v = Abrir(QStringLiteral("R"));
        ASSERT_TRUE(abierta);
        // The first row is now the agricultural 9990, whose type the combo shows.
        EXPECT_EQ(v->CbTipo()->currentText(), QStringLiteral("AGRARIA"));
        v->LbOp_Click(3);
        v->CbTipo()->setCurrentIndex(0);
        Teclear(v->Cmp(0), QStringLiteral("9991"));
        Tecla(Qt::Key_Return);
        v->LbOp_Click(0);
    }
    // 9991 is counted even though this pass never pressed Ctrl+G.
    EXPECT_EQ(Filas(RutaLegalUsuario(), QStringLiteral("LegalModulos"), QStringLiteral("9991")), 1);
    EXPECT_TRUE(LeerEpigrafeModulos(QStringLiteral("9991")).has_value());
    EXPECT_EQ(Huella(RutaLegalInstalada()), instalada);
    // The informer recorded no calls during either window.
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Esc while typing a new epigraph goes back to the first row; an empty epigraph creates nothing;
// the card operation (Ctrl+F) does nothing here.
TEST_F(EpigrafesPrueba, EscVuelveAlPrimeroYSinFicha) {
    auto v = Abrir(QStringLiteral("R"));
    ASSERT_TRUE(abierta);
    // The code shown on opening, which Esc must bring back.
    const QString primero = v->LbCodigoEpigrafe()->text();
    // A null epigraph makes Filas count every row.
    const long filas = Filas(RutaLegalUsuario(), QStringLiteral("LegalModulos"), QString());
    bool ficha = false;
    // The hook only records that it ran, so the test can show Ctrl+F never reached it.
    Servicios().listarFicha = [&ficha](VentanaRegistro&, const QString&, const QString&) {
        ficha = true;
    };
    v->Cmp(1)->setFocus();
    Tecla(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(ficha);

    v->LbOp_Click(3);
    EXPECT_TRUE(v->LbCodigoEpigrafe()->isHidden());
    // A blank-only code, which must create no row.
    Teclear(v->Cmp(0), QStringLiteral("  "));
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(v->Cmp(0)->isHidden());
    EXPECT_EQ(v->LbCodigoEpigrafe()->text(), primero);
    EXPECT_EQ(Filas(RutaLegalUsuario(), QStringLiteral("LegalModulos"), QString()), filas);
    // Restores the default services so the replaced hook does not outlive this test.
    Servicios() = ServiciosMantenimiento();
    v->LbOp_Click(0);
}

// Each Tag keeps its table and register letter; the IGIC rows go to the table IGIC with "I".
TEST_F(EpigrafesPrueba, TablaYRegistroPorTag) {
    EXPECT_EQ(Epigrafes::TablaDeTag(QStringLiteral("C")), QStringLiteral("IGIC"));
    EXPECT_EQ(Epigrafes::TablaDeTag(QStringLiteral("I")), QStringLiteral("LegalIVA"));
    // An unknown tag has no table and yields a null string.
    EXPECT_EQ(Epigrafes::TablaDeTag(QStringLiteral("X")), QString());
    {
        // The IGIC table starts empty, so the window asks about missing records and the script
        // answers Yes.
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros"));
        auto v = Abrir(QStringLiteral("C"));
        ASSERT_TRUE(abierta);
        EXPECT_EQ(v->CbReg()->currentText(), QStringLiteral("I.G.I.C."));
        Teclear(v->Cmp(0), QStringLiteral("501"));
        Tecla(Qt::Key_Return);
        v->LbOp_Click(0);
    }
    EspacioTrabajo espacio;
    BaseDatos bd = espacio.openDatabase(RutaLegalUsuario(), false, true, ConectarConClave());
    Recordset rs = bd.openRecordset(QStringLiteral("SELECT Registro, Tipo FROM IGIC WHERE "
                                                   "Epigrafe = '501'"),
                                    {}, TipoRecordset::Snapshot);
    // The new row carries register letter "I" and type "E".
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("I"));
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("E"));
    EXPECT_EQ(Huella(RutaLegalInstalada()), instalada);
}

} // namespace
