#pragma once

// What the whole-scenario tests share: an installation wired as the program wires it at
// start-up, a taxpayer and its shop made through the taxpayer window, entries typed in the entry
// window, a form opened from the main window's road with its import command, the rows stored and
// a draft PDF read back.

#include "apoyo/apoyo.h"
#include "apoyo/valores_unidos.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/opciones.h"
#include "core/principal.h"
#include "core/rutinas_tablas.h"
#include "entries/movimientos.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/selec_socio.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/ventanas_directa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <span>

// One entry as it is typed: its side, day (ddmm), concept number and, the first time the number
// is used on that side, the concept's name; its total and the tax rate of its line.
struct AsientoTecleado {
    const char* lado;
    const char* dia;
    const char* concepto;
    const char* nombreNuevo; // nullptr: the concept exists
    const char* total;
    const char* tasa;
    // What the window worked back from the total: base and quota.
    const char* base;
    const char* cuota;
    // The client's or supplier's NIF; nullptr: none. The first entry of a NIF adds it ("Sí" to
    // the question) with its name and postal code typed, the rest of its address left empty.
    const char* nif = nullptr;
    const char* nombreParte = nullptr; // nullptr: the client or supplier exists
    const char* codigoPostal = nullptr;
    // The entry's class as its list names it; nullptr: the one proposed, "Resto Movimientos".
    const char* clase = nullptr;
};

// A stored amount: money columns hold an Importe, others a number.
inline double DineroGuardado(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>().aDouble()
                                                          : v.toDouble();
}

// The text of a PDF file as pdftotext lays it out; the page pictures are images, so the values
// painted over them are the text of the file.
inline void LeerPdf(const QString& pdf, QString& leido) {
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    leido = QString::fromUtf8(texto.readAllStandardOutput());
}

// The taxpayer's rows of a data table in the order they were added, each as the values of those
// columns joined by "|" (an amount as its exact text).
inline QStringList FilasDeCodigo(const QString& codigo, const char* tabla, const char* columnas = "*") {
    QStringList r;
    DbDatos.recorrerFilas(QStringLiteral("SELECT %2 FROM %1 WHERE Codigo = ? ORDER BY Contador")
                              .arg(QString::fromLatin1(tabla), QString::fromLatin1(columnas)),
                          {codigo}, [&](const QVector<QVariant>& f) {
                              r << ValoresUnidos(f);
                              return true;
                          });
    return r;
}

// Page hoja's stored boxes of a form of the taxpayer ("130E", period "2"): box -> value.
inline QHash<int, double> GuardadosHoja(const QString& codigo, const QString& modelo,
                                        const QString& tipo, int hoja) {
    QHash<int, double> guardados;
    DbDatos.recorrerFilas(
        QStringLiteral("SELECT IndexCampo, ValorNume FROM Liquidaciones WHERE Codigo = ? AND "
                       "Modelo = ? AND Tipo = ? AND Hoja = ?"),
        {QString(u'E' + codigo), modelo, tipo, hoja}, [&](const QVector<QVariant>& f) {
            guardados.insert(f[0].toInt(), f[1].toDouble());
            return true;
        });
    return guardados;
}

// A form's stored boxes under the taxpayer's key, model ("036E") and period: (page, box) ->
// (number, text).
inline QHash<QPair<int, int>, QPair<double, QString>>
GuardadosImpreso(const QString& codigo, const QString& modelo, const QString& tipo) {
    QHash<QPair<int, int>, QPair<double, QString>> guardados;
    DbDatos.recorrerFilas(
        QStringLiteral("SELECT Hoja, IndexCampo, ValorNume, ValorAlfa FROM Liquidaciones WHERE "
                       "Codigo = ? AND Modelo = ? AND Tipo = ?"),
        {QString(u'E' + codigo), modelo, tipo}, [&](const QVector<QVariant>& f) {
            guardados.insert({f[0].toInt(), f[1].toInt()}, {f[2].toDouble(), f[3].toString()});
            return true;
        });
    return guardados;
}

// The official boxes of a page ("01") of a written 303 file, by their number ("08").
inline QMap<QString, QString> PaginaDe303(const QByteArray& fichero, const QString& hoja = QStringLiteral("01")) {
    const QString texto = QString::fromLatin1(fichero);
    const qsizetype inicio = texto.indexOf(QStringLiteral("<T303") + hoja + u'>');
    EXPECT_GE(inicio, 0) << hoja.toStdString();
    QMap<QString, QString> r;
    for (const CampoOficial& c : LeerRegistroOficial(QStringLiteral("303_page") + hoja + QStringLiteral(".csv")))
        if (!c.casilla.isEmpty()) r[c.casilla] = texto.mid(inicio + c.pos - 1, c.len);
    return r;
}

// A click in the middle of a box of the form's page shown, and the text typed into its edit box.
inline void TeclearCasilla(VentanaImpreso& f, int numero, const QString& texto) {
    const CampoImpreso& c = f.Impreso().campo(f.HojaActual(), numero);
    QTest::mouseClick(f.PcFondo(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((c.PCurrX + c.PAncho / 2) / 15, (c.PCurrY + c.PAlto / 2) / 15));
    ASSERT_EQ(f.CampoActual(), f.Impreso().IndexCampos(f.HojaActual(), numero)) << numero;
    QLineEdit* edicion = f.Cmp(1)->isVisible() ? f.Cmp(1) : f.Cmp(0);
    QTest::keyClicks(edicion, texto);
    QTest::keyClick(edicion, Qt::Key_Return);
}

// The option of the main window that opens form modelo as the program stores it ("303", "110"
// for 111): its label, or for a form that no label opens the menu item; empty when none does.
inline QString OpcionDeImpreso(const QString& modelo) {
    QString elemento;
    for (const EntradaOpcion& e : Opciones::Tabla()) {
        if (e.accion != Accion::Ventana || e.apertura.ventana != u"ImpresosPan" ||
            e.apertura.tag.mid(1) != modelo)
            continue;
        if (e.clave.startsWith(u"LbOp(")) return e.clave;
        if (elemento.isEmpty()) elemento = e.clave;
    }
    return elemento;
}

// Option clave of the main window used as a user uses it: a click on its label, or on the label
// that pops its menu up and then on the item. A hidden or disabled label or item fails the test:
// a user could not reach what it opens.
inline void PulsarOpcion(Principal& principal, const QString& clave) {
    if (clave.startsWith(u"LbOp(")) {
        QLabel* etiqueta = principal.LbOp(Opciones::IndiceDeClave(clave));
        ASSERT_NE(etiqueta, nullptr) << clave.toStdString();
        EXPECT_FALSE(etiqueta->isHidden()) << clave.toStdString();
        EXPECT_TRUE(etiqueta->isEnabled()) << clave.toStdString();
        QTest::mouseClick(etiqueta, Qt::LeftButton);
        return;
    }
    QAction* elemento = principal.Elemento(clave);
    ASSERT_NE(elemento, nullptr) << clave.toStdString();
    QMenu* menu = nullptr;
    QString etiqueta;
    for (const EntradaOpcion& e : Opciones::Tabla()) {
        QMenu* suyo = e.accion == Accion::Menu ? principal.Menu(e.destino) : nullptr;
        if (suyo && e.clave.startsWith(u"LbOp(") && suyo->actions().contains(elemento)) {
            menu = suyo;
            etiqueta = e.clave;
        }
    }
    ASSERT_NE(menu, nullptr) << "no label pops up the menu of " << clave.toStdString();
    PulsarOpcion(principal, etiqueta);
    EXPECT_TRUE(menu->isVisible()) << etiqueta.toStdString();
    EXPECT_TRUE(elemento->isVisible()) << clave.toStdString();
    EXPECT_TRUE(elemento->isEnabled()) << clave.toStdString();
    menu->hide();
    if (elemento->isVisible() && elemento->isEnabled()) elemento->trigger();
}

// The code chooser answered as a user answers it: the code typed over the one proposed (none:
// the proposal taken) and Enter, then the period typed and Enter; a yearly form (no period, or
// "A") shows no period field. The partner chooser of models 130 and 131 asks the period in its
// third field: its partner field stays closed for a taxpayer that is no partnership. The
// answer must close the chooser.
inline void ResponderSelector(DialogoCodigos& s, const QString& codigo, const QString& periodo) {
    const int campoPeriodo = qobject_cast<SelecSocio*>(&s) ? 2 : 1;
    const bool anual = periodo.isEmpty() || periodo == u"A";
    EXPECT_EQ(s.Cmp(campoPeriodo)->isVisible(), !anual);
    // The desktop makes the modal chooser active; the offscreen platform does only when asked,
    // and Enter moves the focus within the active window.
    s.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
    // What the field holds is selected when the focus arrives: typing replaces it.
    const auto teclear = [](QLineEdit* campo, const QString& texto) {
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    };
    if (codigo.isEmpty())
        QTest::keyClick(s.Cmp(0), Qt::Key_Return);
    else
        teclear(s.Cmp(0), codigo);
    if (!anual) {
        // Enter on an accepted code moves on to the period.
        EXPECT_TRUE(s.Cmp(campoPeriodo)->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), s.Cmp(campoPeriodo));
        teclear(s.Cmp(campoPeriodo), periodo);
    }
    if (s.isVisible()) {
        ADD_FAILURE() << "the chooser stays open";
        s.reject();
    }
}

// A form opened by abrir, which shows the code chooser: visto sees the chooser as it opens, if
// given; the chooser answered with codigo and periodo (ResponderSelector), then en in the form
// window once it is loaded. Fails when the form never loads.
inline void AbrirPorSelector(const QString& codigo, const QString& periodo,
                             const std::function<void()>& abrir,
                             const std::function<void(VentanaImpreso&)>& en,
                             const std::function<void(DialogoCodigos&)>& visto = {}) {
    bool abierto = false;
    AlAbrirse<DialogoCodigos> selector([&](DialogoCodigos& s) {
        if (visto) visto(s);
        ResponderSelector(s, codigo, periodo);
    });
    // Once the chooser has answered, the window with the form loaded.
    QTimer sondeo;
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto* f = qobject_cast<VentanaImpreso*>(QApplication::activeModalWidget());
        if (!f || !f->Abierto()) return;
        sondeo.stop();
        abierto = true;
        en(*f);
    });
    sondeo.start(10);
    abrir();
    ASSERT_TRUE(abierto);
}

// Form modelo ("303", "110" for 111) of taxpayer codigo and period ("A" for a yearly form)
// opened as a user opens it: its label (or menu item) used in the main window, the code chooser
// (the partner chooser for 130 and 131) answered with the code and the period; then en once the
// form is loaded, which must close the window. Fails when the form never loads.
inline void AbrirImpresoComoUsuario(Principal& principal, const QString& modelo,
                                    const QString& periodo, const QString& codigo,
                                    const std::function<void(VentanaImpreso&)>& en) {
    const QString opcion = OpcionDeImpreso(modelo);
    ASSERT_FALSE(opcion.isEmpty()) << "no option opens model " << modelo.toStdString();
    // The start-up registers the form window with the options; a test's road may not have.
    if (!Opciones::Registrada(QStringLiteral("ImpresosPan"))) RegistrarVentanaImpreso();
    SCOPED_TRACE(modelo.toStdString());
    AbrirPorSelector(
        codigo, periodo, [&] { PulsarOpcion(principal, opcion); },
        [&](VentanaImpreso& f) {
            EXPECT_EQ(f.CodigoModelo(), modelo);
            EXPECT_EQ(f.Periodo(), periodo);
            en(f);
            EXPECT_FALSE(f.isVisible()) << "the form was left open";
        });
}

// The same through a main window of its own.
inline void AbrirImpresoComoUsuario(const QString& modelo, const QString& periodo,
                                    const QString& codigo,
                                    const std::function<void(VentanaImpreso&)>& en) {
    Principal principal;
    AbrirImpresoComoUsuario(principal, modelo, periodo, codigo, en);
}

// The program's services as the start-up wires them for the taxpayer window, put back
// afterwards, with the scripted dialogs and a recording error reporter; a test's road registers
// its own windows.
class VentanasDePrueba : public ::testing::Test {
protected:
    VentanasDePrueba() : impresoAntes_(ServiciosDeImpreso()) {
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = ServiciosImpreso();
        RegistrarVentanaContribuyente();
    }
    ~VentanasDePrueba() override {
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = impresoAntes_;
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    // The databases as the start-up leaves them, with its upgrade of the table structures.
    void Instalar() {
        instalacion.sembrar();
        ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
        ReformatearDbApl(DbDatos);
        Espacio().setEsperaBloqueo(0);
    }

    // A taxpayer made through the taxpayer window; mas fills its cards before it is left.
    void AltaContribuyente(const QString& codigo,
                           const std::function<void(EntradaDatos&)>& mas = {}) {
        guion.responder(Dialogos::Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        EntradaDatos contribuyente;
        AltaDeContribuyente(contribuyente, codigo);
        ASSERT_EQ(contribuyente.LbCodigo()->text(), codigo);
        if (mas) mas(contribuyente);
        contribuyente.LbOp_Click(0);
    }

    // A yearly form opened from the main window by abrir: the chooser answered with the
    // taxpayer (the year is the form's own), then en in the form window once it is loaded, and
    // the window closed without saving again. The window is titled "Modelo" and the form's
    // code, or titulo where the form has a name of its own.
    void AbrirDesdePrincipal(const QString& codigo, const QString& modelo, int hojas,
                             const std::function<void()>& abrir,
                             const std::function<void(VentanaImpreso&)>& en,
                             const QString& titulo = QString()) {
        AbrirConSelector(codigo, QString(), abrir, [&](VentanaImpreso& f) {
            EXPECT_EQ(f.CodigoModelo(), modelo);
            EXPECT_EQ(f.Periodo(), QStringLiteral("A"));
            EXPECT_EQ(f.TotalHojas(), hojas);
            EXPECT_EQ(f.windowTitle().section(u',', 0, 0),
                      titulo.isEmpty() ? QStringLiteral("Modelo ") + modelo : titulo);
            en(f);
        });
    }

    // A form of a period opened from the main window by abrir: the chooser answered with the
    // taxpayer and the period typed, then en in the form window once it is loaded, and the window
    // closed without saving again.
    void AbrirPeriodoDesdePrincipal(const QString& codigo, const QString& modelo,
                                    const QString& periodo, const std::function<void()>& abrir,
                                    const std::function<void(VentanaImpreso&)>& en) {
        AbrirConSelector(codigo, periodo, abrir, [&](VentanaImpreso& f) {
            EXPECT_EQ(f.CodigoModelo(), modelo);
            EXPECT_EQ(f.Periodo(), periodo);
            en(f);
        });
    }

    // Form modelo of taxpayer codigo and period opened as a user opens it (AbrirImpresoComoUsuario);
    // en once the form is loaded, then the window closed without saving again.
    void AbrirImpreso(Principal& principal, const QString& modelo, const QString& periodo,
                      const QString& codigo, const std::function<void(VentanaImpreso&)>& en) {
        AbrirImpresoComoUsuario(principal, modelo, periodo, codigo, [&](VentanaImpreso& f) {
            en(f);
            CerrarSinGrabar(f);
        });
    }

    // The form window left without saving again: the question is asked only when something
    // changed since the form was opened or saved.
    void CerrarSinGrabar(VentanaImpreso& f) {
        if (f.EstadoCambios() == -1)
            guion.responder(Dialogos::Respuesta::No, QStringLiteral("¿Grabar los cambios realizados?"),
                            {.titulo = QStringLiteral("Salir"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        f.close();
    }

    // The form's telematic file written through the output dialog, its buttons clicked: the
    // option, the directory typed, the direct debit unticked, "Aceptar". The path of the file
    // written; empty when the dialog never showed or the run did not finish.
    QString GrabarTelematico(VentanaImpreso& f, const QString& directorio) {
        QString ruta;
        AlMostrarse<Imprimir> salida([&](Imprimir& d) {
            d.Op(4)->click();
            EXPECT_TRUE(d.Op(4)->isChecked());
            const QString fichero = d.Cmp(0)->text();
            EXPECT_FALSE(fichero.isEmpty());
            d.Cmp(1)->setText(directorio);
            // Paid without direct debit: the taxpayers of these scenarios have no IBAN.
            if (d.OpTipoDec()->isVisible() && d.OpTipoDec()->isChecked()) d.OpTipoDec()->click();
            EXPECT_FALSE(d.OpTipoDec()->isChecked());
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
            d.CmOp(1)->click();
            EXPECT_TRUE(d.resultado().terminado) << d.resultado().errores.join(u", ").toStdString();
            if (d.resultado().terminado) ruta = d.resultado().rutaDestino;
            EXPECT_EQ(ruta, QDir(directorio).filePath(fichero));
            if (d.isVisible()) d.reject();
        });
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
        EXPECT_TRUE(salida.vista);
        return ruta;
    }

    // The agency's file asked for in directorio from the form's output dialog, as a user does, and
    // refused with aviso (matched whole, with its title): no "ended" message. The file's name the
    // dialog proposed, empty when it did not show.
    QString GrabacionRechazada(VentanaImpreso& f, const QString& directorio, const QString& aviso) {
        QString fichero;
        AlMostrarse<Imprimir> salida([&](Imprimir& d) {
            d.Op(4)->click();
            fichero = d.Cmp(0)->text();
            d.Cmp(1)->setText(directorio);
            guion.responder(Dialogos::Respuesta::Aceptar, aviso,
                            {.titulo = QStringLiteral("Información")});
            d.CmOp(1)->click();
            EXPECT_FALSE(d.resultado().terminado);
            if (d.isVisible()) d.reject();
        });
        f.Accion(QStringLiteral("Menu(35)"))->trigger();
        EXPECT_TRUE(salida.vista);
        return fichero;
    }

    // The import's question, answered Yes.
    void PreguntaImportar() {
        guion.responder(Dialogos::Respuesta::Si,
                        QStringLiteral("Con la importación se inicializarán todos los campos. "
                                       "¿Continuar?"),
                        {.titulo = QStringLiteral("Importar Datos"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    }

    // The import command, its question answered; aviso is the notice it ends with, if any.
    void ImportarEnVentana(VentanaImpreso& f, const QString& aviso = QString()) {
        PreguntaImportar();
        if (!aviso.isEmpty())
            guion.responder(Dialogos::Respuesta::Aceptar, aviso,
                            {.titulo = QStringLiteral("Importación")});
        f.Accion(QStringLiteral("Menu(50)"))->trigger();
    }

    // The question of a new card's first record.
    inline static const Dialogos::Guion::Caja kNuevo{.titulo = QStringLiteral("Nuevo"),
                                                     .estilo = Dialogos::Botones::SiNo +
                                                               Dialogos::Icono::Pregunta};

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;

private:
    // A form opened by abrir through the code chooser (AbrirPorSelector); en in the form window
    // once it is loaded, then the window closed without saving again.
    void AbrirConSelector(const QString& codigo, const QString& periodo, const std::function<void()>& abrir,
                          const std::function<void(VentanaImpreso&)>& en) {
        AbrirPorSelector(codigo, periodo, abrir, [&](VentanaImpreso& f) {
            en(f);
            CerrarSinGrabar(f);
        });
    }

    ServiciosImpreso impresoAntes_;
};

// The scenarios of a shop under direct estimation: the installation laid out first, the shop's
// windows wired, and the entries typed.
class EscenarioVentanas : public VentanasDePrueba {
protected:
    explicit EscenarioVentanas(const QString& codigo) : codigo_(codigo) {
        Instalar();
        RegistrarVentanasDirecta();
    }

    static int CampoConFoco(const Movimientos& v) { return ::CampoConFoco(v, kCamposMov - 1); }
    static void Intro() { TeclaEnFoco(Qt::Key_Return); }

    // The program started as a user starts it: the main window opens the databases.
    void ArrancarPrincipal(Principal& principal) {
        CerrarBDs();
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        instalacion.grabarIni(QStringLiteral("CopiaSeguridadBD"), QStringLiteral("N"));
        principal.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(DbDatos.isOpen());
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    }

    // One entry typed from the side field with the keyboard and saved with Ctrl+G.
    void Asentar(Movimientos& v, const AsientoTecleado& t) {
        SCOPED_TRACE(t.dia);
        ASSERT_EQ(CampoConFoco(v), 4);
        const QString lado = QString::fromLatin1(t.lado);
        ASSERT_TRUE(v.LsCmp()->isVisible());
        if (v.Cmp(4)->text() != lado) {
            // The side from its open list: Down goes into it on the item after the one shown
            // ("Gasto", the last), Up goes back to "Ingreso".
            TeclaEnFoco(Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), v.LsCmp());
            if (lado != u"Gasto") TeclaEnFoco(Qt::Key_Up);
        }
        Intro();
        ASSERT_EQ(v.Cmp(4)->text(), lado);
        ASSERT_EQ(CampoConFoco(v), 5);
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("General"));
        Intro();
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(QString::fromLatin1(t.dia));
        ASSERT_EQ(CampoConFoco(v), 7);
        if (t.nombreNuevo) {
            guion.responder(
                Dialogos::Respuesta::Si,
                QStringLiteral(
                    " Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
            EscribirEnFoco(QString::fromLatin1(t.concepto));
            ASSERT_EQ(CampoConFoco(v), 8);
            EscribirEnFoco(QString::fromLatin1(t.nombreNuevo));
        } else {
            EscribirEnFoco(QString::fromLatin1(t.concepto));
            ASSERT_EQ(CampoConFoco(v), 8);
            Intro();
        }
        ASSERT_EQ(CampoConFoco(v), 9);
        if (!t.nif) {
            EscribirEnFoco(QString()); // no NIF: straight to the total
        } else if (t.nombreParte) {
            guion.responder(Dialogos::Respuesta::Si,
                            QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                           "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                            {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
            EscribirEnFoco(QString::fromLatin1(t.nif));
            // Its name, address, postal code, town and province, from the name on.
            for (int i = 10; i <= 19; ++i) {
                ASSERT_EQ(CampoConFoco(v), i);
                EscribirEnFoco(i == 10   ? QString::fromLatin1(t.nombreParte)
                               : i == 17 ? QString::fromLatin1(t.codigoPostal)
                                         : QString());
            }
        } else {
            EscribirEnFoco(QString::fromLatin1(t.nif));
            EXPECT_FALSE(v.Cmp(10)->text().isEmpty()) << t.nif;
        }
        ASSERT_EQ(CampoConFoco(v), 20);
        EscribirEnFoco(QString::fromLatin1(t.total));
        if (t.clase) v.Cmp(22)->setText(QString::fromUtf8(t.clase));
        v.Cmp(28)->setFocus();
        EscribirEnFoco(QString::fromLatin1(t.tasa));
        // The field with the focus shows its amount without thousands points.
        EXPECT_EQ(v.Cmp(29)->text().remove(u'.'), QString::fromLatin1(t.base).remove(u'.'));
        EXPECT_EQ(v.Cmp(30)->text().remove(u'.'), QString::fromLatin1(t.cuota).remove(u'.'));
        EXPECT_EQ(v.Cmp(22)->text(),
                  t.clase ? QString::fromUtf8(t.clase) : QStringLiteral("Resto Movimientos"));
        EXPECT_EQ(v.Cmp(33)->text(), QStringLiteral("Sí"));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }

    // The taxpayer and its general-regime direct-estimation shop made through the taxpayer
    // window; mas fills other cards of the taxpayer before it is left.
    void AltaTienda(const std::function<void(EntradaDatos&)>& mas = {}) {
        AltaContribuyente(codigo_, [&](EntradaDatos& contribuyente) {
            guion.responder(Dialogos::Respuesta::Si,
                            QStringLiteral("No existen registros. ¿Crear un registro ahora?"),
                            kNuevo);
            EnCarpeta<Directa>(contribuyente, 3, [](Directa& w) {
                Teclear(w.Cmp(2), QStringLiteral("Tienda"));
                Teclear(w.Cmp(4), QStringLiteral("15001"));
                w.Cmp(53)->setText(QStringLiteral("General"));
                w.Cmp(2)->setFocus();
                TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
                w.LbOp_Click(0);
            });
            if (mas) mas(contribuyente);
        });
    }

    // The entries typed in the entry window for the shop, which is left afterwards: leaving the
    // taxpayer adds up its entries.
    void TeclearAsientos(std::span<const AsientoTecleado> asientos) {
        Movimientos v;
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        ASSERT_EQ(CampoConFoco(v), 0);
        EscribirEnFoco(codigo_);
        ASSERT_EQ(CampoConFoco(v), 2);
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Directa"));
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            Intro();
            EXPECT_TRUE(actividades.vista);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        EXPECT_EQ(v.Cmp(52)->text(), QStringLiteral("Tienda"));
        ASSERT_EQ(CampoConFoco(v), 3);
        Intro();
        for (const AsientoTecleado& t : asientos) {
            Asentar(v, t);
            if (HasFatalFailure()) return;
        }
        v.LbOp_Click(0);
        EXPECT_FALSE(v.isVisible());
    }

    // A money column of the taxpayer's only direct-estimation activity; -1 without one.
    double Actividad(const char* columna) const {
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT [%1] FROM [Actividades Directas] WHERE Codigo = ?")
                .arg(QString::fromLatin1(columna)),
            {codigo_}, TipoRecordset::Snapshot);
        return rs.eof() ? -1 : DineroGuardado(rs.value(0));
    }

    // The taxpayer's form of a period opened from the main window as a user opens it; en runs
    // once it is loaded, then the window is closed without saving again. Whether it opened.
    // Another taxpayer's with codigo.
    bool EnImpreso(const QString& modelo, const QString& periodo,
                   const std::function<void(VentanaImpreso&)>& en,
                   const QString& codigo = QString()) {
        bool abierto = false;
        Principal principal;
        AbrirImpreso(principal, modelo, periodo, codigo.isEmpty() ? codigo_ : codigo,
                     [&](VentanaImpreso& f) {
                         abierto = true;
                         en(f);
                     });
        return abierto;
    }

private:
    QString codigo_;
};
