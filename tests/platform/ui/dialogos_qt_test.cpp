#include "platform/ui/dialogos_qt.h"
#include "platform/ui/pantalla.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Dialogos;
using ::testing::UnorderedElementsAre;

namespace {

// Waits for the message box to open and hands it to accion, which must close it.
void AlAbrirse(std::function<void(QMessageBox&)> accion) {
    auto* sondeo = new QTimer(qApp);
    int intentos = 0;
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [=]() mutable {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            sondeo->deleteLater();
            sondeo->stop();
            accion(*caja);
        } else if (++intentos > 500) {
            sondeo->deleteLater();
            sondeo->stop();
            ADD_FAILURE() << "no message box was shown";
        }
    });
    sondeo->start(10);
}

QStringList Textos(const QList<QAbstractButton*>& botones) {
    QStringList textos;
    for (const QAbstractButton* b : botones)
        textos += b->text();
    return textos;
}

} // namespace

// The real box: Spanish buttons, the default and Esc buttons of the style, the application's
// name for an empty title, text never read as markup; clicking "Sí" answers Si.
TEST(DialogosQt, CajaDeMensaje) {
    QString titulo, defecto, escape;
    QStringList botones;
    Qt::TextFormat formato = Qt::AutoText;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    AlAbrirse([&](QMessageBox& caja) {
        titulo = caja.windowTitle();
        botones = Textos(caja.buttons());
        defecto = caja.defaultButton() ? caja.defaultButton()->text() : QString();
        escape = caja.escapeButton() ? caja.escapeButton()->text() : QString();
        formato = caja.textFormat();
        icono = caja.icon();
        for (QAbstractButton* b : caja.buttons()) {
            if (b->text() == "&Sí")
                b->click();
        }
    });
    DialogosQt dialogos;
    const int estilo = Botones::SiNoCancelar + Icono::Pregunta + Defecto::Segundo;
    const Respuesta respuesta = dialogos.mensaje("<b>C:\\datos</b>", estilo, "");
    EXPECT_EQ(respuesta, Respuesta::Si);
    EXPECT_THAT(botones, UnorderedElementsAre("&Sí", "&No", "Cancelar"));
    EXPECT_EQ(defecto, "&No");
    EXPECT_EQ(escape, "Cancelar");
    EXPECT_EQ(titulo, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(formato, Qt::PlainText);
    EXPECT_EQ(icono, QMessageBox::Question);
}

// Lines joined with CR, CR LF or LF each break once in the box as it is laid out: four lines,
// none run together, no empty one.
TEST(DialogosQt, SaltosDeLineaDelMensaje) {
    QString texto;
    int alto = 0, altoUnaLinea = 0, linea = 0;
    AlAbrirse([&](QMessageBox& caja) {
        if (auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            texto = etiqueta->text();
            linea = etiqueta->fontMetrics().lineSpacing();
            alto = etiqueta->sizeHint().height();
            const QString antes = etiqueta->text();
            etiqueta->setText(QStringLiteral("uno"));
            altoUnaLinea = etiqueta->sizeHint().height();
            etiqueta->setText(antes);
        }
        caja.accept();
    });
    DialogosQt dialogos;
    dialogos.mensaje(QStringLiteral("uno.\rdos.\r\ntres.\ncuatro."), Botones::Aceptar, QStringLiteral("Prueba"));
    EXPECT_EQ(texto, QStringLiteral("uno.\ndos.\ntres.\ncuatro."));
    ASSERT_GT(linea, 0);
    EXPECT_EQ(alto - altoUnaLinea, 3 * linea);
}

// (mended) A short text keeps the box as wide as its title needs: "Información" is never cut to
// "Infor…ción" by its title bar.
TEST(DialogosQt, TituloEntero) {
    int ancho = 0;
    AlAbrirse([&](QMessageBox& caja) {
        ancho = caja.width();
        caja.buttons().first()->click();
    });
    DialogosQt dialogos;
    dialogos.mensaje("Sí.", Botones::Aceptar + Icono::Informacion,
                     "Seleccionar Contribuyentes ... y su información");
    EXPECT_GE(ancho, Pantalla::AnchoTitulo("Seleccionar Contribuyentes ... y su información"));
}

// Esc answers the style's cancel: Cancelar, No on a Yes/No box, Aceptar on a notice.
TEST(DialogosQt, EscapeResponde) {
    struct Caso { int estilo; Respuesta esperada; QStringList botones; };
    const Caso casos[] = {
        {Botones::SiNo, Respuesta::No, {"&Sí", "&No"}},
        {Botones::AceptarCancelar, Respuesta::Cancelar, {"Aceptar", "Cancelar"}},
        {Botones::Aceptar, Respuesta::Aceptar, {"Aceptar"}},
        {Botones::AnularReintentarIgnorar, Respuesta::Anular,
         {"&Anular", "&Reintentar", "&Omitir"}},
    };
    DialogosQt dialogos;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estilo);
        QStringList botones;
        AlAbrirse([&](QMessageBox& caja) {
            botones = Textos(caja.buttons());
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&caja, &esc);
        });
        EXPECT_EQ(dialogos.mensaje("Pregunta", c.estilo, "Prueba"), c.esperada);
        botones.sort();
        QStringList esperados = c.botones;
        esperados.sort();
        EXPECT_EQ(botones, esperados);
    }
}

// The real print dialog offers Qt's own print to a PDF file besides the printers, so that a PDF
// needs no PDF printer of the system, with the range of pages of the print; cancelled, it answers
// that nothing is to be printed.
TEST(DialogosQt, DialogoImprimirOfreceElFichero) {
    bool visto = false, aFichero = false, rango = false;
    int desde = -1, hasta = -1;
    QString titulo;
    auto* sondeo = new QTimer(qApp);
    int intentos = 0;
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [&, sondeo] {
        auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialogo && ++intentos <= 500) return;
        sondeo->stop();
        sondeo->deleteLater();
        if (!dialogo) return;
        visto = true;
        aFichero = dialogo->testOption(QAbstractPrintDialog::PrintToFile);
        rango = dialogo->testOption(QAbstractPrintDialog::PrintPageRange);
        desde = dialogo->minPage();
        hasta = dialogo->maxPage();
        titulo = dialogo->windowTitle();
        dialogo->reject();
    });
    sondeo->start(10);
    DialogosQt dialogos;
    QPrinter impresora;
    EXPECT_FALSE(dialogos.dialogoImprimir(impresora, "Imprimir", 4));
    ASSERT_TRUE(visto) << "no print dialog was shown";
    EXPECT_TRUE(aFichero);
    EXPECT_TRUE(rango);
    EXPECT_EQ(desde, 1);
    EXPECT_EQ(hasta, 4);
    EXPECT_EQ(titulo, "Imprimir");
}
