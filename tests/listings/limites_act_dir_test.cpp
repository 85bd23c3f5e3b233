#include "libro_prueba_listados.h"

#include "listings/limites_act_dir.h"
#include "listings/limites_actividad.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"

#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace limites_act_dir_prueba {

[[maybe_unused]] const auto* const kEspacioLimitesActDir =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// ----- The rules, without a window -----

// The checks of "&Aceptar", in order: the code first, then the activity.
TEST(LimitesActDirReglas, Comprobaciones) {
    struct Caso {
        bool existe;
        const char* actividad;
        const char* mensaje; // nullptr: accepted
    };
    const Caso casos[] = {
        {false, "Comercio|G", "El código no existe."},
        {false, "", "El código no existe."},
        {true, "", "No se ha seleccionado ninguna actividad."},
        {true, "   ", "No se ha seleccionado ninguna actividad."},
        {true, "Comercio|G", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.actividad);
        const std::optional<QString> fallo =
            ValidarLimitesActDir(c.existe, QString::fromUtf8(c.actividad));
        if (c.mensaje)
            EXPECT_EQ(fallo.value_or(QString()), QString::fromUtf8(c.mensaje));
        else
            EXPECT_FALSE(fallo);
    }
}

// The answer field by field, and the limits read back from it; a description holding "|" keeps
// it, and the regime is handed on as a code.
TEST(LimitesActDirReglas, RespuestaYLectura) {
    struct Caso {
        const char* codigo;
        const char* contador;
        const char* descripcion;
        const char* regimen;
        const char* respuesta;
    };
    const Caso casos[] = {
        {"  A1 ", "7", "Comercio", "G", "A1/7/Comercio/G"},
        {"L'1'OR'1", "12", "Librería", "", "L'1'OR'1/12/Librería/"},
        {"B2", "3", "Bar | Cafetería", "s ", "B2/3/Bar | Cafetería/S"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        const QStringList respuesta =
            RespuestaLimitesActDir(QString::fromUtf8(c.codigo), QString::fromUtf8(c.contador),
                                   QString::fromUtf8(c.descripcion), QString::fromUtf8(c.regimen));
        EXPECT_EQ(respuesta.join(u'/'), QString::fromUtf8(c.respuesta));
        const LimitesActividad l = LimitesDeActDir(respuesta);
        EXPECT_EQ(l.codigo, QString::fromUtf8(c.codigo).trimmed());
        EXPECT_EQ(l.actividad, QString::fromUtf8(c.contador).toLongLong());
        EXPECT_EQ(l.descripcion, QString::fromUtf8(c.descripcion));
        EXPECT_EQ(l.regimen, QString::fromUtf8(c.regimen).trimmed().toUpper());
    }
}

// ----- The dialog, offscreen -----

class LimitesActDirVentana : public LibroListados {
protected:
    LimitesActDirVentana() {
        Servicios() = ServiciosMantenimiento();
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        instalacion.contribuyente(QStringLiteral("SINACT"));
        RsContribuyentes.requery();
    }
    ~LimitesActDirVentana() override { Servicios() = ServiciosMantenimiento(); }

    // Enter on the code, the activity browse answered by Enter on its first row (or left with Esc);
    // the dialog active again.
    static void ConfirmarYElegir(QWidget& dialogo, int tecla = Qt::Key_Return) {
        AlMostrarse<BrwMnt> actividades([tecla](BrwMnt& b) {
            EXPECT_EQ(b.windowTitle(), QStringLiteral("Búsqueda de Actividades"));
            QTest::keyClick(b.DbGrid(), Qt::Key(tecla));
        });
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_TRUE(actividades.vista);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogo.isActiveWindow(); }));
    }

    QStringList Vistos() const {
        QStringList vistos;
        for (const auto& x : guion.mostrados())
            vistos << x.titulo + QStringLiteral(": ") + x.texto;
        return vistos;
    }

    Dialogos::Guion guion;
};

// The limits typed: the last taxpayer proposed and confirmed by Enter, its name shown, its one
// activity chosen in the browse, the focus then on "&Aceptar"; the answer letter for letter,
// and ValorBrw empty afterwards.
TEST_F(LimitesActDirVentana, ConElTeclado) {
    AlMostrarse<LimitesActDir> dialogo([&](LimitesActDir& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Límites Listado"));
        ASSERT_EQ(CampoConFoco(v), 0);
        EXPECT_EQ(v.Cmp(0)->text(), kCodigoLibro);
        EXPECT_EQ(v.ImBrw()->toolTip(), QStringLiteral(" Ctrl+L  Lista de Códigos "));
        ConfirmarYElegir(v);
        EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Peña Ibáñez, Núria"));
        // The description only: the regime code goes with the answer, not on the screen.
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Librería"));
        EXPECT_EQ(v.tagActividad(), QString::number(actividad));
        ASSERT_EQ(QApplication::focusWidget(), v.CmOp(1));
        TeclaEnFoco(Qt::Key_Space);
    });
    const QString respuesta = PedirLimitesActDir().join(u'|');
    ASSERT_TRUE(dialogo.vista);
    EXPECT_EQ(respuesta, kCodigoLibro + QStringLiteral("|%1|Librería|G").arg(actividad));
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// Each refusal with its message and title, the focus back on the code; the code field drops
// what a code cannot hold; a taxpayer without activities is told so by the browse; Esc leaves no
// answer.
TEST_F(LimitesActDirVentana, Comprobaciones) {
    AlMostrarse<LimitesActDir> dialogo([&](LimitesActDir& v) {
        v.Cmp(0)->clear();
        QTest::keyClicks(v.Cmp(0), QStringLiteral("L'1?"));
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("L1"));
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(CampoConFoco(v), 0);
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_EQ(CampoConFoco(v), 0);
        // A taxpayer of no activity: the browse has nothing to offer, the focus stays.
        v.Cmp(0)->setText(QStringLiteral("SINACT"));
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(CampoConFoco(v), 0);
        EXPECT_TRUE(v.Cmp(2)->text().isEmpty());
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_EQ(CampoConFoco(v), 0);
        EXPECT_TRUE(v.isVisible());
        TeclaEnFoco(Qt::Key_Escape);
    });
    EXPECT_TRUE(PedirLimitesActDir().join(u'|').isEmpty());
    ASSERT_TRUE(dialogo.vista);
    EXPECT_EQ(Vistos().join(u'\n').toStdString(),
              QStringList({QStringLiteral("Información: El código no existe."),
                           QStringLiteral("Validar: El código no existe."),
                           QStringLiteral("Buscar: No existe información a presentar."),
                           QStringLiteral("Validar: No se ha seleccionado ninguna actividad.")})
                  .join(u'\n')
                  .toStdString());
}

// The activity stays as chosen until another browse replaces it: a browse left with Esc keeps it,
// and the focus goes to "&Aceptar" all the same: there were activities to offer. Ctrl+L puts the
// taxpayer chosen in its browse into the code; that code, never confirmed, is confirmed at
// acceptance: the earlier taxpayer's activity goes, the browse of the new one has nothing to
// offer, and no answer lists the new taxpayer under another's activity.
TEST_F(LimitesActDirVentana, LaActividadQuedaHastaOtraBusqueda) {
    QStringList peticiones;
    Servicios().brwLlamada = [&](const PeticionBrw& p) {
        peticiones << p.nombre;
        return QStringLiteral("SINACT");
    };
    AlMostrarse<LimitesActDir> dialogo([&](LimitesActDir& v) {
        ConfirmarYElegir(v);
        v.Cmp(0)->setFocus();
        ConfirmarYElegir(v, Qt::Key_Escape);
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Librería"));
        ASSERT_EQ(QApplication::focusWidget(), v.CmOp(1));
        v.Cmp(0)->setFocus();
        TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("SINACT"));
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(v.isVisible());
        EXPECT_TRUE(v.Cmp(2)->text().isEmpty());
        QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    });
    EXPECT_EQ(PedirLimitesActDir().join(u'|'), QString());
    EXPECT_EQ(peticiones, QStringList{QStringLiteral("EntradaDatos")});
    EXPECT_EQ(Vistos().join(u'\n').toStdString(), "Buscar: No existe información a presentar.");
}

} // namespace limites_act_dir_prueba
