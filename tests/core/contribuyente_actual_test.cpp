#include "core/contribuyente_actual.h"

#include "core/instalacion_prueba.h"
#include "core/rutinas_ventanas.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class ContribuyenteActual : public ::testing::Test {
protected:
    ContribuyenteActual() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
    }
    ~ContribuyenteActual() override { PunteroPorDefecto(); }

    void Contribuyente(const QString& codigo) {
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apellido1, Nombre) "
                                         "VALUES (?, 'García', 'Ana')"),
                          {codigo});
        RsContribuyentes.requery();
    }
    void Socio(const QString& codigo) {
        DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif) VALUES (?, 'X')"), {codigo});
        RsSocios.requery();
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
};

TEST_F(ContribuyenteActual, SinContribuyentesAvisaUnaVez) {
    EXPECT_FALSE(HayContribuyentes());
    EXPECT_EQ(guion.textos(),
              QStringList{QStringLiteral("No hay ningún registro en la dase de datos. Utilice la "
                                         "opción 'Entrada de Datos' del menú principal para "
                                         "añadir algún Código y poder trabajar.")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The main window's check is this one unless another is installed.
    EXPECT_FALSE(Opciones::HayContribuyentes());

    Contribuyente(QStringLiteral("A1"));
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("nada"));
    EXPECT_TRUE(HayContribuyentes());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(guion.textos().size(), 2); // the second check told nothing
}

TEST_F(ContribuyenteActual, SituarYSocios) {
    Contribuyente(QStringLiteral("A1"));
    Contribuyente(QStringLiteral("A10"));
    EXPECT_FALSE(SituarContribuyente(QString()));
    EXPECT_FALSE(SituarContribuyente(QStringLiteral("A")));
    ASSERT_TRUE(SituarContribuyente(QStringLiteral("A10")));
    EXPECT_EQ(NombreCompleto(RsContribuyentes), QStringLiteral("García  Ana"));

    // The partners of a following code are not this code's.
    Socio(QStringLiteral("A10"));
    EXPECT_FALSE(ExistenSocios(QStringLiteral("A1")));
    EXPECT_TRUE(ExistenSocios(QStringLiteral("A10")));
}

TEST_F(ContribuyenteActual, RepresentantePorCodigoYNif) {
    const QString codigo = QStringLiteral("'or''='");
    DbDatos.execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nif) VALUES (?, ?)"),
                    {codigo, QStringLiteral("B1")});
    EXPECT_TRUE(ExisteRepresentante(codigo, QStringLiteral("B1")));
    EXPECT_FALSE(ExisteRepresentante(codigo, QStringLiteral("   ")));
    EXPECT_FALSE(ExisteRepresentante(QStringLiteral("A1"), QStringLiteral("B1")));
    EXPECT_FALSE(ExisteRepresentante(codigo, QStringLiteral("' or ''='")));
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

TEST(TablasContribuyente, QuinceTablasYUnaVacia) {
    QStringList lista;
    TablasContribuyente(lista);
    ASSERT_EQ(lista.size(), 16);
    EXPECT_EQ(lista.first(), QStringLiteral("Contribuyentes"));
    EXPECT_EQ(lista[14], QStringLiteral("Perceptores190"));
    EXPECT_TRUE(lista[15].isEmpty());
    EXPECT_EQ(ClaveImpresosContribuyente(QStringLiteral("A1")), QStringLiteral("EA1"));
    // The stored forms are keyed apart; every other table by the bare code.
    for (const TablaContribuyente& t : TablasDeContribuyente())
        EXPECT_EQ(CodigoEnTabla(t.tabla, QStringLiteral("A1")),
                  t.tabla == u"Liquidaciones" ? QStringLiteral("EA1") : QStringLiteral("A1"));
    EXPECT_EQ(CodigoEnTabla(QStringLiteral("LIQUIDACIONES"), QStringLiteral("A1")),
              QStringLiteral("EA1"));
}

} // namespace
