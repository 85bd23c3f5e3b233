#include "forms/engine/modelos_contribuyente.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/ui/dialogos_guion.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Dialogos::Respuesta;

// A code that would change any statement it were pasted into.
const QString kCodigoModelos = QStringLiteral("'or''='");
const QString kOtroModelos = QStringLiteral("B1");
const QString kPreguntaAnterior = QStringLiteral("¿Cargar los modelos utilizados en el ejercicio anterior?");
const QString kSinInformacion = QStringLiteral("No existe información para importar.");

class ModelosPrueba : public ::testing::Test {
protected:
    ModelosPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        Servicios() = ServiciosMantenimiento();
    }
    ~ModelosPrueba() override { Servicios() = ServiciosMantenimiento(); }

    void Avisos(const QString& codigo, const QStringList& modelos) {
        for (const QString& m : modelos)
            DbGeneral.execute(QStringLiteral("INSERT INTO Avisos (Codigo, Modelo) VALUES (?, ?)"),
                              {codigo, m});
    }
    QStringList AvisosDe(const QString& codigo) {
        QStringList modelos;
        Recordset rs = DbGeneral.openRecordset(
            QStringLiteral("SELECT Modelo FROM Avisos WHERE Codigo = ? ORDER BY Modelo"), {codigo},
            TipoRecordset::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            modelos.append(rs.value(0).toString());
        rs.close();
        return modelos;
    }
    // Last year's data database, holding stored forms under these keys and model columns.
    void AnoAnterior(const QList<std::pair<QString, QString>>& formas) {
        const QString ruta = instalacion.datos() + QStringLiteral("RUK15.MDB");
        ASSERT_TRUE(QFile::copy(instalacion.plantilla(QStringLiteral("RUK16.MDB")), ruta));
        EspacioTrabajo espacio;
        BaseDatos anterior = espacio.openDatabase(ruta, false, false, ConectarConClave());
        int hoja = 0;
        for (const auto& [clave, modelo] : formas)
            anterior.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, "
                                            "Hoja, IndexCampo, TipoCampo, ValorNume) VALUES "
                                            "(?, ?, '1', ?, 1, 'N', 5)"),
                             {clave, modelo, ++hoja});
        anterior.close();
    }
    static QStringList Marcados(const Modelos& v) { return v.modelosMarcados(); }

    InstalacionPrueba instalacion;
    Dialogos::Guion guion;
    InformadorGrabador informador;
};

// The four lists as offered, under their headings, every model unticked for a new taxpayer.
TEST_F(ModelosPrueba, CuatroListas) {
    guion.responder(Respuesta::No, kPreguntaAnterior);
    Modelos v(kCodigoModelos);
    v.show();
    const QList<QStringList> esperadas = {{"110", "115", "123", "130", "131", "180", "184", "190"},
                                          {"303", "310", "311", "370", "371", "390", "340"},
                                          {"202", "214", "215", "218", "222"},
                                          {"036", "347", "420", "421", "425", "037"}};
    for (int i = 0; i < Modelos::kListas; ++i) {
        SCOPED_TRACE(i);
        QStringList textos;
        for (int j = 0; j < v.Ls(i)->count(); ++j)
            textos.append(v.Ls(i)->item(j)->text());
        EXPECT_EQ(textos, esperadas[i]);
        EXPECT_EQ(v.Ls(i)->currentRow(), 0);
    }
    EXPECT_TRUE(Marcados(v).isEmpty());
    EXPECT_FALSE(v.CmOp(2)->isVisibleTo(&v));
    EXPECT_TRUE(guion.agotado());
}

// What an opening asks and ticks: the question comes only while the taxpayer has no models, and
// answering it takes last year's models (of the taxpayer's own forms, of the lists only) into
// Avisos at once.
TEST_F(ModelosPrueba, AperturaYModelosDelAnoAnterior) {
    struct Caso {
        const char* nombre;
        QStringList grabados;               // Avisos before opening
        bool hayAnterior;                   // last year's database exists
        std::optional<Respuesta> respuesta; // to the question; nothing: not asked
        bool sinInformacion;                // "No existe información para importar." shown
        QStringList marcados;               // ticked and in Avisos afterwards
    };
    const Caso casos[] = {
        {"ya tiene modelos", {"303", "130"}, true, std::nullopt, false, {"130", "303"}},
        {"toma los del año anterior", {}, true, Respuesta::Si, false, {"110", "303", "390"}},
        {"no los quiere", {}, true, Respuesta::No, false, {}},
        {"sin año anterior", {}, false, Respuesta::Si, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DbGeneral.execute(QStringLiteral("DELETE FROM Avisos"));
        QFile::remove(instalacion.datos() + QStringLiteral("RUK15.MDB"));
        Avisos(kCodigoModelos, c.grabados);
        Avisos(kOtroModelos, {"347"});
        if (c.hayAnterior)
            AnoAnterior({{"E" + kCodigoModelos, "303E"},
                         {"E" + kCodigoModelos, "110E"},
                         {"E" + kCodigoModelos, "390E"},
                         {"E" + kCodigoModelos, "999E"}, // not offered
                         {"S12345678Z", "130E"},         // a partner's form
                         {"E" + kOtroModelos, "036E"}}); // another taxpayer's
        Dialogos::Guion local;
        if (c.respuesta) local.responder(*c.respuesta, kPreguntaAnterior);
        if (c.sinInformacion) local.responder(Respuesta::Aceptar, kSinInformacion);
        Modelos v(kCodigoModelos);
        v.show();
        EXPECT_TRUE(local.agotado()) << local.sinGuion().join(u'\n').toStdString();
        QStringList marcados = Marcados(v);
        marcados.sort();
        EXPECT_EQ(marcados, c.marcados);
        // Taken at once: leaving without saving keeps them.
        local.responder(Respuesta::No, QStringLiteral("¿Grabar antes de salir?"));
        QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(AvisosDe(kCodigoModelos), c.marcados);
        EXPECT_EQ(AvisosDe(kOtroModelos), QStringList{"347"});
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The taxpayer's folder tab reaches the window through the record engine's service.
TEST_F(ModelosPrueba, AbiertaDesdeLaCarpeta) {
    RegistrarModelos();
    ASSERT_TRUE(Servicios().abrirModelos);
    Avisos(kCodigoModelos, {"036"});
    AlAbrirse<Modelos> alAbrirse([](Modelos& v) {
        EXPECT_EQ(v.modelosMarcados(), QStringList{"036"});
        v.reject();
    });
    Servicios().abrirModelos(kCodigoModelos);
}

// Ticking by list and unticking all, then "&Aceptar": the taxpayer's rows are rewritten with the
// ticks, another taxpayer's stay, and the window closes.
TEST_F(ModelosPrueba, AceptarGrabaLasMarcas) {
    Avisos(kCodigoModelos, {"303", "115"});
    Avisos(kOtroModelos, {"303"});
    Modelos v(kCodigoModelos);
    v.show();
    QTest::mouseClick(v.LbCheck(2), Qt::LeftButton);
    EXPECT_EQ(Marcados(v), (QStringList{"115", "303", "202", "214", "215", "218", "222"}));
    QTest::mouseClick(v.CmMarcar(), Qt::LeftButton);
    EXPECT_TRUE(Marcados(v).isEmpty());
    QTest::mouseClick(v.LbCheck(3), Qt::LeftButton);
    v.Ls(3)->item(1)->setCheckState(Qt::Unchecked);
    v.Ls(1)->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(AvisosDe(kCodigoModelos), (QStringList{"036", "037", "303", "420", "421", "425"}));
    EXPECT_EQ(AvisosDe(kOtroModelos), QStringList{"303"});
    EXPECT_TRUE(guion.agotado());
}

// "&Salir" and Esc ask first: Yes saves and closes, No closes, Cancel stays with the ticks.
TEST_F(ModelosPrueba, SalirPregunta) {
    struct Caso {
        Respuesta respuesta;
        bool esc;
        bool abierta;
        QStringList grabados;
    };
    const Caso casos[] = {
        {Respuesta::Si, false, false, {"115", "130"}},
        {Respuesta::No, true, false, {"130"}},
        {Respuesta::Cancelar, false, true, {"130"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.respuesta));
        DbGeneral.execute(QStringLiteral("DELETE FROM Avisos"));
        Avisos(kCodigoModelos, {"130"});
        Modelos v(kCodigoModelos);
        v.show();
        v.Ls(0)->item(1)->setCheckState(Qt::Checked);
        guion.responder(c.respuesta, QStringLiteral("¿Grabar antes de salir?"));
        if (c.esc)
            QTest::keyClick(&v, Qt::Key_Escape);
        else
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(v.isVisible(), c.abierta);
        EXPECT_EQ(AvisosDe(kCodigoModelos), c.grabados);
        if (c.abierta) {
            EXPECT_EQ(Marcados(v), (QStringList{"115", "130"}));
        }
    }
}

// A save that fails after the old rows were deleted and some new ones added is undone whole: the
// taxpayer keeps the rows it had, the failure is reported, and the window stays open.
TEST_F(ModelosPrueba, GrabacionFallidaDejaLasFilasAnteriores) {
    Avisos(kCodigoModelos, {"130", "303"});
    Modelos v(kCodigoModelos);
    v.show();
    v.MarcarTodosModelos(true);
    // A model too long for its column, met after the others were written.
    auto* largo = new QListWidgetItem(QStringLiteral("30303"), v.Ls(3));
    largo->setFlags(largo->flags() | Qt::ItemIsUserCheckable);
    largo->setCheckState(Qt::Checked);
    QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("OpAceptar()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Avisos"));
    EXPECT_EQ(AvisosDe(kCodigoModelos), (QStringList{"130", "303"}));
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(Espacio().transactionLevel(), 0);
    // With the fault gone the same ticks save.
    delete largo;
    EXPECT_TRUE(v.OpAceptar(true));
    EXPECT_EQ(AvisosDe(kCodigoModelos).size(), 26);
}

} // namespace
