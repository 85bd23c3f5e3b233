#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "entries/movimientos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/imprimir.h"
#include "forms/output/registrar_salida.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/ventanas_directa.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace importar_igic_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioImportarIgic =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("T-IGIC");

// One entry as it is typed: its side, day (ddmm), concept number and, the first time the number
// is used on that side, the concept's name; its total and the IGIC rate of its line, and the
// base and quota the window works back from the total (total / (1 + rate), base × rate).
struct Tecleo {
    const char* lado;
    const char* dia;
    const char* concepto;
    const char* nombreNuevo; // nullptr: the concept exists
    const char* total;
    const char* tasa;
    const char* base;
    const char* cuota;
};

// A Canary shop's first half-year, at the general 7 % and reduced 3 % IGIC rates:
//   Q1: sales 1.070,00 -> 1.000,00 + 70,00 (7 %) and 515,00 -> 500,00 + 15,00 (3 %); a purchase
//       2.140,00 -> 2.000,00 + 140,00 (7 %): result 85,00 - 140,00 = -55,00, carried forward.
//   Q2: sales 1.070,00 -> 1.000,00 + 70,00 (7 %) and 206,00 -> 200,00 + 6,00 (3 %): output
//       76,00, less the 55,00 carried: result 21,00.
const Tecleo kSemestre[] = {
    {"Ingreso", "1501", "1", "Ventas", "1070", "7", "1.000,00", "70,00"},
    {"Gasto", "2002", "1", "Mercaderias", "2140", "7", "2.000,00", "140,00"},
    {"Ingreso", "1003", "1", nullptr, "515", "3", "500,00", "15,00"},
    {"Ingreso", "0504", "1", nullptr, "1070", "7", "1.000,00", "70,00"},
    {"Ingreso", "0606", "1", nullptr, "206", "3", "200,00", "6,00"},
};

// The boxes of the working sheet of each quarter (page 1).
struct Casilla420 {
    int numero;
    double primero, segundo;
    const char* que;
};
const Casilla420 kCasillas420[] = {
    {2, 500, 200, "base at 3 %"},   {7, 15, 6, "quota at 3 %"},  {22, 3, 3, "rate 3"},
    {3, 1000, 1000, "base at 7 %"}, {8, 70, 70, "quota at 7 %"}, {23, 7, 7, "rate 7"},
    {11, 85, 76, "output IGIC"},    {12, 140, 0, "deductible"},  {19, 0, 55, "carried"},
    {20, -55, 21, "result"},        {33, 2016, 2016, "year"},
};

class ImportarIgicVentanas : public ::testing::Test {
protected:
    ImportarIgicVentanas() : impresoAntes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = ServiciosImpreso();
        // What the program wires at start-up for this road.
        RegistrarVentanaContribuyente();
        RegistrarVentanasDirecta();
        RegistrarActividadesIva();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }
    ~ImportarIgicVentanas() override {
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = impresoAntes_;
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    static int CampoConFoco(const Movimientos& v) { return ::CampoConFoco(v, kCamposMov - 1); }
    static void Intro() { TeclaEnFoco(Qt::Key_Return); }

    // One entry typed from the side field with the keyboard and saved with Ctrl+G.
    void Asentar(Movimientos& v, const Tecleo& t) {
        SCOPED_TRACE(t.dia);
        ASSERT_EQ(CampoConFoco(v), 4);
        const QString lado = QString::fromLatin1(t.lado);
        if (v.Cmp(4)->text() != lado) {
            // The side from its list: Ingreso, Gasto.
            TeclaEnFoco(Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), v.LsCmp());
            TeclaEnFoco(lado == u"Gasto" ? Qt::Key_Down : Qt::Key_Up);
        }
        Intro();
        ASSERT_EQ(v.Cmp(4)->text(), lado);
        ASSERT_EQ(CampoConFoco(v), 5);
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("General"));
        Intro();
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(QString::fromLatin1(t.dia));
        ASSERT_EQ(CampoConFoco(v), 7);
        if (t.nombreNuevo) {
            guion.responder(
                Respuesta::Si,
                QStringLiteral(
                    " Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
            EscribirEnFoco(QString::fromLatin1(t.concepto));
            ASSERT_EQ(CampoConFoco(v), 8);
            EscribirEnFoco(QString::fromLatin1(t.nombreNuevo));
        } else {
            EscribirEnFoco(QString::fromLatin1(t.concepto));
            ASSERT_EQ(CampoConFoco(v), 8);
            Intro();
        }
        ASSERT_EQ(CampoConFoco(v), 9);
        EscribirEnFoco(QString()); // no NIF: straight to the total
        ASSERT_EQ(CampoConFoco(v), 20);
        EscribirEnFoco(QString::fromLatin1(t.total));
        v.Cmp(28)->setFocus();
        EscribirEnFoco(QString::fromLatin1(t.tasa));
        // The field with the focus shows its amount without thousands points.
        EXPECT_EQ(v.Cmp(29)->text().remove(u'.'), QString::fromLatin1(t.base).remove(u'.'));
        EXPECT_EQ(v.Cmp(30)->text().remove(u'.'), QString::fromLatin1(t.cuota).remove(u'.'));
        EXPECT_EQ(v.Cmp(22)->text(), QStringLiteral("Resto Movimientos"));
        EXPECT_EQ(v.Cmp(33)->text(), QStringLiteral("Sí"));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }

    // The form of a period opened in the form window; en runs once it is loaded, then the window
    // is closed without saving again.
    void EnImpreso(const QString& modelo, const QString& periodo,
                   const std::function<void(VentanaImpreso&)>& en) {
        bool abierto = false;
        AlAbrirse<VentanaImpreso> ventana([&](VentanaImpreso& f) {
            abierto = QTest::qWaitFor([&] { return f.Abierto(); });
            if (abierto) en(f);
            guion.responder(Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"));
            f.close();
        });
        AbrirImpresoContribuyente(modelo, kCodigo, periodo);
        EXPECT_TRUE(abierto) << modelo.toStdString();
    }

    // The import command, its question answered; aviso is the notice it ends with, if any.
    void Importar(VentanaImpreso& f, const QString& aviso = QString()) {
        guion.responder(Respuesta::Si,
                        QStringLiteral("Con la importación se inicializarán todos los campos. "
                                       "¿Continuar?"),
                        {.titulo = QStringLiteral("Importar Datos"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        if (!aviso.isEmpty())
            guion.responder(Respuesta::Aceptar, aviso, {.titulo = QStringLiteral("Importación")});
        f.Accion(QStringLiteral("Menu(50)"))->trigger();
    }

    // The stored value of page 1's box of a 420 quarter.
    static double Guardado(const QString& tipo, int casilla) {
        double v = -1;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT ValorNume FROM Liquidaciones WHERE Codigo = ? AND Modelo = "
                           "'420E' AND Tipo = ? AND Hoja = 1 AND IndexCampo = ?"),
            {QString(u'E' + kCodigo), tipo, casilla}, [&v](const QVector<QVariant>& f) {
                v = f[0].toDouble();
                return false;
            });
        return v;
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;

private:
    ServiciosImpreso impresoAntes_;
};

// A taxpayer with a direct-estimation shop and its IGIC activity made through the taxpayer
// window, half a year of entries at 7 and 3 % typed in the entry window, the 420 of the first and
// second quarters imported and saved in the form window (the second carries the first's negative
// result), and the 425 imported and printed as a draft to a PDF file that is read back.
TEST_F(ImportarIgicVentanas, DelLibroAlResumenPorLasVentanas) {
    {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        EntradaDatos contribuyente;
        AltaDeContribuyente(contribuyente, kCodigo);
        ASSERT_EQ(contribuyente.LbCodigo()->text(), kCodigo);
        const Dialogos::Guion::Caja nuevo{.titulo = QStringLiteral("Nuevo"),
                                          .estilo =
                                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta};
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"), nuevo);
        EnCarpeta<Directa>(contribuyente, 3, [](Directa& w) {
            Teclear(w.Cmp(2), QStringLiteral("Tienda"));
            Teclear(w.Cmp(4), QStringLiteral("15001"));
            w.Cmp(53)->setText(QStringLiteral("General"));
            w.Cmp(2)->setFocus();
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"), nuevo);
        EnCarpeta<ActividadIva>(contribuyente, 9, [](ActividadIva& w) {
            EXPECT_EQ(w.impuesto(), Impuesto::IGIC);
            w.Cmp(7)->setText(QStringLiteral("General"));
            Teclear(w.Cmp(1), QStringLiteral("6531"));
            Teclear(w.Cmp(2), QStringLiteral("Tienda de muebles"));
            w.Cmp(2)->setFocus();
            TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            w.LbOp_Click(0);
        });
        contribuyente.LbOp_Click(0);
    }
    EXPECT_EQ(DbDatos.contarFilas(
                  QStringLiteral("SELECT Codigo FROM IGIC WHERE Codigo = ? AND Regimen = 'G'"),
                  {kCodigo}),
              1);

    {
        Movimientos v;
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        ASSERT_EQ(CampoConFoco(v), 0);
        EscribirEnFoco(kCodigo);
        ASSERT_EQ(CampoConFoco(v), 2);
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            Intro();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        ASSERT_EQ(CampoConFoco(v), 3);
        Intro();
        for (const Tecleo& t : kSemestre) {
            Asentar(v, t);
            if (HasFatalFailure()) return;
        }
        v.LbOp_Click(0);
    }

    // The 420 of each quarter, imported and saved.
    for (int trimestre : {1, 2}) {
        SCOPED_TRACE(trimestre);
        const QString periodo = QString::number(trimestre);
        EnImpreso(QStringLiteral("420"), periodo, [&](VentanaImpreso& f) {
            Importar(f);
            for (const Casilla420& c : kCasillas420)
                EXPECT_DOUBLE_EQ(f.Impreso().campo(1, c.numero).ValorNume,
                                 trimestre == 1 ? c.primero : c.segundo)
                    << c.que;
            f.Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(f.EstadoCambios(), 0);
        });
        for (const Casilla420& c : kCasillas420)
            EXPECT_DOUBLE_EQ(Guardado(periodo, c.numero), trimestre == 1 ? c.primero : c.segundo)
                << c.que;
    }

    // The summary of the year, from the two stored quarters, printed as a draft to a PDF file.
    const QString pdf = instalacion.dir.ruta(QStringLiteral("borrador 425.pdf"));
    EnImpreso(QStringLiteral("425"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        Importar(f, QStringLiteral("No está guardado el modelo 420 del trimestre 3.\n"
                                   "No está guardado el modelo 420 del trimestre 4."));
        const ImpresoCargado& i = f.Impreso();
        EXPECT_DOUBLE_EQ(i.campo(2, 3).ValorNume, 700);  // bases at 3 %: 500 + 200
        EXPECT_DOUBLE_EQ(i.campo(2, 4).ValorNume, 21);   // quotas at 3 %: 15 + 6
        EXPECT_DOUBLE_EQ(i.campo(2, 5).ValorNume, 2000); // bases at 7 %
        EXPECT_DOUBLE_EQ(i.campo(2, 6).ValorNume, 140);  // quotas at 7 %
        EXPECT_DOUBLE_EQ(i.campo(2, 44).ValorNume, 140); // deductible
        EXPECT_DOUBLE_EQ(i.campo(3, 125).ValorNume, 21); // the second quarter's payment
        EXPECT_DOUBLE_EQ(i.campo(3, 129).ValorNume, 2700);
        EXPECT_DOUBLE_EQ(i.campo(4, 3).ValorNume, 21); // 161 - 140
        EXPECT_EQ(i.campo(1, 18).ValorAlfa, QStringLiteral("Tienda de muebles"));
        EXPECT_EQ(i.campo(1, 20).ValorAlfa, QStringLiteral("6531"));
        EXPECT_DOUBLE_EQ(i.campo(1, 21).ValorNume, 1); // general regime
        bool vista = false;
        AlMostrarse<Imprimir> salida([&](Imprimir& d) {
            vista = true;
            EXPECT_EQ(d.opcion(), 3);
            guion.responderTexto(pdf, QStringLiteral("Imprimir"));
            d.CmOp(1)->click();
            d.reject();
        });
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
        EXPECT_TRUE(vista);
    });
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
    // Nothing is filed: no history row for the Canary returns.
    EXPECT_EQ(DbGeneral.contarFilas(QStringLiteral("SELECT Codigo FROM Historico WHERE Codigo = ?"),
                                    {kCodigo}),
              0);

    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString leido = QString::fromUtf8(texto.readAllStandardOutput());
    // The page pictures are images: the values painted over them are the text of the file.
    for (const char* esperado : {"Tienda de muebles", "6531", "2.000,00", "700,00", "2.700,00"})
        EXPECT_TRUE(leido.contains(QString::fromUtf8(esperado))) << esperado;
}

} // namespace importar_igic_ventanas
