#include "escenario_ventanas.h"
#include "forms/model184/impresos_pan_184.h"

#include <QDirIterator>

// Named apart: the test files of this folder share one unit.
namespace etiquetas_principal {

using Dialogos::Respuesta;

const QString kCodigo = QStringLiteral("ETQ1");

// The models the program builds: each folder of the forms' sources, by the code its form is
// stored under ("110" for 111).
QSet<QString> ModelosConstruidos() {
    QSet<QString> modelos;
    QDirIterator carpetas(QStringLiteral(RUK_DATOS "/forms"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (carpetas.hasNext()) {
        QFile f(carpetas.next() + QStringLiteral("/modelo.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        while (!f.atEnd()) {
            const QString linea = QString::fromUtf8(f.readLine()).trimmed();
            if (linea.startsWith(QStringLiteral("modelo ")))
                modelos.insert(linea.mid(7).trimmed());
        }
    }
    return modelos;
}

// The model a form option opens, as its form is stored ("004" for the 01); empty for an option
// that opens no form.
QString ModeloDeOpcion(const EntradaOpcion& e) {
    if (e.accion != Accion::Ventana) return QString();
    if (e.apertura.ventana == u"ImpresosPan184") return QStringLiteral("184");
    if (e.apertura.ventana != u"ImpresosPan") return QString();
    const QString modelo = e.apertura.tag.mid(1);
    return modelo == u"01" ? QStringLiteral("004") : modelo;
}

class EtiquetasPrincipal : public VentanasDePrueba {
protected:
    EtiquetasPrincipal() {
        Instalar();
        RegistrarVentanaImpreso();
        RegistrarModelo184();
    }
};

// The whole option table in a real main window. Every form label enabled is exactly a model the
// program builds, and every model built is reached from an enabled label, or from an item of a
// menu that an enabled label pops up. Each of them, used as a user uses it, opens its form for
// the taxpayer through the code chooser.
TEST_F(EtiquetasPrincipal, CadaImpresoConstruidoSeAbreDesdeSuEtiqueta) {
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;
    const QSet<QString> construidos = ModelosConstruidos();
    ASSERT_TRUE(construidos.contains(QStringLiteral("347")));
    Principal principal;

    QSet<QString> alcanzados;
    QStringList abrir;
    for (const EntradaOpcion& e : Opciones::Tabla()) {
        const QString modelo = ModeloDeOpcion(e);
        if (modelo.isEmpty()) continue;
        SCOPED_TRACE(e.clave.toStdString() + " " + modelo.toStdString());
        bool usable = false;
        if (e.clave.startsWith(u"LbOp(")) {
            const QLabel* etiqueta = principal.LbOp(Opciones::IndiceDeClave(e.clave));
            ASSERT_NE(etiqueta, nullptr);
            EXPECT_EQ(etiqueta->isEnabled(), construidos.contains(modelo));
            usable = etiqueta->isEnabled() && !etiqueta->isHidden();
        } else {
            const QAction* elemento = principal.Elemento(e.clave);
            ASSERT_NE(elemento, nullptr);
            usable = elemento->isEnabled() && elemento->isVisible();
            EXPECT_EQ(usable, construidos.contains(modelo));
        }
        if (!usable) continue;
        alcanzados.insert(modelo);
        abrir << e.clave;
    }
    for (const QString& modelo : construidos)
        EXPECT_TRUE(alcanzados.contains(modelo)) << "no enabled option opens " << modelo.toStdString();

    for (const QString& clave : std::as_const(abrir)) {
        const EntradaOpcion* e = Opciones::Buscar(clave);
        const QString modelo = ModeloDeOpcion(*e);
        SCOPED_TRACE(clave.toStdString() + " " + modelo.toStdString());
        if (modelo == u"184") {
            // Its own window, after the code chooser.
            bool abierto = false;
            AlAbrirse<SelecCodigo> selector([](SelecCodigo& s) {
                s.Cmp(0)->setText(kCodigo);
                QTest::keyClick(s.Cmp(0), Qt::Key_Return);
                if (s.isVisible()) s.reject();
            });
            QTimer sondeo;
            QObject::connect(&sondeo, &QTimer::timeout, [&] {
                auto* v = qobject_cast<ImpresosPan184*>(QApplication::activeModalWidget());
                if (!v || v->Codigo().isEmpty()) return;
                sondeo.stop();
                abierto = v->Codigo() == kCodigo;
                v->CmOp(0)->click();
            });
            sondeo.start(10);
            PulsarOpcion(principal, clave);
            EXPECT_TRUE(abierto);
            continue;
        }
        const QString periodo = e->apertura.tag.startsWith(u'A') ? QStringLiteral("A")
                                                                  : QStringLiteral("1");
        AbrirImpreso(principal, modelo, periodo, kCodigo, [&](VentanaImpreso& f) {
            EXPECT_GT(f.TotalHojas(), 0);
            EXPECT_EQ(f.LbCod()->text(), QStringLiteral("Código  ") + kCodigo);
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(abrir.contains(QStringLiteral("LbOp(6)")));  // 347
    EXPECT_TRUE(abrir.contains(QStringLiteral("LbOp(29)"))); // 340
    EXPECT_TRUE(abrir.contains(QStringLiteral("LbOp(32)"))); // 349
    EXPECT_TRUE(abrir.contains(QStringLiteral("LbOp(33)"))); // 390
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A disabled label answers no click of the user: the form of a model not built never opens.
TEST_F(EtiquetasPrincipal, EtiquetaDeUnModeloSinConstruirNoAbreNada) {
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;
    Principal principal;
    ASSERT_FALSE(principal.LbOp(44)->isEnabled());
    QTest::mouseClick(principal.LbOp(44), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(guion.textos().filter(QStringLiteral("posiciones")).isEmpty());
}

} // namespace etiquetas_principal
