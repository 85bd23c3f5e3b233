#include "ventana_movimientos_prueba.h"

namespace {

using Dialogos::Respuesta;

const QString kDigitoErroneo = QStringLiteral(
    "El dígito de control  'A'  de este Dni es erróneo, el correcto es  'Z'. ¿Desea cambiarlo?");
const Dialogos::CajaEsperada kCajaDigito{.titulo = QStringLiteral("Información"),
                                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Informacion};
const QString kAltaCliPro = QStringLiteral(
    " No existe un Cliente-Proveedor con este NIF.\n\n¿Desea dar de alta un nuevo Cliente/Proveedor?");
const Dialogos::CajaEsperada kCajaAlta{.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo};

class NifMovimiento : public VentanaMovimientos {
protected:
    NifMovimiento() { ConConcepto(); }
};

// The NIF of the entry is completed and its client or supplier looked up (or offered to be
// added) however its box is left: Enter, Tab, Shift+Tab, a click on another field, Ctrl+G with the
// box never left, Esc answered Yes to saving. Each way × each step: the questions asked, whole
// with their titles, and the NIF and client stored with the entry; a save asked from the box
// (Ctrl+G, Esc and Yes) with the adding answered No stops on the emptied box, as Enter does,
// and stores nothing. A "No" typed for a question
// stands for the key a user types ahead for it: the question comes, so that key answers it
// instead of landing in the name.
TEST_F(NifMovimiento, CadaSalidaDelNifLoComprueba) {
    enum class Salida { Intro, Tab, TabAtras, Clic, Grabar, EscSi };
    const struct {
        const char* nombre;
        Salida salida;
    } salidas[] = {{"Intro", Salida::Intro}, {"Tab", Salida::Tab},
                   {"Mayús+Tab", Salida::TabAtras}, {"clic", Salida::Clic},
                   {"Ctrl+G sin salir", Salida::Grabar}, {"Esc y Sí", Salida::EscSi}};
    struct Paso {
        const char* nombre;
        const char* tecleado;
        std::optional<Respuesta> digito;  // the wrong-letter question, when asked
        std::optional<Respuesta> alta;    // the new client question, when asked
        const char* nifGuardado;
        bool cliente;                     // the entry names a client row
    };
    const Paso pasos[] = {
        {"letra completada y alta", "12345678", std::nullopt, Respuesta::Si, "12345678Z", true},
        {"letra corregida, sin alta", "12345678a", Respuesta::Si, Respuesta::No, "", false},
        {"cliente existente", "11111111h", std::nullopt, std::nullopt, "11111111H", true},
    };
    for (const auto& s : salidas) {
        for (const Paso& p : pasos) {
            SCOPED_TRACE(std::string(s.nombre) + " / " + p.nombre);
            DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoMov});
            DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores WHERE Codigo = ?"), {kCodigoMov});
            const qint64 conocido = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("11111111H"), QStringLiteral("N"));
            DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = 'Cliente Uno' WHERE Contador = ?"),
                            {conocido});
            auto v = Abrir();
            HastaNuevaEntrada(*v);
            TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("121"));
            if (HasFatalFailure()) return;
            if (s.salida == Salida::EscSi)
                guion.responder(Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"),
                                {.titulo = QStringLiteral("Salir"),
                                 .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta});
            if (p.digito)
                guion.responder(*p.digito, kDigitoErroneo, kCajaDigito);
            if (p.alta)
                guion.responder(*p.alta, kAltaCliPro, kCajaAlta);
            QTest::mouseClick(v->Cmp(9), Qt::LeftButton);
            ASSERT_EQ(CampoConFoco(*v), 9);
            QTest::keyClicks(v->Cmp(9), QString::fromLatin1(p.tecleado));
            switch (s.salida) {
            case Salida::Intro: Intro(); break;
            case Salida::Tab: Tecla(Qt::Key_Tab); break;
            case Salida::TabAtras: Tecla(Qt::Key_Backtab, Qt::ShiftModifier); break;
            case Salida::Clic: QTest::mouseClick(v->Cmp(27), Qt::LeftButton); break;
            case Salida::Grabar: break;
            case Salida::EscSi: Tecla(Qt::Key_Escape); break;
            }
            if (s.salida != Salida::Grabar && s.salida != Salida::EscSi) {
                // Left: the step has run before anything is saved.
                EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
                EXPECT_EQ(v->Cmp(9)->text(), QString::fromLatin1(p.nifGuardado));
                if (p.cliente && !p.alta) {
                    EXPECT_EQ(v->Cmp(10)->text(), QStringLiteral("Cliente Uno"));
                }
                // The name was not typed into: a key meant for a question found one.
                if (!p.cliente) {
                    EXPECT_EQ(v->Cmp(10)->text(), QString());
                }
            }
            if (s.salida != Salida::EscSi)
                Tecla(Qt::Key_G, Qt::ControlModifier);
            EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
            EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
            const QList<qint64> guardados = Contadores();
            // A save asked from the box with the NIF refused stops on the emptied box, as Enter
            // does: nothing is stored without the NIF typed.
            if (p.alta == Respuesta::No && (s.salida == Salida::Grabar || s.salida == Salida::EscSi)) {
                EXPECT_TRUE(guardados.isEmpty());
                EXPECT_EQ(v->Cmp(9)->text(), QString());
                EXPECT_TRUE(v->isVisible());
                if (s.salida == Salida::Grabar) {
                    EXPECT_EQ(CampoConFoco(*v), 9);
                }
                continue;
            }
            ASSERT_EQ(guardados.size(), 1);
            EXPECT_EQ(Columna(guardados[0], "NifClienteProveedor").toString(), QString::fromLatin1(p.nifGuardado));
            const qint64 cliente = Columna(guardados[0], "ContadorClienteProveedor").toLongLong();
            if (p.cliente) {
                const auto cp = BuscarCliPro(DbDatos, kCodigoMov, QString(), cliente);
                ASSERT_TRUE(cp);
                EXPECT_EQ(cp->nif, QString::fromLatin1(p.nifGuardado));
                EXPECT_EQ(cliente == conocido, !p.alta);
            } else {
                EXPECT_EQ(cliente, 0);
            }
            if (s.salida == Salida::EscSi) {
                EXPECT_FALSE(v->isVisible());
            }
        }
    }
}

// The representative's NIF of the model-340 details is completed however its box is left, and
// at "&Aceptar" for a box never left.
TEST_F(NifMovimiento, ElNifDelRepresentanteEnCadaSalida) {
    const struct {
        const char* nombre;
        std::function<void(MovimientosMod340&)> salir;
    } salidas[] = {
        {"Intro", [](MovimientosMod340&) { Tecla(Qt::Key_Return); }},
        {"Tab", [](MovimientosMod340&) { Tecla(Qt::Key_Tab); }},
        {"clic", [](MovimientosMod340& d) { QTest::mouseClick(d.Cmp(4), Qt::LeftButton); }},
        {"Aceptar sin salir", [](MovimientosMod340&) {}},
    };
    for (const auto& s : salidas) {
        SCOPED_TRACE(s.nombre);
        Datos340 datos;
        MovimientosMod340 d(datos, {});
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.Cmp(0)->setFocus();
        QTest::keyClicks(d.Cmp(0), QStringLiteral("12345678"));
        s.salir(d);
        if (d.Cmp(0)->hasFocus()) {
            EXPECT_EQ(d.Cmp(0)->text(), QStringLiteral("12345678"));
        } else {
            EXPECT_EQ(d.Cmp(0)->text(), QStringLiteral("12345678Z"));
        }
        EXPECT_TRUE(d.aceptar());
        EXPECT_EQ(datos.NifRepresentante, QStringLiteral("12345678Z"));
    }
}

} // namespace
