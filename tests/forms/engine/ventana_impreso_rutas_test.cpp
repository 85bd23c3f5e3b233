// The form window and the models window, by the way the user leaves: what a form reads of its
// taxpayer after a change of code left without an answer, what a date box keeps however it is
// left, and the question every way out of the models window asks.

#include "forms/engine/ventana_impreso.h"

#include "apoyo/vias_entrada.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "forms/engine/formato_campo.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/modelos_contribuyente.h"
#include "forms/engine/servicios_impreso.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/selec_socio.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/text/formato.h"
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

// Every kind of form box by every way in, a lawful and an unlawful value: what the edit box shows,
// what the box shows once left and the save stores, or the message at the way in (a minus into
// an amount without sign, titled "Importe") and the one that names the box when it is left and
// again at the save, which stops. One box of page 1 of the 303 ([14]) takes each kind in turn.
TEST_F(RutasImpreso, CadaCasillaPorCadaVia) {
    struct Caso {
        char tipo;
        int numcar;
        Via via;
        const char* antes;
        const char* valor;
        const char* mostrado;
        const char* guardado; // as the box shows it once left; nullptr: it is not left
        const char* aviso = nullptr; // said at the way in, title "Importe"
    };
    const char* const kNegativo = "Esta casilla no admite importes negativos.";
    const QString kNoNumero = QStringLiteral("El valor tecleado no es un número.");
    const QString kFechaMal = QStringLiteral("La fecha tecleada no es correcta.");
    const Caso casos[] = {
        // Amounts with sign: a single "." is the decimal point; the box shows thousands.
        {'N', 17, Via::Tecleado, "", "1234,5", "1234,5", "1.234,50"},
        {'N', 17, Via::Tecleado, "", "12.5-", "-12,5", "-12,50"},
        {'N', 17, Via::Tecleado, "", "999999999999999", "99999999999999", "99.999.999.999.999,00"},
        {'N', 17, Via::Pegado, "0,00", "1234.56", "1234,56", "1.234,56"},
        {'N', 17, Via::Pegado, "0,00", "1,234", "0,00", ""},
        {'N', 17, Via::Pegado, "0,00", "12a", "0,00", ""},
        {'N', 17, Via::Cortado, "12,50", "0", "12,5", "12,50"},
        {'N', 17, Via::Cortado, "-12,50", "12,50", "-", nullptr},
        {'N', 17, Via::Soltado, "", "7.5", "7,5", "7,50"},
        {'N', 17, Via::Soltado, "", "7,5 €", "", ""},
        {'N', 17, Via::Deshecho, "1", "-2,5", "-2,5", "-2,50"},
        {'N', 17, Via::Deshecho, "1", "2,5,5", "", ""},
        // Amounts without sign: a minus is refused and said, however it comes.
        {'P', 17, Via::Tecleado, "", "1234,5", "1234,5", "1.234,50"},
        {'P', 17, Via::Tecleado, "", "-5", "5", "5,00", kNegativo},
        {'P', 17, Via::Pegado, "0,00", "1.234,56", "1234,56", "1.234,56"},
        {'P', 17, Via::Pegado, "0,00", "-5", "0,00", "", kNegativo},
        {'P', 17, Via::Cortado, "12,50", "0", "12,5", "12,50"},
        {'P', 17, Via::Cortado, "1.234.567,5", "567,5", "1.234.", nullptr},
        {'P', 17, Via::Soltado, "", "3.5", "3,5", "3,50"},
        {'P', 17, Via::Soltado, "", "-3", "", "", kNegativo},
        {'P', 17, Via::Deshecho, "1", "8", "8", "8,00"},
        {'P', 17, Via::Deshecho, "1", "-8", "", "", kNegativo},
        // Numbers of two decimals without sign (rates, indexes): a minus is dropped unsaid.
        {'D', 6, Via::Tecleado, "", "21.5", "21,5", "21,50"},
        {'D', 6, Via::Tecleado, "", "-4", "4", "4,00"},
        {'D', 6, Via::Tecleado, "", "1234", "123", "123,00"},
        {'D', 6, Via::Pegado, "", "21.5", "21,5", "21,50"},
        {'D', 6, Via::Pegado, "", "-4", "", "0,00"},
        {'D', 6, Via::Pegado, "", "1234", "", "0,00"},
        {'D', 6, Via::Cortado, "21,50", ",50", "21", "21,00"},
        {'D', 6, Via::Cortado, "-1", "1", "-1", "-1,00"}, // the user's cut of the program's negative: refused
        {'D', 6, Via::Soltado, "", "4", "4", "4,00"},
        {'D', 6, Via::Soltado, "", "4 %", "", "0,00"},
        {'D', 6, Via::Deshecho, "1", "10,5", "10,5", "10,50"},
        {'D', 6, Via::Deshecho, "1", "10,555", "", "0,00"},
        // Numbers of five decimals without sign.
        {'X', 8, Via::Tecleado, "", "0,12345", "0,12345", "0,12345"},
        {'X', 8, Via::Tecleado, "", "0,123456", "0,123456", nullptr},
        {'X', 8, Via::Pegado, "", "1.5", "1,5", "1,50000"},
        {'X', 8, Via::Pegado, "", "123,5", "", "0,00000"},
        {'X', 8, Via::Cortado, "1,12345", "5", "1,1234", "1,12340"},
        {'X', 8, Via::Cortado, "-1", "1", "-1", "-1,00000"},
        {'X', 8, Via::Soltado, "", "0.5", "0,5", "0,50000"},
        {'X', 8, Via::Soltado, "", "0,1234567", "", "0,00000"},
        {'X', 8, Via::Deshecho, "1", "2,5", "2,5", "2,50000"},
        {'X', 8, Via::Deshecho, "1", "x", "", "0,00000"},
        // Whole numbers of digits only.
        {'n', 4, Via::Tecleado, "", "0123", "0123", "123"},
        {'n', 4, Via::Tecleado, "", "7b", "7", "7"},
        {'n', 4, Via::Pegado, "", "1.234", "1234", "1234"},
        {'n', 4, Via::Pegado, "", "12345", "", ""},
        {'n', 4, Via::Cortado, "1234", "4", "123", "123"},
        {'n', 4, Via::Cortado, "-5", "5", "-5", "-5"},
        {'n', 4, Via::Soltado, "", "42", "42", "42"},
        {'n', 4, Via::Soltado, "", "4-2", "", ""},
        {'n', 4, Via::Deshecho, "9", "42", "42", "42"},
        {'n', 4, Via::Deshecho, "9", "4.2", "", ""},
        // Texts: never cut to fit.
        {'A', 9, Via::Tecleado, "", "12345678Z", "12345678Z", "12345678Z"},
        {'A', 9, Via::Tecleado, "", "123456789ZZ", "123456789", "123456789"},
        {'A', 9, Via::Pegado, "", "Bar | Caf", "Bar | Caf", "Bar | Caf"},
        {'A', 9, Via::Pegado, "", "Bar | Cafe", "", ""},
        {'A', 9, Via::Cortado, "abcde", "de", "abc", "abc"},
        {'A', 9, Via::Soltado, "", "x\n", "x", "x"},
        {'A', 9, Via::Soltado, "", "abcdefghij", "", ""},
        {'A', 9, Via::Deshecho, "z", "ab", "ab", "ab"},
        // Dates: digits completed, kept as shown; a day that does not exist is named.
        {'F', 10, Via::Tecleado, "", "15032016", "15032016", "15-03-2016"},
        {'F', 10, Via::Tecleado, "", "31-02-2016", "31-02-2016", nullptr},
        {'F', 10, Via::Pegado, "", "15-03-2016", "15-03-2016", "15-03-2016"},
        {'F', 10, Via::Pegado, "", "15-03-2016 10:00", "", ""},
        {'F', 10, Via::Cortado, "15-03-2016", "-2016", "15-03", "15-03-2016"},
        {'F', 10, Via::Cortado, "15-03-2016", "03-2016", "15-", nullptr},
        {'F', 10, Via::Soltado, "", "1503", "1503", "15-03-2016"},
        {'F', 10, Via::Soltado, "", "ayer", "ayer", nullptr},
        {'F', 10, Via::Deshecho, "", "01-01-2016", "01-01-2016", "01-01-2016"},
        {'F', 10, Via::Deshecho, "", "32-01-2016", "32-01-2016", nullptr},
    };
    // What a refused paste, drop or undo's paste is told, whole, by the box's type and the text.
    const struct {
        char tipo;
        const char* valor;
        const char* mensaje;
    } rehusados[] = {
        {'N', "1,234", "No se puede pegar \"1,234\": esta casilla admite 2 decimales."},
        {'N', "12a", "No se puede pegar \"12a\": no es un número."},
        {'N', "7,5 €", "No se puede pegar \"7,5 €\": no es un número."},
        {'N', "2,5,5", "No se puede pegar \"2,5,5\": no es un número."},
        {'D', "-4", "No se puede pegar \"-4\": esta casilla no admite números negativos."},
        {'D', "1234", "No se puede pegar \"1234\": esta casilla admite 3 cifras enteras."},
        {'D', "4 %", "No se puede pegar \"4 %\": no es un número."},
        {'D', "10,555", "No se puede pegar \"10,555\": esta casilla admite 2 decimales."},
        {'X', "123,5", "No se puede pegar \"123,5\": esta casilla admite 2 cifras enteras."},
        {'X', "0,1234567", "No se puede pegar \"0,1234567\": esta casilla admite 5 decimales."},
        {'X', "x", "No se puede pegar \"x\": no es un número."},
        {'n', "12345", "No se puede pegar \"12345\": esta casilla admite 4 cifras enteras."},
        {'n', "4-2", "No se puede pegar \"4-2\": no es un número."},
        {'n', "4.2", "No se puede pegar \"4.2\": esta casilla no admite decimales."},
        {'A', "Bar | Cafe", "No se puede pegar \"Bar | Cafe\": esta casilla admite 9 caracteres."},
        {'A', "abcdefghij", "No se puede pegar \"abcdefghij\": esta casilla admite 9 caracteres."},
        {'F', "15-03-2016 10:00", "No se puede pegar \"15-03-2016 10:00\": esta casilla admite 10 caracteres."},
    };
    constexpr int kCasilla = 33; // [14]
    auto v = Abrir(QStringLiteral("T303"), QStringLiteral("1"));
    const int slot = v->Impreso().IndexCampos(1, kCasilla);
    for (const Caso& c : casos) {
        const QString antes = QString::fromUtf8(c.antes);
        const QString valor = QString::fromUtf8(c.valor);
        SCOPED_TRACE(std::string(1, c.tipo) + " " + NombreVia(c.via) + " \"" + c.valor + "\"");
        CampoImpreso& casilla = v->Impreso().campo(1, kCasilla);
        casilla.TipoCampo = QChar(c.tipo);
        casilla.NumCar = int16_t(c.numcar);
        casilla.ValorNume = 0;
        casilla.ValorAlfa.clear();
        Pulsar(*v, kCasilla);
        ASSERT_EQ(v->CampoActual(), slot);
        QLineEdit* e = Edicion(*v);
        ASSERT_EQ(e, v->Cmp(casilla.esTexto() ? 1 : 0));
        e->setText(antes);

        Dialogos::Guion g;
        Entrar(e, c.via, antes, valor);
        EXPECT_EQ(e->text().toStdString(), c.mostrado);
        QTest::keyClick(e, Qt::Key_Return);
        v->Accion(QStringLiteral("Menu(25)"))->trigger();

        QStringList esperados;
        if (c.via != Via::Tecleado && c.via != Via::Cortado)
            for (const auto& r : rehusados)
                if (r.tipo == c.tipo && std::string_view(r.valor) == c.valor)
                    esperados << QString::fromUtf8(r.mensaje) + QStringLiteral(" | Información");
        if (c.aviso) esperados << QString::fromUtf8(c.aviso) + QStringLiteral(" | Importe");
        const QString fallo =
            c.tipo == 'F' ? kFechaMal
                          : (c.tipo == 'X' && valor.size() > 7 ? QStringLiteral("Este campo admite 5 decimales.")
                                                               : kNoNumero);
        if (!c.guardado)
            esperados << fallo + QStringLiteral(" | Información") << fallo + QStringLiteral(" | Información");
        QStringList dichos;
        for (const auto& m : g.mostrados()) dichos << m.texto + QStringLiteral(" | ") + m.titulo;
        EXPECT_EQ(dichos, esperados);
        if (!c.guardado) {
            // Named, not left, nothing saved.
            EXPECT_EQ(v->CampoActual(), slot);
            EXPECT_EQ(e->text().toStdString(), c.mostrado);
            EXPECT_EQ(v->EstadoCambios(), -1);
            continue;
        }
        EXPECT_NE(v->CampoActual(), slot);
        EXPECT_EQ(FormatoCampo(casilla).toStdString(), c.guardado);
        EXPECT_EQ(v->EstadoCambios(), 0);
        // What is stored is what the box shows.
        const QString mostrado = QString::fromUtf8(c.guardado);
        const QString numero =
            casilla.esTexto() ? QStringLiteral("0")
                              : QString::number(LeerNumero(mostrado).value_or(0));
        const QStringList filas = Guardadas(QStringLiteral("303"), QStringLiteral("1"), 1, kCasilla);
        if (!filas.isEmpty() || !mostrado.isEmpty() || casilla.esNumerico()) {
            EXPECT_EQ(filas, QStringList{QStringLiteral("1|%1|%2|%3|%4")
                                             .arg(kCasilla)
                                             .arg(QChar(c.tipo))
                                             .arg(numero)
                                             .arg(casilla.esTexto() ? mostrado : QString())});
        }
    }
    // A character the box's own keys bring in past the window's filter (with Alt held) meets
    // the same check: no minus into an amount without sign, no letter into an amount.
    for (const char tipo : {'P', 'N'}) {
        SCOPED_TRACE(tipo);
        v->Impreso().campo(1, kCasilla).TipoCampo = QChar(tipo);
        Pulsar(*v, kCasilla);
        Edicion(*v)->setText(QStringLiteral("5"));
        Edicion(*v)->setCursorPosition(0);
        QTest::keyClick(Edicion(*v), tipo == 'P' ? '-' : 'x', Qt::AltModifier);
        EXPECT_EQ(Edicion(*v)->text(), QStringLiteral("5"));
    }
    // Left by a click on another box, by the next page or by the close box with Yes to saving:
    // the box that cannot be read is named and the window stays on it; No leaves without saving.
    v->Impreso().campo(1, kCasilla).TipoCampo = u'N';
    Pulsar(*v, kCasilla);
    Edicion(*v)->setText(QStringLiteral("-"));
    for (int salida : {0, 1}) {
        Dialogos::Guion g;
        if (salida == 0)
            Pulsar(*v, 1);
        else
            QTest::keyClick(Edicion(*v), Qt::Key_F7);
        EXPECT_EQ(g.textos(), QStringList{QStringLiteral("El valor tecleado no es un número.")});
        EXPECT_EQ(v->HojaActual(), 1);
        EXPECT_EQ(v->CampoActual(), slot);
    }
    {
        Dialogos::Guion g;
        g.responder(Respuesta::Si, kPreguntaSalir, kCajaSalir);
        v->close();
        EXPECT_EQ(g.textos(), (QStringList{kPreguntaSalir, QStringLiteral("El valor tecleado no es un número.")}));
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->CampoActual(), slot);
    }
    guion.responder(Respuesta::No, kPreguntaSalir, kCajaSalir);
    v->close();
    EXPECT_FALSE(v->isVisible());
    // No way in reached the error reporter.
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// An amount pasted over a computed box (the 130's [04], 20 % of [03], which a taxpayer of Ceuta
// writes reduced) is the user's as a typed one is: the recalculation keeps it, and it is saved.
TEST_F(RutasImpreso, LoPegadoSobreUnaCasillaCalculadaSeMantiene) {
    auto v = Abrir(QStringLiteral("T130"), QStringLiteral("1"));
    Pulsar(*v, 1);
    QTest::keyClicks(Edicion(*v), QStringLiteral("10000"));
    QTest::keyClick(Edicion(*v), Qt::Key_Return);
    EXPECT_EQ(v->Impreso().campo(1, 4).ValorNume, 2000);
    Pulsar(*v, 4);
    PegarCon(Edicion(*v), QStringLiteral("800.00"));
    QTest::keyClick(Edicion(*v), Qt::Key_Return);
    Pulsar(*v, 1);
    PegarCon(Edicion(*v), QStringLiteral("12000"));
    QTest::keyClick(Edicion(*v), Qt::Key_Return);
    EXPECT_EQ(v->Impreso().campo(1, 3).ValorNume, 12000);
    EXPECT_EQ(v->Impreso().campo(1, 4).ValorNume, 800);
    v->Accion(QStringLiteral("Menu(25)"))->trigger();
    EXPECT_EQ(Guardadas(QStringLiteral("130"), QStringLiteral("1"), 1, 4),
              QStringList{QStringLiteral("1|4|P|800|F")});
    v->close();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace pruebas_rutas_impreso
