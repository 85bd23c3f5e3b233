#include "escenario_ventanas.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/principal.h"
#include "core/rutinas_tablas.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "maintenance/selec_codigo.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace no_residentes_210 {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioNoResidentes210 =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("NR-210");

// What the import writes and the form works out, by page and box: the record's imputed income
// of 1.100 (1,1 % of a cadastral value of 100.000) at 24 %, a quota of 264,00.
struct Esperada {
    int hoja, numero;
    double valor;
    const char* texto;
};
const Esperada kEsperadas[] = {
    {1, 48, 1100, ""},  {1, 60, 24, ""},       {1, 66, 264, ""},      {1, 67, 264, ""},
    {1, 3, 31, ""},     {1, 4, 12, ""},        {1, 5, 2015, ""},      {1, 46, 0, "02"},
    {1, 47, 0, "978"},  {1, 45, 0, "FR"},      {2, 18, 0, "FR"},      {1, 23, 0, "FR7781234"},
    {1, 20, 0, "12345678Z"}, {1, 22, 0, "Garcia Lopez, Ana"},
    {1, 44, 0, "AV DEL MAR 12 03001 ALICANTE"},
};

class NoResidentes210 : public VentanasDePrueba {
protected:
    NoResidentes210() {
        RegistrarVentanaImpreso();
        RegistrarImportaciones();
    }

    // "Modelo 210" chosen in the main window's "Más impresos ..." menu: the chooser answered
    // with the taxpayer (the year is the form's own), then `enVentana` in the form window once
    // it is loaded.
    void AbrirModelo210(Principal& principal,
                        const std::function<void(VentanaImpreso&)>& enVentana) {
        QAction* elemento = principal.Elemento(QStringLiteral("MnOtrosImpMas(20)"));
        ASSERT_NE(elemento, nullptr);
        EXPECT_EQ(elemento->text(), QStringLiteral("Modelo 210"));
        ASSERT_TRUE(elemento->isEnabled());
        AbrirDesdePrincipal(
            kCodigo, QStringLiteral("210"), 2, [&] { PulsarOpcion(principal, QStringLiteral("MnOtrosImpMas(20)")); }, enVentana);
    }

    static void Comprobar(const ImpresoCargado& impreso) {
        for (const Esperada& e : kEsperadas) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(e.hoja).arg(e.numero).toStdString());
            const CampoImpreso& c = impreso.campo(e.hoja, e.numero);
            EXPECT_DOUBLE_EQ(c.ValorNume, e.valor);
            if (*e.texto) {
                EXPECT_EQ(c.ValorAlfa, QString::fromUtf8(e.texto));
            }
        }
    }
};

// A non-resident owner of a flat in Alicante: the taxpayer made in its window, its income record
// as the exchange files bring it (no window keeps that table); the 210 opened from "Más impresos
// ...", imported, saved, and opened again with the same values.
TEST_F(NoResidentes210, DelMenuMasImpresosImportadoYGuardado) {
    Instalar();
    if (HasFatalFailure()) return;
    Principal principal;
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Apellido2 = 'Lopez', "
                                     "CodigoPais = 'FR' WHERE Codigo = ?"),
                      {kCodigo});
    RsContribuyentes.requery();
    DbDatos.execute(
        QStringLiteral("INSERT INTO [Datos 214] (Codigo, Nif, Siglas, Domicilio, Numero, "
                       "CodigoPostal, Poblacion, Nume1, Nume2, PorcentajeGravamen, Nume3) VALUES "
                       "(?, 'FR7781234', 'AV', 'DEL MAR', '12', '03001', 'ALICANTE', ?, ?, ?, ?)"),
        {kCodigo, QVariant::fromValue(Importe::desdeEntero(100000)),
         QVariant::fromValue(Importe::desdeEntero(1100)),
         QVariant::fromValue(Importe::desdeEntero(24)), QVariant::fromValue(Importe())});

    AbrirModelo210(principal, [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        Comprobar(f.Impreso());
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    ASSERT_FALSE(HasFatalFailure());

    // Stored under the taxpayer's key, the model and the year.
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("210E"), QStringLiteral("A"));
    for (const Esperada& e : kEsperadas) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(e.hoja).arg(e.numero).toStdString());
        ASSERT_TRUE(guardados.contains({e.hoja, e.numero}));
        EXPECT_DOUBLE_EQ(guardados.value({e.hoja, e.numero}).first, e.valor);
        if (*e.texto) {
            EXPECT_EQ(guardados.value({e.hoja, e.numero}).second, QString::fromUtf8(e.texto));
        }
    }

    AbrirModelo210(principal, [&](VentanaImpreso& f) {
        Comprobar(f.Impreso());
        EXPECT_EQ(f.EstadoCambios(), 0);
    });
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace no_residentes_210
