#include "escenario_ventanas.h"

#include "app/ventanas_programa.h"
#include "maintenance/dialogo_codigos.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <iostream>

// Named apart: the test files of this folder share one unit.
namespace tabulador_ventanas {

const QString kCodigo = QStringLiteral("1");
const QString kCrear = QStringLiteral("No existen registros. ¿Crear un registro ahora?");

// The options the sweep does not use, by the window they open (or the operation they run), and
// why.
const QHash<QString, QString> kSinAbrir = {
    {QStringLiteral("ImpresosPan"),
     QStringLiteral("the official forms are typed into one edit box that moves over the boxes "
                    "painted on the page; their Tab is walked by the forms' own tests")},
    {QStringLiteral("PaginaWeb"), QStringLiteral("opens the web page in the browser")},
    {QStringLiteral("CorreoMaker"), QStringLiteral("opens the mail program")},
    {QStringLiteral("MostrarAyuda"), QStringLiteral("opens the help document")},
    {QStringLiteral("EdicionCartas"), QStringLiteral("starts another program")},
    {QStringLiteral("EtiquetasPostales"), QStringLiteral("starts another program")},
    {QStringLiteral("ActualizarAutomatica"), QStringLiteral("looks for an update on the network")},
    {QStringLiteral("BuscarExesAnteriores"),
     QStringLiteral("needs the programs of earlier years; without them it says so and opens none")},
    {QStringLiteral("CambiarTipoIVA"),
     QStringLiteral("asks first whether to change every client's rates, and types nothing")},
};

// The taxpayer window's folders that do not open for the taxpayer the sweep makes, and why.
const QHash<int, QString> kCarpetasCerradas = {
    {0, QStringLiteral("the partners open only for a civil partnership")},
    {11, QStringLiteral("the favourites: a menu of options")},
};

// The windows opened that have no box to type in, by class.
const QHash<QString, QString> kSinCasillas = {
    {QStringLiteral("AcercaDe"), QStringLiteral("shows the program's version")},
    {QStringLiteral("Modelos"), QStringLiteral("lists the taxpayer's models, ticked with the mouse")},
    {QStringLiteral("TelEmail"), QStringLiteral("a table of telephones and addresses to call")},
    {QStringLiteral("FicheroSeparar"),
     QStringLiteral("the backup's folders are chosen with the folder dialog")},
    {QStringLiteral("FicheroJuntar"),
     QStringLiteral("the backup's folders are chosen with the folder dialog")},
    {QStringLiteral("AnalizarBD"), QStringLiteral("lists what it finds")},
};

// The boxes that take none of the "2" typed into them, by window and box, and why.
const QHash<QString, QString> kCasillasSinTecleo = [] {
    QHash<QString, QString> t;
    const QString unidades =
        QStringLiteral("the units of a module take nothing while the epigraph names no module");
    for (int i = 6; i <= 12; ++i) t.insert(QStringLiteral("ModulosEmpre/Cmp%1").arg(i), unidades);
    for (int i = 12; i <= 18; ++i) t.insert(QStringLiteral("IGIC/Cmp%1").arg(i), unidades);
    for (int i : {14, 16, 17})
        t.insert(QStringLiteral("ImpresosPan184/Cmp%1").arg(i),
                 QStringLiteral("a check mark takes an X or a blank"));
    return t;
}();

// The scripted answers of the sweep: a card without rows gets one, every other question goes
// unanswered (the script's cancel) and is counted as the program's word on what was typed.
class RespuestasDelBarrido : public Dialogos::Guion {
public:
    Dialogos::Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) override {
        if (texto == kCrear)
            responder(Dialogos::Respuesta::Si, kCrear,
                      {.titulo = QStringLiteral("Nuevo"),
                       .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        return Guion::mensaje(texto, estilo, titulo);
    }
};

// Every window the main window reaches, as a user reaches it: each option of its table used,
// and each folder of the taxpayer window opened. In each window, every box that takes typing
// gets "1", Tab and "2": the focus leaves the box (or the program says why it stays), the box
// keeps what was typed in it and the "2" goes to the box the focus went to, when that one takes
// typing. A window that cannot be reached or has nothing to type in is named in the tables above
// with the reason.
class TabuladorVentanas : public ::testing::Test {
protected:
    TabuladorVentanas() : impresoAntes_(ServiciosDeImpreso()) {
        instalacion.sembrar();
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        instalacion.grabarIni(QStringLiteral("CopiaSeguridadBD"), QStringLiteral("N"));
        Opciones::QuitarRegistros();
        RegistrarVentanasPrograma();
    }
    ~TabuladorVentanas() override {
        Opciones::QuitarRegistros();
        Servicios() = ServiciosMantenimiento();
        ServiciosDeImpreso() = impresoAntes_;
        for (int i = 0; i <= 12; ++i)
            RegistrarCarpeta(i, nullptr);
    }

    // The pending work of the keys just given, done.
    static void Asentar() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    static QString Nombre(const QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className()) + u" «" + w->windowTitle() + u'»';
    }

    // Runs abrir and handles each window it opens; whether one opened.
    bool AbrirYBarrer(const std::function<void()>& abrir) {
        bool vista = false;
        QList<QPointer<QWidget>> antes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) antes << w;
        QTimer sondeo;
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible() || pila_.contains(m)) return;
            vista = true;
            Manejar(m);
        });
        sondeo.start(10);
        abrir();
        sondeo.stop();
        // A window shown without a loop of its own.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || antes.contains(w) || pila_.contains(w) || qobject_cast<QMenu*>(w))
                continue;
            vista = true;
            Manejar(w);
        }
        return vista;
    }

    // A window opened: swept the first time its kind is seen, then answered (a code chooser)
    // or closed.
    void Manejar(QWidget* w) {
        pila_ << w;
        bool barriendo = false;
        // While its boxes are swept, what a key opens over it is closed: no stray window waits.
        QTimer guardia;
        QObject::connect(&guardia, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!barriendo || !m || !m->isVisible() || pila_.contains(m)) return;
            abiertas_ << Nombre(w) + u" → " + Nombre(m);
            m->hide();
        });
        guardia.start(10);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << Nombre(w).toStdString();
        const QString clase = QString::fromLatin1(w->metaObject()->className());
        const QString tipo = clase + u'|' + w->windowTitle();
        if (!vistas_.contains(tipo)) {
            vistas_.insert(tipo);
            barriendo = true;
            const int cajas = Barrer(w);
            barriendo = false;
            barridas_ << QStringLiteral("%1: %2").arg(tipo).arg(cajas);
            if (cajas == 0 && !kSinCasillas.contains(clase))
                fallos_ << Nombre(w) + QStringLiteral(": ninguna casilla que teclear");
            if (auto* contribuyente = dynamic_cast<EntradaDatos*>(w))
                Carpetas(*contribuyente);
        }
        if (auto* selector = dynamic_cast<DialogoCodigos*>(w); selector && w->isVisible()) {
            const int periodo = dynamic_cast<SelecSocio*>(selector) ? 2 : 1;
            ResponderSelector(*selector, kCodigo,
                              selector->Cmp(periodo)->isVisible() ? QStringLiteral("1") : QString());
        }
        if (w->isVisible()) w->hide();
        pila_.removeAll(w);
    }

    // The taxpayer window's folders, each opened with a click on its tab.
    void Carpetas(EntradaDatos& v) {
        for (int i = 0; i <= 12; ++i) {
            QLabel* pestana = v.LbMnt(i);
            if (!pestana || !pestana->isVisible() || !pestana->isEnabled()) continue;
            v.activateWindow();
            if (!QTest::qWaitForWindowActive(&v)) continue;
            if (!AbrirYBarrer([&] { QTest::mousePress(pestana, Qt::LeftButton); }) &&
                !kCarpetasCerradas.contains(i))
                sinVentana_ << QStringLiteral("carpeta %1 «%2»").arg(i).arg(pestana->text());
            if (QWidget* menu = QApplication::activePopupWidget()) menu->hide();
        }
    }

    // "1", Tab and "2" in each box of the window that takes typing; the boxes walked.
    int Barrer(QWidget* w) {
        int cajas = 0;
        for (QLineEdit* caja : w->findChildren<QLineEdit*>()) {
            if (!w->isVisible()) break;
            if (caja->window() != w || !caja->isVisible() || !caja->isEnabled() || caja->isReadOnly() ||
                !(caja->focusPolicy() & Qt::TabFocus))
                continue;
            caja->setFocus(Qt::TabFocusReason);
            Asentar();
            // A computed box sends the focus on by itself.
            if (QApplication::focusWidget() != caja) continue;
            ++cajas;
            const QString donde = Nombre(w) + u' ' + caja->objectName();
            caja->selectAll();
            QTest::keyClicks(caja, QStringLiteral("1"));
            Asentar();
            const QString tecleado = caja->text();
            const qsizetype dichos = guion.mostrados().size();
            QTest::keyClick(caja, Qt::Key_Tab);
            Asentar();
            if (!w->isVisible()) break;
            // A value the program refuses is named, and the box keeps the focus for it.
            if (guion.mostrados().size() > dichos) continue;
            QWidget* siguiente = QApplication::focusWidget();
            if (siguiente == caja) {
                fallos_ << donde + QStringLiteral(": Tab deja el foco en la casilla");
                continue;
            }
            const QString queda = caja->text();
            if (tecleado.contains(u'1') && !queda.contains(u'1'))
                fallos_ << donde + QStringLiteral(": Tab cambia «%1» en «%2»").arg(tecleado, queda);
            if (!siguiente || siguiente->window() != w) continue;
            auto* otra = qobject_cast<QLineEdit*>(siguiente);
            if (otra) otra->selectAll();
            const qsizetype antes = guion.mostrados().size();
            QTest::keyClicks(siguiente, QStringLiteral("2"));
            Asentar();
            if (!w->isVisible()) continue;
            if (caja->text() != queda)
                fallos_ << donde + QStringLiteral(": lo tecleado tras Tab llega a la casilla: «%1»")
                                       .arg(caja->text());
            // The next box takes it, unless it takes no typing (a list) or says why.
            else if (otra && QApplication::focusWidget() == otra && !otra->isReadOnly() &&
                     !Tag(otra).startsWith(u'L') && guion.mostrados().size() == antes &&
                     !otra->text().contains(u'2') &&
                     !kCasillasSinTecleo.contains(w->objectName() + u'/' + otra->objectName()))
                fallos_ << donde + QStringLiteral(": lo tecleado tras Tab no llega a %1: «%2»")
                                       .arg(otra->objectName(), otra->text());
        }
        return cajas;
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    RespuestasDelBarrido guion;
    QStringList fallos_;
    QStringList sinVentana_; // options and folders that opened no window
    QStringList abiertas_;
    QStringList barridas_; // each window swept, with its boxes walked
    QSet<QString> vistas_;
    QList<QPointer<QWidget>> pila_;

private:
    ServiciosImpreso impresoAntes_;
};

TEST_F(TabuladorVentanas, TabNuncaJuntaDosValores) {
    Principal principal;
    principal.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(DbDatos.isOpen());
    for (const EntradaOpcion& e : Opciones::Tabla()) {
        if (!e.visible || !e.activa) continue;
        if (e.accion != Accion::Ventana && e.accion != Accion::Utilidad &&
            e.accion != Accion::Listado && e.accion != Accion::Propia)
            continue;
        const QString que = e.accion == Accion::Propia ? e.destino : e.apertura.ventana;
        if (kSinAbrir.contains(que)) continue;
        SCOPED_TRACE(e.clave.toStdString() + " " + que.toStdString());
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
        // An item of a menu that another menu pops up is used as the user reaches it: the item
        // itself.
        const bool deEtiqueta = e.clave.startsWith(u"LbOp(") ||
                                std::any_of(Opciones::Tabla().cbegin(), Opciones::Tabla().cend(),
                                            [&](const EntradaOpcion& m) {
                                                QMenu* menu = m.accion == Accion::Menu &&
                                                                      m.clave.startsWith(u"LbOp(")
                                                                  ? principal.Menu(m.destino)
                                                                  : nullptr;
                                                return menu && menu->actions().contains(
                                                                   principal.Elemento(e.clave));
                                            });
        const auto usar = [&] {
            if (deEtiqueta)
                PulsarOpcion(principal, e.clave);
            else if (QAction* elemento = principal.Elemento(e.clave))
                elemento->trigger();
        };
        if (!AbrirYBarrer(usar))
            sinVentana_ << e.clave + u' ' + que;
    }
    EXPECT_EQ(fallos_, QStringList());
    EXPECT_EQ(sinVentana_, QStringList());
    EXPECT_EQ(guion.desajustes(), QStringList());
    std::cout << "Ventanas barridas:\n" << barridas_.join(u'\n').toStdString()
              << "\nAbiertas al teclear:\n" << abiertas_.join(u'\n').toStdString()
              << "\nMensajes:\n" << guion.textos().join(u'\n').toStdString() << '\n';
}

} // namespace tabulador_ventanas
