#include "libro_prueba_listados.h"

#include "core/opciones.h"
#include "listings/limites_mov.h"
#include "listings/limites_renum.h"
#include "listings/limites_sup_prov.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"

#include <QPushButton>
#include <QTableView>

namespace limites_salidas {

[[maybe_unused]] const auto* const kEspacioSalidas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// How the user leaves a field before "&Aceptar" (Alt+A, which moves no focus).
enum class Salida { Intro, Tab, Clic, AltA };

const char* Nombre(Salida s) {
    switch (s) {
    case Salida::Intro: return "Intro";
    case Salida::Tab: return "Tab";
    case Salida::Clic: return "clic";
    case Salida::AltA: return "Alt+A";
    }
    return "";
}

// Types texto over the field and leaves it that way; with Alt+A it stays in it.
void Teclear(QLineEdit* campo, const QString& texto, Salida salida, QWidget* otro) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    switch (salida) {
    case Salida::Intro: TeclaEnFoco(Qt::Key_Return); break;
    case Salida::Tab: TeclaEnFoco(Qt::Key_Tab); break;
    case Salida::Clic: QTest::mouseClick(otro, Qt::LeftButton); break;
    case Salida::AltA: break;
    }
}

// "&Aceptar" by its letter, to the active dialog; the button clicks itself once it has shown
// itself pressed.
void Aceptar(DialogoCampos& v) {
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    TeclaEnFoco(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.CmOp(1)->isDown(); }));
}

QString Vistos(const Dialogos::Guion& guion) {
    QStringList vistos;
    for (const auto& m : guion.mostrados()) vistos << m.titulo + QStringLiteral(": ") + m.texto;
    return vistos.join(u'\n');
}

class LimitesSalidas : public LibroListados {
protected:
    LimitesSalidas() {
        Servicios() = ServiciosMantenimiento();
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        Conceptos({QStringLiteral("Ventas")}, {QStringLiteral("Compras")});
        instalacion.contribuyente(QStringLiteral("OTRO"));
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Apellido1 = ?, Apellido2 = ?, "
                                         "Nombre = ? WHERE Codigo = ?"),
                          {QStringLiteral("Ruiz"), QStringLiteral("Sanz"), QStringLiteral("Eva"),
                           QStringLiteral("OTRO")});
        RsContribuyentes.requery();
        DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo) VALUES (?)"), {QStringLiteral("OTRO")});
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                                       "Descripcion, RegimenIVA) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("OTRO"), QStringLiteral("691.2"), QStringLiteral("Taller"),
                         QStringLiteral("G")});
        taller = Ultimo(QStringLiteral("Actividades Directas"));
        Opciones::QuitarRegistros();
        RegistrarRenumeracion();
    }
    ~LimitesSalidas() override {
        Opciones::QuitarRegistros();
        Servicios() = ServiciosMantenimiento();
    }

    qint64 taller = 0;
};

// A code typed over the proposed one and left by any way runs the check of Enter before
// anything is listed: Alt+A shows the other taxpayer's name and first activity first, and the
// answer carries that taxpayer's activity, never the one shown for the code before.
TEST_F(LimitesSalidas, CodigoCambiadoSinIntro) {
    struct Caso {
        bool supProv;
        Salida salida;
    };
    const Caso casos[] = {
        {false, Salida::Tab}, {false, Salida::Clic}, {false, Salida::AltA},
        {true, Salida::Tab},  {true, Salida::Clic},  {true, Salida::AltA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.supProv ? "LimitesSupProv " : "LimitesMov ") + Nombre(c.salida));
        Dialogos::Guion guion;
        QString nombre, actividadVista;
        bool abierta = false;
        const auto trabajar = [&](VentanaLimites& v) {
            EXPECT_EQ(v.Cmp(7)->text(), QStringLiteral("Librería"));
            Teclear(v.Cmp(0), QStringLiteral("OTRO"), c.salida, v.Cmp(4));
            Aceptar(v);
            abierta = v.isVisible();
            nombre = v.Cmp(6)->text();
            actividadVista = v.Cmp(7)->text();
            if (v.isVisible()) Aceptar(v);
        };
        QString respuesta;
        if (c.supProv) {
            AlMostrarse<LimitesSupProv> dialogo([&](LimitesSupProv& v) { trabajar(v); });
            respuesta = PedirLimitesSupProv(QStringLiteral("S")).join(u'|');
            EXPECT_TRUE(dialogo.vista);
        } else {
            AlMostrarse<LimitesMov> dialogo([&](LimitesMov& v) { trabajar(v); });
            respuesta = PedirLimitesMov(QStringLiteral("LR")).join(u'|');
            EXPECT_TRUE(dialogo.vista);
        }
        EXPECT_TRUE(abierta);
        EXPECT_EQ(nombre, QStringLiteral("Ruiz Sanz, Eva"));
        EXPECT_EQ(actividadVista, QStringLiteral("Taller"));
        const QString esperada =
            c.supProv ? QStringLiteral("OTRO|Ruiz Sanz, Eva|D|%1|Taller||0|01-01-2016|31-12-2016").arg(taller)
                      : QStringLiteral("OTRO|D|%1|01-01-2016|31-12-2016|Taller|||0|691.2").arg(taller);
        EXPECT_EQ(respuesta.toStdString(), esperada.toStdString());
        EXPECT_EQ(Vistos(guion).toStdString(), "");
    }
}

// A NIF typed and left by any way is looked up before anything is listed: one that is none of the
// taxpayer's clients is refused as at Enter, and emptied.
TEST_F(LimitesSalidas, NifSinIntro) {
    for (const Salida salida : {Salida::Tab, Salida::Clic, Salida::AltA}) {
        SCOPED_TRACE(Nombre(salida));
        Dialogos::Guion guion;
        bool abierta = false;
        AlMostrarse<LimitesMov> dialogo([&](LimitesMov& v) {
            Teclear(v.Cmp(3), QStringLiteral("X9999999"), salida, v.Cmp(4));
            Aceptar(v);
            abierta = v.isVisible();
            EXPECT_TRUE(v.Cmp(3)->text().isEmpty());
            if (v.isVisible()) Aceptar(v);
        });
        const QString respuesta = PedirLimitesMov(QStringLiteral("LR")).join(u'|');
        EXPECT_TRUE(dialogo.vista);
        EXPECT_TRUE(abierta);
        EXPECT_EQ(respuesta.toStdString(),
                  QString(kCodigoLibro + QStringLiteral("|D|%1|01-01-2016|31-12-2016|Librería|||0|659.4")
                                             .arg(actividad))
                      .toStdString());
        EXPECT_EQ(Vistos(guion).toStdString(), "Información: El Nif del cliente/Proveedor no existe");
    }
}

// A concept typed and left by any way is checked before anything is listed, as at Enter: one
// without a description or out of range is refused with Enter's word and turned to 0 (every
// concept), which the next acceptance lists.
TEST_F(LimitesSalidas, ConceptoSinIntro) {
    struct Caso {
        const char* concepto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"3", "Información:  Codigo de Concepto no existe."},
        {"16", "Información: El número de concepto ha de estar comprendido entre 0 y 15."},
    };
    for (const Caso& c : casos) {
        for (const Salida salida : {Salida::Tab, Salida::Clic, Salida::AltA}) {
            SCOPED_TRACE(std::string(c.concepto) + ' ' + Nombre(salida));
            Dialogos::Guion guion;
            bool abierta = false;
            AlMostrarse<LimitesMov> dialogo([&](LimitesMov& v) {
                Teclear(v.Cmp(2), QString::fromLatin1(c.concepto), salida, v.Cmp(4));
                Aceptar(v);
                abierta = v.isVisible();
                if (v.isVisible()) Aceptar(v);
            });
            const QString respuesta = PedirLimitesMov(QStringLiteral("LR")).join(u'|');
            EXPECT_TRUE(dialogo.vista);
            EXPECT_TRUE(abierta);
            EXPECT_EQ(respuesta.toStdString(),
                      QString(kCodigoLibro + QStringLiteral("|D|%1|01-01-2016|31-12-2016|Librería|0||0|659.4")
                                                 .arg(actividad))
                          .toStdString());
            EXPECT_EQ(Vistos(guion).toStdString(), c.mensaje);
        }
    }
}

// Renumbering: after its activity was chosen, another code confirmed by any way clears it (even
// when the kind shown stays "Directa"), so nothing is renumbered with another taxpayer's activity;
// the invoices keep their numbers.
TEST_F(LimitesSalidas, RenumeracionConOtroCodigo) {
    const qint64 factura = Emitida("10-01-2016", "7");
    struct Caso {
        Salida salida;
        const char* mensajes;
    };
    const Caso casos[] = {
        {Salida::Intro, "Validar: No se ha seleccionado ninguna actividad."},
        {Salida::Tab, ""},
        {Salida::Clic, ""},
        {Salida::AltA, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(Nombre(c.salida));
        Dialogos::Guion guion;
        bool abierta = false;
        QString nombre, actividadVista;
        AlMostrarse<LimitesRenum> ventana([&](LimitesRenum& v) {
            TeclaEnFoco(Qt::Key_Return);
            AlMostrarse<BrwMnt> actividades([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            TeclaEnFoco(Qt::Key_Return);
            EXPECT_TRUE(actividades.vista);
            EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
            EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Librería|G"));
            v.Cmp(3)->setText(QStringLiteral("01/01"));
            v.Cmp(4)->setText(QStringLiteral("31/12"));
            v.Cmp(6)->setText(QStringLiteral("101"));
            Teclear(v.Cmp(0), QStringLiteral("OTRO"), c.salida, v.Cmp(3));
            Aceptar(v);
            abierta = v.isVisible();
            nombre = v.Cmp(7)->text();
            actividadVista = v.Cmp(8)->text();
            if (v.isVisible()) v.reject();
        });
        const EntradaOpcion* opcion = Opciones::Buscar(Opciones::ClaveLbOp(38));
        ASSERT_TRUE(opcion);
        Opciones::Abrir(opcion->apertura);
        EXPECT_TRUE(ventana.vista);
        EXPECT_TRUE(abierta);
        EXPECT_EQ(nombre, QStringLiteral("Ruiz Sanz, Eva"));
        EXPECT_EQ(actividadVista, QString());
        EXPECT_EQ(Vistos(guion).toStdString(), c.mensajes);
        EXPECT_EQ(DbDatos.leerFilas(QStringLiteral("SELECT SerieFactura, NumeroFactura FROM Movimientos "
                                                   "WHERE Contador = ?"),
                                    {factura}, 0, 1)
                      .value(0),
                  (QVector<QVariant>{QString(), QStringLiteral("7")}));
    }
}

} // namespace limites_salidas
