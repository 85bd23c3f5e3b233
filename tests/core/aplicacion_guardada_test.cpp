#include "core/aplicacion_guardada.h"

#include "core/informador_errores.h"
#include "core/instalacion_prueba.h"
#include "platform/error_sistema.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Dialogos::Respuesta;

// A widget whose handler of user events throws what it is told to.
class WidgetQueFalla : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> lanzar;

protected:
    bool event(QEvent* evento) override {
        if (evento->type() == QEvent::User && lanzar)
            lanzar();
        return QWidget::event(evento);
    }
};

class GuardaDeEventos : public ::testing::Test {
protected:
    GuardaDeEventos() : anterior_(InformadorErroresActual()) {
        InstalarInformadorErrores(&informador_);
        ventana.setObjectName(QStringLiteral("Movimientos"));
        boton = new WidgetQueFalla(&ventana);
        boton->setObjectName(QStringLiteral("Cmp(9)"));
        sinNombre = new WidgetQueFalla(&ventana);
    }
    ~GuardaDeEventos() override { InstalarInformadorErrores(anterior_); }

    // Delivers a user event to the receiver through the guard, as the application does.
    static bool Entregar(WidgetQueFalla* receptor) {
        QEvent evento(QEvent::User);
        return NotificarConGuarda(receptor,
                                  [&] { return QCoreApplication::sendEvent(receptor, &evento); });
    }

    QWidget ventana;
    WidgetQueFalla* boton = nullptr;
    WidgetQueFalla* sinNombre = nullptr;
    Dialogos::Guion guion;

private:
    InformadorInteractivo informador_;
    InformadorErrores* anterior_;
};

// Whatever a handler throws reaches the error reporter with the receiver's window and name (its
// class when it has none), and the delivery answers false instead of ending the program.
TEST_F(GuardaDeEventos, CualquierExcepcionLlegaAlInformador) {
    struct Caso {
        const char* nombre;
        WidgetQueFalla* receptor;
        std::function<void()> lanzar;
        QStringList ventanaError; // after the caption and the version
    };
    const Caso casos[] = {
        {"error del sistema", boton,
         [] { throw ErrorSistema(3044, QStringLiteral("'/no/existe' no es una ruta válida.")); },
         {"Movimientos", "Cmp(9)", "3044", "'/no/existe' no es una ruta válida."}},
        {"excepción estándar", sinNombre, [] { throw std::out_of_range("índice fuera de rango"); },
         {"Movimientos", "QWidget", "51", "índice fuera de rango"}},
        {"cualquier otra cosa", boton, [] { throw 7; },
         {"Movimientos", "Cmp(9)", "51", "Error interno"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.receptor->lanzar = c.lanzar;
        QStringList mostrada;
        {
            AlAbrirse<PresentarError> error(
                [&](PresentarError& e) { mostrada = LeerYCerrarVentanaError(e); });
            EXPECT_FALSE(Entregar(c.receptor));
        }
        EXPECT_EQ(mostrada,
                  QStringList({"Información - Llame al teléfono", IdAplicacion + " - Versión 1.04"}) +
                      c.ventanaError);
        c.receptor->lanzar = nullptr;
    }
    // Nothing thrown: the delivery answers what the handler answered.
    EXPECT_TRUE(Entregar(boton));
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// A locked table met inside a handler is offered for retry like any other; nothing can repeat
// the event, so Retry only ends the report.
TEST_F(GuardaDeEventos, UnBloqueoSePregunta) {
    boton->lanzar = [] {
        throw ErrorSistema(3260, QStringLiteral("No se pudo actualizar; bloqueado."));
    };
    guion.responder(Respuesta::Reintentar, QStringLiteral("Fichero bloqueado(a) en estos momentos."));
    EXPECT_FALSE(Entregar(boton));
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados()[0].texto, QStringLiteral("Fichero bloqueado(a) en estos momentos."));
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
    EXPECT_TRUE(guion.agotado());
}

// A receiver that belongs to no window is reported under the general routines.
TEST_F(GuardaDeEventos, SinVentanaRutinasGenerales) {
    QObject suelto;
    suelto.setObjectName(QStringLiteral("Temporizador"));
    QStringList mostrada;
    {
        AlAbrirse<PresentarError> error(
            [&](PresentarError& e) { mostrada = LeerYCerrarVentanaError(e); });
        EXPECT_FALSE(NotificarConGuarda(&suelto, []() -> bool {
            throw ErrorSistema(5, QStringLiteral("Llamada a procedimiento no válida"));
        }));
    }
    EXPECT_EQ(mostrada.mid(2), QStringList({"Rutinas Generales", "Temporizador", "5",
                                            "Llamada a procedimiento no válida"}));
}

// A window whose actions fail or take the click's state.
class VentanaConAcciones : public QWidget {
public:
    bool marcado = false;
    void Fallar() { throw std::runtime_error("fallo en la acción"); }
    void Marcar(bool activo) { marcado = activo; }
};

// An action connected through the guard reports its slot's error before the emission returns:
// nothing unwinds through Qt's frames, whether the slot is a callable, a member function that
// takes fewer arguments than the signal carries, or one that takes them.
TEST_F(GuardaDeEventos, LaAccionConectadaInformaDentroDelSlot) {
    VentanaConAcciones acciones;
    acciones.setObjectName(QStringLiteral("Movimientos"));
    auto* lanzaError = new QPushButton(&acciones);
    lanzaError->setObjectName(QStringLiteral("CmOp(1)"));
    ConectarGuardado(lanzaError, &QPushButton::clicked, &acciones, [] {
        throw ErrorSistema(3044, QStringLiteral("'/no/existe' no es una ruta válida."));
    });
    auto* lanzaMiembro = new QPushButton(&acciones);
    lanzaMiembro->setObjectName(QStringLiteral("CmOp(2)"));
    ConectarGuardado(lanzaMiembro, &QPushButton::clicked, &acciones, &VentanaConAcciones::Fallar);
    auto* marca = new QPushButton(&acciones);
    marca->setCheckable(true);
    ConectarGuardado(marca, &QPushButton::toggled, &acciones, &VentanaConAcciones::Marcar);

    const std::pair<QPushButton*, QStringList> casos[] = {
        {lanzaError, {"Movimientos", "CmOp(1)", "3044", "'/no/existe' no es una ruta válida."}},
        {lanzaMiembro, {"Movimientos", "CmOp(2)", "51", "fallo en la acción"}},
    };
    for (const auto& [boton, esperada] : casos) {
        SCOPED_TRACE(boton->objectName().toStdString());
        QStringList mostrada;
        {
            AlAbrirse<PresentarError> error(
                [&](PresentarError& e) { mostrada = LeerYCerrarVentanaError(e); });
            EXPECT_NO_THROW(boton->click());
        }
        EXPECT_EQ(mostrada.mid(2), esperada);
    }
    marca->click();
    EXPECT_TRUE(acciones.marcado);
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

} // namespace
