/*
 * Drives the backup and restore windows through the main window's database menu, answering their
 * dialogs from the scripted guion and checking each window's labels, buttons and the databases
 * they leave behind. The fixture narrows the script's shown dialogs to messages and builds the
 * warning text both windows share. The test runs a copy to a folder, changes one row, then
 * restores. It expects the row back, the replaced files kept in Seguridad/ under names stamped
 * with the set clock, and exactly three messages.
 */
#include "utilities/fichero_juntar.h"
#include "utilities/fichero_separar.h"

#include "copia_prueba.h"
#include "core/principal.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class VentanasCopia : public CopiaPrueba {
protected:
    // The messages shown, without the directory dialogs.
    QList<Dialogos::Guion::Mostrado> Mensajes() const {
        QList<Dialogos::Guion::Mostrado> mensajes;
        for (const auto& m : guion.mostrados()) {
            // Only Mensaje entries are kept, so the folder answers do not count toward the three
            // messages checked at the end.
            if (m.tipo == Dialogos::Guion::Tipo::Mensaje) mensajes << m;
        }
        return mensajes;
    }
    // Both windows show the same warning and differ only in the task named by encargado, such as
    // "hacer las copias" for the copy and "restaurar las copias" for the restore.
    static QString Aviso(const char* encargado) {
        return QStringLiteral(
                   "¡¡ Aviso  IMPORTANTE !!\nPara ejecutar este proceso se aconseja que nadie esté "
                   "trabajando con las aplicaciones de VUB (sólo el usuario encargado de ") +
               QString::fromUtf8(encargado) + QStringLiteral(").");
    }
};

} // namespace

// Through the main window's database menu, as the user does it: a copy to a folder, a row
// changed, and the restore that brings the row back and keeps the changed databases in Seguridad/.
TEST_F(VentanasCopia, CopiaCambioYRestauracion) {
    RegistrarCopiaRestauracion();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    ASSERT_TRUE(AbrirBDTemp(RutaTemporal(), DbTemporal));
    Principal principal;
    // MnBD(5) opens the copy window and MnBD(6) the restore window, so both must be visible and
    // enabled before being triggered.
    for (const char* clave : {"MnBD(5)", "MnBD(6)"}) {
        SCOPED_TRACE(clave);
        QAction* elemento = principal.Elemento(QString::fromLatin1(clave));
        ASSERT_NE(elemento, nullptr);
        EXPECT_TRUE(elemento->isVisible());
        EXPECT_TRUE(elemento->isEnabled());
    }

    // The folder chosen as typed, without its final "/".
    guion.responderTexto(instalacion.dir.ruta(QStringLiteral("copia")));
    {
        // These checks and clicks run on the copy window when the trigger below opens it.
        AlAbrirse<FicheroSeparar> alAbrirse([&](FicheroSeparar& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Copia de Seguridad"));
            EXPECT_EQ(v.LbOri()->text(), datos());
            EXPECT_EQ(v.LbAviso()->text(), Aviso("hacer las copias"));
            EXPECT_EQ(v.Im()->toolTip(), QStringLiteral(" Buscar Destino "));
            EXPECT_EQ(v.CmOp(1)->text(), QStringLiteral("&Inicio"));
            EXPECT_TRUE(v.CmOp(1)->isDefault());
            // Shown, not typed: a flat frame, not a text box's sunken one.
            EXPECT_EQ(v.LbDes()->frameShadow(), QFrame::Plain);
            // The click uses up the folder answered above, which then shows in LbDes.
            QTest::mouseClick(v.Im(), Qt::LeftButton);
            EXPECT_EQ(v.LbDes()->text(), carpeta());
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            // Inicio enabled again with LbFich empty is what the copy leaves once it has run.
            EXPECT_TRUE(v.CmOp(1)->isEnabled());
            EXPECT_TRUE(v.LbFich()->text().isEmpty());
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        });
        principal.Elemento(QStringLiteral("MnBD(5)"))->trigger();
    }
    ASSERT_TRUE(DbGeneral.isOpen());
    EXPECT_TRUE(QFile::exists(control()));
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nombre = 'EVA' WHERE Codigo = ?"),
                      {kCodigoCopia});
    // The restore stamps the files it sets aside with this clock, which gives the 20161110090000
    // suffix checked below.
    reloj.poner(QDateTime(QDate(2016, 11, 10), QTime(9, 0)));

    {
        AlAbrirse<FicheroJuntar> alAbrirse([&](FicheroJuntar& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Restaurar Copia de Seguridad"));
            EXPECT_EQ(v.LbDes()->text(), datos());
            EXPECT_EQ(v.LbAviso()->text(), Aviso("restaurar las copias"));
            EXPECT_EQ(v.Im()->toolTip(), QStringLiteral(" Buscar Origen "));
            EXPECT_EQ(v.ChCopia()->text(),
                      QStringLiteral("Guardar una copia de las bases de datos existentes."));
            // Keeping the existing databases cannot be switched off: the box is checked and
            // disabled.
            EXPECT_TRUE(v.ChCopia()->isChecked());
            EXPECT_FALSE(v.ChCopia()->isEnabled());
            // The restore is given its own answer because the copy window already used the first
            // one.
            guion.responderTexto(carpeta());
            QTest::mouseClick(v.Im(), Qt::LeftButton);
            EXPECT_EQ(v.LbOri()->text(), carpeta());
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        });
        principal.Elemento(QStringLiteral("MnBD(6)"))->trigger();
    }
    ASSERT_TRUE(DbGeneral.isOpen());
    Recordset rs = DbGeneral.openRecordset(
        QStringLiteral("SELECT Nombre FROM Contribuyentes WHERE Codigo = ?"), {kCodigoCopia});
    // The row is back to its value at copy time, while the file set aside in Seguridad/ still
    // holds the EVA written after the copy.
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("ANA"));
    rs.close();
    const QString seguridad = datos() + QStringLiteral("Seguridad/");
    EXPECT_EQ(NombreEn(seguridad + QStringLiteral("GEN16.MDB.20161110090000")),
              QStringLiteral("EVA"));
    EXPECT_TRUE(Integra(seguridad + QStringLiteral("RUK16.MDB.20161110090000")));

    const auto mensajes = Mensajes();
    ASSERT_EQ(mensajes.size(), 3);
    EXPECT_EQ(mensajes[0].texto, QStringLiteral("El proceso de Copia de Seguridad ha finalizado."));
    EXPECT_EQ(mensajes[1].texto,
              QStringLiteral("Las bases de datos que existían en destino antes de\nrestaurar la "
                             "copia se han guardado en:\n\n") +
                  seguridad +
                  QStringLiteral("\n\ncon los siguientes nombres:\n\nGEN16.MDB.20161110090000\n"
                                 "RUK16.MDB.20161110090000"));
    EXPECT_EQ(mensajes[1].titulo, QStringLiteral("Copia de Seguridad"));
    EXPECT_EQ(mensajes[2].texto,
              QStringLiteral("El proceso de Restaurar la Copia de Seguridad ha finalizado."));
    EXPECT_EQ(mensajes[2].titulo, QStringLiteral("Restaurar Copia de Seguridad"));
    // Every scripted answer has been used, so no dialog went unanswered or was skipped.
    EXPECT_TRUE(guion.agotado());
}
