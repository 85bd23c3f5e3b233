#include "libro_prueba_listados.h"

#include "listings/limites_mov.h"
#include "listings/limites_sup_prov.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace limites_ventanas {

[[maybe_unused]] const auto* const kEspacioLimites =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

using Dialogos::Respuesta;

class LimitesVentanas : public LibroListados {
protected:
    LimitesVentanas() {
        Servicios() = ServiciosMantenimiento();
        Conceptos({QStringLiteral("Ventas"), QStringLiteral("Servicios")},
                  {QStringLiteral("Compras"), QString(), QString(), QString(), QString(),
                   QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                   QString(), QStringLiteral("Subvención")});
        Cliente("B11111111", "Muebles Norte SL");
        sur = Cliente("B22222222", "Ferretería Sur SL");
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        // The client browse answers the supplier's NIF and counter, as the grid would.
        Servicios().brwLlamada = [this](const PeticionBrw& p) {
            peticiones << p.nombre + u'|' + p.codigo;
            return QStringList{QStringLiteral("B22222222"), QString::number(sur)};
        };
    }
    ~LimitesVentanas() override { Servicios() = ServiciosMantenimiento(); }

    // Enter on the activity type, the taxpayer's one activity chosen in the browse; the dialog
    // active again.
    static void ElegirActividad(QWidget& dialogo) {
        AlMostrarse<BrwMnt> actividades(
            [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_TRUE(actividades.vista);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogo.isActiveWindow(); }));
    }

    Dialogos::Guion guion;
    QStringList peticiones;
    qint64 sur = 0;
};

// The VAT register's limits typed with the keyboard: the last taxpayer proposed and confirmed,
// the side changed to the received invoices (whose expense concepts are read), the activity from
// its browse, a concept, the supplier from its list by Ctrl+L, the whole first quarter; the answer
// letter for letter, the side in TipoListado.
TEST_F(LimitesVentanas, LimitesMovConElTeclado) {
    TipoListado = QStringLiteral("X");
    AlMostrarse<LimitesMov> dialogo([&](LimitesMov& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Límites listado - Registro de Facturas Emitidas"));
        EXPECT_EQ(v.Op(0)->text(), QStringLiteral("EMITIDAS"));
        EXPECT_EQ(v.Op(1)->text(), QStringLiteral("RECIBIDAS"));
        EXPECT_EQ(TipoListado, QStringLiteral("I"));
        QTest::mouseClick(v.Op(1), Qt::LeftButton);
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Límites listado - Registro de Facturas Recibidas"));
        EXPECT_EQ(TipoListado, QStringLiteral("G"));
        v.Cmp(0)->setFocus();
        ASSERT_EQ(CampoConFoco(v), 0);
        EXPECT_EQ(v.Cmp(0)->text(), kCodigoLibro);
        EXPECT_TRUE(v.ImBrw(0)->isVisible());
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("Peña Ibáñez, Núria"));
        ASSERT_EQ(CampoConFoco(v), 1);
        EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Directa"));
        ElegirActividad(v);
        EXPECT_EQ(v.Cmp(7)->text(), QStringLiteral("Librería"));
        ASSERT_EQ(CampoConFoco(v), 2);
        EscribirEnFoco(QStringLiteral("1"));
        EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Compras"));
        ASSERT_EQ(CampoConFoco(v), 3);
        TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("B22222222"));
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(v.Cmp(9)->text(), QStringLiteral("Ferretería Sur SL"));
        ASSERT_EQ(CampoConFoco(v), 4);
        EscribirEnFoco(QString());
        EXPECT_EQ(v.Cmp(4)->text(), QStringLiteral("01/01"));
        ASSERT_EQ(CampoConFoco(v), 5);
        EscribirEnFoco(QStringLiteral("3103"));
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("31/03"));
        ASSERT_EQ(QApplication::focusWidget(), v.CmOp(1));
        TeclaEnFoco(Qt::Key_Space);
    });
    const QString respuesta = PedirLimitesMov(QStringLiteral("LR")).join(u'|');
    ASSERT_TRUE(dialogo.vista);
    EXPECT_EQ(respuesta, kCodigoLibro + QStringLiteral("|D|%1|01-01-2016|31-03-2016|Librería|1|"
                                                       "B22222222|%2|659.4")
                                            .arg(actividad)
                                            .arg(sur));
    EXPECT_EQ(TipoListado, QStringLiteral("G"));
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
    EXPECT_EQ(peticiones, QStringList{QStringLiteral("CliProMov|") + kCodigoLibro});
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The side changed once the dialog is open: the concepts are the side's own. Concept 1 is
// "Ventas" on the income side and "Compras" on the expense side; 14 exists only as an expense.
TEST_F(LimitesVentanas, ConceptosDelLadoElegido) {
    AlMostrarse<LimitesMov> dialogo([&](LimitesMov& v) {
        v.Cmp(2)->setFocus();
        EscribirEnFoco(QStringLiteral("1"));
        EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Ventas"));
        QTest::mouseClick(v.Op(1), Qt::LeftButton);
        EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Compras"));
        v.Cmp(2)->setFocus();
        v.Cmp(2)->clear();
        EscribirEnFoco(QStringLiteral("14"));
        EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Subvención"));
        QTest::mouseClick(v.Op(0), Qt::LeftButton);
        EXPECT_EQ(v.Cmp(8)->text(), QString());
        QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    });
    EXPECT_TRUE(PedirLimitesMov(QStringLiteral("D")).isEmpty());
    EXPECT_TRUE(dialogo.vista);
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
}

// Each check at Enter with its message, under "Información", and where the focus stays; then
// acceptance checks again, under "Validar"; "&Salir" leaves no answer.
TEST_F(LimitesVentanas, ComprobacionesAlConfirmarYAlAceptar) {
    AlMostrarse<LimitesMov> dialogo([&](LimitesMov& v) {
        // The expense side: its concepts are 1 "Compras" and 14 "Subvención".
        QTest::mouseClick(v.Op(1), Qt::LeftButton);
        v.Cmp(0)->setFocus();
        // The code takes no quote: what is typed becomes L1.
        v.Cmp(0)->clear();
        QTest::keyClicks(v.Cmp(0), QStringLiteral("L'1"));
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("L1"));
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(CampoConFoco(v), 0);
        v.Cmp(0)->setText(kCodigoLibro);
        TeclaEnFoco(Qt::Key_Return);
        ElegirActividad(v);
        ASSERT_EQ(CampoConFoco(v), 2);
        struct Paso {
            const char* texto;
            const char* queda;
            int foco;
        };
        for (const Paso& p : {Paso{"16", "0", 2}, Paso{"2", "0", 2}, Paso{"", "", 3}}) {
            SCOPED_TRACE(p.texto);
            v.Cmp(2)->setFocus();
            EscribirEnFoco(QString::fromLatin1(p.texto));
            EXPECT_EQ(v.Cmp(2)->text(), QString::fromLatin1(p.queda));
            EXPECT_EQ(CampoConFoco(v), p.foco);
        }
        EscribirEnFoco(QStringLiteral("X0000000T"));
        EXPECT_TRUE(v.Cmp(3)->text().isEmpty());
        EXPECT_EQ(CampoConFoco(v), 3);
        EscribirEnFoco(QString());
        EXPECT_EQ(CampoConFoco(v), 4);
        EscribirEnFoco(QStringLiteral("3002"));
        EXPECT_TRUE(v.Cmp(4)->text().isEmpty());
        EXPECT_EQ(CampoConFoco(v), 4);
        EscribirEnFoco(QStringLiteral("2902"));
        EscribirEnFoco(QString());
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("31/12"));
        // 14 is a concept with a description, taken at Enter and refused at acceptance.
        v.Cmp(2)->setFocus();
        EscribirEnFoco(QStringLiteral("14"));
        EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Subvención"));
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_EQ(CampoConFoco(v), 2);
        EXPECT_TRUE(v.isVisible());
        QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
    });
    const QString respuesta = PedirLimitesMov(QStringLiteral("D")).join(u'|');
    EXPECT_TRUE(respuesta.isEmpty());
    const QList<Dialogos::Guion::Mostrado> m = guion.mostrados();
    QStringList vistos;
    for (const auto& x : m)
        vistos << x.titulo + QStringLiteral(": ") + x.texto;
    EXPECT_EQ(vistos.join(u'\n').toStdString(),
              QStringList({QStringLiteral("Información: El código no existe."),
                           QStringLiteral("Información: El número de concepto ha de estar "
                                          "comprendido entre 0 y 15."),
                           QStringLiteral("Información:  Codigo de Concepto no existe."),
                           QStringLiteral("Información: El Nif del cliente/Proveedor no existe"),
                           QStringLiteral("Información: La fecha es incorrecta. "),
                           QStringLiteral("Validar: El número de concepto no puede ser mayor de 13.")})
                  .join(u'\n')
                  .toStdString());
}

// Another taxpayer's code typed over the one proposed: its name and its own first activity are
// shown and answered, never the activity of the taxpayer proposed; one without a direct activity
// is refused at acceptance.
TEST_F(LimitesVentanas, OtroContribuyenteConSuPropiaActividad) {
    const auto alta = [this](const QString& codigo, const char* apellido) {
        instalacion.contribuyente(codigo);
        DbGeneral.execute(
            QStringLiteral("UPDATE Contribuyentes SET Apellido1 = ?, Apellido2 = ?, "
                           "Nombre = ? WHERE Codigo = ?"),
            {QString::fromUtf8(apellido), QStringLiteral("Sanz"), QStringLiteral("Eva"), codigo});
        RsContribuyentes.requery();
        DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo) VALUES (?)"), {codigo});
    };
    alta(QStringLiteral("OTRO"), "Ruiz");
    alta(QStringLiteral("SINACT"), "Gil");
    DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                                   "Descripcion, RegimenIVA) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("OTRO"), QStringLiteral("691.2"), QStringLiteral("Taller"),
                     QStringLiteral("G")});
    const qint64 taller = Ultimo(QStringLiteral("Actividades Directas"));
    struct Caso {
        const char* codigo;
        const char* nombre;
        const char* actividad;
        QString respuesta;
        const char* fallo;
    };
    const Caso casos[] = {
        {"OTRO", "Ruiz Sanz, Eva", "Taller",
         QStringLiteral("OTRO|D|%1|01-01-2016|31-12-2016|Taller|||0|691.2").arg(taller), ""},
        {"SINACT", "Gil Sanz, Eva", "", QString(), "No se ha seleccionado ninguna actividad."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        Dialogos::Guion caso;
        AlMostrarse<LimitesMov> dialogo([&](LimitesMov& v) {
            EXPECT_EQ(v.Cmp(7)->text(), QStringLiteral("Librería"));
            v.Cmp(0)->setFocus();
            v.Cmp(0)->clear();
            QTest::keyClicks(v.Cmp(0), QString::fromLatin1(c.codigo));
            TeclaEnFoco(Qt::Key_Return);
            EXPECT_EQ(v.Cmp(6)->text().toStdString(), c.nombre);
            EXPECT_EQ(v.Cmp(7)->text().toStdString(), c.actividad);
            QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
            if (v.isVisible()) QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        });
        EXPECT_EQ(PedirLimitesMov(QStringLiteral("LR")).join(u'|').toStdString(), c.respuesta.toStdString());
        ASSERT_TRUE(dialogo.vista);
        QStringList vistos;
        for (const auto& m : caso.mostrados())
            vistos << m.titulo + QStringLiteral(": ") + m.texto;
        EXPECT_EQ(vistos.join(u'\n').toStdString(),
                  *c.fallo ? std::string("Validar: ") + c.fallo : std::string());
    }
}

// The outlays' limits started from the entry window: its taxpayer and type are kept (not the last
// code used), its name shown until the code is confirmed; Esc leaves no answer, and accepting
// answers the nine values letter for letter.
TEST_F(LimitesVentanas, LimitesSupProvDesdeMovimientos) {
    instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), QStringLiteral("OTRO"));
    const LimitesDesdeMovimientos previos{kCodigoLibro, QStringLiteral("Nombre de la ventana"),
                                          QStringLiteral("Directa")};
    {
        AlMostrarse<LimitesSupProv> dialogo([&](LimitesSupProv& v) {
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Limites Listado - Suplidos"));
            EXPECT_EQ(v.Cmp(0)->text(), kCodigoLibro);
            EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("Nombre de la ventana"));
            EXPECT_EQ(v.Cmp(2), nullptr);
            TeclaEnFoco(Qt::Key_Escape);
        });
        EXPECT_TRUE(PedirLimitesSupProv(QStringLiteral("S"), &previos).join(u'|').isEmpty());
        EXPECT_TRUE(dialogo.vista);
    }
    AlMostrarse<LimitesSupProv> dialogo([&](LimitesSupProv& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Limites Listado - Provisiones"));
        ASSERT_EQ(CampoConFoco(v), 0);
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(v.Cmp(6)->text(), QStringLiteral("Peña Ibáñez, Núria"));
        ElegirActividad(v);
        ASSERT_EQ(CampoConFoco(v), 3);
        EscribirEnFoco(QStringLiteral("B11111111"));
        EXPECT_EQ(v.Cmp(9)->text(), QStringLiteral("Muebles Norte SL"));
        EscribirEnFoco(QStringLiteral("0104"));
        EscribirEnFoco(QStringLiteral("3006"));
        EXPECT_EQ(v.Cmp(4)->text(), QStringLiteral("01/04"));
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("30/06"));
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_FALSE(v.isVisible()) << guion.textos().join(u'\n').toStdString();
    });
    EXPECT_EQ(PedirLimitesSupProv(QStringLiteral("P"), &previos).join(u'|'),
              kCodigoLibro + QStringLiteral("|Peña Ibáñez, Núria|D|%1|Librería|B11111111|0|"
                                            "01-04-2016|30-06-2016")
                                 .arg(actividad));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace limites_ventanas
