#include "core/tel_email.h"

#include "core/agenda_telefonos.h"
#include "core/herramientas_campo.h"
#include "instalacion_prueba.h"
#include "platform/shell/documentos.h"
#include "platform/ui/dialogos_guion.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// An open installation whose three tables the test fills; the dialer and the mail program are
// replaced by recorders.
class TelEmailPrueba : public ::testing::Test {
protected:
    TelEmailPrueba() {
        instalacion_.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        InstalarTelefono([this](const QString& numero) { marcados_ << numero; });
    }
    ~TelEmailPrueba() override {
        InstalarTelefono({});
        Documentos::FijarProgramaApertura(QString());
    }

    void contribuyente(const char* codigo, const char* ap1, const char* ap2, const char* nombre,
                       const char* telefono, const char* email) {
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apellido1, "
                                         "Apellido2, Nombre, Nif, Telefono, Email) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {codigo, ap1, ap2, nombre, QStringLiteral("%1N").arg(codigo), telefono,
                           email});
    }
    void cliente(const char* nombre, const char* telefono) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                       "Telefono, Email) VALUES ('A1', 'B1', ?, ?, 'c@d.es')"),
                        {nombre, telefono});
    }
    void socio(const char* ap1, const char* nombre) {
        DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Apellido1, Apellido2, "
                                       "Nombre, Telefono, Email) "
                                       "VALUES ('A1', 'S1', ?, ' ', ?, '600', 's@d.es')"),
                        {ap1, nombre});
    }
    QStringList fila(const TelEmail& ventana, int f) const {
        QStringList celdas;
        for (int c = 0; c < ventana.DbGrid()->columnCount(); ++c)
            celdas << ventana.DbGrid()->item(f, c)->text();
        return celdas;
    }

    InstalacionPrueba instalacion_;
    InformadorGrabador informador_;
    Dialogos::Guion guion_;
    QStringList marcados_;
};

} // namespace

// Taxpayers, clients and suppliers and partners in one book sorted by name, ñ after n and without
// regard to case; a record whose name is blank is left out; the telephone shows cleaned.
TEST_F(TelEmailPrueba, ListaLasTresTablasPorNombre) {
    contribuyente("A1", "Zubiri", "Peña", "Ana", "(91) 555-12.12", "ana@x.es");
    contribuyente("A2", "ñúñez", "Gil", "Luis", "93 1", "luis@x.es");
    cliente("Nadal SL", " 600-11 ");
    cliente("   ", "699");
    socio("muñoz", "Eva");

    TelEmail ventana;
    ventana.show();
    ASSERT_EQ(ventana.DbGrid()->rowCount(), 4);
    const QStringList cabeceras = {QStringLiteral("Apellidos y Nombre"), QStringLiteral("NIF"),
                                   QStringLiteral("Teléfono"), QStringLiteral("Email"),
                                   QStringLiteral("Tipo")};
    for (int c = 0; c < cabeceras.size(); ++c)
        EXPECT_EQ(ventana.DbGrid()->horizontalHeaderItem(c)->text(), cabeceras[c]);
    EXPECT_EQ(fila(ventana, 0), (QStringList{"muñoz   Eva", "S1", "600", "s@d.es", "Socios"}));
    EXPECT_EQ(fila(ventana, 1),
              (QStringList{"Nadal SL", "B1", "60011", "c@d.es", "ClientesProveedores"}));
    EXPECT_EQ(fila(ventana, 2),
              (QStringList{"ñúñez Gil Luis", "A2N", "931", "luis@x.es", "Contribuyentes"}));
    EXPECT_EQ(fila(ventana, 3), (QStringList{"Zubiri Peña Ana", "A1N", "915551212", "ana@x.es",
                                             "Contribuyentes"}));
    EXPECT_EQ(ventana.Ls()[1],
              (QStringList{"Nadal SL", "B1", " 600-11 ", "c@d.es", "ClientesProveedores"}));
    EXPECT_EQ(ventana.DbGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(ventana.isVisible());

    // The dialer gets the chosen row's telephone.
    ventana.DbGrid()->setCurrentCell(3, 0);
    ventana.CmOp(2)->click();
    EXPECT_EQ(marcados_, QStringList{QStringLiteral("915551212")});
    ventana.CmOp(0)->click();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(informador_.llamadas.isEmpty());
}

// The e-mail goes to the chosen row's address, from the firm.
TEST_F(TelEmailPrueba, EmailDeLaFilaElegida) {
    contribuyente("A1", "Zubiri", "Peña", "Ana", "91", "ana@x.es");
    socio("Muñoz", "Eva");
    const QString salida = instalacion_.dir.ruta(QStringLiteral("abierto"));
    const QString abridor = instalacion_.dir.ruta(QStringLiteral("abridor"));
    QFile script(abridor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                     .arg(salida)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Documentos::FijarProgramaApertura(abridor);
    NombreUsuario = QStringLiteral("Gestoría Sur");

    TelEmail ventana;
    ventana.show();
    ventana.DbGrid()->setCurrentCell(1, 0);
    ventana.CmOp(1)->click();
    NombreUsuario.clear();

    // The opener runs on its own.
    QElapsedTimer reloj;
    reloj.start();
    while (!QFile::exists(salida) && reloj.elapsed() < 10000)
        QThread::msleep(10);
    QFile abierto(salida);
    ASSERT_TRUE(abierto.open(QIODevice::ReadOnly));
    const QString enlace = QString::fromUtf8(abierto.readAll());
    EXPECT_TRUE(enlace.startsWith(QStringLiteral("mailto:ana@x.es?"))) << qPrintable(enlace);
    EXPECT_TRUE(enlace.contains(QStringLiteral("subject=De%20Gestor%C3%ADa%20Sur")))
        << qPrintable(enlace);
}

// Nobody with a name: the window closes by itself.
TEST_F(TelEmailPrueba, SinNadieSeCierra) {
    cliente("", "600");
    TelEmail ventana;
    ventana.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ventana.DbGrid()->rowCount(), 0);
}

// A table that cannot be read is reported with its name; any answer but a retry closes the window
// without a list, and a retry reads the table again.
TEST_F(TelEmailPrueba, TablaIlegible) {
    contribuyente("A1", "Zubiri", "Peña", "Ana", "91", "ana@x.es");
    DbDatos.execute(QStringLiteral("DROP TABLE ClientesProveedores"));
    {
        TelEmail ventana;
        ventana.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(ventana.isVisible());
        ASSERT_EQ(informador_.llamadas.size(), 1);
        EXPECT_EQ(informador_.llamadas[0].procedimiento, QStringLiteral("CargarRegistros%()"));
        EXPECT_EQ(informador_.llamadas[0].contexto, QStringLiteral("ClientesProveedores"));
    }

    informador_.llamadas.clear();
    informador_.responder = [](const InformadorGrabador::Llamada&) {
        DbDatos.execute(QStringLiteral("CREATE TABLE ClientesProveedores (Codigo TEXT(9), "
                                       "Nif TEXT(9), Nombre TEXT(40), Telefono TEXT(15), "
                                       "Email TEXT(50))"));
        return RespuestaError::Reintentar;
    };
    TelEmail ventana;
    ventana.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(informador_.llamadas.size(), 1);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.Ls(),
              (QList<QStringList>{{"Zubiri Peña Ana", "A1N", "91", "ana@x.es", "Contribuyentes"}}));
}
