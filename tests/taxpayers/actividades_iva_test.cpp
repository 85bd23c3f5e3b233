#include "taxpayers/actividad_iva.h"
#include "taxpayers/agrarias.h"
#include "taxpayers/calculo_agrario.h"
#include "taxpayers/regula_agraria.h"
#include "taxpayers/regula_iva.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "core/rutinas_tablas.h"
#include "maintenance/diccionario_campos.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

namespace {

using Dialogos::Respuesta;

const QString kTitular = QStringLiteral("A1");

class ActividadesIva : public ::testing::Test {
protected:
    ActividadesIva() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        // The start-up's upgrade of the table structures.
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
        RegistrarActividadesIva();
        guion.responder(Respuesta::Si, QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                    {.titulo = QStringLiteral("Nuevo"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    }
    ~ActividadesIva() override { Servicios() = ServiciosMantenimiento(); }

    template <class Ventana>
    void Activar(Ventana& v) {
        v.show();
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
    }

    std::unique_ptr<ActividadIva> AbrirTarjeta(Impuesto impuesto) {
        auto v = std::make_unique<ActividadIva>(impuesto, kTitular);
        Activar(*v);
        EXPECT_TRUE(v->abrir());
        return v;
    }

    static void Tecla(int tecla, Qt::KeyboardModifiers estado = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), estado);
    }

    // A column of the taxpayer's only row of the table, as money.
    static Importe Columna(const QString& tabla, const QString& columna) {
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE Codigo = ?").arg(columna, tabla),
            {kTitular}, TipoRecordset::Snapshot);
        if (rs.eof())
            return Importe::desdeEntero(-999999);
        const QVariant v = rs.value(0);
        return v.metaType() == QMetaType::fromType<Importe>()
                   ? v.value<Importe>()
                   : Importe::desdeDouble(v.toDouble()).value_or(Importe());
    }

    static Importe Euros(const char* texto) { return *Importe::desdeTexto(QString::fromLatin1(texto)); }

    // Ctrl+R on the card with the regularisation dialog handled by accion.
    template <class Dialogo>
    void Regularizar(ActividadIva& v, std::function<void(Dialogo&)> accion) {
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<Dialogo*>(QApplication::activeModalWidget());
            if (!d) {
                // Another dialog opened: closed, so that the test fails instead of waiting.
                if (auto* otro = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    otro->reject();
                return;
            }
            visto = true;
            // The offscreen platform activates a window only when asked.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return d->isActiveWindow(); }));
            accion(*d);
            if (d->isVisible())
                d->reject();
        });
        v.Cmp(1)->setFocus();
        Tecla(Qt::Key_R, Qt::ControlModifier);
        EXPECT_TRUE(visto) << "no se abrió la regularización";
    }

    // An agricultural epigraph in the legal tables, which ship without one.
    static void EpigrafeAgrarioLegal() {
        CerrarBDs();
        BaseDatos legal = Espacio().openDatabase(RutaLegal(), false, false, ConectarConClave());
        legal.execute(QStringLiteral("INSERT INTO LegalIVA (Moneda, Registro, Tipo, Epigrafe, "
                                     "Descripcion, PorAgraria, PorTrimestre, Exceso) VALUES "
                                     "('E', 'I', 'A', '0100', 'Olivar', 0.12, 30, 1.5)"));
        legal.execute(QStringLiteral("INSERT INTO LegalModulos (Moneda, Registro, Tipo, Epigrafe, "
                                     "Descripcion) VALUES ('E', 'R', 'A', '0100', 'Olivar')"));
        legal.close();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
};

// A simplified-VAT café: its modules from the legal table, its quarters, the regularisation
// accepted and the row stored with every figure.
TEST_F(ActividadesIva, CafeteriaEnIvaSimplificadoRegularizada) {
    auto v = AbrirTarjeta(Impuesto::IVA);
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(1), QStringLiteral("4191"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->Cmp(35)->text(), QStringLiteral("Personal emplea")); // a 15-character field
    EXPECT_EQ(v->Cmp(42)->text(), QStringLiteral("1.693,54"));
    EXPECT_EQ(v->Cmp(57)->text(), QStringLiteral("6,00"));
    EXPECT_EQ(v->Cmp(8)->text(), QStringLiteral("20,00"));
    Teclear(v->Cmp(2), QStringLiteral("Cafe Sol"));
    Teclear(v->Cmp(12), QStringLiteral("2"));
    Teclear(v->Cmp(13), QStringLiteral("50"));
    Teclear(v->Cmp(14), QStringLiteral("10"));
    EXPECT_EQ(v->Cmp(49)->text(), QStringLiteral("3.387,08"));
    EXPECT_EQ(v->Cmp(56)->text(), QStringLiteral("4.046,28"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("242,78"));
    EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("0,00"));
    // A module without a name takes no units.
    Teclear(v->Cmp(15), QStringLiteral("7"));
    EXPECT_TRUE(v->Cmp(15)->text().remove(u'0').remove(u',').isEmpty()) << v->Cmp(15)->text().toStdString();

    Regularizar<RegulaIva>(*v, [](RegulaIva& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("Regula"));
        // Orden HAP/2430/2015, annex II, instruction 2.1: an apprentice counts 60 %; the spouse
        // half beside the whole holder and no more than one salaried person (1,00 unit, as the
        // dialog says): 0,60 + 1,00 + 0,25.
        const QLabel* supuesto = d.findChild<QLabel*>(QStringLiteral("LbSupuesto"));
        ASSERT_TRUE(supuesto);
        EXPECT_TRUE(supuesto->isVisible());
        EXPECT_EQ(supuesto->text(), QStringLiteral("Menores de 19 años y formación aprendiz se computan al 60 %. "
                                     "Cónyuge/Hijos al 50 % si el titular cumple las horas de convenio y el "
                                     "personal asalariado no pasa de 1,00 unidad (se toma como una persona)."));
        Teclear(d.Cmp(2), QStringLiteral("1800"));
        EXPECT_EQ(d.LbImp(0)->text(), QStringLiteral("0,60"));
        Teclear(d.Cmp(3), QStringLiteral("1800"));
        Teclear(d.Cmp(4), QStringLiteral("900"));
        EXPECT_EQ(d.LbImp(0)->text(), QStringLiteral("1,85"));
        EXPECT_EQ(d.Cmp(13)->text(), QStringLiteral("2,00"));
        EXPECT_EQ(d.LbImp(15)->text(), QStringLiteral("4.046,28"));
        Teclear(d.Cmp(21), QStringLiteral("500"));
        EXPECT_EQ(d.LbImp(19)->text(), QStringLiteral("3.505,82"));
        QTest::mouseClick(d.CmOp(1), Qt::LeftButton);
    });
    EXPECT_EQ(v->Cmp(68)->text(), QStringLiteral("3.505,82"));
    EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("2.777,48"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    v->Cmp(1)->setFocus();
    Tecla(Qt::Key_G, Qt::ControlModifier);

    const QString iva = QStringLiteral("Iva");
    const struct {
        const char* columna;
        const char* importe;
    } filas[] = {
        {"RendimientoPrevio", "4046.28"}, {"CuotaTrimestre1", "242.78"},
        {"CuotaTrimestre3", "242.78"},    {"CuotaTrimestre4", "2777.48"},
        {"CuotaDevengada", "4046.28"},    {"CuotaSoportada", "500"},
        {"Por1Devengada", "40.46"},       {"Resultado", "3505.82"},
        {"CuotaMinima", "809.26"},        {"CuotaDerivada", "3505.82"},
        {"UnidadRegularizada2", "50"},
    };
    for (const auto& f : filas)
        EXPECT_EQ(Columna(iva, QString::fromLatin1(f.columna)), Euros(f.importe)) << f.columna;

    // Shown again, the record keeps its own description and quarters: presenting it refills
    // nothing from the legal table.
    v->close();
    v = AbrirTarjeta(Impuesto::IVA);
    EXPECT_EQ(v->Cmp(2)->text(), QStringLiteral("Cafe Sol"));
    EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("2.777,48"));
    EXPECT_EQ(v->Cmp(68)->text(), QStringLiteral("3.505,82"));
    EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty());
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// (mended) Every field of both cards has a caption in words, as a Spanish adviser reads it, not
// its column's name ("Loteria trimestre4", "Por1Devengada", "Codigo postal"): none is a column
// that joins words, none joins a word to a number or to another word, none lacks the accent its
// word needs, and no two are alike.
TEST_F(ActividadesIva, RotulosEnPalabras) {
    const QRegularExpression unido(QStringLiteral("[A-Za-zÁÉÍÓÚáéíóúñ][0-9]|[a-záéíóúñ][A-Z]"));
    const QRegularExpression sinTilde(
        QStringLiteral("\\b(codigo|poblacion|loterias?|indice|dias|regimen|epigrafe|descripcion|"
                       "minim[oa]|agricola|paises|definicion|modulo)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const struct {
        Impuesto impuesto;
        const char* ventana;
        std::vector<std::pair<int, const char*>> rotulos;
    } tarjetas[] = {
        {Impuesto::IVA, "IVA",
         {{4, "Código postal"}, {5, "Población"}, {8, "%Mínimo"}, {9, "Ind.act.agrícola"},
          {22, "Lotería 4º trimestre"}, {48, "Cuota unidad 7"}, {56, "Cuota devengada"},
          {57, "%Trimestre"}, {70, "1% cuota devengada"},
          {73, "Índice act. agrícola 1/2T"}, {77, "Ingresos agr. 1º sem."}}},
        {Impuesto::IGIC, "IGIC",
         {{22, "Lotería 4º trimestre"}, {57, "%Trimestre"}, {73, "Actividad principal"}}},
    };
    for (const auto& t : tarjetas) {
        SCOPED_TRACE(t.ventana);
        const DiccionarioVentana* d = DiccionarioDeVentana(QString::fromLatin1(t.ventana));
        ASSERT_NE(d, nullptr);
        // The fixture answers the first card's question for a first record.
        if (t.impuesto == Impuesto::IGIC)
            guion.responder(Respuesta::Si,
                            QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                            {.titulo = QStringLiteral("Nuevo"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        auto v = AbrirTarjeta(t.impuesto);
        QMap<int, QString> rotulos;
        for (const QLabel* l : v->findChildren<QLabel*>())
            for (const CampoVentana& c : d->campos)
                if (l->buddy() && l->buddy() == v->Cmp(c.indice)) rotulos.insert(c.indice, l->text());
        EXPECT_EQ(rotulos.size(), d->campos.size());
        QSet<QString> vistos;
        for (auto it = rotulos.cbegin(); it != rotulos.cend(); ++it) {
            const QString& r = it.value();
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(it.key()).arg(r).toStdString());
            EXPECT_FALSE(r.trimmed().isEmpty());
            EXPECT_FALSE(unido.match(r).hasMatch());
            EXPECT_FALSE(sinTilde.match(r).hasMatch());
            EXPECT_FALSE(vistos.contains(r));
            vistos.insert(r);
            // A column that joins words or lacks an accent is no caption; one that is a word
            // ("Domicilio", "Resultado") may be.
            for (const CampoVentana& c : d->campos) {
                if (unido.match(c.columna).hasMatch() || sinTilde.match(c.columna).hasMatch()) {
                    EXPECT_NE(r.compare(c.columna, Qt::CaseInsensitive), 0)
                        << c.columna.toStdString();
                }
            }
        }
        for (const auto& [indice, texto] : t.rotulos)
            EXPECT_EQ(rotulos.value(indice), QString::fromUtf8(texto)) << indice;
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// An agricultural VAT activity whose epigraph the legal table lacks: reported once, nothing
// written; its quarters from the typed index, and Ctrl+R opens the agricultural regularisation.
TEST_F(ActividadesIva, ActividadAgrariaConSuRegularizacion) {
    auto v = AbrirTarjeta(Impuesto::IVA);
    v->Cmp(0)->setText(QStringLiteral("AGRARIA"));
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(9), QStringLiteral("0,12"));
    Teclear(v->Cmp(57), QStringLiteral("30"));
    Teclear(v->Cmp(23), QStringLiteral("10000"));
    Teclear(v->Cmp(24), QStringLiteral("5000"));
    Teclear(v->Cmp(26), QStringLiteral("2000"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("360,00"));
    EXPECT_EQ(v->Cmp(32)->text(), QStringLiteral("180,00"));
    EXPECT_EQ(v->Cmp(83)->text(), QStringLiteral("1.200,00"));

    guion.responder(Respuesta::Aceptar, QStringLiteral("El epígrafe 0100 no existe."));
    v->Cmp(1)->setFocus();
    const QStringList antes = v->textos();
    Teclear(v->Cmp(1), QStringLiteral("0100"));
    Tecla(Qt::Key_Return);
    QStringList despues = v->textos();
    despues[1] = antes[1];
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(guion.textos().filter(QStringLiteral("no existe")).size(), 1);

    Regularizar<RegulaAgr>(*v, [](RegulaAgr& d) {
        EXPECT_EQ(d.Cmp(0)->text(), QStringLiteral("17.000,00"));
        EXPECT_EQ(d.LbImp(1)->text(), QStringLiteral("2.040,00"));
        EXPECT_EQ(d.LbImp(3)->text(), QStringLiteral("2.019,60"));
        QTest::mouseClick(d.CmOp(1), Qt::LeftButton);
    });
    EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("1.479,60"));
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    v->Cmp(1)->setFocus();
    Tecla(Qt::Key_G, Qt::ControlModifier);
    const QString iva = QStringLiteral("Iva");
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaDevengada")), Euros("2040"));
    EXPECT_EQ(Columna(iva, QStringLiteral("Por1Devengada")), Euros("20.40"));
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaDerivada")), Euros("2019.60"));
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaTrimestre4")), Euros("1479.60"));
    EXPECT_EQ(Columna(iva, QStringLiteral("CuotaTrimestre1")), Euros("360"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// An IGIC activity regularised with a refund from other countries: the refund is stored with the
// card and comes back when the card and its regularisation are opened again.
TEST_F(ActividadesIva, IgicConReembolsoDeOtrosPaises) {
    // A data database of a release without the column gets it from the start-up's upgrade.
    DbDatos.execute(QStringLiteral("ALTER TABLE [IGIC] DROP COLUMN [CuotaOtrosPaises]"));
    ASSERT_FALSE(ExisteCampo(DbDatos.tableDefs().item(QStringLiteral("IGIC")),
                             QStringLiteral("CuotaOtrosPaises")));
    ReformatearDbApl(DbDatos);
    ASSERT_TRUE(ExisteCampo(DbDatos.tableDefs().item(QStringLiteral("IGIC")),
                            QStringLiteral("CuotaOtrosPaises")));
    {
        auto v = AbrirTarjeta(Impuesto::IGIC);
        v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
        Teclear(v->Cmp(1), QStringLiteral("6731"));
        Teclear(v->Cmp(2), QStringLiteral("Bar"));
        Teclear(v->Cmp(35), QStringLiteral("Personal"));
        Teclear(v->Cmp(42), QStringLiteral("1000"));
        Teclear(v->Cmp(57), QStringLiteral("25"));
        Teclear(v->Cmp(12), QStringLiteral("2"));
        Teclear(v->Cmp(19), QStringLiteral("100"));
        EXPECT_EQ(v->Cmp(56)->text(), QStringLiteral("2.000,00"));
        EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("507,00")); // 500 and 7 % of the lottery
        Regularizar<RegulaIva>(*v, [](RegulaIva& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("RegulaIGIC"));
            EXPECT_EQ(d.Cmp(20)->text(), QStringLiteral("7,00")); // the card's 7 %
            Teclear(d.Cmp(21), QStringLiteral("500"));
            Teclear(d.Cmp(22), QStringLiteral("100"));
            // 2.007 − 500 − 20,07 − 100
            EXPECT_EQ(d.LbImp(19)->text(), QStringLiteral("1.386,93"));
            QTest::mouseClick(d.CmOp(1), Qt::LeftButton);
        });
        EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("-120,07")); // 1.386,93 − 507 − 500 − 500
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
        v->Cmp(1)->setFocus();
        Tecla(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Columna(QStringLiteral("IGIC"), QStringLiteral("CuotaOtrosPaises")), Euros("100"));
        EXPECT_EQ(Columna(QStringLiteral("IGIC"), QStringLiteral("CuotaDerivada")),
                  Euros("1386.93"));
        v->close();
    }
    auto v = AbrirTarjeta(Impuesto::IGIC);
    // The stored record shows as it was saved, computed fields included.
    EXPECT_EQ(v->Cmp(72)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(v->Cmp(56)->text(), QStringLiteral("2.000,00"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("507,00"));
    EXPECT_EQ(v->Cmp(35)->text(), QStringLiteral("Personal"));
    EXPECT_TRUE(v->Cmp(12)->isEnabled());
    Regularizar<RegulaIva>(*v, [](RegulaIva& d) {
        EXPECT_EQ(d.Cmp(22)->text(), QStringLiteral("100,00"));
        EXPECT_EQ(d.LbImp(19)->text(), QStringLiteral("1.386,93"));
        QTest::mouseClick(d.CmOp(0), Qt::LeftButton);
    });
    EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty()); // "&Salir" leaves the card untouched
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// An agricultural IGIC activity goes to the agricultural regularisation, as in the VAT card.
TEST_F(ActividadesIva, IgicAgrariaAbreLaRegularizacionAgraria) {
    auto v = AbrirTarjeta(Impuesto::IGIC);
    v->Cmp(0)->setText(QStringLiteral("AGRARIA"));
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(1), QStringLiteral("0100"));
    Teclear(v->Cmp(9), QStringLiteral("0,1"));
    Teclear(v->Cmp(57), QStringLiteral("50"));
    Teclear(v->Cmp(23), QStringLiteral("1000"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("50,00"));
    Regularizar<RegulaAgr>(*v, [](RegulaAgr& d) {
        EXPECT_EQ(d.LbImp(3)->text(), QStringLiteral("99,00"));
        QTest::mouseClick(d.CmOp(1), Qt::LeftButton);
    });
    EXPECT_EQ(v->Cmp(68)->text(), QStringLiteral("99,00"));
    EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("49,00"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A quota too large for money is told, and the window stays open.
TEST_F(ActividadesIva, UnDesbordamientoSeAvisaYLaVentanaSigue) {
    auto v = AbrirTarjeta(Impuesto::IGIC);
    Teclear(v->Cmp(35), QStringLiteral("Personal"));
    Teclear(v->Cmp(42), QStringLiteral("99999999999"));
    Teclear(v->Cmp(12), QStringLiteral("9999"));
    EXPECT_TRUE(guion.textos().contains(
        QStringLiteral("El valor introducido o calculado es muy grande para el campo.")));
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The epigraph lookup of a simplified activity is the legal browse of the card's tax.
TEST_F(ActividadesIva, ConsultaDeEpigrafes) {
    auto v = AbrirTarjeta(Impuesto::IVA);
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    PeticionBrw pedida;
    Servicios().brwLlamada = [&](const PeticionBrw& p) {
        pedida = p;
        return QStringLiteral("4191");
    };
    v->Cmp(1)->setFocus();
    ASSERT_TRUE(v->ImBrw()->isVisible());
    Tecla(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(pedida.nombre, QStringLiteral("LegalIVA"));
    EXPECT_EQ(pedida.tipoActividad, QStringLiteral("E"));
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("4191"));
    EXPECT_EQ(v->Cmp(2)->text(), QStringLiteral("Industrias del pan y de la bollería"));
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(2));
    EXPECT_FALSE(v->ImBrw()->isVisible());

    // Another epigraph: asked before the units are put back to 0 and the modules refilled.
    Teclear(v->Cmp(12), QStringLiteral("2"));
    guion.responder(Respuesta::Si, QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"));
    Teclear(v->Cmp(1), QStringLiteral("4192"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->Cmp(12)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(42)->text(), QStringLiteral("3.064,67"));
    guion.responder(Respuesta::No,
                    QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Teclear(v->Cmp(1), QStringLiteral("4193"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->Cmp(42)->text(), QStringLiteral("3.064,67"));

    // Any other regime needs the activity to list its epigraphs.
    v->Cmp(7)->setText(QStringLiteral("General"));
    v->Cmp(0)->clear();
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Para visualizar los epígrafes se ha de informar una Actividad."));
    QTest::mouseClick(v->ImBrw(), Qt::LeftButton);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Changing the type to professional clears the modules, lotteries, days and quarters; to artist
// it changes nothing.
TEST_F(ActividadesIva, ElTipoDeActividadLimpiaLosGrupos) {
    auto v = AbrirTarjeta(Impuesto::IVA);
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(1), QStringLiteral("4191"));
    Tecla(Qt::Key_Return);
    Teclear(v->Cmp(12), QStringLiteral("2"));
    Teclear(v->Cmp(19), QStringLiteral("100"));
    Teclear(v->Cmp(27), QStringLiteral("45"));
    const QStringList antes = v->textos();
    v->Cmp(0)->setText(QStringLiteral("ARTISTA"));
    EXPECT_EQ(v->textos().mid(8), antes.mid(8));
    v->Cmp(0)->setText(QStringLiteral("PROFESIONAL"));
    EXPECT_EQ(v->Cmp(12)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(35)->text(), QString());
    EXPECT_EQ(v->Cmp(49)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(19)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("0"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(v->Cmp(12)->isEnabled());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// An agricultural epigraph refills the index and percentage and recomputes the quarters; entered
// again while it has an index, it leaves the card as it is.
TEST_F(ActividadesIva, EpigrafeAgrarioRellenaYRecalcula) {
    EpigrafeAgrarioLegal();
    auto v = AbrirTarjeta(Impuesto::IVA);
    v->Cmp(0)->setText(QStringLiteral("AGRARIA"));
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(23), QStringLiteral("10000"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("0,00")); // no percentage yet
    Teclear(v->Cmp(1), QStringLiteral("0100"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->Cmp(2)->text(), QStringLiteral("Olivar"));
    EXPECT_EQ(v->Cmp(9)->text(), QStringLiteral("0,12000"));
    EXPECT_EQ(v->Cmp(57)->text(), QStringLiteral("30,00"));
    EXPECT_EQ(v->Cmp(73)->text(), QStringLiteral("1,500"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("360,00"));
    EXPECT_EQ(v->Cmp(83)->text(), QStringLiteral("1.200,00"));

    Teclear(v->Cmp(9), QStringLiteral("0,2"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("600,00"));
    Teclear(v->Cmp(1), QStringLiteral("0100"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(LeerImporte(v->Cmp(9)->text()).value_or(Importe()), Euros("0.2"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("600,00"));
    // Run again over the same card, the computation gives the same figures.
    v->CalcularCifras();
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("600,00"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

TEST_F(ActividadesIva, TarjetaAgrariaAceptaSuEpigrafe) {
    EpigrafeAgrarioLegal();
    auto v = std::make_unique<Agrarias>(kTitular);
    Activar(*v);
    ASSERT_TRUE(v->abrir());
    // The lookup image beside the epigraph answers through the legal browse.
    v->Cmp(1)->setFocus();
    EXPECT_FALSE(v->ImBrw()->isVisible());
    v->Cmp(0)->setFocus();
    ASSERT_TRUE(v->ImBrw()->isVisible());
    PeticionBrw pedida;
    Servicios().brwLlamada = [&](const PeticionBrw& p) {
        pedida = p;
        return QStringLiteral("0100");
    };
    QTest::mouseClick(v->ImBrw(), Qt::LeftButton);
    EXPECT_EQ(pedida.nombre, QStringLiteral("LegalModulos"));
    EXPECT_EQ(pedida.tipoActividad, QStringLiteral("A"));
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("Olivar"));
    v->Cmp(1)->clear();
    Teclear(v->Cmp(0), QStringLiteral(" 0100"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("0100"));
    EXPECT_EQ(v->Cmp(1)->text(), QStringLiteral("Olivar"));
    EXPECT_NE(QApplication::focusWidget(), v->Cmp(0));
    // A blank epigraph is refused and the accepted one comes back.
    guion.responder(Respuesta::Aceptar, QStringLiteral("Se ha de informar un epígrafe."));
    Teclear(v->Cmp(0), QStringLiteral(" "));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->Cmp(0)->text(), QStringLiteral("0100"));
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(0));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The agricultural card: the quarter from its income, withholdings and the young farmer's flag.
TEST_F(ActividadesIva, TarjetaAgrariaCalculaYGraba) {
    auto v = std::make_unique<Agrarias>(kTitular);
    Activar(*v);
    ASSERT_TRUE(v->abrir());
    guion.responder(Respuesta::Aceptar, QStringLiteral("El epígrafe 0100 no existe."));
    Teclear(v->Cmp(0), QStringLiteral("0100"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v->Cmp(0));
    Teclear(v->Cmp(1), QStringLiteral("Olivar"));
    Teclear(v->Cmp(7), QStringLiteral("500"));
    Teclear(v->Cmp(23), QStringLiteral("5"));
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("4,30"));
    v->Cmp(6)->setText(QStringLiteral("Sí"));
    EXPECT_EQ(v->Cmp(19)->text(), QStringLiteral("2,50"));
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("1,80"));
    EXPECT_EQ(v->Cmp(28)->text(), QStringLiteral("0,00")); // every quarter at once
    Teclear(v->Cmp(23), QStringLiteral("20"));
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("0,00"));
    v->Cmp(1)->setFocus();
    Tecla(Qt::Key_G, Qt::ControlModifier);
    const QString tabla = QStringLiteral("Modulos Agrarios");
    EXPECT_EQ(Columna(tabla, QStringLiteral("Tipo2Trimestre1")), Euros("10"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("Reduccion1")), Euros("0.70"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("ReduccionJoven1")), Euros("2.50"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("RetencionTrimestre1")), Euros("20"));
    EXPECT_EQ(Columna(tabla, QStringLiteral("CuotaTrimestre1")), Euros("0"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The box with the focus given a text by Ctrl+V, over what it held.
void PegarEnCampo(QLineEdit* campo, const QString& texto) {
    campo->setFocus();
    campo->selectAll();
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
}

// A Canary bar's epigraph in the legal IGIC table, which ships without rows: its staff module at
// 1.000,00 a unit and a quarter of the year's quota each quarter.
void EpigrafeIgicLegal() {
    CerrarBDs();
    BaseDatos legal = Espacio().openDatabase(RutaLegal(), false, false, ConectarConClave());
    legal.execute(QStringLiteral("INSERT INTO IGIC (Moneda, Registro, Tipo, Epigrafe, Descripcion, "
                                 "Descrip1L, Descrip2L, Precio1, Precio2, PorTrimestre, PorMinimo) "
                                 "VALUES ('E', 'I', 'E', '6731', 'Bar', 'Personal', 'Mesas', "
                                 "1000, 50, 25, 20)"));
    legal.close();
    EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
}

// A price typed after the units gives the row, the year's quota and the quarters of what the
// card shows, and the row stores them. VAT café 419.1: 2 staff at 1.000,00 typed over the
// legal 1.693,54 is 2.000,00; 6 % a quarter is 120,00. IGIC, whose legal table has no modules:
// "Personal" named, 25 % a quarter, 2 units at 1.000,00 and then 1.500,00 is 3.000,00 and
// 750,00 a quarter.
TEST_F(ActividadesIva, PrecioTecleadoTrasLasUnidadesDaSusCifras) {
    const struct Caso {
        Impuesto impuesto;
        const char* tabla;
        const char* epigrafe;
        const char* modulo; // typed into the module name; nullptr: the legal one
        const char* porcentaje;
        std::vector<const char*> precios; // typed in turn after the units
        const char* fila;
        const char* trimestre;
    } casos[] = {
        {Impuesto::IVA, "Iva", "4191", nullptr, nullptr, {"1000"}, "2000", "120"},
        {Impuesto::IGIC, "IGIC", "6731", "Personal", "25", {"1000", "1500"}, "3000", "750"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        if (c.impuesto == Impuesto::IGIC) {
            guion.responder(Respuesta::Si,
                            QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
            guion.responder(Respuesta::Aceptar, QStringLiteral("El epígrafe 6731 no existe."));
        }
        auto v = AbrirTarjeta(c.impuesto);
        v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
        Teclear(v->Cmp(1), QString::fromLatin1(c.epigrafe));
        Tecla(Qt::Key_Return);
        Teclear(v->Cmp(2), QStringLiteral("Bar"));
        if (c.modulo)
            Teclear(v->Cmp(35), QString::fromLatin1(c.modulo));
        if (c.porcentaje)
            Teclear(v->Cmp(57), QString::fromLatin1(c.porcentaje));
        Teclear(v->Cmp(12), QStringLiteral("2"));
        for (const char* precio : c.precios) {
            Teclear(v->Cmp(42), QString::fromLatin1(precio));
            Tecla(Qt::Key_Tab);
        }
        const QString fila = ImporteConMiles(Euros(c.fila));
        const QString trimestre = ImporteConMiles(Euros(c.trimestre));
        EXPECT_EQ(v->Cmp(49)->text(), fila);
        EXPECT_EQ(v->Cmp(56)->text(), fila);
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ(v->Cmp(31 + q)->text(), trimestre) << q;
        EXPECT_EQ(v->Cmp(34)->text(), QStringLiteral("0,00")); // no regularisation yet
        Tecla(Qt::Key_G, Qt::ControlModifier);
        const QString tabla = QString::fromLatin1(c.tabla);
        EXPECT_EQ(Columna(tabla, QStringLiteral("Precio1")), Euros(c.precios.back()));
        EXPECT_EQ(Columna(tabla, QStringLiteral("Rendimiento1")), Euros(c.fila));
        EXPECT_EQ(Columna(tabla, QStringLiteral("RendimientoPrevio")), Euros(c.fila));
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(Columna(tabla, QStringLiteral("CuotaTrimestre%1").arg(q)), Euros(c.trimestre));
        EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty());
        v->close();
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Another epigraph taken with "Sí": the units go back to 0 and every figure follows, the
// quarters too (café 419.1 with 2 staff had 3.387,08 and 203,22 a quarter); the row stores 0.
TEST_F(ActividadesIva, EpigrafeCambiadoYRellenadoRecalculaLosTrimestres) {
    auto v = AbrirTarjeta(Impuesto::IVA);
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(1), QStringLiteral("4191"));
    Tecla(Qt::Key_Return);
    Teclear(v->Cmp(12), QStringLiteral("2"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("203,22")); // 3.387,08 × 6 %
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("CuotaTrimestre1")), Euros("203.22"));

    guion.responder(Respuesta::Si,
                    QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Teclear(v->Cmp(1), QStringLiteral("4192"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(v->Cmp(12)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->Cmp(56)->text(), QStringLiteral("0,00"));
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(v->Cmp(31 + q)->text(), QStringLiteral("0,00")) << q;
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    for (const char* columna : {"Unidad1", "Rendimiento1", "RendimientoPrevio", "CuotaTrimestre1",
                                "CuotaTrimestre2", "CuotaTrimestre3"})
        EXPECT_EQ(Columna(QStringLiteral("Iva"), QString::fromLatin1(columna)), Importe()) << columna;
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Units of a module the card has not named are refused whichever way they come: typed, pasted
// with Ctrl+V or Shift+Insert, or written into the box; the row stores none.
TEST_F(ActividadesIva, UnidadesDeUnModuloSinNombreSeRechazanPorCualquierVia) {
    enum class Via { Teclas, CtrlV, MayusInsert, Escrito };
    const Via vias[] = {Via::Teclas, Via::CtrlV, Via::MayusInsert, Via::Escrito};
    auto v = AbrirTarjeta(Impuesto::IVA);
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(1), QStringLiteral("4191"));
    Tecla(Qt::Key_Return);
    Teclear(v->Cmp(12), QStringLiteral("2"));
    ASSERT_TRUE(v->Cmp(15 + 23)->text().trimmed().isEmpty()); // the café has no fourth module
    for (Via via : vias) {
        SCOPED_TRACE(static_cast<int>(via));
        QLineEdit* unidades = v->Cmp(15);
        unidades->setFocus();
        unidades->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        switch (via) {
        case Via::Teclas: QTest::keyClicks(unidades, QStringLiteral("7")); break;
        case Via::CtrlV: Tecla(Qt::Key_V, Qt::ControlModifier); break;
        case Via::MayusInsert: Tecla(Qt::Key_Insert, Qt::ShiftModifier); break;
        case Via::Escrito: unidades->setText(QStringLiteral("7")); break;
        }
        EXPECT_EQ(LeerImporte(unidades->text()).value_or(Importe::desdeEntero(1)), Importe())
            << unidades->text().toStdString();
        EXPECT_EQ(v->Cmp(56)->text(), QStringLiteral("3.387,08")); // module 1 alone
    }
    v->Cmp(2)->setFocus();
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("Unidad4")), Importe());
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("RendimientoPrevio")), Euros("3387.08"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A stored row whose figures are not those of its inputs (written by an earlier release, or
// another program) shows the figures of what it holds and is marked changed: leaving asks, and
// the save stores them. 2 units at 1.693,54 are 3.387,08, 6 % a quarter 203,22.
TEST_F(ActividadesIva, CifrasGuardadasAjenasSeRecalculanYMarcanCambio) {
    {
        auto v = AbrirTarjeta(Impuesto::IVA);
        v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
        Teclear(v->Cmp(1), QStringLiteral("4191"));
        Tecla(Qt::Key_Return);
        Teclear(v->Cmp(12), QStringLiteral("2"));
        Tecla(Qt::Key_G, Qt::ControlModifier);
        v->close();
    }
    DbDatos.execute(QStringLiteral("UPDATE Iva SET Rendimiento1 = 1, RendimientoPrevio = 2, "
                                   "CuotaTrimestre1 = 3, CuotaTrimestre3 = 4 WHERE Codigo = ?"),
                    {kTitular});
    auto v = AbrirTarjeta(Impuesto::IVA);
    EXPECT_EQ(v->Cmp(49)->text(), QStringLiteral("3.387,08"));
    EXPECT_EQ(v->Cmp(56)->text(), QStringLiteral("3.387,08"));
    EXPECT_EQ(v->Cmp(31)->text(), QStringLiteral("203,22"));
    EXPECT_EQ(v->Cmp(33)->text(), QStringLiteral("203,22"));
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    guion.responder(Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"),
                    {.titulo = QStringLiteral("Salir"),
                     .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta});
    v->close();
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("RendimientoPrevio")), Euros("3387.08"));
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("CuotaTrimestre3")), Euros("203.22"));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------------------------
// Random inputs typed, pasted and refilled in a random order through the card, saved and opened
// again: the stored figures are those the card showed, and those of the law over the stored
// inputs.

// The seed of a random test: SEMILLA from the environment, to run a printed one again, or a new
// one.
unsigned SemillaPrueba() {
    if (const char* e = std::getenv("SEMILLA"))
        return static_cast<unsigned>(std::strtoul(e, nullptr, 10));
    return std::random_device{}();
}

// Half away from zero to a whole number of a quotient of non-negative numbers.
int64_t Redondeo(__int128 numerador, __int128 denominador) {
    return static_cast<int64_t>((2 * numerador + denominador) / (2 * denominador));
}
int64_t Centimos(const Importe& v) {
    return v.diezmilesimas() / 100;
}

class CifrasAlAzar : public ActividadesIva, public ::testing::WithParamInterface<Impuesto> {};

TEST_P(CifrasAlAzar, LoGuardadoEsLoMostradoYLaCuentaDeLoGuardado) {
    const Impuesto impuesto = GetParam();
    const bool igic = impuesto == Impuesto::IGIC;
    const QString tabla = igic ? QStringLiteral("IGIC") : QStringLiteral("Iva");
    const QString epigrafe = igic ? QStringLiteral("6731") : QStringLiteral("4191");
    if (igic)
        EpigrafeIgicLegal();
    const unsigned semilla = SemillaPrueba();
    std::cout << "semilla " << semilla << std::endl;
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla);
    std::mt19937 azar(semilla);
    const auto uno = [&](int hasta) { return static_cast<int>(azar() % static_cast<unsigned>(hasta)); };
    const auto cifra = [&](int enteros, int centimos) {
        return QStringLiteral("%1,%2").arg(uno(enteros)).arg(uno(centimos), 2, 10, QChar(u'0'));
    };

    auto v = AbrirTarjeta(impuesto);
    v->Cmp(7)->setText(QStringLiteral("IVA simplificado"));
    Teclear(v->Cmp(1), epigrafe);
    Tecla(Qt::Key_Return);
    Teclear(v->Cmp(2), QStringLiteral("Bar"));
    ASSERT_FALSE(v->Cmp(36)->text().trimmed().isEmpty()); // modules 1 and 2 have names
    const char* const dias[] = {"", "0", "45", "99", "91", "60"};
    const char* const porcentajes[] = {"6", "25", "4"};
    for (int paso = 0; paso < 40; ++paso) {
        QLineEdit* campo = nullptr;
        QString texto;
        switch (uno(6)) {
        case 0: campo = v->Cmp(12 + uno(2)); texto = cifra(30, 100); break;
        case 1: campo = v->Cmp(42 + uno(3)); texto = cifra(5000, 100); break;
        case 2: campo = v->Cmp(19 + uno(3)); texto = cifra(1000, 100); break;
        case 3: campo = v->Cmp(27 + uno(3)); texto = QString::fromLatin1(dias[uno(6)]); break;
        case 4: campo = v->Cmp(57); texto = QString::fromLatin1(porcentajes[uno(3)]); break;
        default: {
            // The epigraph entered again: with a price typed over the legal one the card is
            // refilled from the legal table.
            Teclear(v->Cmp(1), epigrafe);
            Tecla(Qt::Key_Return);
            continue;
        }
        }
        SCOPED_TRACE(QStringLiteral("%1: %2 <- %3").arg(paso).arg(IndiceControl(campo)).arg(texto).toStdString());
        if (texto.isEmpty()) {
            campo->setFocus();
            campo->selectAll();
            Tecla(Qt::Key_Delete);
        } else if (uno(2) == 0) {
            Teclear(campo, texto);
        } else {
            PegarEnCampo(campo, texto);
            EXPECT_EQ(LeerImporte(campo->text()), LeerImporte(texto));
        }
        Tecla(Qt::Key_Tab);
    }
    const QStringList mostrado = v->textos();
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty());
    v->close();

    // The row as stored, by column.
    const auto guardado = [&](const QString& columna) { return Centimos(Columna(tabla, columna)); };
    std::array<int64_t, 7> filas{};
    __int128 sumaExacta = 0; // in ten-thousandths
    int64_t sumaFilas = 0;
    for (int r = 0; r < 7; ++r) {
        const QString n = QString::number(r + 1);
        const __int128 producto =
            static_cast<__int128>(guardado(u"Unidad" + n)) * guardado(u"Precio" + n);
        filas[r] = Redondeo(producto, 100);
        sumaExacta += producto;
        sumaFilas += filas[r];
        EXPECT_EQ(guardado(u"Rendimiento" + n), filas[r]) << r;
        EXPECT_EQ(Columna(tabla, u"Rendimiento" + n),
                  LeerImporte(mostrado[49 + r]).value_or(Importe::desdeEntero(-1))) << r;
    }
    // The VAT card adds the rows as shown; the IGIC card the exact products.
    const int64_t previo = igic ? Redondeo(sumaExacta, 100) : sumaFilas;
    EXPECT_EQ(guardado(QStringLiteral("RendimientoPrevio")), previo);
    const int64_t porcentaje = guardado(QStringLiteral("PorcentajeTrimestre"));
    const int64_t base = Redondeo(static_cast<__int128>(previo) * porcentaje, 10000);
    const int largos[] = {91, 91, 92}; // 2016: January to March has 91 days
    for (int q = 0; q < 3; ++q) {
        const QString n = QString::number(q + 1);
        const int64_t d = guardado(u"DiasTrimestre" + n) / 100;
        int64_t cuota = d == 99 ? 0 : d == 0 ? base : Redondeo(static_cast<__int128>(base) * d, largos[q]);
        cuota += Redondeo(static_cast<__int128>(guardado(u"LoteriaTrimestre" + n)) * (igic ? 7 : 21), 100);
        EXPECT_EQ(guardado(u"CuotaTrimestre" + n), cuota) << q;
        EXPECT_EQ(Columna(tabla, u"CuotaTrimestre" + n),
                  LeerImporte(mostrado[31 + q]).value_or(Importe::desdeEntero(-1))) << q;
    }
    EXPECT_EQ(guardado(QStringLiteral("CuotaTrimestre4")), 0); // no regularisation

    // Opened again, the card shows what it stored, and nothing is a change.
    auto otra = AbrirTarjeta(impuesto);
    EXPECT_TRUE(Tag(otra->LbOp(1)).isEmpty());
    for (int n : CamposDerivadosIva(QStringLiteral("E"), QStringLiteral("S"), impuesto))
        EXPECT_EQ(LeerImporte(otra->Cmp(n)->text()), LeerImporte(mostrado[n])) << n;
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The agricultural card: random income, withholdings and the young farmer's flag typed and
// pasted in a random order, saved and opened again; each quarter is the law's: 2 % of the
// income, less 7 % of that and, for a young farmer, 25 % of it, less the withholdings, never
// below 0; and the stored figures are those shown.
TEST_F(ActividadesIva, TarjetaAgrariaCifrasAlAzar) {
    auto v = std::make_unique<Agrarias>(kTitular);
    Activar(*v);
    ASSERT_TRUE(v->abrir());
    guion.responder(Respuesta::Aceptar, QStringLiteral("El epígrafe 0100 no existe."));
    Teclear(v->Cmp(0), QStringLiteral("0100"));
    Tecla(Qt::Key_Return);
    Teclear(v->Cmp(1), QStringLiteral("Olivar"));
    const unsigned semilla = SemillaPrueba();
    std::cout << "semilla " << semilla << std::endl;
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla);
    std::mt19937 azar(semilla);
    const auto uno = [&](int hasta) { return static_cast<int>(azar() % static_cast<unsigned>(hasta)); };
    for (int paso = 0; paso < 30; ++paso) {
        const int que = uno(3);
        if (que == 0) {
            v->Cmp(6)->setText(uno(2) ? QStringLiteral("Sí") : QStringLiteral("No"));
            continue;
        }
        QLineEdit* campo = v->Cmp((que == 1 ? 7 : 23) + uno(4));
        const QString texto =
            QStringLiteral("%1,%2").arg(uno(que == 1 ? 20000 : 300)).arg(uno(100), 2, 10, QChar(u'0'));
        if (uno(2) == 0)
            Teclear(campo, texto);
        else
            PegarEnCampo(campo, texto);
        Tecla(Qt::Key_Tab);
    }
    QStringList mostrado;
    for (int i = 0; i < kCamposAgrarias; ++i)
        mostrado << v->Cmp(i)->text();
    v->Cmp(1)->setFocus();
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Tag(v->LbOp(1)).isEmpty());
    v->close();

    const QString tabla = QStringLiteral("Modulos Agrarios");
    const auto guardado = [&](const QString& c) { return Centimos(Columna(tabla, c)); };
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT [IndiceJovenes] FROM [Modulos Agrarios] WHERE Codigo = ?"), {kTitular},
        TipoRecordset::Snapshot);
    const bool joven = !rs.eof() && rs.value(0).toString() == u"Sí";
    for (int q = 0; q < 4; ++q) {
        const QString n = QString::number(q + 1);
        const int64_t tipo2 = Redondeo(static_cast<__int128>(guardado(u"IngresosTrimestre" + n)) * 2, 100);
        const int64_t reduccion = Redondeo(static_cast<__int128>(tipo2) * 7, 100);
        const int64_t jovenes = joven ? Redondeo(static_cast<__int128>(tipo2) * 25, 100) : 0;
        const int64_t cuota = tipo2 - reduccion - jovenes - guardado(u"RetencionTrimestre" + n);
        EXPECT_EQ(guardado(u"Tipo2Trimestre" + n), tipo2) << q;
        EXPECT_EQ(guardado(u"Reduccion" + n), reduccion) << q;
        EXPECT_EQ(guardado(u"ReduccionJoven" + n), jovenes) << q;
        EXPECT_EQ(guardado(u"CuotaTrimestre" + n), std::max<int64_t>(cuota, 0)) << q;
        EXPECT_EQ(Columna(tabla, u"CuotaTrimestre" + n),
                  LeerImporte(mostrado[27 + q]).value_or(Importe::desdeEntero(-1))) << q;
    }
    auto otra = std::make_unique<Agrarias>(kTitular);
    Activar(*otra);
    ASSERT_TRUE(otra->abrir());
    EXPECT_TRUE(Tag(otra->LbOp(1)).isEmpty());
    for (int n = 11; n <= 30; ++n) {
        if (n >= 23 && n <= 26)
            continue; // the withholdings, typed
        EXPECT_EQ(LeerImporte(otra->Cmp(n)->text()), LeerImporte(mostrado[n])) << n;
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tarjetas, CifrasAlAzar, ::testing::Values(Impuesto::IVA, Impuesto::IGIC),
                         [](const auto& i) {
                             return i.param == Impuesto::IVA ? std::string("IVA") : std::string("IGIC");
                         });

} // namespace

// A number box that takes any key, "4x" pasted and Ctrl+G: the save names the box and stops,
// with no error report, nothing stored and the card still marked changed.
TEST_F(ActividadesIva, NumeroIlegibleAlGrabarSeNombraYNoSeGuarda) {
    auto v = AbrirTarjeta(Impuesto::IVA);
    QLineEdit* indice = v->Cmp(9); // IndiceAgricola
    indice->setFocus();
    indice->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("4x"));
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(indice->text(), QStringLiteral("4x"));
    guion.responder(Respuesta::Aceptar, QStringLiteral("El valor tecleado no es un número."),
                    {.titulo = QStringLiteral("Información")});
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(indice->text(), QStringLiteral("4x"));
    EXPECT_EQ(QApplication::focusWidget(), indice);
    EXPECT_EQ(Tag(v->LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(Columna(QStringLiteral("Iva"), QStringLiteral("IndiceAgricola")), Importe());
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}
