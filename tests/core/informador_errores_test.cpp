#include "core/informador_errores.h"

#include "core/globales.h"
#include "core/presentar_error.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using Dialogos::Respuesta;

namespace {

class InformadorErroresTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior_ = InformadorErroresActual();
        InstalarInformadorErrores(&informador_);
    }
    void TearDown() override { InstalarInformadorErrores(anterior_); }

    InformadorInteractivo informador_;
    InformadorErrores* anterior_ = nullptr;
};

} // namespace

TEST(ClaseDeError, BloqueadoDefectuosaUOtro) {
    struct Caso {
        long numero;
        long clase;
    };
    const Caso casos[] = {
        {3000, 1},    {3045, 1},    {3185, 1},    {3189, 1}, {3197, 1}, {3260, 1},
        {3262, 1},    {3356, 1},    {3049, 2},    {3051, 2}, {3343, 2}, {3044, 3044},
        {3184, 3184}, {3190, 3190}, {3263, 3263}, {53, 53},  {0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(ClaseDeError(c.numero), c.clase);
    }
}

// A locked file is offered for retry; a damaged database is reported with its advice. A missing
// context reads "Fichero"; an empty one reads "Fichero" for a locked file but stays empty for a
// damaged database.
TEST_F(InformadorErroresTest, BloqueadoYDefectuosa) {
    const QString defectuosa = QStringLiteral(
        " está defectuosa o el formato de la base de datos es incorrecto.\n\nSalga de "
        "esta aplicación y ejecute el programa ReparaBD.Exe que está en el directorio "
        "C:\\WINDOWS. Si el problema persiste anote este error y contacte con VUB.");
    const int reintentar = Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Pregunta;
    const int aviso = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion;
    struct Caso {
        long numero;
        QString contexto;
        std::optional<Respuesta> boton;
        int respuesta;
        QString texto;
        int estilo;
    };
    const Caso casos[] = {
        {3260, "RUK16.MDB", Respuesta::Reintentar, 99, "RUK16.MDB bloqueado(a) en estos momentos.",
         reintentar},
        {3186, QString(), Respuesta::Cancelar, 1, "Fichero bloqueado(a) en estos momentos.",
         reintentar},
        {3009, "", Respuesta::Reintentar, 99, "Fichero bloqueado(a) en estos momentos.",
         reintentar},
        {3343, "", std::nullopt, 2, defectuosa, aviso},
        {3049, QString(), std::nullopt, 2, "Fichero" + defectuosa, aviso},
        {3051, "GEN16.MDB", std::nullopt, 2, "GEN16.MDB" + defectuosa, aviso},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        Dialogos::Guion guion;
        if (c.boton) guion.responder(*c.boton);
        EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()",
                              ErrorSistema(c.numero, "No se puede usar el archivo."), c.contexto),
                  c.respuesta);
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].texto, c.texto);
        EXPECT_EQ(guion.mostrados()[0].estilo, c.estilo);
        EXPECT_EQ(guion.mostrados()[0].titulo, "Información");
        EXPECT_TRUE(guion.agotado());
    }
}

// Any other error opens the error window, with the arrow pointer even when the caller had put up
// the hourglass, and answers 0 once the window is closed. An error numbered 1 or 2 is no locked
// or damaged file.
TEST_F(InformadorErroresTest, OtroErrorAbreLaVentana) {
    IdAplicacion = QStringLiteral("RUK16");
    struct Caso {
        long numero;
        QString contexto;
        QString lbMsg4;
    };
    const Caso casos[] = {
        {3044, "/no/existe/RUK16.MDB",
         "Fichero: /no/existe/RUK16.MDB\r\n'/no/existe' no es una ruta válida."},
        {3044, "", "'/no/existe' no es una ruta válida."},
        {2, QString(), "'/no/existe' no es una ruta válida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lbMsg4.toStdString());
        Dialogos::Guion guion;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QStringList etiquetas;
        Qt::CursorShape puntero = Qt::WaitCursor;
        QTimer::singleShot(0, [&] {
            auto* ventana = qobject_cast<PresentarError*>(QApplication::activeModalWidget());
            ASSERT_NE(ventana, nullptr);
            if (!QApplication::overrideCursor()) puntero = Qt::ArrowCursor;
            for (int i = 0; i < 5; ++i)
                etiquetas << ventana->findChild<QLabel*>(QStringLiteral("LbMsg%1").arg(i))->text();
            ventana->findChild<QPushButton*>(QStringLiteral("Cm0"))->click();
        });
        EXPECT_EQ(TratarError("Movimientos", "CargarMovimientos()",
                              ErrorSistema(c.numero, "'/no/existe' no es una ruta válida."),
                              c.contexto),
                  0);
        EXPECT_EQ(puntero, Qt::ArrowCursor);
        EXPECT_EQ(etiquetas,
                  QStringList({"RUK16 - Versión 1.04", "Movimientos", "CargarMovimientos()",
                               QString::number(c.numero), c.lbMsg4}));
        EXPECT_TRUE(guion.mostrados().isEmpty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
