// The form window and the models window, by the way the user leaves: what a form reads of its
// taxpayer after a change of code left without an answer, what a date box keeps however it is
// left, and the question every way out of the models window asks.

#include "forms/engine/ventana_impreso.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/modelos_contribuyente.h"
#include "forms/engine/servicios_impreso.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/selec_socio.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/ui/dialogos_guion.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas_rutas_impreso {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioRutasImpreso =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kTrimestral = QStringLiteral("A1");
const QString kMensual = QStringLiteral("M1");
const QString kPreguntaSalir = QStringLiteral("¿Grabar los cambios realizados?");
const Dialogos::Guion::Caja kCajaSalir{.titulo = QStringLiteral("Salir"),
                                       .estilo = Dialogos::Botones::SiNo +
                                                 Dialogos::Icono::Pregunta};

class RutasImpreso : public ::testing::Test {
protected:
    RutasImpreso() : antes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        // A quarterly filer without direct debit, and a monthly one with it, of another town.
        Contribuyente(kTrimestral, "12345678Z", "No", "No", "ALZIRA", "No");
        Contribuyente(kMensual, "87654321X", "Sí", "Sí", "BURJASSOT", "Sí");
        RsContribuyentes.requery();
        ServiciosDeImpreso() = ServiciosImpreso();
    }
    ~RutasImpreso() override { ServiciosDeImpreso() = antes_; }

    void Contribuyente(const QString& codigo, const char* nif, const char* mensual,
                       const char* domicilia, const char* poblacion, const char* hipoteca) {
        instalacion.contribuyente(codigo);
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif=?, Nombre='ANA', "
                                         "Apellido1='PEREZ', IVAMensual=?, DomiciliaPago=?, "
                                         "Poblacion=?, PagoHipoteca=? WHERE Codigo=?"),
                          {QString::fromLatin1(nif), QString::fromUtf8(mensual),
                           QString::fromUtf8(domicilia), QString::fromLatin1(poblacion),
                           QString::fromUtf8(hipoteca), codigo});
    }

    // Form tag of the quarterly taxpayer for a period, opened as the models window opens it.
    std::unique_ptr<VentanaImpreso> Abrir(const QString& tag, const QString& periodo) {
        auto v = std::make_unique<VentanaImpreso>(tag, QStringLiteral("Modelo ") + tag.mid(1));
        v->Elegido(QStringLiteral("E,") + periodo + u',' + kTrimestral);
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }));
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }

    // A click in the middle of a box of the page shown.
    static void Pulsar(VentanaImpreso& v, int numero) {
        const CampoImpreso& c = v.Impreso().campo(v.HojaActual(), numero);
        QTest::mouseClick(v.PcFondo(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((c.PCurrX + c.PAncho / 2) / 15, (c.PCurrY + c.PAlto / 2) / 15));
    }
    static QLineEdit* Edicion(VentanaImpreso& v) {
        return v.Cmp(1)->isVisible() ? v.Cmp(1) : v.Cmp(0);
    }

    // The stored rows of the quarterly taxpayer's form: page, box, number and text.
    static QStringList Guardadas(const QString& modelo, const QString& periodo, int hoja,
                                 int numero) {
        QStringList filas;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Hoja, IndexCampo, TipoCampo, ValorNume, ValorAlfa FROM "
                           "Liquidaciones WHERE Codigo = ? AND Modelo = ? AND Tipo = ? AND "
                           "Hoja = ? AND IndexCampo = ?"),
            {QString(u'E' + kTrimestral), QString(modelo + u'E'), periodo, hoja, numero},
            [&](const QVector<QVariant>& f) {
                filas << QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(f[0].toInt())
                             .arg(f[1].toInt())
                             .arg(f[2].toString())
                             .arg(f[3].toDouble())
                             .arg(f[4].toString());
                return true;
            });
        return filas;
    }

    InstalacionPrueba instalacion;
    Dialogos::Guion guion;
    InformadorGrabador informador;

private:
    ServiciosImpreso antes_;
};

// A change of code left without an answer, after the chooser refused the monthly taxpayer's
// period: the open form goes on reading its own quarterly taxpayer, whichever way the chooser
// was left. The import is handed its taxpayer's code, mortgage payment and quarterly filing; the
// output dialog its direct debit ("True": a result to pay, not domiciled); the page reset its
// NIF.
TEST_F(RutasImpreso, CambioDeCodigoSinRespuestaDejaElContribuyenteDelImpreso) {
    struct Caso {
        const char* salida;
        std::function<void(SelecCodigo&)> dejar;
    };
    const Caso casos[] = {
        {"Salir", [](SelecCodigo& s) { s.CmOp(0)->click(); }},
        {"Esc", [](SelecCodigo& s) { QTest::keyClick(s.Cmp(1), Qt::Key_Escape); }},
        {"cierre", [](SelecCodigo& s) { s.close(); }},
    };
    QString importado;
    ServiciosDeImpreso().importarDatosModelo = [&](ImportacionImpreso& d) {
        const ContextoImpreso& ctx = d.impreso->contexto;
        importado = QStringList{d.codigoContribuyente, d.identificador, d.pagoHipoteca,
                                ctx.trimestral() ? QStringLiteral("trimestral")
                                                 : QStringLiteral("mensual"),
                                ctx.registroContribuyente().campo(QStringLiteral("Poblacion")).toString()}
                        .join(u'|');
        // A result to pay: 1.000,00 at 21 %.
        d.impreso->campo(1, 1).ValorNume = 1000;
        d.impreso->campo(1, 3).ValorNume = 210;
    };
    QString marcaPago;
    ServiciosDeImpreso().imprimir = [&](const SalidaImpreso& s) { marcaPago = s.marcaPago; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.salida);
        importado.clear();
        marcaPago.clear();
        auto v = Abrir(QStringLiteral("T303"), QStringLiteral("1"));
        {
            AlAbrirse<SelecCodigo> selector([&](SelecCodigo& s) {
                s.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
                s.Cmp(0)->selectAll();
                QTest::keyClicks(s.Cmp(0), kMensual);
                QTest::keyClick(s.Cmp(0), Qt::Key_Return);
                s.Cmp(1)->selectAll();
                QTest::keyClicks(s.Cmp(1), QStringLiteral("13"));
                guion.responder(Respuesta::Aceptar,
                                QStringLiteral("Verificar los siguientes datos:\r\r- El valor "
                                               "del mes ha de ser 1 a 12.\r"),
                                {.titulo = QStringLiteral("Validaciones"),
                                 .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
                QTest::keyClick(s.Cmp(1), Qt::Key_Return);
                c.dejar(s);
                EXPECT_FALSE(s.isVisible());
            });
            v->Accion(QStringLiteral("MImpreso(40)"))->trigger();
        }
        EXPECT_EQ(v->LbCod()->text(), QStringLiteral("Código  A1"));
        EXPECT_EQ(v->Periodo(), QStringLiteral("1"));

        guion.responder(Respuesta::Si,
                        QStringLiteral("Con la importación se inicializarán todos los campos. "
                                       "¿Continuar?"),
                        {.titulo = QStringLiteral("Importar Datos"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        v->Accion(QStringLiteral("Menu(50)"))->trigger();
        EXPECT_EQ(importado, QStringLiteral("A1|A1|No|trimestral|ALZIRA"));
        v->Accion(QStringLiteral("Menu(35)"))->trigger();
        EXPECT_EQ(marcaPago, QStringLiteral("True"));

        guion.responder(Respuesta::Si, QStringLiteral("¿Inicializar los campos de esta hoja?"),
                        {.titulo = QStringLiteral("Inicializar"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                                   Dialogos::Defecto::Segundo});
        v->Accion(QStringLiteral("MHoja(30)"))->trigger();
        EXPECT_EQ(v->Impreso().campo(1, 67).ValorAlfa, QStringLiteral("12345678Z"));


        guion.responder(Respuesta::No, kPreguntaSalir, kCajaSalir);
        v->close();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(informador.llamadas.isEmpty());
    }
}

// A partner's form, after a change of code to another partnership's partner refused for its
// quarter and left: the import is handed the form's own partner (its NIF, share and mortgage
// payment), never the one the chooser moved the partners' row to, and the page reset its NIF.
TEST_F(RutasImpreso, CambioDeCodigoSinRespuestaDejaElSocioDelImpreso) {
    for (const QString& codigo : {kTrimestral, kMensual})
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET SociedadCivil='Sí' WHERE Codigo=?"), {codigo});
    RsContribuyentes.requery();
    const struct {
        const QString& codigo;
        const char* nif;
        double participacion;
        const char* hipoteca;
    } socios[] = {{kTrimestral, "11111111H", 50, "No"}, {kMensual, "22222222J", 30, "Sí"}};
    for (const auto& s : socios)
        DbDatos.execute(QStringLiteral("INSERT INTO Socios (Codigo, Nif, Apellido1, PorcentajeParticipacion, "
                                       "PagoHipoteca) VALUES (?, ?, 'SOCIO', ?, ?)"),
                        {s.codigo, QString::fromLatin1(s.nif),
                         QVariant::fromValue(Importe::desdeDiezmilesimas(static_cast<qint64>(s.participacion * 10000))),
                         QString::fromUtf8(s.hipoteca)});
    RsSocios.requery();
    QString importado;
    ServiciosDeImpreso().importarDatosModelo = [&](ImportacionImpreso& d) {
        importado = QStringList{d.codigoContribuyente, d.prefijo, d.identificador, d.participacion.texto(),
                                d.pagoHipoteca}
                        .join(u'|');
    };
    auto v = std::make_unique<VentanaImpreso>(QStringLiteral("T130"), QStringLiteral("Modelo 130"));
    v->Elegido(QStringLiteral("S,1,") + kTrimestral.leftJustified(9, u' ') + QStringLiteral(",11111111H"));
    v->show();
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->Abierto(); }));
    {
        AlAbrirse<SelecSocio> selector([&](SelecSocio& s) {
            s.Cmp(0)->setText(kMensual);
            int tecla = Qt::Key_Return;
            s.ComprobarEmpresa(tecla);
            EXPECT_EQ(s.Cmp(1)->text(), QStringLiteral("22222222J"));
            s.Cmp(2)->setText(QStringLiteral("5"));
            guion.responder(Respuesta::Aceptar,
                            QStringLiteral("Verificar los siguientes datos:\r\r- El valor del trimestre ha de "
                                           "ser  1,2,3 ó 4.\r"),
                            {.titulo = QStringLiteral("Validaciones"),
                             .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
            s.CmOp(1)->click();
            s.CmOp(0)->click();
            EXPECT_FALSE(s.isVisible());
        });
        v->Accion(QStringLiteral("MImpreso(40)"))->trigger();
    }
    EXPECT_EQ(RsSocios.value(QStringLiteral("Nif")).toString(), QStringLiteral("22222222J"));
    EXPECT_EQ(v->LbCod()->text(), QStringLiteral("Código  11111111H"));
    guion.responder(Respuesta::Si,
                    QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                    {.titulo = QStringLiteral("Importar Datos"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    v->Accion(QStringLiteral("Menu(50)"))->trigger();
    EXPECT_EQ(importado, QStringLiteral("A1|S|11111111H|50|No"));
    guion.responder(Respuesta::Si, QStringLiteral("¿Inicializar los campos de esta hoja?"),
                    {.titulo = QStringLiteral("Inicializar"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo});
    v->Accion(QStringLiteral("MHoja(30)"))->trigger();
    EXPECT_EQ(v->Impreso().campo(1, 40).ValorAlfa, QStringLiteral("11111111H"));
    guion.responder(Respuesta::No, kPreguntaSalir, kCajaSalir);
    v->close();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A date box of each model that has one, left every way the window offers: the date typed stays
// the date it holds, and the box shows it as it was typed, day first. Entered again and left
// without typing, nothing changes; the form is saved with the date as typed.
TEST_F(RutasImpreso, LaFechaSeGuardaComoSeMuestraSalgaComoSalga) {
    struct Caso {
        const char* tag;
        const char* periodo;
        int hoja, numero; // the date box
        const char* salida;
        // Stored before, as a form saved when date boxes showed month first holds it; the box
        // is then only entered and left, and keeps its day as shown. nullptr: the date typed.
        const char* guardada = nullptr;
    };
    const Caso casos[] = {
        {"T303", "1", 1, 76, "Intro"},  {"T303", "1", 1, 76, "Tab"},
        {"T303", "1", 1, 76, "Mayús+Tab"}, {"T303", "1", 1, 76, "Abajo"},
        {"T303", "1", 1, 76, "Arriba"}, {"T303", "1", 1, 76, "clic"},
        {"T303", "1", 1, 76, "F7"},     {"T303", "1", 1, 76, "Grabar"},
        {"T303", "1", 1, 76, "Esc"},    {"T308", "1", 1, 18, "Intro"},
        {"A030", "A", 1, 21, "Intro"},  {"A036", "A", 1, 25, "Intro"},
        {"A840", "A", 2, 10, "Intro"},
        {"T303", "1", 1, 76, "F7", "12-31-2016"},
        {"T303", "1", 1, 76, "Grabar", "12-31-2016"},
        {"T303", "1", 1, 76, "Esc", "12-31-2016"},
    };
    for (const Caso& c : casos) {
        const QString fecha = c.guardada ? QStringLiteral("31-12-2016") : QStringLiteral("05-03-2016");
        const QString tag = QString::fromLatin1(c.tag);
        const QString periodo = QString::fromLatin1(c.periodo);
        const QString salida = QString::fromUtf8(c.salida);
        SCOPED_TRACE(QString(tag + u' ' + salida).toStdString());
        DbDatos.execute(QStringLiteral("DELETE FROM Liquidaciones"));
        if (c.guardada)
            DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                           "IndexCampo, TipoCampo, ValorNume, ValorAlfa) VALUES "
                                           "(?, ?, ?, ?, ?, 'F', 0, ?)"),
                            {QString(u'E' + kTrimestral), QString(tag.mid(1) + u'E'), periodo, c.hoja,
                             c.numero, QString::fromLatin1(c.guardada)});
        auto v = Abrir(tag, periodo);
        while (v->HojaActual() < c.hoja)
            QTest::keyClick(Edicion(*v), Qt::Key_F7);
        ASSERT_EQ(v->HojaActual(), c.hoja);
        ASSERT_EQ(v->Impreso().campo(c.hoja, c.numero).TipoCampo, u'F');
        if (c.guardada) {
            // Something typed elsewhere first, so that Esc asks.
            Pulsar(*v, 1);
            QTest::keyClicks(Edicion(*v), QStringLiteral("1"));
        }
        Pulsar(*v, c.numero);
        ASSERT_EQ(v->CampoActual(), v->Impreso().IndexCampos(c.hoja, c.numero));
        if (!c.guardada) {
            QTest::keyClicks(Edicion(*v), fecha);
            QTest::keyClick(Edicion(*v), Qt::Key_Return);
            // Entered again: shown as typed.
            Pulsar(*v, c.numero);
        }
        EXPECT_EQ(Edicion(*v)->text(), fecha);
        QLineEdit* e = Edicion(*v);
        if (salida == u"Intro") {
            QTest::keyClick(e, Qt::Key_Return);
        } else if (salida == u"Tab") {
            QTest::keyClick(e, Qt::Key_Tab);
        } else if (salida == u"Mayús+Tab") {
            QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (salida == u"Abajo") {
            QTest::keyClick(e, Qt::Key_Down);
        } else if (salida == u"Arriba") {
            QTest::keyClick(e, Qt::Key_Up);
        } else if (salida == u"clic") {
            Pulsar(*v, 1);
            EXPECT_EQ(v->CampoActual(), v->Impreso().IndexCampos(1, 1));
        } else if (salida == u"F7") {
            QTest::keyClick(e, Qt::Key_F7);
            EXPECT_EQ(v->HojaActual(), 2);
        } else if (salida == u"Grabar") {
            v->Accion(QStringLiteral("Menu(25)"))->trigger();
        } else if (salida == u"Esc") {
            guion.responder(Respuesta::Si, kPreguntaSalir, kCajaSalir);
            QTest::keyClick(e, Qt::Key_Escape);
            EXPECT_FALSE(v->isVisible());
        }
        if (v->isVisible()) {
            EXPECT_EQ(v->Impreso().campo(c.hoja, c.numero).ValorAlfa, fecha);
            v->Accion(QStringLiteral("Menu(25)"))->trigger();
            EXPECT_EQ(v->EstadoCambios(), 0);
            v->close();
        }
        EXPECT_EQ(Guardadas(tag.mid(1), periodo, c.hoja, c.numero),
                  QStringList{QStringLiteral("%1|%2|F|0|%3").arg(c.hoja).arg(c.numero).arg(fecha)});
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(informador.llamadas.isEmpty());
    }
}

// A change of code answered No to saving, onto another period of the same taxpayer: the form
// loaded has no changes of its own, and leaving it asks nothing.
TEST_F(RutasImpreso, CambioDeCodigoEmpiezaSinCambios) {
    auto v = Abrir(QStringLiteral("T303"), QStringLiteral("1"));
    Pulsar(*v, 1);
    QTest::keyClicks(Edicion(*v), QStringLiteral("500"));
    EXPECT_EQ(v->EstadoCambios(), -1);
    guion.responder(Respuesta::No, kPreguntaSalir,
                    {.titulo = QStringLiteral("Cambio de Código"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    guion.responder(Respuesta::Si,
                    QStringLiteral("La declaración del periodo anterior no esta realizada, desea "
                                   "continuar."),
                    {.titulo = QStringLiteral("Información")});
    {
        AlAbrirse<SelecCodigo> selector([&](SelecCodigo& s) {
            s.Cmp(0)->setText(kTrimestral);
            s.Cmp(1)->setText(QStringLiteral("2"));
            s.CmOp(1)->click();
        });
        v->Accion(QStringLiteral("MImpreso(40)"))->trigger();
    }
    EXPECT_EQ(v->Periodo(), QStringLiteral("2"));
    EXPECT_EQ(v->EstadoCambios(), 0);
    v->close();
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(Guardadas(QStringLiteral("303"), QStringLiteral("1"), 1, 1).isEmpty());
    EXPECT_TRUE(Guardadas(QStringLiteral("303"), QStringLiteral("2"), 1, 1).isEmpty());
}

// The models window left every way that is no save asks first; Yes keeps the tick typed.
TEST_F(RutasImpreso, ModelosPreguntaEnCadaSalida) {
    struct Caso {
        const char* salida;
        Respuesta respuesta;
        bool abierta;
        QStringList avisos;
    };
    const Caso casos[] = {
        {"Salir", Respuesta::Si, false, {"115", "130"}},
        {"Esc", Respuesta::Si, false, {"115", "130"}},
        {"cierre", Respuesta::Si, false, {"115", "130"}},
        {"cierre", Respuesta::No, false, {"130"}},
        {"cierre", Respuesta::Cancelar, true, {"130"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.salida) + " " + std::to_string(static_cast<int>(c.respuesta)));
        DbGeneral.execute(QStringLiteral("DELETE FROM Avisos"));
        DbGeneral.execute(QStringLiteral("INSERT INTO Avisos (Codigo, Modelo) VALUES (?, '130')"),
                          {kTrimestral});
        Modelos v(kTrimestral);
        v.show();
        v.Ls(0)->item(1)->setCheckState(Qt::Checked);
        guion.responder(c.respuesta, QStringLiteral("¿Grabar antes de salir?"),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta});
        const QString salida = QString::fromLatin1(c.salida);
        if (salida == u"Salir")
            QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
        else if (salida == u"Esc")
            QTest::keyClick(v.Ls(0), Qt::Key_Escape);
        else
            v.close();
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(v.isVisible(), c.abierta);
        QStringList avisos;
        DbGeneral.recorrerFilas(
            QStringLiteral("SELECT Modelo FROM Avisos WHERE Codigo = ? ORDER BY Modelo"),
            {kTrimestral}, [&](const QVector<QVariant>& f) {
                avisos << f[0].toString();
                return true;
            });
        EXPECT_EQ(avisos, c.avisos);
    }
}

} // namespace pruebas_rutas_impreso
